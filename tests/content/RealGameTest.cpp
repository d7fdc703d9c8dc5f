// The real game program in a real window (on a virtual display of 640 x 480), played by
// xdotool; screenshots prove each scene. With speech, a stand-in speech-dispatcher on a
// private socket records what the real client library sends it.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "settings/Settings.h"
#include "support/Child.h"
#include "support/Shell.h"
#include "support/TempDir.h"
#include "support/XWindow.h"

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

bool Near(const std::array<int, 3>& pixel, int r, int g, int b) {
    return std::abs(pixel[0] - r) < 40 && std::abs(pixel[1] - g) < 40 && std::abs(pixel[2] - b) < 40;
}

// Waits for the screen pixel to come near the colour. With `settled`, it must also have
// kept its value for a whole second: a fade blocks the game's loop and drops clicks, and
// its last steps already look final at 16 bits per pixel.
bool WaitForPixel(int x, int y, int r, int g, int b, const char* step, bool settled = false) {
    using Clock = std::chrono::steady_clock;
    std::array<int, 3> last{-1, -1, -1}, kept{-1, -1, -1};
    auto keptSince = Clock::now();
    if (PollUntil([&] {
            last = ScreenPixel(x, y);
            if (last != kept) {
                kept = last;
                keptSince = Clock::now();
            }
            return Near(last, r, g, b) && (!settled || Clock::now() - keptSince >= std::chrono::seconds(1));
        })) {
        Shell(std::string("cp screen.png ") + ::testing::TempDir() + "/game-" + step + ".png");
        return true;
    }
    ADD_FAILURE() << step << ": pixel " << x << "," << y << " is " << last[0] << "," << last[1] << "," << last[2];
    return false;
}

