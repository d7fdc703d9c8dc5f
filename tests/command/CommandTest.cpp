// The command entry point's search order and the fades.
#include "content/Game.h"
#include "frame/Button.h"
#include "frame/Pointer.h"
#include "platform/graph/Present.h"
#include "scene/SceneObject.h"
#include "support/EngineFixture.h"
#include "ui/CommandLine.h"
#include "ui/CommandMenu.h"
#include "ui/Font.h"
#include "ui/Icon.h"
#include "ui/Inventory.h"

namespace {

constexpr int32_t kShared = 77;

// Fade levels as the window would see them: the first pixel of each presented frame.
std::vector<uint32_t>* shownLevels = nullptr;
int32_t refuseAfter = -1;

const GraphPresenter kRecorder = {
    [](WindowHandle, const DisplayMode&) { return int32_t(GRAPH_OK); },
    [](const uint8_t* pixels, int32_t, const DisplayMode&) {
        shownLevels->push_back(*reinterpret_cast<const uint32_t*>(pixels) & 0xFF);
        WIN_NullAdvanceTime(100);
        if (refuseAfter >= 0 && int32_t(shownLevels->size()) == refuseAfter) GRAPH_Free();
    },
    [] {}, [](int32_t* w, int32_t* h) { *w = 640, *h = 480; }};

class CommandTest : public EngineFixture {
protected:
    // A white scene on a 32-bit display, each presented frame's fade level recorded in
    // `levels`; the test hands the presenter back.
    void StartRecordingFades(std::vector<uint32_t>& levels) {
        shownLevels = &levels;
        GRAPH_SetPresenter(&kRecorder);
        WriteSolidBmp("white.bmp", 640, 480, 0xFFFFFF);
        Start(640, 480, 32);
        SceneSetup scene{.id = 1, .reserved = 0, .name = "s", .backgroundFile = "white.bmp", .x = 0, .y = 0,
            .width = 640, .height = 480, .viewX = 0, .viewY = 0, .handler = nullptr};
        CreateScene(e, &scene);
        ActivateScene(FindScene(e, 1));
    }
};

}  // namespace

