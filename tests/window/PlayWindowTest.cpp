// Windowed play, screenshots, the gamepad and the keyboard on a real X display with a
// window manager (run by desktop.sh at 1280 x 1024), driven by xdotool.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "settings/Settings.h"
#include "support/Child.h"
#include "support/Shell.h"
#include "support/TempDir.h"
#include "support/XWindow.h"

namespace {

using namespace std::chrono_literals;

// The file's lines; a last one without its newline is still being written, and left out.
std::vector<std::string> Lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l) && !in.eof();) lines.push_back(l);
    return lines;
}

int CountLines(const std::string& path, const std::string& line) {
    int n = 0;
    for (const std::string& l : Lines(path)) n += l == line;
    return n;
}

// Waits for `line` to appear `count` times.
bool WaitForCount(const std::string& path, const std::string& line, int count = 1) {
    return PollUntil([&] { return CountLines(path, line) >= count; });
}

std::string Size(const std::string& window) {
    const std::string g = Shell("xdotool getwindowgeometry " + window);
    const size_t at = g.find("Geometry: ");
    if (at == std::string::npos) return "";
    return g.substr(at + 10, g.find('\n', at) - at - 10);
}

// Waits until the window has the size and its place and size stayed so between two
// looks: the window manager may still move a window that already has its new size.
bool WaitForSize(const std::string& window, const std::string& size) {
    std::string before;
    if (PollUntil([&] {
            const std::string now = Shell("xdotool getwindowgeometry " + window);
            const bool settled = now == before && Size(window) == size;
            before = now;
            return settled;
        }))
        return true;
    ADD_FAILURE() << "the window stays " << Size(window) << ", not " << size;
    return false;
}

// Captures the window into `file` until `done` accepts the capture; the last count of
// differing pixels it saw is reported on failure.
bool WaitForCapture(const std::string& window, const std::string& file, const std::function<long()>& differing,
                    long atMost, const char* what) {
    long last = -1;
    if (PollUntil([&] {
            Shell("import -window " + window + " " + file);
            last = differing();
            return last >= 0 && last <= atMost;
        }))
        return true;
    const std::string kept = ::testing::TempDir() + "play-window-" + std::to_string(getpid()) + "-" + file;
    Shell("cp " + file + " " + kept);
    ADD_FAILURE() << what << ": " << last << " pixels differ; the last capture is " << kept;
    return false;
}

// The probe's pointer is a 16 x 16 cross of 32 pixels drawn over the room.
constexpr long kPointerPixels = 32;

void Keys(const std::string& window, const std::string& keys) {
    Shell("xdotool windowfocus --sync " + window);
    std::this_thread::sleep_for(150ms);
    Shell("xdotool key --delay 80 " + keys);
}

