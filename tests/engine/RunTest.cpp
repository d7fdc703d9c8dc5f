// Run, the window procedure and the device start and stop, on the null platform.
#include <algorithm>

#include "archive/PackageFile.h"
#include "content/Game.h"
#include "engine/Config.h"
#include "platform/win/Pacing.h"
#include "platform/win/Queue.h"
#include "support/EngineFixture.h"
#include "ui/Font.h"

namespace {

// Runs the engine's real loop with the test hooked into its idle moments. Unless the start fails,
// the idle function is where a test gets control, and it has to bring about the end itself, by
// WM_CLOSE or an accepted Escape, or Run does not return.
class RunTest : public EngineFixture {
protected:
    // Runs the engine to its end; `idle` is called whenever the loop finds no message.
    int32_t RunWith(std::function<void(int32_t frame)> idle) {
        SetDisplayMode(e, 640, 480, 16);
        SetVirtualResolution(e, 640, 480);
        e->gameCallback = GameHandler;
        int32_t frame = 0;
        WIN_NullOnIdle([&] {
            // The clock moves before the test's function is called, so frame 0 already sees 10 ms
            // passed.
            WIN_NullAdvanceTime(10);
            idle(frame++);
        });
        // The leading :: picks the engine's Run; without it the name would find the Run that
        // testing::Test declares.
        const int32_t result = ::Run(e, nullptr, 0, 101, VK_ESCAPE);
        // The hook refers to locals of this function, so it is taken out before they go out of
        // scope.
        WIN_NullOnIdle(nullptr);
        return result;
    }
};

}  // namespace

