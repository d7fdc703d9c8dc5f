// The real game program in a real window (run under xvfb-run at 640 x 480), played by
// xdotool; screenshots prove each scene.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "settings/Settings.h"
#include "support/Child.h"
#include "support/Shell.h"
#include "support/TempDir.h"

namespace {

// The screen's pixel at (x, y) as r, g, b.
std::array<int, 3> ScreenPixel(int x, int y) {
    Shell("import -window root screen.png");
    const std::string s =
        Shell("convert screen.png -format '%[fx:int(255*p{" + std::to_string(x) + "," + std::to_string(y) +
              "}.r)] %[fx:int(255*p{" + std::to_string(x) + "," + std::to_string(y) + "}.g)] %[fx:int(255*p{" +
              std::to_string(x) + "," + std::to_string(y) + "}.b)]' info:");
    std::array<int, 3> rgb{-1, -1, -1};
    std::sscanf(s.c_str(), "%d %d %d", &rgb[0], &rgb[1], &rgb[2]);
    return rgb;
}

// Waits up to ten seconds for the screen pixel to come near the colour.
bool WaitForPixel(int x, int y, int r, int g, int b, const char* step) {
    std::array<int, 3> last{};
    for (int i = 0; i < 40; ++i) {
        last = ScreenPixel(x, y);
        if (std::abs(last[0] - r) < 40 && std::abs(last[1] - g) < 40 && std::abs(last[2] - b) < 40) {
            Shell(std::string("cp screen.png ") + ::testing::TempDir() + "/game-" + step + ".png");
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    ADD_FAILURE() << step << ": pixel " << x << "," << y << " is " << last[0] << "," << last[1] << "," << last[2];
    return false;
}

void Click(int x, int y) {
    Shell("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.1 click 1");
}

class RealGame : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
        std::filesystem::copy_file(GAME_PATH, "game");
        std::filesystem::copy_file(GAME_PACKAGE_PATH, "bix2.pak");
    }
    TempDir dir;
};

}  // namespace

TEST_F(RealGame, PlaysFromTheOpeningToTheAirportAndEscapeEndsIt) {
    ASSERT_TRUE(SaveSettingsFile(SETTINGS_FILE_NAME, DefaultSettings(), nullptr, 0));
    Child game({"./game"});
    ASSERT_TRUE(WaitForPixel(100, 100, 246, 177, 57, "1-opening"));  // the title's gold
    // The fades block the loop: let the opening's two-second fade finish first.
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));
    Click(300, 200);
    ASSERT_TRUE(WaitForPixel(85, 160, 122, 74, 38, "2-office"));     // the closed door
    Click(50, 434);                                                   // open
    Click(80, 130);                                                   // the door
    ASSERT_TRUE(WaitForPixel(85, 100, 232, 216, 144, "3-door-open"));  // the lit door down the corridor
    Click(80, 130);                                                   // walk to door
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(WaitForPixel(300, 150, 110, 160, 220, "4-airport"));  // the sky
    Shell("xdotool key Escape");
    EXPECT_EQ(game.Wait(), 1);
}

TEST_F(RealGame, WithoutSettingsAnInformationBoxAppearsAndTheGameEndsWith0) {
    Child game({"./game"});
    bool shown = false;
    for (int i = 0; i < 40 && !shown; ++i) {
        shown = Shell("xwininfo -root -tree").find("\"Information\"") != std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
    }
    ASSERT_TRUE(shown);
    // Without a window manager the keyboard follows the pointer: point at the box.
    Shell("xdotool mousemove 320 176 key Return");
    EXPECT_EQ(game.Wait(), 0);
}
