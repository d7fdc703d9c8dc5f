// Frames that show nothing new are neither drawn nor presented. The proof: the same
// play, on the same driven clock, with skipping on and off, shows the same screens.
#include <algorithm>
#include <filesystem>

#include "platform/win/Display.h"
#include "support/GameFixture.h"

namespace {

// What the window showed.
struct Screen {
    std::vector<uint64_t> presents;  // a digest of each presented frame, in order
    std::vector<uint64_t> afterStep;  // what the window shows after each step
    int32_t skipped = 0;
};

Screen* screen = nullptr;

uint64_t Digest(const uint8_t* pixels, size_t size) {
    uint64_t h = 1469598103934665603u;
    for (size_t i = 0; i < size; ++i) h = (h ^ pixels[i]) * 1099511628211u;
    return h;
}

// Every present lets 40 ms pass, as presenting does on a display, so that fades end;
// a frame the loop composed itself gives its time back (see Step), so that both plays
// keep one clock whichever frames they present.
const GraphPresenter kRecordingPresenter = {
    [](WindowHandle, const DisplayMode&) { return int32_t(GRAPH_OK); },
    [](const uint8_t* pixels, int32_t pitch, const DisplayMode& mode) {
        screen->presents.push_back(Digest(pixels, size_t(pitch) * size_t(mode.height)));

        WIN_NullAdvanceTime(40);
    },
    [] {}, [](int32_t* w, int32_t* h) { *w = 1024, *h = 768; }};

class Idle : public GameFixture {
protected:
    // One pass of the loop: messages, then a frame 10 ms after the last.
    void Step(int32_t count = 1) {
        for (int32_t i = 0; i < count; ++i) {
            Pump();
            WIN_NullAdvanceTime(10);
            const size_t presents = screen->presents.size();
            if (ComposeFrame(e, 1)) {
                WIN_NullSetTime(WIN_GetTime() - 40);
            } else {
                ++screen->skipped;
                EXPECT_EQ(screen->presents.size(), presents);
            }
            screen->afterStep.push_back(screen->presents.empty() ? 0 : screen->presents.back());
        }
    }
    // Each play starts from nothing: a new engine, the game's own values reset, no
    // screenshot taken before.
    Screen Play(bool skip) {
        TearDown();
        SetUp();
        std::filesystem::remove_all("screenshots");
        Screen s;
        screen = &s;
        WIN_NullSetTime(1000);
        GRAPH_SetPresenter(&kRecordingPresenter);
        onGame = [this](int32_t id, int32_t code, int32_t p1, int32_t p2) { return HandleGameEvent(e, id, code, p1, p2); };
        Start();
        DrawUnchangedFramesForTesting(!skip);
        Step(120);  // the opening, fading in
        Press(300, 200);  // continue
        Step(60);         // the office fading in
        for (int32_t x = 100; x < 400; x += 30) {
            Move(x, 300);  // the pointer over the office
            Step(3);
        }
        Move(600, 300);
        Step(100);  // resting: the fishbowl and the pointer's own animation
        Press(50, 434);
        Press(80, 130);  // open the door
        Step(20);
        Key(VK_F12);  // the console, its cursor blinking, and a line typed
        Step(30);
        for (char c : std::string("help")) Post(WM_CHAR, uint8_t(c));
        Step(30);
        Key(VK_F12);
        Step(5);
        WIN_NullSystemKey(SYSTEM_KEY_SCREENSHOT);
        Step(140);  // the screenshot's note, until it is gone
        Press(80, 130);  // walk through the door: a fade to the airport
        Step(150);       // the cloud drifting
        Stop();
        GRAPH_SetPresenter(nullptr);
        screen = nullptr;
        return s;
    }
};

}  // namespace

TEST_F(Idle, SkippingUnchangedFramesShowsTheSameScreensOnTheSameClock) {
    const Screen every = Play(false);
    const Screen changed = Play(true);
    EXPECT_EQ(every.skipped, 0);
    ASSERT_EQ(changed.afterStep.size(), every.afterStep.size());
    // After every step the window shows the same picture, so no changed frame went
    // unpresented; and most frames were skipped.
    for (size_t i = 0; i < every.afterStep.size(); ++i)
        EXPECT_EQ(changed.afterStep[i], every.afterStep[i]) << "step " << i;
    EXPECT_GT(changed.skipped, int32_t(every.afterStep.size() / 3));
    // The pictures presented, each told once, are the same ones in the same order.
    auto distinct = [](std::vector<uint64_t> v) {
        v.erase(std::unique(v.begin(), v.end()), v.end());
        return v;
    };
    EXPECT_EQ(distinct(changed.presents), distinct(every.presents));
    EXPECT_LT(changed.presents.size(), every.presents.size());
}