TEST_F(RunTest, PlatformVersionBelow7Fails) {
    struct Case {
        int32_t version;
        int32_t result;
        const char* names;
    } cases[] = {{0x0801, 1, nullptr}, {0x0700, 1, nullptr}, {0x0601, 0, "You have DirectX Version 6.1 but"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        WIN_NullMessageBoxes().clear();
        // Emptied for each case, so that the check further down proves the refused run told the
        // game nothing, not even that its window was activated.
        notes.clear();
        GRAPH_SetPlatformVersionForTesting(c.version);
        const int32_t result = RunWith([](int32_t) { WIN_PostMessage(WIN_NullWindow(), WM_CLOSE, 0, 0); });
        EXPECT_EQ(result, c.result);
        if (c.names) {
            ASSERT_EQ(WIN_NullMessageBoxes().size(), 1u);
            EXPECT_EQ(WIN_NullMessageBoxes()[0].caption, "Error");
            EXPECT_EQ(WIN_NullMessageBoxes()[0].icon, WIN_ICON_STOP);
            // rfind with start 0 can match only at the beginning, so this tests for a prefix; the
            // rest of the text is left open.
            EXPECT_EQ(WIN_NullMessageBoxes()[0].text.rfind(c.names, 0), 0u) << WIN_NullMessageBoxes()[0].text;
            EXPECT_NE(WIN_NullMessageBoxes()[0].text.find("Microsoft\n(https://www.example.com/"), std::string::npos);
            EXPECT_TRUE(Logged("DirectX 7.0 verification failed."));
            EXPECT_TRUE(notes.empty());
        } else {
            EXPECT_TRUE(WIN_NullMessageBoxes().empty());
        }
    }
}

TEST_F(RunTest, ASecondRunWhileRunningReturns0AndLogs) {
    // Starts at -1 so that the 0 expected below can only come from the inner call.
    int32_t inner = -1;
    const int32_t outer = RunWith([&](int32_t) {
        // Called from the idle hook, so the outer run is in the middle of its loop. The refused
        // call must leave that run intact: it still handles the WM_CLOSE posted next and returns
        // 1.
        inner = ::Run(e, nullptr, 0, 101, VK_ESCAPE);
        WIN_PostMessage(WIN_NullWindow(), WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 0);
    EXPECT_TRUE(Logged("Attempt to run the engine while it is already active: failed."));
}

TEST_F(RunTest, GraphicsStartFailureStillSends256AndReturns1WithoutALoop) {
    // The depth of 24 makes the graphics start fail; the tests whose devices come up use 16 or 32.
    SetDisplayMode(e, 640, 480, 24);
    e->gameCallback = GameHandler;
    SceneSetup room{.id = 3000, .reserved = 0, .name = "Room", .backgroundFile = "room.bmp", .x = 0, .y = 0,
        .width = 640, .height = 480, .viewX = 0, .viewY = 0, .handler = nullptr};
    // The image exists and can be read, so an unchanged count of decoded images below is due to
    // the devices being down and not to a lacking file.
    WriteBmp("font.bmp", 128, 16, [](int32_t x, int32_t) { return x % 8 ? 0xFFFFFFu : 0u; });
    FontSetup font{.id = ID_FONT, .image = "font.bmp", .keyRed = 0, .keyGreen = 0, .keyBlue = 0, .pitchParameter = 0};
    onGame = [&](int32_t, int32_t code, int32_t, int32_t) {
        // The game makes its objects during activation, which arrives although the devices failed.
        // That gives Run something to free on the path that skips the loop.
        if (code == NOTIFY_ACTIVATE) {
            CreateScene(e, &room);
            CreateTextFont(e, &font);
        }
        return 1;
    };
    // Compared with the count before the run instead of 0, so images already held do not disturb
    // the check.
    const int32_t decoded = GRAPH_DecodedImageCount();
    bool looped = false;
    WIN_NullOnIdle([&] { looped = true; });
    EXPECT_EQ(::Run(e, nullptr, 0, 101, VK_ESCAPE), 1);
    EXPECT_FALSE(looped);
    WIN_NullOnIdle(nullptr);
    // The window's activation tried the devices first and announces itself regardless.
    EXPECT_EQ(notes, (std::vector<Note>{{0, -1, NOTIFY_WINDOW_ACTIVATED, 0, 0}, {0, -1, NOTIFY_ACTIVATE, 0, 0}}));
    // Once when showing the window activated it, once from Run itself.
    ASSERT_EQ(WIN_NullMessageBoxes().size(), 2u);
    EXPECT_EQ(WIN_NullMessageBoxes()[0].text, "Could not initialize the graphics device.");
    EXPECT_TRUE(Logged("Initializing graphics...failed."));
    EXPECT_EQ(e->running, 0);
    // What the game made on activation is freed when the run ends, as after a loop;
    // with the devices down the font loaded nothing.
    EXPECT_EQ(e->firstScene, nullptr);
    EXPECT_EQ(e->firstFont, nullptr);
    EXPECT_EQ(GRAPH_DecodedImageCount(), decoded);
}

TEST_F(EngineFixture, TheWindowCoversTheScreen) {
    // Has to come before Start, because the window takes the size of the screen when it is made.
    WIN_NullSetScreenSize(800, 600);
    Start();
    ASSERT_NE(WIN_NullWindow(), nullptr);
    EXPECT_EQ(WIN_NullWindow()->width, 800);
    EXPECT_EQ(WIN_NullWindow()->height, 600);
    EXPECT_EQ(WIN_NullWindow()->caption, "Test");
}

TEST_F(RunTest, WindowCreationFailureReturns0) {
    WIN_NullFailWindowCreation(true);
    // The idle function posts nothing: a run that reached the loop in spite of the failure would
    // find no end.
    EXPECT_EQ(RunWith([](int32_t) {}), 0);
    EXPECT_TRUE(Logged("Could not create window."));
    ASSERT_EQ(WIN_NullMessageBoxes().size(), 1u);
    EXPECT_EQ(WIN_NullMessageBoxes()[0].text, "Could not create window.");
}

TEST_F(RunTest, EscapeClosesTheWindowAndTheLoopEndsAfterTheQuitMessage) {
    std::vector<std::string> order;
    onGame = [&](int32_t, int32_t code, int32_t, int32_t) {
        if (code == NOTIFY_QUIT_REQUEST) order.push_back("quit asked");
        // An answer other than 0 to the quit request lets the window close; the test after this
        // one gives 0.
        return 1;
    };
    const int32_t result = RunWith([&](int32_t frame) {
        if (frame == 3) WIN_PostMessage(WIN_NullWindow(), WM_KEYDOWN, VK_ESCAPE, 0);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(order, std::vector<std::string>{"quit asked"});
    EXPECT_EQ(WIN_NullWindow(), nullptr);
    EXPECT_EQ(e->running, 0);
    EXPECT_EQ(e->devicesUp, 0);
    // The quit message was taken off the queue by the loop's last iteration.
    WinMessage m;
    EXPECT_FALSE(WIN_PeekMessage(&m));
    EXPECT_GE(GRAPH_PresentedFrameCount(), 0);
}

TEST_F(RunTest, AQuitAnswerOf0KeepsRunning) {
    int32_t asked = 0;
    // The comma expression counts the question and then answers 0, a refusal. Every other
    // notification gets 1.
    onGame = [&](int32_t, int32_t code, int32_t, int32_t) { return code == NOTIFY_QUIT_REQUEST ? (++asked, 0) : 1; };
    const int32_t result = RunWith([&](int32_t frame) {
        if (frame == 1 || frame == 2) WIN_PostMessage(WIN_NullWindow(), WM_KEYDOWN, VK_ESCAPE, 0);
        // WM_CLOSE ends the run without asking: the count stays at 2, one for each Escape, even
        // though the game would have refused a third time.
        if (frame == 5) WIN_PostMessage(WIN_NullWindow(), WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(asked, 2);
}

TEST_F(RunTest, LoopComposesFramesOnlyWhileTheDevicesAreUp) {
    // Nothing changes in this picture, so without the switch the frames would not all be presented
    // and the counts below would not hold.
    DrawUnchangedFramesForTesting(true);
    std::vector<int32_t> presented;
    const int32_t result = RunWith([&](int32_t frame) {
        // Two frames have been presented when this message takes the devices down. It is sent, not
        // posted, so it takes effect at once, and the looks at frames 3, 4 and 5 must all still
        // find 2.
        if (frame == 2) WIN_NullSend(WM_ACTIVATE, 0, 0);
        if (frame > 2 && frame < 6) presented.push_back(GRAPH_PresentedFrameCount());
        if (frame == 8) WIN_PostMessage(WIN_NullWindow(), WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(result, 1);
    EXPECT_EQ(e->frameStatistics.framesThisSecond, 2);
    EXPECT_EQ(presented, (std::vector<int32_t>{2, 2, 2}));
}

TEST_F(EngineFixture, DeactivateActivateCycleLogsExactlyAndReloads) {
    WriteSolidBmp("bg.bmp", 64, 48, 0x102030);
    Start();
    SceneSetup setup{.id = 3000, .reserved = 0, .name = "Office", .backgroundFile = "bg.bmp", .x = 0, .y = 0,
        .width = 640, .height = 368, .viewX = 0, .viewY = 0, .handler = SceneHandler};
    CreateScene(e, &setup);
    ActivateScene(FindScene(e, 3000));
    // Start and the scene's activation have left notes and log lines of their own. The notes are
    // dropped and the log's length is kept, so only the cycle itself is compared.
    notes.clear();
    const size_t before = LogLines().size();
    WIN_NullSend(WM_ACTIVATE, 0, 0);
    WIN_NullSend(WM_ACTIVATE, 1, 0);
    // The list is compared as a whole, so an added, lost or moved log line in either direction
    // fails here. The start of the sound shutdown and "Unloading global sounds..." share a line
    // because no line end is written between them; its "success." therefore stands alone further
    // down.
    EXPECT_EQ(LogSince(before), (std::vector<std::string>{
                                    "Deactivating window...",
                                    "Shutting down graphics...success.",
                                    "Unloading scene graphics...",
                                    "...scene graphics unloaded.",
                                    "Unloading global graphics...",
                                    "...global graphics unloaded.",
                                    "Shutting down sound...Unloading global sounds...",
                                    "...global sounds unloaded.",
                                    "Unloading scene sounds...",
                                    "...scene sounds unloaded.",
                                    "success.",
                                    "...window deactivated.",
                                    "",
                                    "",
                                    "Activating window...",
                                    "Initializing graphics...success.",
                                    "Initializing sound...success, but without 3d support.",
                                    "Loading global graphics...",
                                    "...global graphics loaded.",
                                    "Loading scene graphics...",
                                    "...scene graphics loaded.",
                                    "Loading global sounds...",
                                    "...global sounds loaded.",
                                    "Loading scene sounds...",
                                    "...scene sounds loaded.",
                                    "...window activated.",
                                }));
    // Both ways the active scene, 3000, is told before the game, which has the id 0.
    EXPECT_EQ(notes, (std::vector<Note>{{3000, -1, NOTIFY_WINDOW_DEACTIVATED, 0, 0},
                                        {0, -1, NOTIFY_WINDOW_DEACTIVATED, 0, 0},
                                        {3000, -1, NOTIFY_WINDOW_ACTIVATED, 0, 0},
                                        {0, -1, NOTIFY_WINDOW_ACTIVATED, 0, 0}}));
    ASSERT_NE(FindScene(e, 3000)->backgroundImage, nullptr);
    Frame(10);
    // Both sides pass through the 16-bit pixel format, so any precision lost there is lost on both
    // and the comparison stays exact.
    EXPECT_EQ(GRAPH_ColorToRgb(GRAPH_ReadPixel(5, 5), 16), GRAPH_ColorToRgb(GRAPH_MakeColor(0x10, 0x20, 0x30), 16));
}

TEST_F(EngineFixture, ActivationIsIgnoredWhileAnErrorBoxIsUp) {
    Start();
    // The hook runs while the box is up. A deactivation and an Escape that come in at that time
    // must neither stop the devices nor ask the game to quit.
    WIN_NullOnMessageBox([] {
        WIN_PostMessage(WIN_NullWindow(), WM_ACTIVATE, 0, 0);
        WIN_PostMessage(WIN_NullWindow(), WM_KEYDOWN, VK_ESCAPE, 0);
    });
    const int32_t cursorSets = WIN_NullCursorSets();
    ShowError(e, "Something broke.");
    // The saved cursor for the box, then none again over the game.
    EXPECT_EQ(WIN_NullCursorSets(), cursorSets + 2);
    EXPECT_EQ(WIN_NullCursor(), nullptr);
    EXPECT_EQ(e->devicesUp, 1);
    EXPECT_TRUE(NotesWith(NOTIFY_QUIT_REQUEST).empty());
    EXPECT_EQ(e->messageBoxShown, 0);
    // And activation while down and a box is up starts nothing.
    WIN_NullSend(WM_ACTIVATE, 0, 0);
    // With the box closed the same deactivation does work. It has to, or the second half would not
    // start from devices that are down.
    ASSERT_EQ(e->devicesUp, 0);
    WIN_NullOnMessageBox([] { WIN_NullSend(WM_ACTIVATE, 1, 0); });
    ShowError(e, "Again.");
    EXPECT_EQ(e->devicesUp, 0);
}

TEST(Sound, FlagsChooseRateAndDeviceFlags) {
    struct Case {
        int32_t soundFlags;
        uint32_t rate, flags;
    } cases[] = {{0, 44100, 4}, {1, 22100, 1 | 4}, {3, 22100, 1 | 2}, {2, 44100, 2}, {28, 44100, 4}};
    for (const Case& c : cases) {
        const SoundRequest r = SoundRequestFor(c.soundFlags);
        EXPECT_EQ(r.rate, c.rate) << c.soundFlags;
        EXPECT_EQ(r.flags, c.flags) << c.soundFlags;
    }
}

TEST_F(EngineFixture, SoundStartTriesDefaultThenWithout3dThenSilent) {
    struct Case {
        int32_t soundFlags;
        std::function<int32_t(int32_t, uint32_t)> answer;
        std::vector<std::pair<int32_t, uint32_t>> attempts;  // device, flags
        const char* line;
    } cases[] = {
        {0, [](int32_t, uint32_t) { return 1; }, {{-1, 4}}, "Initializing sound...success."},
        {2, [](int32_t, uint32_t f) { return f & 4 ? 1 : 0; }, {{-1, 2}, {-1, 6}},
         "Initializing sound...success, but without 3d support."},
        {1, [](int32_t d, uint32_t) { return d == -2 ? 0 : 0; }, {{-1, 5}, {-1, 1}, {-2, 5}},
         "Initializing sound...failed."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Done for each case before its answers are installed, so the calls read back below belong
        // to this case alone.
        BASS_NullReset();
        BASS_NullOnInit(c.answer);
        e->soundFlags = c.soundFlags;
        const size_t before = LogLines().size();
        StartDevices(e);
        std::vector<std::pair<int32_t, uint32_t>> attempts;
        bool started = false;
        for (const BassCall& call : BASS_NullCalls()) {
            if (call.kind == BassCall::Init) {
                attempts.push_back({call.device, call.flags});
                EXPECT_EQ(call.rate, c.soundFlags & 1 ? 22100u : 44100u);
            }
            // Start is expected in all three cases, also in the last one, where every attempt to
            // initialize was refused.
            started |= call.kind == BassCall::Start;
        }
        EXPECT_EQ(attempts, c.attempts);
        EXPECT_TRUE(started);
        // Index 0 is the line about the graphics, which start before the sound.
        EXPECT_EQ(LogSince(before)[1], c.line);
        StopDevices(e);
    }
    BASS_NullReset();
    // The engine does not accept this version and names the one it wants in the log line, in place
    // of the plain "failed." above.
    BASS_NullSetVersion(0x20000);
    const size_t before = LogLines().size();
    StartDevices(e);
    EXPECT_EQ(LogSince(before)[1], "Initializing sound...failed (BASS.DLL 0.8 not loaded).");
    StopDevices(e);
}

TEST_F(EngineFixture, ScaleFactorsComeFromDisplayAndVirtualSize) {
    SetVirtualResolution(e, 320, 200);
    SetDisplayMode(e, 640, 400, 16);
    StartDevices(e);
    // The factor is 307200 times display size over virtual size: 640 / 320 and 400 / 200 are 2,
    // giving 614400. Below, 1024 / 640 and 768 / 480 are 1.6, giving 491520.
    EXPECT_EQ(e->scaleX, 614400);
    EXPECT_EQ(e->scaleY, 614400);
    StopDevices(e);
    SetVirtualResolution(e, 640, 480);
    SetDisplayMode(e, 1024, 768, 32);
    StartDevices(e);
    EXPECT_EQ(e->scaleX, 491520);
    EXPECT_EQ(e->scaleY, 491520);
    StopDevices(e);
}

TEST_F(EngineFixture, ReplacingTheArchiveLeavesEarlierLocationsTheirNames) {
    std::string error;
    // The resource is in the package but its content is no image, so loading it fails later and
    // the log has to name it.
    ASSERT_TRUE(WritePackage("first.pak", {{"font.dib", "not an image"}}, &error));
    InitArchive(e, ARCHIVE_PACKAGE, "first.pak");
    // Made before the replacements: a name from the package's directory, and one the
    // package lacks, kept for the message.
    FontSetup font{.id = ID_FONT, .image = "font.dib", .keyRed = 15, .keyGreen = 0, .keyBlue = 0, .pitchParameter = 0};
    CreateTextFont(e, &font);
    SceneSetup scene{.id = 3000, .reserved = 0, .name = "Office", .backgroundFile = "gone.jpg", .x = 0, .y = 0,
        .width = 640, .height = 368, .viewX = 0, .viewY = 0, .handler = nullptr};
    CreateScene(e, &scene);
    // Two replacements in a row: the names held by the font and the scene must outlive the package
    // they were looked up in, or the messages at the end would read freed memory.
    InitArchive(e, ARCHIVE_DIRECTORY, "");
    InitArchive(e, ARCHIVE_DIRECTORY, "data");
    // Without an address the archive stays as it is.
    const Archive* kept = e->archive;
    const size_t before = LogLines().size();
    InitArchive(e, ARCHIVE_PACKAGE, nullptr);
    EXPECT_EQ(e->archive, kept);
    // The address was given as "data"; the archive keeps it with a backslash at the end.
    EXPECT_STREQ(e->archive->address, "data\\");
    EXPECT_EQ(LogSince(before), std::vector<std::string>{"Initializing archive system failed: no address given."});

    Start();
    ActivateScene(FindScene(e, 3000));
    const auto lines = LogSince(before);
    // The font was set up as "font.dib", so the capitals come from the package's directory. The
    // name that was not found keeps the spelling of the scene's setup.
    for (const char* line : {"FONT.DIB: failed to load resource.", "gone.jpg: failed to load resource."})
        EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
}

TEST_F(RunTest, WithoutVsyncPresentsKeepToTheDisplaysRefreshAndTheTickTo48Ms) {
    struct Case {
        bool presentsWait;
        int32_t refreshRate, presentsPerSecond;
    } cases[] = {{false, 0, 60}, {false, 75, 75}, {false, 144, 144}, {false, 50, 50}, {true, 60, 1000}};
    // An unknown refresh rate, 0, falls back to 60. When presents wait by themselves the loop adds
    // no pacing; the null platform does not wait either, so one present per simulated millisecond
    // makes 1000.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "presents wait " << c.presentsWait << ", refresh " << c.refreshRate);
        DrawUnchangedFramesForTesting(true);  // a picture that never changes, presented all the same
        // Starting from 0 makes now / 1000 the index of the second. There are five slots for four
        // seconds because the last wait can carry the clock past 4000.
        WIN_NullSetTime(0);
        WIN_NullSetDisplayTiming({c.presentsWait, c.refreshRate});
        SetDisplayMode(e, 640, 480, 16);
        SetVirtualResolution(e, 640, 480);
        e->gameCallback = GameHandler;
        // Each look into the empty queue costs a millisecond; waits pass in simulated time.
        std::vector<int32_t> perSecond(5, 0);
        int32_t shown = 0, idles = 0;
        WIN_NullOnIdle([&] {
            const int32_t now = int32_t(WIN_GetTime());
            // Presents since the previous look are booked to the second of this look.
            perSecond[size_t(now / 1000)] += GRAPH_PresentedFrameCount() - shown;
            shown = GRAPH_PresentedFrameCount();
            WIN_NullAdvanceTime(1);
            // The limit on idle calls is a second way out, should the time never reach the end.
            if (now >= 3999 || ++idles > 100000) WIN_PostMessage(WIN_NullWindow(), WM_CLOSE, 0, 0);
        });
        ASSERT_EQ(::Run(e, nullptr, 0, 101, VK_ESCAPE), 1);
        WIN_NullOnIdle(nullptr);
        // The first second also holds the loop's start.
        for (int32_t second = 1; second < 4; ++second) EXPECT_EQ(perSecond[size_t(second)], c.presentsPerSecond) << second;
        // The statistics still count composed frames, and the 48 ms tick runs 20 or 21
        // times a second.
        EXPECT_EQ(e->frameStatistics.framesLastSecond, c.presentsPerSecond);
        // 1000 / 48 is about 20.8, so a whole second holds 20 or 21 ticks.
        EXPECT_GE(e->frameStatistics.updatesLastSecond, 20);
        EXPECT_LE(e->frameStatistics.updatesLastSecond, 21);
        // Paced, the loop looks into the queue once before and once after each wait.
        if (!c.presentsWait) {
            // Two looks for each present over four seconds, with 2 to spare: at 60 a second that
            // is 482. A loop that never waited would look about 4000 times, once per millisecond.
            EXPECT_LE(idles, 2 * 4 * c.presentsPerSecond + 2);
        }
    }
}

TEST_F(RunTest, WhileTheDevicesAreDownTheLoopWaitsForMessages) {
    std::vector<uint32_t> seen;
    const int32_t result = RunWith([&](int32_t frame) {
        if (frame == 1) WIN_NullSend(WM_ACTIVATE, 0, 0);
        // Frame 2 is the first look after the devices went down. The time is noted before WM_CLOSE
        // is posted at frame 4, so frames 2, 3 and 4 give three entries.
        if (frame >= 2) seen.push_back(WIN_GetTime());
        if (frame == 4) WIN_PostMessage(WIN_NullWindow(), WM_CLOSE, 0, 0);
    });
    EXPECT_EQ(result, 1);
    // Each look into the queue is 10 ms; every empty one is followed by a 100 ms wait.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1] - seen[0], 110u);
    EXPECT_EQ(seen[2] - seen[1], 110u);
}

TEST(Pacing, LateFramesCatchUpAndAStallStartsANewRun) {
    Pacing p = PacingFor({false, 0});
    EXPECT_EQ(p.rate, 60);
    // A rate of 0 means no pacing, for displays whose presents wait by themselves.
    EXPECT_EQ(PacingFor({true, 60}).rate, 0);
    EXPECT_EQ(PacingDelay(p, 1000), 0u);  // the first frame at once
    PacingFrameBegun(p, 1000);
    // The period at 60 is 16.67 ms and the delay is rounded down, so 16. The due times keep their
    // fractions: 1016.67, 1033.33, 1050, 1066.67.
    EXPECT_EQ(PacingDelay(p, 1000), 16u);
    // Woken 40 ms late: the frames due at 1016 and 1033 follow at once, then 1050.
    PacingFrameBegun(p, 1056);
    EXPECT_EQ(PacingDelay(p, 1056), 0u);
    PacingFrameBegun(p, 1056);
    EXPECT_EQ(PacingDelay(p, 1056), 0u);
    PacingFrameBegun(p, 1057);
    // The three late frames have used up the due times to 1050. The next is 1066.67, and 1066.67 -
    // 1057 leaves 9.
    EXPECT_EQ(PacingDelay(p, 1057), 9u);
    // Half a second without frames: no burst, the next frame a period after the stall.
    PacingFrameBegun(p, 1600);
    // Counted on from the old run, dozens of frames would be overdue and the delay would be 0. The
    // new run starts at 1600, so the next frame is due at 1616.67.
    EXPECT_EQ(PacingDelay(p, 1600), 16u);
}

TEST(Pacing, AfterASkippedFrameTheNextPresentedOneStillWaitsAPeriodAndStartsANewRun) {
    Pacing p = PacingFor({false, 60});
    PacingFrameBegun(p, 1000);
    PacingFrameSkipped(p);
    // A change soon after: still a whole period after the last present.
    EXPECT_EQ(PacingDelay(p, 1005), 11u);
    // Frames skipped for 50 ms, less than a stall: no backlog caught up after them.
    PacingFrameBegun(p, 1016);
    PacingFrameSkipped(p);
    PacingFrameBegun(p, 1066);
    // On the old schedule the frames due since 1016 would be overdue and the delay 0. The frame at
    // 1066 begins a new run instead, with the next due at 1082.67.
    EXPECT_EQ(PacingDelay(p, 1066), 16u);
    PacingFrameBegun(p, 1082);
    // No skip came before this frame, so the run goes on. Its due time was 1082.67 and the next is
    // 1099.33, which is 17 ms after 1082; a run started anew at 1082 would give 16.
    EXPECT_EQ(PacingDelay(p, 1082), 17u);
}
