// The frame: tick cadence, statistics, and the order of the drawing layers.
#include "content/Game.h"
#include "frame/Button.h"
#include "frame/Pointer.h"
#include "scene/SceneObject.h"
#include "support/EngineFixture.h"

namespace {

// Steps the null platform's clock by chosen intervals and reads back what the engine did with each
// frame: the notes it sent, lastTickTime, the statistics or the pixels. Frame takes a time
// difference, so absolute frame times are turned into steps on the way. Start comes before the
// first frame, and a clock value or debug mode that must hold from the beginning is set ahead of
// it.
class FrameTest : public EngineFixture {
protected:
    // Frame times (ms after the start) at which a tick ran.
    std::vector<uint32_t> TicksAt(const std::vector<uint32_t>& frameTimes) {
        std::vector<uint32_t> ticks;
        uint32_t now = 0;
        for (uint32_t t : frameTimes) {
            // A tick is recognised by the NOTIFY_FRAME notes it leaves. Ticks under a shown
            // console send none, so this helper needs the console hidden.
            const size_t before = NotesWith(NOTIFY_FRAME).size();
            Frame(t - now);
            now = t;
            if (NotesWith(NOTIFY_FRAME).size() > before) ticks.push_back(t);
        }
        return ticks;
    }
};

}  // namespace

TEST_F(FrameTest, FramesEvery10msTickOncePer48msOnAverage) {
    Start();
    std::vector<uint32_t> times;
    for (uint32_t t = 10; t <= 500; t += 10) times.push_back(t);
    // The tick time advances in steps of 48, not to the frame's own time. Ticks fall due at 48,
    // 96, 144, 192 and 240 and run in the first frame at or after that: 50, 100, 150, 200 and 240.
    EXPECT_EQ(TicksAt(times), (std::vector<uint32_t>{50, 100, 150, 200, 240, 290, 340, 390, 440, 480}));
}

TEST_F(FrameTest, ALateFrameRunsOneTickAndDropsTheBacklog) {
    Start();
    // At 200 four ticks are due but one runs, and the next is counted from 200, not from 192: 240
    // is too early, 248 is exactly 48 later.
    EXPECT_EQ(TicksAt({200, 210, 240, 248, 250}), (std::vector<uint32_t>{200, 248}));
    EXPECT_EQ(e->lastTickTime, WIN_GetTime() - 2);
}

TEST_F(FrameTest, Frames60msApartTickEachTimeAndCatchUpOnTheFourth) {
    Start();
    std::vector<uint32_t> last;
    uint32_t now = 0;
    for (uint32_t t : {60u, 120u, 180u, 240u, 300u}) {
        Frame(t - now);
        now = t;
        last.push_back(e->lastTickTime);
    }
    EXPECT_EQ(NotesWith(NOTIFY_FRAME).size(), 5u);
    // The first three frames lag the 48 ms grid by 12, 24 and 36 ms and stay on it. At 240 a step
    // from 144 gives 192, still a full tick behind, so the tick time becomes 240.
    EXPECT_EQ(last, (std::vector<uint32_t>{48, 96, 144, 240, 288}));
}

TEST_F(FrameTest, TheClockWrapDoesNotDisturbTheTick) {
    // The clock wraps 16 ms after the start. The tick due 48 ms in is stored as 0x20, below the
    // starting value, so elapsed time must be an unsigned difference and not a comparison of
    // times.
    WIN_NullSetTime(0xFFFFFFF0u);
    Start();
    const std::vector<uint32_t> ticks = TicksAt({10, 20, 30, 40, 50, 60});
    EXPECT_EQ(ticks, (std::vector<uint32_t>{50}));
    EXPECT_EQ(e->lastTickTime, 0xFFFFFFF0u + 48);
}

TEST_F(FrameTest, StatisticsTakeTheLastSecondAndAverage) {
    Start();
    // 60 frames in the first second (20 ticks), then 40.
    for (int i = 0; i < 60; ++i) Frame(1000 / 60 + (i % 3 == 0 ? 1 : 0));
    // The loop took 20 * 17 + 40 * 16 = 980 ms, so this step of 20 lands on 1000 and closes the
    // second. It is the 61st frame and is not among the 60 counted.
    Frame(1000 - 60 * (1000 / 60) - 20);
    EXPECT_EQ(e->frameStatistics.framesLastSecond, 60);
    EXPECT_EQ(e->frameStatistics.averageFrames, 60);
    EXPECT_EQ(e->frameStatistics.updatesLastSecond, e->frameStatistics.averageUpdates);
    for (int i = 0; i < 40; ++i) Frame(25);
    EXPECT_EQ(e->frameStatistics.framesLastSecond, 40);
    // The mean over both finished seconds, (60 + 40) / 2.
    EXPECT_EQ(e->frameStatistics.averageFrames, 50);
}