std::string Strip(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

class PlayWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
    }
    // Starts the probe and waits until its room is shown.
    Child* StartProbe(std::vector<const char*> options = {}) {
        notes = (std::filesystem::current_path() / "notes.txt").string();
        std::vector<const char*> argv{PLAY_PROBE_PATH, notes.c_str()};
        argv.insert(argv.end(), options.begin(), options.end());
        probe = std::make_unique<Child>(argv);
        EXPECT_TRUE(WaitForCount(notes, "256 3001 0 0"));
        window = FindWindow("Probe");
        EXPECT_FALSE(window.empty());
        return probe.get();
    }
    // The game's notes from line `from` on.
    std::vector<std::string> NotesFrom(size_t from) const {
        std::vector<std::string> lines = Lines(notes);
        lines.erase(lines.begin(), lines.begin() + std::min(from, lines.size()));
        return lines;
    }
    // Whether the last pointer note from line `from` on places it over the door (35,60
    // to 135,200), in frame pixels.
    bool PointerOverDoorSince(size_t from) const {
        bool over = false;
        for (const std::string& l : NotesFrom(from)) {
            int x = -1, y = -1;
            if (std::sscanf(l.c_str(), "259 12 %d %d", &x, &y) == 2) over = x >= 35 && x < 135 && y >= 60 && y < 200;
        }
        return over;
    }
    // A new window size may not have reached the game yet, and the notes already hold
    // where it saw the pointer before: the pointer moves until a note written after the
    // move places it over the door. Then a click there. The window system drops a click
    // that comes right after the window took the focus, so it is clicked again while the
    // game heard no button go down; every click it heard must land on the door.
    void ExpectDoorClick(int x, int y, const char* where) {
        int step = 0;
        const bool over = PollUntil([&] {
            const size_t from = Lines(notes).size();
            Shell("xdotool mousemove --sync --window " + window + " " + std::to_string(x + step++ % 2) + " " +
                  std::to_string(y));
            return PollUntil([&] { return PointerOverDoorSince(from); }, 5);
        });
        ASSERT_TRUE(over) << where << ": the game never placed the pointer over the door";
        const size_t from = Lines(notes).size();
        auto released = [&] {
            const std::vector<std::string> after = NotesFrom(from);
            return std::find(after.begin(), after.end(), "260 12 1 0") != after.end();
        };
        const bool heard = PollUntil([&] {
            Shell("xdotool click 1");
            return PollUntil(released, 5);
        });
        ASSERT_TRUE(heard) << where << ": the game never heard the button";
        // Up to the last release, each press the game heard is through with its notes.
        std::vector<std::string> after = NotesFrom(from);
        after.erase(std::find(after.rbegin(), after.rend(), "260 12 1 0").base(), after.end());
        std::string heardNotes;
        for (const std::string& l : after) heardNotes += l + "; ";
        EXPECT_EQ(std::count(after.begin(), after.end(), "264 3001 4002 0"),
                  std::count(after.begin(), after.end(), "260 12 1 1"))
            << where << ": a click at " << x << "," << y << " missed the door; the game noted " << heardNotes;
    }

    TempDir dir;
    std::string notes, window;
    std::unique_ptr<Child> probe;
};

}  // namespace

TEST_F(PlayWindow, AltEnterThereAndBackAndClicksLandOnTheDoorAtEverySize) {
    StartProbe();
    ASSERT_EQ(Size(window), "1280x1024");
    // Full screen: the frame doubled, 32 pixels down; the door's middle is (85, 130).
    ExpectDoorClick(170, 292, "full screen");

    Keys(window, "alt+Return");
    ASSERT_TRUE(WaitForSize(window, "640x480"));
    ExpectDoorClick(85, 130, "window 640x480");
    struct Case {
        const char* size;
        int x, y;
    };
    // Integer scaling, centred; a window smaller than the frame shows it shrunk.
    for (const Case& c : {Case{"800x600", 80 + 85, 60 + 130}, Case{"1300x1000", 10 + 170, 20 + 260},
                          Case{"700x300", 150 + 53, 81}}) {
        std::string w = c.size;
        Shell("xdotool windowsize --sync " + window + " " + w.replace(w.find('x'), 1, " "));
        ASSERT_TRUE(WaitForSize(window, c.size));
        ExpectDoorClick(c.x, c.y, c.size);
    }

    Keys(window, "alt+Return");
    ASSERT_TRUE(WaitForSize(window, "1280x1024"));
    ExpectDoorClick(170, 292, "full screen again");
    // The window layer took Alt+Enter: the procedure never heard Enter go down.
    EXPECT_EQ(CountLines(notes + ".messages", "256 13"), 0);

    Keys(window, "Escape");
    EXPECT_EQ(probe->Wait(), 1);
}

