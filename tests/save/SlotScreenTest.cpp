// The save and load screens as a player meets them, over slot files of known dates and
// order: which slot each screen offers, what a date reads, that a filled slot is never
// written over unasked, and that every change of choice reaches the window.
#include <cstring>
#include <ctime>
#include <set>
#include <filesystem>

#include "frame/Pointer.h"
#include "save/SaveFile.h"
#include "save/SlotScreen.h"
#include "save/Slots.h"
#include "platform/Testing.h"
#include "platform/win/Display.h"
#include "platform/win/Scaling.h"
#include "support/SaveGameFixture.h"
#include "support/StateDump.h"

namespace {

std::vector<uint64_t>* presented = nullptr;

// Keeps a digest of every presented frame; 40 ms pass with each, as on a display.
const GraphPresenter kRecordingPresenter = {
    [](WindowHandle, const DisplayMode&) { return int32_t(GRAPH_OK); },
    [](const uint8_t* pixels, int32_t pitch, const DisplayMode& mode) {
        presented->push_back(Digest(pixels, size_t(pitch) * size_t(mode.height)));
        WIN_NullAdvanceTime(40);
    },
    [] {}, [](int32_t* w, int32_t* h) { *w = 1024, *h = 768; }};

constexpr int64_t kSavedAt = 1700000000;  // a moment in November 2023

// The suite runs with TZ=UTC, as its dates and pictures are written.
bool ClockIsUtc() {
    const time_t at = time_t(kSavedAt);
    struct tm local {}, utc {};
    return localtime_r(&at, &local) && gmtime_r(&at, &utc) && local.tm_hour == utc.tm_hour &&
           local.tm_min == utc.tm_min && local.tm_mday == utc.tm_mday;
}

class SlotScreens : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        presented = &frames;
        GRAPH_SetPresenter(&kRecordingPresenter);
        WIN_NullSetTime(1000);
        StartGame();
        for (int32_t i = 0; i < 60; ++i) {
            Pump();
            Frame(20);
        }
        // A real save of this game, to copy into slots under other dates and serials.
        EXPECT_TRUE(SaveGameToSlot(e, 1, GamePicture(e), 0));
        const std::string bytes = ReadFile(SlotPath(1));
        ASSERT_EQ(DecodeSaveFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &saved), SAVE_READ);
        std::filesystem::remove(SlotPath(1));
    }
    void TearDown() override {
        GameFixture::TearDown();
        presented = nullptr;
    }

    // Slot n + 1 holds a save of serial serials[n], made kSavedAt + serial; 0 leaves it
    // empty, a negative serial is another game's.
    void Fill(const std::vector<int64_t>& serials) {
        for (int32_t slot = 1; slot <= SAVE_SLOT_COUNT; ++slot) {
            const int64_t serial = serials[size_t(slot - 1)];
            std::filesystem::remove(SlotPath(slot));
            const int64_t order = serial < 0 ? -serial : serial;
            if (serial) Put(slot, serial < 0 ? "Another game" : saved.info.title, kSavedAt + order, order);
        }
    }
    void Put(int32_t slot, const std::string& title, int64_t savedAt, int64_t serial) {
        SaveFile file = saved;
        file.info.title = title;
        file.info.savedAt = savedAt;
        file.info.serial = serial;
        const std::vector<uint8_t> bytes = EncodeSaveFile(file);
        WriteFile(SlotPath(slot), std::string(bytes.begin(), bytes.end()));
    }
    std::string Notice() const { return e->play.notice.shown ? e->play.notice.text[0] : ""; }

    SaveFile saved;
    std::vector<uint64_t> frames;
};

}  // namespace