TEST_F(CommandTest, CollidingIdsGoToTheFirstKindInTheSearchOrder) {
    Start();
    // Every kind bears the same id; each takes only its own commands.
    PointerSetup pointer{.id = kShared, .shown = 1, .frameFiles = "", .x = 0, .y = 0, .width = 32, .height = 32,
        .firstFrame = 0, .lastFrame = 0, .hotX = 0, .hotY = 0, .frameDelay = -1, .keyRed = 255, .keyGreen = 0,
        .keyBlue = 255};
    CreateMousePointer(e, &pointer);
    ButtonSetup button{.id = kShared, .enabled = 1, .code = CODE_ARROW_UP, .x = 0, .y = 0, .height = 10, .width = 10,
        .name = "b", .normalImage = "", .disabledImage = "", .highlightedImage = "", .shown = 1};
    CreateButton(e, &button);
    IconSetup icon{.id = kShared, .name = "icon", .frameFiles = "", .frameDelay = 1, .holdFrame = 0, .holdDelay = 1,
        .keyRed = 255, .keyGreen = 0, .keyBlue = 255, .twoObjects = 0};
    CreateIcon(e, &icon);
    FontSetup font{.id = kShared, .image = "none.dib", .keyRed = 15, .keyGreen = 0, .keyBlue = 0, .pitchParameter = 0};
    CreateTextFont(e, &font);
    CommandLineSetup line{.id = kShared, .shown = 1, .code = CODE_SENTENCE, .y = INTERFACE_Y, .font = kShared};
    SetupCommandLine(e, &line);
    SceneSetup scene{.id = kShared, .reserved = 0, .name = "s", .backgroundFile = "", .x = 0, .y = 0, .width = 640,
        .height = 480, .viewX = 0, .viewY = 0, .handler = nullptr};
    CreateScene(e, &scene);
    // The pointer answers everything from 1 to 8, and 6 with 0.
    EXPECT_EQ(Command(kShared, CMD_SET_HOTSPOT, 3, 4), 1);
    EXPECT_EQ(e->mousePointer->hotX, 3);
    EXPECT_EQ(Command(kShared, 6), 0);
    EXPECT_EQ(Command(kShared, CMD_SET_SENTENCE, SENTENCE_VERB, 5), 0);  // stops at the pointer
    EXPECT_EQ(e->commandLine->verb, 0);
    Command(kShared, CMD_DELETE);  // the pointer goes
    EXPECT_EQ(e->mousePointer, nullptr);
    // Now the button takes 1 to 5 and answers 0 beyond.
    EXPECT_EQ(Command(kShared, CMD_GET_SHOWN, 0, 1), 1);
    EXPECT_EQ(Command(kShared, CMD_SET_SENTENCE, SENTENCE_VERB, 5), 0);
    Command(kShared, CMD_DELETE);
    EXPECT_EQ(e->firstButton, nullptr);
    // An icon takes only 5; 13 passes on to the font, which refuses without a palette,
    // then the command line does not take 13 either, nor the scene.
    EXPECT_EQ(Command(kShared, CMD_SET_PALETTE_ENTRY, 9, 0xE07400), 0);
    // 14 passes the icon and font to the command line.
    EXPECT_EQ(Command(kShared, CMD_SET_SENTENCE, SENTENCE_VERB, 5), 1);
    EXPECT_EQ(e->commandLine->verb, 5);
    Command(kShared, CMD_DELETE);  // the icon
    EXPECT_EQ(e->firstIcon, nullptr);
    Command(kShared, CMD_DELETE);  // the font
    EXPECT_EQ(e->firstFont, nullptr);
    EXPECT_EQ(Command(kShared, CMD_GET_POSITION), 368);  // the command line
    Command(kShared, CMD_DELETE);
    EXPECT_EQ(e->commandLine, nullptr);
    // Only the scene is left: it takes 3, 4 and 5.
    EXPECT_EQ(Command(kShared, CMD_SET_SHOWN, 1), 1);
    EXPECT_EQ(Command(kShared, CMD_GET_SHOWN), 1);
    EXPECT_EQ(Command(kShared, CMD_GET_POSITION), 0);
    Command(kShared, CMD_DELETE);
    EXPECT_EQ(e->firstScene, nullptr);
    // Target -1 is an id like any other, except for the fades.
    EXPECT_EQ(Command(-1, CMD_GET_SHOWN), 0);
}

TEST_F(CommandTest, TheMenuAndItsVerbsComeBeforeTheInventory) {
    Start();
    CommandMenuSetup menu{};
    menu.id = 1;
    menu.shown = 1;
    menu.defaultFormat = "walk~to~";
    for (int32_t i = 0; i < VERB_COUNT; ++i) menu.verbs[i] = VerbSetup{.id = ID_VERB_GIVE + i, .enabled = 1,
        .code = CODE_FIRST_VERB + i, .offsetX = 0, .offsetY = 0, .height = 28, .width = 92, .format = "v~~",
        .normalImage = "", .disabledImage = "", .highlightedImage = "", .shown = 1};
    menu.verbs[4].id = 15;  // a verb sharing the inventory's id
    SetupCommandMenu(e, &menu);
    InventorySetup inv{.id = ID_INVENTORY, .shown = 1, .code = CODE_INVENTORY, .x = 322, .y = 386, .height = 94,
        .width = 318, .background = "", .rows = 2, .columns = 5, .gridX = 0, .gridY = 0, .cellWidth = 64,
        .cellHeight = 48};
    SetupInventory(e, &inv);
    EXPECT_EQ(Command(15, CMD_SET_SHOWN, 0, 0), 1);  // the verb's enabled flag
    EXPECT_EQ(e->commandMenu->verbs[4]->enabled, 0);
    EXPECT_EQ(e->inventory->shown, 1);
    EXPECT_EQ(Command(15, CMD_SCROLL, 1), 0);  // verbs take 1 to 4 only, and it stops there
    EXPECT_EQ(Command(1, 6), 0);
}