TEST_F(PlayWindow, AnInactiveWindowKeepsItsLastFrame) {
    StartProbe({"--window"});
    ASSERT_TRUE(WaitForSize(window, "640x480"));
    ASSERT_TRUE(WaitForCapture(window, "active.png", [] { return DifferingPixels("active.png", "room.bmp"); },
                               kPointerPixels, "the room in the window"));
    // Another window, in the screen's corner away from the game's, takes the focus.
    Child other({"/usr/bin/xmessage", "-name", "Other", "-geometry", "-0-0", "other window"});
    const std::string otherWindow = FindWindow("Other");
    ASSERT_FALSE(otherWindow.empty());
    Shell("xdotool windowfocus --sync " + otherWindow);
    ASSERT_TRUE(WaitForCount(notes, "261 -1 0 0"));
    EXPECT_TRUE(WaitForCapture(window, "inactive.png", [] { return DifferingPixels("active.png", "inactive.png"); },
                               0, "the inactive window"));
    // Resized while inactive, the picture is drawn again from the kept frame, doubled;
    // its top half is clear of the other window.
    Shell("xdotool windowmove --sync " + window + " 0 0 windowsize --sync " + window + " 1280 1000");
    ASSERT_TRUE(WaitForSize(window, "1280x1000"));
    Shell("convert active.png -crop 640x240+0+0 +repage top.png");
    EXPECT_TRUE(WaitForCapture(
        window, "resized.png",
        [] {
            Shell("convert resized.png -crop 1280x480+0+20 +repage -sample 50% half.png");
            return DifferingPixels("top.png", "half.png");
        },
        0, "the resized inactive window"));
}

TEST_F(PlayWindow, F10WritesTheComposedFrameAndSystemKeysNeverReachTheGame) {
    StartProbe({"--window"});
    ASSERT_TRUE(WaitForSize(window, "640x480"));
    // The room is shown, and the same picture twice in a row: nothing more is on its way.
    ASSERT_TRUE(WaitForCapture(
        window, "screen.png",
        [&] {
            Shell("cp screen.png before.png; import -window " + window + " screen.png");
            const long room = DifferingPixels("screen.png", "room.bmp");
            return room >= 0 && room <= kPointerPixels ? DifferingPixels("before.png", "screen.png") : -1;
        },
        0, "the room shown and still"));
    Keys(window, "F10");
    std::string shot;
    ASSERT_TRUE(PollUntil([&] {
        std::error_code ec;
        for (const auto& f : std::filesystem::directory_iterator("screenshots", ec)) shot = f.path().string();
        return !shot.empty();
    })) << "F10 wrote no screenshot";
    EXPECT_EQ(std::filesystem::path(shot).filename().string().rfind("bix2-", 0), 0u) << shot;
    // The file is complete once the log says so.
    EXPECT_TRUE(PollUntil(
        [&] { return ReadFile("debug.txt").find("+  Screenshot saved to " + shot + ".") != std::string::npos; }));
    EXPECT_EQ(Strip(Shell("identify -format '%wx%h' " + shot)), "640x480");
    EXPECT_EQ(DifferingPixels("screen.png", shot), 0);

    // With the console up, the system keys still go to the window layer alone.
    Keys(window, "F12");
    Keys(window, "alt+s alt+g alt+s alt+s alt+g F10");
    Keys(window, "alt+Return");
    EXPECT_TRUE(WaitForSize(window, "1280x1024"));
    Keys(window, "alt+Return");
    EXPECT_TRUE(WaitForSize(window, "640x480"));
    Keys(window, "F12");
    for (const char* line : {"256 83", "256 71", "256 121", "256 13", "258 115", "258 103"})
        EXPECT_EQ(CountLines(notes + ".messages", line), 0) << line;
    EXPECT_EQ(CountLines(notes + ".messages", "256 123"), 2);
    // Each change was written to the options file, ending where it began.
    EXPECT_NE(ReadFile("bix2.ini").find("scaling = integer"), std::string::npos);
    EXPECT_NE(ReadFile("bix2.ini").find("grab = off"), std::string::npos);
    EXPECT_NE(ReadFile("bix2.ini").find("mode = window"), std::string::npos);
    Keys(window, "Escape");
    EXPECT_EQ(probe->Wait(), 1);
}

