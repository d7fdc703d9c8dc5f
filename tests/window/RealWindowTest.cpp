// The engine in a real window on an X display (run under xvfb-run), driven by xdotool.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include "support/Child.h"
#include "support/Shell.h"
#include "support/TempDir.h"
#include "support/XWindow.h"

namespace {

// Waits for `line` to appear in the probe's output, with a deadline generous enough
// for a sanitizer build on a busy machine.
bool WaitFor(const std::string& path, const std::string& line) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(path);
        for (std::string l; std::getline(in, l);)
            if (l == line) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

}  // namespace

TEST(RealWindow, ClicksKeysAndFocusReachTheEngine) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    TempDir dir;
    // The desktop (1280 x 1024) is larger than the mode: the frame is shown doubled
    // at 1280 x 960, 32 pixels down.
    const std::string notes = (std::filesystem::current_path() / "notes.txt").string();
    Child probe({WINDOW_PROBE_PATH, "640", "480", notes.c_str()});
    ASSERT_TRUE(WaitFor(notes, "256 -1 0 0"));
    const std::string window = FindWindow("Probe");
    ASSERT_FALSE(window.empty());
    const std::string geometry = Shell("xdotool getwindowgeometry " + window);
    EXPECT_NE(geometry.find("Geometry: 1280x1024"), std::string::npos) << geometry;

    Shell("xdotool mousemove 101 233 click 1");
    EXPECT_TRUE(WaitFor(notes, "259 12 50 100"));
    EXPECT_TRUE(WaitFor(notes, "260 12 1 1"));
    EXPECT_TRUE(WaitFor(notes, "260 12 1 0"));
    Shell("xdotool mousemove 1279 1023");
    EXPECT_TRUE(WaitFor(notes, "259 12 639 479"));

    Shell("xdotool windowunmap --sync " + window);
    EXPECT_TRUE(WaitFor(notes, "261 -1 0 0"));
    Shell("xdotool windowmap --sync " + window);
    EXPECT_TRUE(WaitFor(notes, "262 -1 0 0"));

    // Without a window manager nobody gives the mapped window the keyboard back.
    Shell("xdotool windowfocus --sync " + window);
    Shell("xdotool key Escape");
    EXPECT_TRUE(WaitFor(notes, "258 -1 0 0"));
    EXPECT_EQ(probe.Wait(), 1);
}