TEST_F(FrameTest, TheConsoleFreezesTheGameAndBlinksEvery10Ticks) {
    SetDebugMode(e, 4);
    Start();
    e->consoleShown = 1;
    std::vector<int32_t> phases;
    for (int i = 0; i < 30; ++i) {
        Frame(48);
        phases.push_back(e->cursorOn);
    }
    EXPECT_TRUE(NotesWith(NOTIFY_FRAME).empty());
    EXPECT_EQ(phases[8], 1);
    EXPECT_EQ(phases[9], 0);  // the tenth tick flips the phase
    EXPECT_EQ(phases[18], 0);
    EXPECT_EQ(phases[19], 1);
    // Twenty frames reach only 960 ms; the 21st, at 1008, closes the second with its own tick
    // included.
    EXPECT_EQ(e->frameStatistics.updatesLastSecond, 21);  // console ticks count as updates
}

TEST_F(FrameTest, LayersDrawBackgroundThenSpritesByDepthThenPointerOnTop) {
    WriteSolidBmp("bg.bmp", 640, 368, 0x0000FF);
    WriteSolidBmp("low.bmp", 40, 40, 0x00FF00);
    WriteSolidBmp("high.bmp", 20, 20, 0xFF0000);
    WriteSolidBmp("cursor.bmp", 8, 8, 0xFFFFFF);
    Start();
    SceneSetup scene{.id = 1, .reserved = 0, .name = "s", .backgroundFile = "bg.bmp", .x = 0, .y = 0, .width = 640,
        .height = 368, .viewX = 0, .viewY = 0, .handler = nullptr};
    CreateScene(e, &scene);
    SceneObjectSetup low{.id = 10, .shown = 1, .name = "low", .frameFiles = "low.bmp", .x = 100, .y = 100, .width = 40,
        .height = 40, .depth = 5, .passive = 1, .hasImage = 1, .frameDelay = -1, .holdFrame = 0, .holdDelay = 0,
        .keyRed = 255, .keyGreen = 0, .keyBlue = 255, .twoObjects = 0};
    SceneObjectSetup high{.id = 11, .shown = 1, .name = "high", .frameFiles = "high.bmp", .x = 110, .y = 110,
        .width = 20, .height = 20, .depth = 7, .passive = 1, .hasImage = 1, .frameDelay = -1, .holdFrame = 0,
        .holdDelay = 0, .keyRed = 255, .keyGreen = 0, .keyBlue = 255, .twoObjects = 0};
    AddSceneObject(e, 1, &high);
    AddSceneObject(e, 1, &low);
    ActivateScene(FindScene(e, 1));
    PointerSetup pointer{.id = ID_POINTER, .shown = 1, .frameFiles = "cursor.bmp", .x = 120, .y = 120, .width = 8,
        .height = 8, .firstFrame = 0, .lastFrame = 0, .hotX = 0, .hotY = 0, .frameDelay = -1, .keyRed = 255,
        .keyGreen = 0, .keyBlue = 255};
    CreateMousePointer(e, &pointer);
    Frame(10);
    auto rgb = [](int32_t x, int32_t y) { return GRAPH_ColorToRgb(GRAPH_ReadPixel(x, y), 16); };
    // The squares are nested: low covers 100 to 139, high 110 to 129 and the pointer 120 to 127 on
    // both axes. Each of the next points therefore lies under one more layer than the point
    // before.
    EXPECT_EQ(rgb(10, 10), 0x0000FFu);   // background
    EXPECT_EQ(rgb(102, 102), 0x00FF00u);  // the lower object over it
    EXPECT_EQ(rgb(112, 112), 0xFF0000u);  // the higher depth in front, though created first
    EXPECT_EQ(rgb(122, 122), 0xFFFFFFu);  // the pointer over everything
    EXPECT_EQ(rgb(10, 400), 0u);           // below the scene nothing was drawn
    EXPECT_TRUE(GRAPH_SaveBackBufferPng((::testing::TempDir() + "/frame-layers.png").c_str()));
}