TEST_F(PlayWindow, GrabKeepsThePointerInsideUntilAltGLetsItGo) {
    StartProbe({"--window", "--grab"});
    ASSERT_TRUE(WaitForSize(window, "640x480"));
    const std::string g = Shell("xdotool getwindowgeometry " + window);
    int left = -1, top = -1;
    std::sscanf(g.substr(g.find("Position: ")).c_str(), "Position: %d,%d", &left, &top);
    ASSERT_GT(left, 5);
    Shell("xdotool windowfocus --sync " + window + " mousemove --sync --window " + window + " 100 100");
    // Each try pushes the pointer out again, until it is where the grab holds it.
    auto pushedTo = [](const std::string& where) {
        return PollUntil([&] {
            Shell("xdotool mousemove 5 5");
            return Shell("xdotool getmouselocation --shell | head -2") == where;
        });
    };
    EXPECT_TRUE(pushedTo("X=" + std::to_string(left) + "\nY=" + std::to_string(top) + "\n"));
    Keys(window, "alt+g");
    EXPECT_TRUE(pushedTo("X=5\nY=5\n"));
    EXPECT_NE(ReadFile("bix2.ini").find("grab = off"), std::string::npos);
    Keys(window, "Escape");
    EXPECT_EQ(probe->Wait(), 1);
}

TEST_F(PlayWindow, AVirtualGamepadMovesClicksAndJumps) {
    StartProbe();
    const std::string pad = notes + ".pad";
    auto send = [&](const std::string& line) {
        std::ofstream(pad, std::ios::app) << line << "\n";
        std::this_thread::sleep_for(150ms);
    };
    send("attach");
    ASSERT_TRUE(WaitForCount(notes, "pad attached"));
    std::this_thread::sleep_for(300ms);
    send("button 10 1");  // right shoulder: the first target, the door
    send("button 10 0");
    EXPECT_TRUE(WaitForCount(notes, "259 12 85 130"));
    EXPECT_TRUE(WaitForCount(notes, "263 3001 4002 0"));
    send("button 0 1");  // A
    send("button 0 0");
    EXPECT_TRUE(WaitForCount(notes, "260 12 1 1"));
    EXPECT_TRUE(WaitForCount(notes, "264 3001 4002 0"));
    EXPECT_TRUE(WaitForCount(notes, "260 12 1 0"));
    send("button 1 1");  // B
    send("button 1 0");
    EXPECT_TRUE(WaitForCount(notes, "260 12 2 1"));
    send("button 6 1");  // Start only shows the controls
    send("button 6 0");
    send("axis 0 32767");  // the stick, fully right: 12 pixels a tick
    EXPECT_TRUE(WaitForCount(notes, "259 12 97 130"));
    send("axis 0 0");
    EXPECT_EQ(CountLines(notes, "258 -1 0 0"), 0);
    Keys(window, "Escape");
    EXPECT_EQ(probe->Wait(), 1);
}

namespace {

std::array<int, 3> Pixel(const std::string& file, int x, int y) {
    const std::string at = "p{" + std::to_string(x) + "," + std::to_string(y) + "}";
    const std::string s = Shell("convert " + file + " -format '%[fx:int(255*" + at + ".r)] %[fx:int(255*" + at +
                                ".g)] %[fx:int(255*" + at + ".b)]' info:");
    std::array<int, 3> rgb{-1, -1, -1};
    std::sscanf(s.c_str(), "%d %d %d", &rgb[0], &rgb[1], &rgb[2]);
    return rgb;
}

// Waits for the frame pixel (x, y) of the game, shown doubled 32 pixels down, to come
// near the colour. With `settled`, it must also have kept its value for a whole second:
// a fade blocks the game's loop and drops keys, and its last steps already look final.
bool WaitForFramePixel(int x, int y, int r, int g, int b, const char* step, bool settled = false) {
    using Clock = std::chrono::steady_clock;
    std::array<int, 3> last{-1, -1, -1}, kept{-1, -1, -1};
    auto keptSince = Clock::now();
    if (PollUntil([&] {
            Shell("import -window root screen.png");
            last = Pixel("screen.png", 2 * x, 32 + 2 * y);
            if (last != kept) {
                kept = last;
                keptSince = Clock::now();
            }
            return std::abs(last[0] - r) < 40 && std::abs(last[1] - g) < 40 && std::abs(last[2] - b) < 40 &&
                   (!settled || Clock::now() - keptSince >= 1s);
        }, 90))
        return true;
    ADD_FAILURE() << step << ": pixel " << x << "," << y << " is " << last[0] << "," << last[1] << "," << last[2];
    return false;
}

}  // namespace

