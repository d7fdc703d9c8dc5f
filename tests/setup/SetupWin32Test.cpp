// The Win32 view of the setup dialog in a real window: its controls sit where the
// form puts them, show the form's state and hand the player's changes to it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/Testing.h"
#include "platform/graph/GraphTesting.h"
#include "support/TempDir.h"

// After the engine's headers: the system's message macros would rename its constants.
#include "setup/win32/MainWin32.h"

namespace {

std::vector<std::string> boxes;

void RecordBox(void*, const char* caption, const char* text) { boxes.push_back(std::string(caption) + ": " + text); }

std::string Text(HWND control) {
    char text[256] = "";
    GetWindowTextA(control, text, sizeof text);
    return text;
}

// The control's place and size inside the dialog's client area.
RECT Place(const TMainForm& v, HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, v.window, reinterpret_cast<POINT*>(&r), 2);
    return RECT{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

std::string FileBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

const std::vector<DisplayMode> kModes = {{600, 800, 16, 0}, {480, 640, 16, 0}, {768, 1024, 32, 0}};

class SetupWin32Test : public ::testing::Test {
protected:
    TempDir dir;
    TMainForm view;

    void SetUp() override {
        boxes.clear();
        ShowSetupMessage = RecordBox;
        GRAPH_SetDisplayModesForTesting(&kModes);
        ASSERT_TRUE(CreateMainForm(view, GetModuleHandleA(nullptr)));
        ASSERT_TRUE(FormCreate(view));
    }
    void TearDown() override {
        DestroyMainForm(view);
        GRAPH_SetDisplayModesForTesting(nullptr);
    }
};

TEST_F(SetupWin32Test, ControlsHaveTheFormsCaptionsPlacesAndSizes) {
    RECT client;
    GetClientRect(view.window, &client);
    EXPECT_EQ(client.right, 480);
    EXPECT_EQ(client.bottom, 411);
    EXPECT_EQ(Text(view.window), "Bix Dunhollow 2 Setup");
    struct Expected {
        HWND control;
        const char* caption;
        LONG x, y, w, h;  // a negative size is not checked
    };
    const Expected table[] = {
        {view.Image1, "", 48, 0, 393, 97},
        {view.GroupBox1, "Graphics", 16, 112, 449, 65},
        {view.Label2, "&Display mode", 24, 128, -1, -1},
        {view.ComboBox1, nullptr, 24, 144, 225, -1},
        {view.CheckBox7, "Disable &fading", 264, 144, -1, -1},
        {view.GroupBox2, "Sound, Music && Speech", 16, 184, 449, 185},
        {view.ScrollBar1, "", 24, 216, 225, 16},
        {view.ScrollBar3, "", 24, 304, 433, 16},
        {view.ScrollBar4, "", 24, 344, 321, 16},
        {view.Label11, "&Textflow", 56, 328, -1, -1},
        {view.CheckBox1, "&Enable texts", 360, 344, -1, -1},
        {view.CheckBox5, "No MP3/M&OD music", 264, 248, -1, -1},
        {view.Button1, "S&ave settings && exit", 16, 376, 217, 25},
        {view.Button2, "E&xit without saving", 248, 376, 217, 25},
    };
    for (const Expected& e : table) {
        const RECT r = Place(view, e.control);
        if (e.caption) {
            EXPECT_EQ(Text(e.control), e.caption);
        }
        EXPECT_EQ(r.left, e.x) << (e.caption ? e.caption : "list");
        EXPECT_EQ(r.top, e.y) << (e.caption ? e.caption : "list");
        if (e.w >= 0) {
            EXPECT_EQ(r.right, e.w) << (e.caption ? e.caption : "list");
        }
        if (e.h >= 0) {
            EXPECT_EQ(r.bottom, e.h) << (e.caption ? e.caption : "list");
        }
    }
    EXPECT_NE(view.banner, nullptr);
}

TEST_F(SetupWin32Test, ControlsShowTheFormAndHandItThePlayersChanges) {
    EXPECT_EQ(SendMessageA(view.ComboBox1, CB_GETCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessageA(view.ComboBox1, CB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(Text(view.Label6), "75%");
    EXPECT_EQ(SendMessageA(view.CheckBox1, BM_GETCHECK, 0, 0), BST_CHECKED);

    SendMessageA(view.window, WM_HSCROLL, SB_PAGELEFT, reinterpret_cast<LPARAM>(view.ScrollBar1));
    EXPECT_EQ(view.form.settings.soundVolume, 70);
    EXPECT_EQ(Text(view.Label6), "70%");
    EXPECT_EQ(GetScrollPos(view.ScrollBar1, SB_CTL), 70);
    SendMessageA(view.window, WM_HSCROLL, SB_LINERIGHT, reinterpret_cast<LPARAM>(view.ScrollBar3));
    EXPECT_EQ(view.form.settings.speechVolume, 100);  // already at the end

    SendMessageA(view.CheckBox1, BM_CLICK, 0, 0);
    EXPECT_EQ(view.form.settings.textsEnabled, 0);
    EXPECT_FALSE(IsWindowEnabled(view.ScrollBar4));
    SendMessageA(view.CheckBox6, BM_CLICK, 0, 0);
    EXPECT_EQ(view.form.settings.soundFlags, 16);

    SendMessageA(view.ComboBox1, CB_SETCURSEL, 2, 0);
    SendMessageA(view.window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(view.ComboBox1), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(view.ComboBox1));
    EXPECT_EQ(view.form.settings.width, 1024);
    EXPECT_EQ(view.form.settings.depth, 32);

    SendMessageA(view.Button1, BM_CLICK, 0, 0);
    EXPECT_TRUE(view.form.closed);
    EXPECT_EQ(view.window, nullptr);
    EXPECT_EQ(FileBytes("bix2.cfg").size(), 52u);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SetupWin32Test, ClosingTheWindowSavesNothing) {
    SendMessageA(view.window, WM_CLOSE, 0, 0);
    EXPECT_EQ(view.window, nullptr);
    EXPECT_TRUE(FileBytes("bix2.cfg").empty());
}

}  // namespace