TEST_F(CommandTest, FadesProjectRisingAndFallingLevels) {
    std::vector<uint32_t> levels;
    StartRecordingFades(levels);
    EXPECT_EQ(Command(-1, CMD_FADE_IN, 1000), 1);
    EXPECT_EQ(levels, (std::vector<uint32_t>{0, 25, 51, 76, 102, 127, 153, 178, 204, 229}));
    levels.clear();
    EXPECT_EQ(Command(-1, CMD_FADE_OUT, 400), 1);
    EXPECT_EQ(levels, (std::vector<uint32_t>{255, 191, 127, 63}));
    EXPECT_TRUE(Logged("Fading in at 1000 msec."));
    EXPECT_TRUE(Logged("Fading out at 400 msec."));
    // Zero or negative durations project nothing.
    levels.clear();
    EXPECT_EQ(Command(-1, CMD_FADE_OUT, 0), 1);
    EXPECT_EQ(Command(-1, CMD_FADE_IN, -50), 1);
    EXPECT_TRUE(levels.empty());
    // A refused projection step ends the fade early with 1.
    refuseAfter = 2;
    EXPECT_EQ(Command(-1, CMD_FADE_OUT, 1000), 1);
    EXPECT_EQ(levels.size(), 2u);
    refuseAfter = -1;
    // With the device down the projection cannot start: 0.
    EXPECT_EQ(Command(-1, CMD_FADE_OUT, 1000), 0);
    e->devicesUp = 0;  // the device was taken away under the engine
    GRAPH_SetPresenter(nullptr);
    shownLevels = nullptr;
}

TEST_F(CommandTest, FadingOffReturnsAtOnceWithoutALogLine) {
    SetFading(e, 0);
    Start();
    const size_t before = LogLines().size();
    EXPECT_EQ(Command(-1, CMD_FADE_OUT, 2000), 1);
    EXPECT_EQ(Command(-1, CMD_FADE_IN, 2000), 1);
    EXPECT_TRUE(LogSince(before).empty());
}

TEST_F(CommandTest, NoElementsAnswerZero) {
    Start();
    for (int32_t command = 1; command <= 17; ++command) EXPECT_EQ(Command(5, command, 1, 1), 0) << command;
}

TEST_F(CommandTest, AFadeFromAFrameHandlerCompletesAndIsNotStartedAgainFromInside) {
    std::vector<uint32_t> levels;
    StartRecordingFades(levels);
    // A careless frame handler: every tick fades out and in again. The fade in's first
    // frame comes 200 ms later and ticks, which re-enters the handler.
    int32_t depth = 0, entries = 0;
    std::vector<int32_t> results;
    onGame = [&](int32_t, int32_t code, int32_t, int32_t) {
        if (code != NOTIFY_FRAME) return 1;
        ++entries;
        ++depth;
        results.push_back(Command(-1, CMD_FADE_OUT, 200) + 10 * depth);
        results.push_back(Command(-1, CMD_FADE_IN, 200) + 10 * depth);
        --depth;
        return 1;
    };
    const size_t before = LogLines().size();
    Frame(48);
    onGame = nullptr;
    EXPECT_EQ(entries, 2);
    // The outer fades ran (1); the ones asked for from inside were refused (0).
    EXPECT_EQ(results, (std::vector<int32_t>{11, 20, 20, 11}));
    EXPECT_EQ(levels, (std::vector<uint32_t>{255, 127, 0, 127}));
    EXPECT_EQ(LogSince(before), (std::vector<std::string>{
                                    "Fading out at 200 msec.",
                                    "Fade of 200 msec. refused: another fade is running.",
                                    "Fade of 200 msec. refused: another fade is running.",
                                    "Fading in at 200 msec.",
                                }));
    // The frame that ran the handler was drawn whole after the fades, and so is the next.
    EXPECT_EQ(GRAPH_ReadPixel(320, 240) & 0xFFFFFF, 0xFFFFFFu);
    levels.clear();
    ComposeFrame(e, 1);
    EXPECT_EQ(levels, std::vector<uint32_t>{255});
    GRAPH_SetPresenter(nullptr);
    shownLevels = nullptr;
}