TEST_F(PlayWindow, TheWalkthroughWithTheKeyboardOnly) {
    std::filesystem::copy_file(GAME_PATH, "game");
    std::filesystem::copy_file(GAME_PACKAGE_PATH, "bix2.pak");
    ASSERT_TRUE(SaveSettingsFile(SETTINGS_FILE_NAME, DefaultSettings(), nullptr, 0));
    Child game({"./game"});
    window = FindWindow("Bix Dunhollow 2");
    ASSERT_FALSE(window.empty());
    ASSERT_TRUE(WaitForFramePixel(100, 100, 246, 177, 57, "opening", true));  // the title's gold
    Keys(window, "Return");                                                   // continue
    ASSERT_TRUE(WaitForFramePixel(85, 160, 122, 74, 38, "office", true));     // the closed door
    Keys(window, "Tab Tab Tab Tab Tab space");                          // the door, then four verbs on: open
    Keys(window, "shift+Tab shift+Tab shift+Tab shift+Tab Return");     // back to the door
    ASSERT_TRUE(WaitForFramePixel(85, 100, 232, 216, 144, "door open"));
    Keys(window, "Right Right Left Left Return");                       // walk to the door
    ASSERT_TRUE(WaitForFramePixel(300, 150, 110, 160, 220, "airport"));  // the sky
    Keys(window, "Escape");
    EXPECT_EQ(game.Wait(), 1);
}

// Saves outlive the game: the office with the door open, saved and quit, loads over a
// new game's office; a save at the airport, with the cloud drifting, loads over the
// opening of a third.
TEST_F(PlayWindow, ASaveOutlivesTheGameAndLoadsWhereItWasMade) {
    std::filesystem::copy_file(GAME_PATH, "game");
    std::filesystem::copy_file(GAME_PACKAGE_PATH, "bix2.pak");
    ASSERT_TRUE(SaveSettingsFile(SETTINGS_FILE_NAME, DefaultSettings(), nullptr, 0));
    auto start = [&] {
        auto game = std::make_unique<Child>(std::vector<const char*>{"./game"});
        window = FindWindow("Bix Dunhollow 2");
        EXPECT_FALSE(window.empty());
        EXPECT_TRUE(WaitForFramePixel(100, 100, 246, 177, 57, "opening", true));
        return game;
    };
    auto saved = [](const char* slot) {
        return PollUntil([&] { return std::filesystem::exists(std::string("saves/slot") + slot + ".sav"); });
    };
    {
        auto game = start();
        Keys(window, "Return");
        ASSERT_TRUE(WaitForFramePixel(85, 160, 122, 74, 38, "office", true));
        Keys(window, "Tab Tab Tab Tab Tab space shift+Tab shift+Tab shift+Tab shift+Tab Return");
        ASSERT_TRUE(WaitForFramePixel(85, 100, 232, 216, 144, "door open", true));
        Keys(window, "F5 Return");
        ASSERT_TRUE(saved("1"));
        Keys(window, "Escape");
        EXPECT_EQ(game->Wait(), 1);
    }
    {
        auto game = start();
        // A click past the opening, at frame pixel (300, 200) shown doubled 32 pixels
        // down, once the game has taken the pointer there: clicked again until the
        // opening's gold starts to go.
        const bool past = PollUntil([&] {
            Shell("xdotool mousemove --sync 600 432 mousemove --sync 601 432 click 1");
            return PollUntil(
                [] {
                    Shell("import -window root screen.png");
                    return Pixel("screen.png", 200, 232)[0] < 200;
                },
                3);
        });
        ASSERT_TRUE(past) << "a click never went past the opening";
        ASSERT_TRUE(WaitForFramePixel(85, 160, 122, 74, 38, "a new office, its door closed", true));
        Keys(window, "F7 Return");
        ASSERT_TRUE(WaitForFramePixel(85, 100, 232, 216, 144, "the saved office, its door open", true));
        Keys(window, "Right Right Left Left Return");
        ASSERT_TRUE(WaitForFramePixel(300, 150, 110, 160, 220, "airport", true));
        Keys(window, "F5 Return");  // the first empty slot
        ASSERT_TRUE(saved("2"));
        Keys(window, "Escape");
        EXPECT_EQ(game->Wait(), 1);
    }
    auto game = start();
    Keys(window, "F7 Return");  // the newest save, over the opening
    ASSERT_TRUE(WaitForFramePixel(300, 150, 110, 160, 220, "the saved airport"));
    Keys(window, "Escape");
    EXPECT_EQ(game->Wait(), 1);
}

