// The engine in a real window on an X display (run under xvfb-run), driven by xdotool.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "support/Child.h"
#include "support/Shell.h"
#include "support/TempDir.h"
#include "support/XWindow.h"

namespace {

bool Has(const std::string& path, const std::string& line) {
    std::ifstream in(path);
    for (std::string l; std::getline(in, l);)
        if (l == line) return true;
    return false;
}

// Waits for `line` to appear in the probe's output.
bool WaitFor(const std::string& path, const std::string& line) {
    return PollUntil([&] { return Has(path, line); });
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

    Shell("xdotool mousemove --sync 101 233");
    EXPECT_TRUE(WaitFor(notes, "259 12 50 100"));
    // The window took the focus as it was shown, and the window system drops a click
    // that comes right after: clicked again until the engine hears one.
    EXPECT_TRUE(PollUntil([&] {
        Shell("xdotool click 1");
        return PollUntil([&] { return Has(notes, "260 12 1 0"); }, 5);
    }));
    EXPECT_TRUE(Has(notes, "260 12 1 1"));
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