void Click(int x, int y) {
    Shell("xdotool mousemove " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.1 click 1");
}

// Where the box titled `title` is on the screen, once it is shown. The place and the
// map state come from one look at the window: a box is listed as soon as it is made,
// before the game has moved it to its place and mapped it, so a place read in an
// earlier look may be one the box has left.
bool ShownBox(const std::string& title, std::string* id, int* x, int* y, int* w, int* h) {
    const std::string line = Shell("xwininfo -root -tree | grep '\"" + title + "\"'");
    const size_t at = line.find("0x");
    if (at == std::string::npos) return false;
    *id = line.substr(at, line.find(' ', at) - at);
    const std::string info = Shell("xwininfo -id " + *id);
    auto field = [&](const char* name, int* value) {
        const size_t at = info.find(name);
        return at != std::string::npos && std::sscanf(info.c_str() + at + std::strlen(name), " %d", value) == 1;
    };
    return info.find("IsViewable") != std::string::npos && field("Absolute upper-left X:", x) &&
           field("Absolute upper-left Y:", y) && field("Width:", w) && field("Height:", h);
}

// Answers Return to the message box titled `title` once it is shown, with the pointer
// over it and the keyboard given to it: the server outlives the games of earlier tests,
// and the keyboard went back to the root window when their windows closed. A key that
// comes before the box listens is lost, so Return goes again, to where the box is
// then, until the game has ended; its exit code.
int AnswerBox(Child& game, const std::string& title) {
    std::string id;
    int w = 0, h = 0, x = 0, y = 0;
    if (!PollUntil([&] { return ShownBox(title, &id, &x, &y, &w, &h); })) {
        ADD_FAILURE() << "no \"" << title << "\" box";
        return -1;
    }
    const bool ended = PollUntil([&] {
        if (game.Ended()) return true;
        ShownBox(title, &id, &x, &y, &w, &h);
        Shell("xdotool mousemove --sync " + std::to_string(x + w / 2) + " " + std::to_string(y + h / 2) +
              " windowfocus " + id + " key Return");
        return PollUntil([&] { return game.Ended(); }, 5);
    });
    EXPECT_TRUE(ended) << "Return never closed the \"" << title << "\" box";
    return game.Wait();
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// The libraries mapped into the process, as /proc lists them.
bool MapsLibrary(pid_t pid, const std::string& name) {
    return ReadText("/proc/" + std::to_string(pid) + "/maps").find(name) != std::string::npos;
}

// The texts the stand-in was asked to say, in order.
std::vector<std::string> Said(const std::string& record) {
    std::vector<std::string> said;
    std::istringstream lines(ReadText(record));
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("SAY ", 0) == 0) said.push_back(line.substr(4));
    return said;
}

// Waits until `text` has been said after the `after`th text; its place.
size_t WaitToHear(const std::string& record, const std::string& text, size_t after) {
    size_t at = std::string::npos;
    PollUntil([&] {
        const std::vector<std::string> said = Said(record);
        for (size_t i = after; i < said.size() && at == std::string::npos; ++i)
            if (said[i] == text) at = i;
        return at != std::string::npos;
    });
    EXPECT_NE(at, std::string::npos) << "never said \"" << text << "\"; said " << ::testing::PrintToString(Said(record));
    return at == std::string::npos ? after : at + 1;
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
    ASSERT_TRUE(WaitForPixel(100, 100, 246, 177, 57, "1-opening", true));  // the title's gold
    // Speech is off: no speech library was loaded.
    EXPECT_TRUE(MapsLibrary(game.Pid(), "libSDL2"));
    EXPECT_FALSE(MapsLibrary(game.Pid(), "libspeechd"));
    // The window took the focus as it was shown; a busy game may read that only along
    // with the click, and the window system drops a click that comes right after the
    // focus. Clicked again until the opening's gold starts to go.
    const bool past = PollUntil([] {
        Click(300, 200);
        return PollUntil([] { return ScreenPixel(100, 100)[0] < 200; }, 3);
    });
    ASSERT_TRUE(past) << "a click never went past the opening";
    ASSERT_TRUE(WaitForPixel(85, 160, 122, 74, 38, "2-office", true));     // the closed door
    Click(50, 434);                                                   // open
    Click(80, 130);                                                   // the door
    ASSERT_TRUE(WaitForPixel(85, 100, 232, 216, 144, "3-door-open"));  // the lit door down the corridor
    Click(80, 130);                                                   // walk to door
    ASSERT_TRUE(WaitForPixel(300, 150, 110, 160, 220, "4-airport"));  // the sky
    Shell("xdotool key Escape");
    EXPECT_EQ(game.Wait(), 1);
}

TEST_F(RealGame, WithoutSettingsAnInformationBoxAppearsAndTheGameEndsWith0) {
    Child game({"./game"});
    EXPECT_EQ(AnswerBox(game, "Information"), 0);
}

TEST_F(RealGame, WithoutItsPackageAnErrorBoxAppearsAndTheGameEndsWith0) {
    ASSERT_TRUE(SaveSettingsFile(SETTINGS_FILE_NAME, DefaultSettings(), nullptr, 0));
    std::filesystem::remove("bix2.pak");
    Child game({"./game"});
    EXPECT_EQ(AnswerBox(game, "Error"), 0);
}

TEST_F(RealGame, WithSpeechTheWalkthroughIsSaidToSpeechDispatcher) {
    ASSERT_TRUE(SaveSettingsFile(SETTINGS_FILE_NAME, DefaultSettings(), nullptr, 0));
    const std::string here = std::filesystem::current_path().string();
    Child server({"/usr/bin/python3", FAKE_SPEECHD_PATH, "speechd.sock", "speechd.txt"});
    ASSERT_TRUE(PollUntil([] { return ReadText("speechd.txt").find("LISTENING") != std::string::npos; }));
    setenv("SPEECHD_ADDRESS", ("unix_socket:" + here + "/speechd.sock").c_str(), 1);
    Child game({"./game", "--speech"});
    unsetenv("SPEECHD_ADDRESS");
    size_t at = WaitToHear("speechd.txt", "Bix2 Opening Screen", 0);
    at = WaitToHear("speechd.txt", "Next: Quillmoor", at);
    EXPECT_TRUE(MapsLibrary(game.Pid(), "libspeechd"));
    ASSERT_TRUE(WaitForPixel(100, 100, 246, 177, 57, "speech-1-opening", true));
    const bool past = PollUntil([] {
        Click(300, 200);
        return PollUntil([] { return ScreenPixel(100, 100)[0] < 200; }, 3);
    });
    ASSERT_TRUE(past) << "a click never went past the opening";
    at = WaitToHear("speechd.txt", "Bix's Office", at);
    ASSERT_TRUE(WaitForPixel(85, 160, 122, 74, 38, "speech-2-office", true));
    Shell("xdotool mousemove 80 130");
    at = WaitToHear("speechd.txt", "walk to door", at);
    Click(50, 434);  // open
    Click(80, 130);  // the door
    ASSERT_TRUE(WaitForPixel(85, 100, 232, 216, 144, "speech-3-door-open"));
    Click(80, 130);  // walk to door
    at = WaitToHear("speechd.txt", "SFO Airport", at);
    Shell("xdotool key F8");
    at = WaitToHear("speechd.txt", "Speech off", at);
    Shell("xdotool key F8");
    WaitToHear("speechd.txt", "Speech on", at);
    // The server gone, what the game says next fails to reach it; the game plays on.
    kill(server.Pid(), SIGKILL);
    Shell("xdotool key F8");
    Shell("xdotool key Escape");
    EXPECT_EQ(game.Wait(), 1);
    // The rate and the settings' speech volume (100, the library's 100) reached the server.
    const std::string record = ReadText("speechd.txt");
    EXPECT_NE(record.find("> SET SELF RATE 0"), std::string::npos);
    EXPECT_NE(record.find("> SET SELF VOLUME 100"), std::string::npos);
}