// Switching away keeps the game: the office with the door open, then another window
// takes the focus and the game is gone without another word (killed, as by a crash or
// the end of a session). A new game's load screen offers the autosave first, and Enter
// brings back the open door.
TEST_F(PlayWindow, SwitchingAwayKeepsAnAutosaveThatTheNextGameLoads) {
    std::filesystem::copy_file(GAME_PATH, "game");
    std::filesystem::copy_file(GAME_PACKAGE_PATH, "bix2.pak");
    ASSERT_TRUE(SaveSettingsFile(SETTINGS_FILE_NAME, DefaultSettings(), nullptr, 0));
    auto start = [&] {
        auto game = std::make_unique<Child>(std::vector<const char*>{"./game"});
        window = FindWindow("Bix Dunhollow 2");
        EXPECT_FALSE(window.empty());
        EXPECT_TRUE(WaitForFramePixel(100, 100, 246, 177, 57, "opening", true));
        return game;
    };
    {
        auto game = start();
        Keys(window, "Return");
        ASSERT_TRUE(WaitForFramePixel(85, 160, 122, 74, 38, "office", true));
        Keys(window, "Tab Tab Tab Tab Tab space shift+Tab shift+Tab shift+Tab shift+Tab Return");
        ASSERT_TRUE(WaitForFramePixel(85, 100, 232, 216, 144, "door open", true));
        EXPECT_FALSE(std::filesystem::exists("saves/autosave.sav"));
        Child other({"/usr/bin/xmessage", "-name", "Other", "-geometry", "-0-0", "other window"});
        const std::string otherWindow = FindWindow("Other");
        ASSERT_FALSE(otherWindow.empty());
        Shell("xdotool windowfocus --sync " + otherWindow);
        ASSERT_TRUE(PollUntil([] { return std::filesystem::exists("saves/autosave.sav"); }));
    }
    EXPECT_FALSE(std::filesystem::exists("saves/slot1.sav"));
    auto game = start();
    Keys(window, "F7 Return");  // the autosave, the only save
    ASSERT_TRUE(WaitForFramePixel(85, 100, 232, 216, 144, "the autosaved office, its door open", true));
    Keys(window, "Escape");
    EXPECT_EQ(game->Wait(), 1);
}

TEST(GameProgram, HelpListsTheOptionsAndAnUnknownOneIsRefused) {
    const std::string help = Shell(std::string(GAME_PATH) + " --help");
    for (const char* option : {"--window", "--fullscreen", "--scaling=MODE", "--grab", "--no-grab", "--help"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
    EXPECT_EQ(Shell(std::string(GAME_PATH) + " --sideways >/dev/null 2>&1; echo $?"), "2\n");
}