// F5 offers the first empty slot, else the oldest save; F7 the newest save this game
// can load. Enter (twice where the screen asks first) then saves or loads there.
TEST_F(SlotScreens, EachScreenOffersTheSlotAPlayerExpects) {
    constexpr int64_t kHigh = int64_t(1) << 32;  // a serial past 32 bits
    struct Case {
        const char* what;
        uint32_t key;
        std::vector<int64_t> serials;
        std::string result;
    };
    const Case cases[] = {
        {"save, all full", VK_F5, {5, 3, 8, 1, 7, 2, 6, 4}, "Saved to slot 4"},
        {"save, the oldest last", VK_F5, {2, 3, 4, 5, 6, 7, 8, 1}, "Saved to slot 8"},
        {"save, one empty", VK_F5, {1, 2, 3, 4, 5, 0, 7, 8}, "Saved to slot 6"},
        {"save, the newest past 32 bits", VK_F5, {kHigh, 2, 3, 4, 5, 6, 7, 8}, "Saved to slot 2"},
        {"load, the newest past 32 bits", VK_F7, {kHigh, 2, 3, 4, 5, 6, 7, 8}, "Loaded slot 1"},
        {"load, the newest in the middle", VK_F7, {1, 2, 3, 9, 5, 6, 7, 8}, "Loaded slot 4"},
        {"load, the newest another game's", VK_F7, {1, 2, 3, -9, 5, 0, 7, 6}, "Loaded slot 7"},
        {"load, nothing saved", VK_F7, {0, 0, 0, 0, 0, 0, 0, 0}, "Nothing to load in that slot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fill(c.serials);
        Key(c.key);
        ASSERT_NE(SlotScreenMode(e), SLOT_SCREEN_NONE);
        Key(VK_RETURN);
        if (c.key == VK_F5 && SlotScreenMode(e)) Key(VK_RETURN);  // yes, save over it
        EXPECT_EQ(Notice(), c.result);
        if (SlotScreenMode(e)) Key(VK_ESCAPE);
        ASSERT_EQ(SlotScreenMode(e), SLOT_SCREEN_NONE);
    }
}

// A save's date as the player's clock shows it, whatever half of its 64 bits it needs.
// The dates are read as the player's clock shows them, from the save's 64 bits: the
// browser's C library has a time_t of 32 bits, which ends in 2038.
TEST_F(SlotScreens, TheLoadScreenShowsEachSavesDate) {
    if (!ClockIsUtc()) GTEST_SKIP() << "the dates are written in UTC (TZ=UTC)";
    const struct {
        int64_t savedAt;  // 0: an empty slot
        const char* shown;
    } cases[] = {{kSavedAt, "2023-11-14 22:13"}, {0, ""}, {4102444800, "2100-01-01 00:00"},
                 {kSavedAt + 59, "2023-11-14 22:14"}, {86400, "1970-01-02 00:00"}};
    for (int32_t i = 0; i < int32_t(std::size(cases)); ++i)
        if (cases[i].savedAt) Put(i + 1, saved.info.title, cases[i].savedAt, i + 1);
    Key(VK_F7);
    ASSERT_EQ(SlotScreenMode(e), SLOT_SCREEN_LOAD);
    for (int32_t i = 0; i < int32_t(std::size(cases)); ++i) {
        SCOPED_TRACE(i + 1);
        EXPECT_STREQ(ShownSlotScreen(e)->entries[i].when, cases[i].shown);
    }
}

// A click on a filled slot asks; a second click asks again. Only Enter writes over it.
TEST_F(SlotScreens, ClicksOnAFilledSlotNeverWriteOverItUnasked) {
    Fill({0, 0, 1, 0, 0, 0, 0, 0});
    const std::string old = ReadFile(SlotPath(3));
    Key(VK_F5);
    for (int32_t click = 1; click <= 3; ++click) {
        SCOPED_TRACE(click);
        Press(72, 150);  // on the third slot's picture
        EXPECT_EQ(SlotScreenMode(e), SLOT_SCREEN_SAVE);
        EXPECT_EQ(ShownSlotScreen(e)->asking, 1);
        EXPECT_EQ(ReadFile(SlotPath(3)), old);
    }
    EXPECT_EQ(Notice(), "");
    Key(VK_RETURN);
    EXPECT_EQ(SlotScreenMode(e), SLOT_SCREEN_NONE);
    EXPECT_EQ(Notice(), "Saved to slot 3");
    EXPECT_NE(ReadFile(SlotPath(3)), old);
}

// Enter on the save screen shows "Saving..." on a presented frame before the write
// begins, which in the browser waits for the storage.
TEST_F(SlotScreens, SavingIsShownBeforeTheWrite) {
    Fill({0, 0, 0, 0, 0, 0, 0, 0});
    Key(VK_F5);
    ASSERT_EQ(SlotQuestionText(e), "Enter: save  Escape: back  Back: load");
    while (ComposeFrame(e, 1)) {
    }
    const size_t shown = frames.size();
    size_t presentedBeforeWrite = 0;
    RecordWritesForTesting([&](const std::string& step) {
        if (step.rfind("write ", 0) == 0) presentedBeforeWrite = frames.size();
    });
    Key(VK_RETURN);
    RecordWritesForTesting(nullptr);
    EXPECT_EQ(presentedBeforeWrite, shown + 1);
    EXPECT_NE(frames[shown], frames[shown - 1]);
    EXPECT_EQ(Notice(), "Saved to slot 1");
}

// The game is frozen behind the screen, so nothing else would draw a new frame: each
// move of the choice, and the question coming and going, must be presented by itself.
TEST_F(SlotScreens, EveryChangeOnTheScreenIsPresented) {
    Fill({1, 2, 3, 0, 0, 0, 0, 0});
    e->mousePointer->frameDelay = -1;  // a still pointer: only the steps change the screen
    Key(VK_F5);
    ASSERT_EQ(SlotScreenMode(e), SLOT_SCREEN_SAVE);
    for (int32_t i = 0; i < 3 && ComposeFrame(e, 1); ++i) {
    }
    ASSERT_EQ(ComposeFrame(e, 1), 0);  // settled: an unchanged screen is not presented again
    struct Step {
        const char* what;
        uint32_t message;
        uintptr_t wParam;
    };
    const Step steps[] = {
        {"Right", WM_KEYDOWN, VK_RIGHT},
        {"Down", WM_KEYDOWN, VK_DOWN},
        {"Left", WM_KEYDOWN, VK_LEFT},
        {"Up", WM_KEYDOWN, VK_UP},
        {"Tab", WM_KEYDOWN, VK_TAB},
        {"the pad's right", WM_PAD_BUTTONDOWN, PAD_RIGHT},
        {"the left shoulder", WM_PAD_BUTTONDOWN, PAD_LEFT_SHOULDER},
        {"the pad's up", WM_PAD_BUTTONDOWN, PAD_UP},
        {"Enter over a filled slot: the question", WM_KEYDOWN, VK_RETURN},
        {"Escape: the question gone", WM_KEYDOWN, VK_ESCAPE},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const uint64_t before = frames.back();
        Post(s.message, s.wParam);
        ASSERT_EQ(SlotScreenMode(e), SLOT_SCREEN_SAVE);
        EXPECT_EQ(ComposeFrame(e, 1), 1);
        EXPECT_NE(frames.back(), before);
        EXPECT_EQ(ComposeFrame(e, 1), 0);
    }
}

namespace {

// The screens' look and their places at other display modes, over a real game.
class SlotScreenLook : public SaveGame {
protected:
    void StartAt(int32_t width, int32_t height) {
        TearDown();
        SetUp();
        WIN_NullSetTime(1000);
        StartGame(width, height);
        Steps(60);
        e->mousePointer->frameDelay = -1;  // a still pointer, so that pictures repeat
    }
    // Slots 1 to 8 (and the autosave, when asked) hold this game's save, from
    // kSavedAt on, with a play time of n hours and 5 n minutes.
    void FillAll(bool autosave) {
        const std::vector<uint8_t> picture = GamePicture(e);
        std::string why;
        SaveFile file = CaptureGame(e, picture, 0, &why);
        for (int32_t slot = autosave ? AUTOSAVE_SLOT : 1; slot <= SAVE_SLOT_COUNT; ++slot) {
            file.info.savedAt = kSavedAt + slot * 3600;
            file.info.serial = slot + 1;
            file.playMs = int64_t(slot) * (3600000 + 300000);
            const std::vector<uint8_t> out = EncodeSaveFile(file);
            WriteFile(SlotPath(slot), std::string(out.begin(), out.end()));
        }
    }
    // The frame with the screen over it, as it would be presented.
    void Compose() {
        ClearBackBuffer();
        ComposeFrame(e, 0);
    }
};

// The screens as a player sees them at 640 x 480, against pictures this code made
// (tests/save/fixtures/screen-*.png); a picture that differs is written beside the
// test's files to be looked at.
TEST_F(SlotScreenLook, BothScreensLookAsTheirReferencePictures) {
    if (!ClockIsUtc()) GTEST_SKIP() << "the pictures show dates in UTC (TZ=UTC)";
    struct Case {
        const char* name;
        bool filled;
        uint32_t key;
        bool ask;
    };
    const Case cases[] = {
        {"save-empty", false, VK_F5, false},
        {"save-full-asking", true, VK_F5, true},
        {"load-empty", false, VK_F7, false},
        {"load-full", true, VK_F7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartAt(640, 480);
        for (int32_t slot = AUTOSAVE_SLOT; slot <= SAVE_SLOT_COUNT; ++slot) std::filesystem::remove(SlotPath(slot));
        if (c.filled) FillAll(c.key == VK_F7);
        Move(200, 130);
        Key(c.key);
        ASSERT_NE(ShownSlotScreen(e), nullptr);
        if (c.ask) Key(VK_RETURN);
        ASSERT_EQ(ShownSlotScreen(e)->asking, c.ask ? 1 : 0);
        Compose();
        const GraphSurface b = GRAPH_BackBuffer();
        const std::string reference = std::string(SAVE_FIXTURES_DIR) + "/screen-" + c.name + ".png";
        const std::string png = ReadFile(reference);
        Bitplane expected{};
        const bool read = GRAPH_LoadPngBitplane(reinterpret_cast<const uint8_t*>(png.data()), png.size(), &expected,
                                                b.depth) != 0;
        int32_t differing = read && expected.width == b.width && expected.height == b.height ? 0 : b.height;
        const size_t row = size_t(b.width) * size_t(b.depth / 8);
        for (int32_t y = 0; y < b.height && differing < b.height; ++y)
            differing += std::memcmp(b.pixels + size_t(y) * size_t(b.pitch),
                                     expected.pixels + size_t(y) * size_t(expected.pitch), row) != 0;
        GRAPH_FreeBitplane(&expected);
        const std::string actual = ::testing::TempDir() + "/screen-" + c.name + ".png";
        if (differing) GRAPH_SaveBackBufferPng(actual.c_str());
        EXPECT_EQ(differing, 0) << "rows differ from " << reference << "; this frame is in " << actual;
    }
}

// At every scale the boxes are the 640 x 480 ones scaled: the picture fills its box,
// a click on any corner pixel of a picture chooses its entry, and the pixel next to it
// outside chooses none. The window's case maps its clicks as the window does.
TEST_F(SlotScreenLook, PicturesAndTheirClicksScaleWithTheFrame) {
    StartAt(640, 480);
    FillAll(true);
    Key(VK_F7);
    ASSERT_NE(ShownSlotScreen(e), nullptr);
    const int32_t count = ShownSlotScreen(e)->count;
    ASSERT_EQ(count, SAVE_SLOT_COUNT + 1);
    struct Box {
        int32_t x, y, w, h;
    };
    std::vector<Box> at640(size_t(count), Box{});
    for (int32_t i = 0; i < count; ++i) ASSERT_TRUE(SlotPictureBox(e, i, &at640[size_t(i)].x, &at640[size_t(i)].y,
                                                                   &at640[size_t(i)].w, &at640[size_t(i)].h));
    struct Case {
        int32_t width, height;
        int32_t windowWidth, windowHeight;  // 0: full screen, clicks in the frame's pixels
    };
    const Case cases[] = {{1024, 768, 0, 0}, {1920, 1080, 0, 0}, {800, 600, 1366, 705}, {7680, 4320, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) +
                     (c.windowWidth ? " in a window, fit" : ""));
        StartAt(c.width, c.height);
        const PresentRect shown = ScaleFrame(SCALING_FIT, c.width, c.height, c.windowWidth, c.windowHeight);
        // A message at the frame pixel (x, y); in the window, at a window pixel the window
        // maps there, as a real pointer's position is mapped.
        auto post = [&](uint32_t message, int32_t x, int32_t y) {
            if (c.windowWidth) {
                const int32_t guessX = shown.x + int32_t(int64_t(x) * shown.w / c.width);
                const int32_t guessY = shown.y + int32_t(int64_t(y) * shown.h / c.height);
                bool found = false;
                for (int32_t dy = -2; dy <= 2 && !found; ++dy)
                    for (int32_t dx = -2; dx <= 2 && !found; ++dx) {
                        int32_t fx = guessX + dx, fy = guessY + dy;
                        WindowToFrame(&fx, &fy, c.windowWidth, c.windowHeight, c.windowWidth, c.windowHeight, shown,
                                      c.width, c.height);
                        found = fx == x && fy == y;
                    }
                ASSERT_TRUE(found) << "no window pixel shows " << x << "," << y;
            }
            Post(message, 0, intptr_t(x + y * 65536));
        };
        Key(VK_F7);
        ASSERT_NE(ShownSlotScreen(e), nullptr);
        ASSERT_EQ(ShownSlotScreen(e)->count, count);
        Compose();
        for (int32_t i = 0; i < count; ++i) {
            SCOPED_TRACE("entry " + std::to_string(i));
            const Box& small = at640[size_t(i)];
            Box box{};
            ASSERT_TRUE(SlotPictureBox(e, i, &box.x, &box.y, &box.w, &box.h));
            EXPECT_EQ(box.x, small.x * c.width / 640);
            EXPECT_EQ(box.y, small.y * c.height / 480);
            EXPECT_EQ(box.x + box.w, (small.x + small.w) * c.width / 640);
            EXPECT_EQ(box.y + box.h, (small.y + small.h) * c.height / 480);
            const Bitplane& picture = ShownSlotScreen(e)->entries[i].picture;
            EXPECT_EQ(picture.width, box.w);
            EXPECT_EQ(picture.height, box.h);
            // The picture's own top-left pixel is where its box starts.
            uint32_t first = 0;
            std::memcpy(&first, picture.pixels, size_t(picture.bitsPerPixel / 8));
            EXPECT_EQ(GRAPH_ReadPixel(box.x, box.y), first);
            const int32_t corners[4][4] = {{box.x, box.y, -1, -1},
                                           {box.x + box.w - 1, box.y, 1, -1},
                                           {box.x, box.y + box.h - 1, -1, 1},
                                           {box.x + box.w - 1, box.y + box.h - 1, 1, 1}};
            Box next{};
            const int32_t other = (i + 1) % count;
            ASSERT_TRUE(SlotPictureBox(e, other, &next.x, &next.y, &next.w, &next.h));
            for (const auto& corner : corners) {
                post(WM_MOUSEMOVE, next.x + next.w / 2, next.y + next.h / 2);
                ASSERT_EQ(ShownSlotScreen(e)->chosen, other);
                // Clicks beside the picture choose nothing and load nothing.
                post(WM_LBUTTONDOWN, corner[0] + corner[2], corner[1]);
                post(WM_LBUTTONDOWN, corner[0], corner[1] + corner[3]);
                ASSERT_NE(ShownSlotScreen(e), nullptr) << "just outside " << corner[0] << "," << corner[1];
                EXPECT_EQ(ShownSlotScreen(e)->chosen, other) << "just outside " << corner[0] << "," << corner[1];
                post(WM_MOUSEMOVE, corner[0], corner[1]);
                EXPECT_EQ(ShownSlotScreen(e)->chosen, i) << "on " << corner[0] << "," << corner[1];
            }
        }
        Key(VK_ESCAPE);
    }
}

// The screen's pointer is the game's pulsing one, counted by the screen: the game's
// pointer, its hover and everything saved stay as at F5, and no move reaches the game.
TEST_F(SlotScreenLook, ThePointerMovesAndPulsesOnTheScreenAloneAndTheGameStaysAsAtF5) {
    StartAt(640, 480);
    Press(300, 200);  // past the opening
    Steps(40);
    Move(80, 130);  // over the door: the pulsing pointer
    e->mousePointer->frameDelay = 1;
    Steps(3);
    ASSERT_LT(e->mousePointer->firstFrame, e->mousePointer->lastFrame);
    const std::string before = DumpState(e);
    notes.clear();
    Key(VK_F5);
    ASSERT_NE(ShownSlotScreen(e), nullptr);
    std::set<int32_t> shownFrames;
    std::set<uint64_t> pictures;
    for (int32_t step = 0; step < 24; ++step) {
        Move(100 + 20 * step, 60 + 15 * step);
        Frame(TickInterval);
        shownFrames.insert(ShownSlotScreen(e)->pointerFrame);
        pictures.insert(BackBufferDigest());
    }
    EXPECT_GT(shownFrames.size(), 2u);  // its own count goes on
    EXPECT_GT(pictures.size(), 12u);    // and every place and image is drawn
    Key(VK_ESCAPE);
    ASSERT_EQ(ShownSlotScreen(e), nullptr);
    EXPECT_EQ(DumpState(e), before);
    EXPECT_TRUE(NotesWith(NOTIFY_POINTER_MOVED).empty());
    EXPECT_TRUE(NotesWith(NOTIFY_OBJECT_HOVER).empty());
    EXPECT_TRUE(NotesWith(NOTIFY_FRAME).empty());
}

}  // namespace
