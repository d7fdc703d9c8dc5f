// The Win32 view of the setup dialog in a real window: its controls sit where the
// form puts them, show the form's state and hand the player's changes to it.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/Testing.h"
#include "platform/graph/GraphTesting.h"
#include "setup/ExpectedControls.h"
#include "support/TempDir.h"

// After the engine's headers: the system's message macros would rename its constants.
#include "setup/win32/MainWin32.h"

namespace {

// Messages the form hands to ShowSetupMessage, in order, as "caption: text". All the tests share
// this list, so SetUp empties it first; the saving test expects it still empty at its end.
std::vector<std::string> boxes;

void RecordBox(void*, const char* caption, const char* text) { boxes.push_back(std::string(caption) + ": " + text); }

std::string Text(HWND control) {
    // Room for 255 characters and the terminator: a longer text comes back cut, and a control
    // without text gives an empty string.
    char text[256] = "";
    GetWindowTextA(control, text, sizeof text);
    return text;
}

// The control's place and size inside the dialog's client area.
RECT Place(const TMainForm& v, HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    // A RECT passed as two points, so both corners go from screen to client coordinates in one
    // call.
    MapWindowPoints(nullptr, v.window, reinterpret_cast<POINT*>(&r), 2);
    // Right and bottom carry the width and height here, not edges: a control from x 24 to 249
    // gives left 24, right 225.
    return RECT{r.left, r.top, r.right - r.left, r.bottom - r.top};
}

std::string FileBytes(const char* path) {
    // A file that can't be opened yields an empty string, which ClosingTheWindowSavesNothing
    // counts on. Binary mode keeps the byte count exact.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Height comes before width: the first entry is 800 by 600 at 16 bits. The engine is given this
// vector's address, so it has to outlive each test's form.
const std::vector<DisplayMode> kThreeModes = {{600, 800, 16, 0}, {480, 640, 16, 0}, {768, 1024, 32, 0}};

// The window of the form's control of that name.
HWND Control(const TMainForm& v, const char* name) {
    // The index found by name serves v.controls too, so both must keep the same order; NameOf
    // relies on this in the other direction. An unknown name gives null, which Seen reports as
    // missing.
    const int32_t i = FindSetupControl(name);
    return i < 0 ? nullptr : v.controls[size_t(i)];
}

// The form's name of a control window; "none" for any other.
std::string NameOf(const TMainForm& v, HWND control) {
    for (size_t i = 0; i < v.controls.size(); ++i)
        if (v.controls[i] == control) return kSetupControls[i].name;
    return "none";
}

// Check boxes, push buttons and group boxes are all of class "Button", so callers that need one
// kind must look at the style as well.
std::string ClassOf(HWND control) {
    char name[64] = "";
    GetClassNameA(control, name, sizeof name);
    return name;
}

// The control's rectangle in the dialog's client area.
RECT Rect(const TMainForm& v, HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, v.window, reinterpret_cast<POINT*>(&r), 2);
    // Right and bottom stay edges, as Inside and Overlap need them; the result of Place would not
    // do there.
    return r;
}

bool Inside(const RECT& inner, const RECT& outer) {
    // Shared edges still count as inside.
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

bool Overlap(const RECT& a, const RECT& b) {
    // Strict comparisons, because a RECT's right and bottom lie just outside it: one ending at 249
    // and one starting at 249 share no pixel.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// Where the player sees the control: the group box framing it, and the mnemonic label
// just above it, as in ExpectedControls.h.
std::string Seen(const TMainForm& v, const char* name) {
    const HWND control = Control(v, name);
    if (!control) return std::string(name) + " missing";
    const RECT place = Rect(v, control);
    std::string group = "the dialog";
    // Group boxes are siblings of the controls they frame, not their parents, so the group is
    // found by comparing rectangles over all the dialog's children. If several frames match, the
    // last one walked is named.
    for (HWND other = GetWindow(v.window, GW_CHILD); other; other = GetWindow(other, GW_HWNDNEXT)) {
        // The button kind is a number in the low bits, not a set of flags: BS_GROUPBOX is 7 and
        // BS_AUTOCHECKBOX is 3, so a plain bit test would confuse them.
        if (other == control || ClassOf(other) != "Button" ||
            (GetWindowLongA(other, GWL_STYLE) & BS_TYPEMASK) != BS_GROUPBOX)
            continue;
        const RECT frame = Rect(v, other);
        if (Inside(place, frame))
            group = Text(other);
        else if (Overlap(place, frame))
            group = Text(other) + " (cut off)";
    }
    std::string seen = std::string(name) + " in " + group;
    for (HWND other = GetWindow(v.window, GW_CHILD); other; other = GetWindow(other, GW_HWNDNEXT)) {
        const RECT l = Rect(v, other);
        // The '&' keeps out plain statics such as the "75%" beside a bar. The label must end 0 to
        // 7 pixels above the control and share some of its width: for the list at y 144, it must
        // end between 137 and 144.
        if (other != control && ClassOf(other) == "Static" && Text(other).find('&') != std::string::npos &&
            place.top - l.bottom >= 0 && place.top - l.bottom <= 7 && l.left < place.right && place.left < l.right)
            seen += " under " + Text(other);
    }
    return seen;
}

// Builds the same wording as Seen, so that the two compare as plain strings. A null group means
// the dialog itself, a null label none.
std::string Expected(const ExpectedControl& e) {
    std::string seen = std::string(e.name) + " in " + (e.group ? e.group : "the dialog");
    if (e.label) seen += std::string(" under ") + e.label;
    return seen;
}

// What the controls show of bix2.cfg, "name=value" each: a bar's position, 1 for a
// ticked box, the item chosen in the list.
std::vector<std::string> Shown(const TMainForm& v) {
    std::vector<std::string> shown;
    for (const ExpectedControl& e : kExpectedControls) {
        const HWND control = Control(v, e.name);
        const std::string kind = ClassOf(control);
        // Stays -1 for controls without a value, such as push buttons. A list with nothing chosen
        // also answers -1, and both are left out.
        LRESULT value = -1;
        if (kind == "ScrollBar") value = GetScrollPos(control, SB_CTL);
        if (kind == "ComboBox") value = SendMessageA(control, CB_GETCURSEL, 0, 0);
        if (kind == "Button" && (GetWindowLongA(control, GWL_STYLE) & BS_TYPEMASK) == BS_AUTOCHECKBOX)
            value = SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED ? 1 : 0;
        if (value >= 0) shown.push_back(std::string(e.name) + "=" + std::to_string(value));
    }
    return shown;
}

// The player sets the control to `shown`: clicks along a bar from its start, clicks a
// box that shows otherwise, picks an item.
void SetTo(TMainForm& v, const char* name, int32_t shown) {
    const HWND control = Control(v, name);
    const std::string kind = ClassOf(control);
    const auto scroll = [&](int action) {
        // A scroll bar doesn't move its own thumb: it tells its parent, and the form sets the new
        // position. The message therefore goes to the dialog, with the bar in lParam.
        SendMessageA(v.window, WM_HSCROLL, MAKEWPARAM(action, 0), reinterpret_cast<LPARAM>(control));
    };
    if (kind == "ScrollBar") {
        // Starting from 0, with pages of 5 and lines of 1, 73 takes fourteen pages to 70 and then
        // three lines. The value must lie within the bar's range, or the loops never end.
        scroll(SB_LEFT);
        while (GetScrollPos(control, SB_CTL) + 5 <= shown) scroll(SB_PAGERIGHT);
        while (GetScrollPos(control, SB_CTL) < shown) scroll(SB_LINERIGHT);
    } else if (kind == "ComboBox") {
        SendMessageA(control, CB_SETCURSEL, WPARAM(shown), 0);
        // CB_SETCURSEL sends no notification, so the one a real choice causes is sent by hand,
        // after the selection has changed.
        SendMessageA(v.window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(control));
    } else if ((SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED) != (shown == 1)) {
        // Unlike BM_SETCHECK, a click also notifies the form. It toggles the box, hence the check
        // that it shows otherwise.
        SendMessageA(control, BM_CLICK, 0, 0);
    }
}

// The dialog's messages as the dialog manager takes them while it runs.
void Press(const TMainForm& v, UINT message, WPARAM key, LPARAM flags) {
    // Addressed to the control that has the focus now, so each press continues from where the last
    // one left it.
    MSG m{GetFocus(), message, key, flags, 0, {0, 0}};
    // A true answer means the message has been dealt with, Tab and mnemonics included; dispatching
    // it again would deliver it twice.
    if (!IsDialogMessageA(v.window, &m)) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

class SetupWin32Test : public ::testing::Test {
protected:
    // Declared before the form, so it is made first and destroyed last.
    TempDir dir;
    TMainForm view;

    void SetUp() override {
        boxes.clear();
        // The recorder and the mode list must be in place before the form is created below. If
        // creation fails, the test body is skipped but TearDown still runs.
        ShowSetupMessage = RecordBox;
        GRAPH_SetDisplayModesForTesting(&kThreeModes);
        ASSERT_TRUE(CreateMainForm(view, GetModuleHandleA(nullptr)));
        ASSERT_TRUE(FormCreate(view));
    }
    void TearDown() override {
        DestroyMainForm(view);
        GRAPH_SetDisplayModesForTesting(nullptr);
    }

    // The dialog opened anew on bix2.cfg as it now is, with kModes listed.
    void Reopen() {
        DestroyMainForm(view);
        // A fresh form, so that no setting of the previous one survives and what the controls show
        // comes from this opening.
        view = TMainForm{};
        GRAPH_SetDisplayModesForTesting(&kModes);
        ASSERT_TRUE(CreateMainForm(view, GetModuleHandleA(nullptr)));
        ASSERT_TRUE(FormCreate(view));
    }
};

TEST_F(SetupWin32Test, EachControlSitsInItsGroupUnderItsLabel) {
    // Collected first and compared whole, so one failure shows every misplaced control.
    std::vector<std::string> seen, expected;
    for (const ExpectedControl& e : kExpectedControls) {
        seen.push_back(Seen(view, e.name));
        expected.push_back(Expected(e));
    }
    EXPECT_EQ(seen, expected);
}

TEST_F(SetupWin32Test, TabWalksTheControlsInOrderAndMnemonicsReachThem) {
    // Tab passes over hidden controls, so the dialog has to be visible for this walk.
    ShowWindow(view.window, SW_SHOWNORMAL);
    SetForegroundWindow(view.window);
    std::vector<std::string> walked, expected;
    for (const ExpectedControl& e : kExpectedControls)
        if (e.tabStop) expected.push_back(e.name);
    expected.push_back(expected.front());  // and round again
    SetFocus(Control(view, expected.front().c_str()));
    for (size_t i = 0; i < expected.size(); ++i) {
        // Read before the key goes down: the first name is the control focused by hand, and the
        // repeated name at the end proves that Tab wraps from the last stop to the first.
        walked.push_back(NameOf(view, GetFocus()));
        Press(view, WM_KEYDOWN, VK_TAB, 1);
        // The flags of a release: bits 30 and 31 say that the key was down and is now going up,
        // the low bits a repeat count of 1.
        Press(view, WM_KEYUP, VK_TAB, LPARAM(0xC0000001u));
    }
    EXPECT_EQ(walked, expected);

    std::vector<std::string> reached;
    expected.clear();
    for (const ExpectedControl& e : kExpectedControls) {
        if (!e.label) continue;
        // Bit 29 says that Alt is held. A label can't take the focus itself, so its mnemonic moves
        // on to the control after it, which must be the one the label describes.
        Press(view, WM_SYSCHAR, WPARAM(MnemonicOf(e.label)), LPARAM(1 << 29));
        reached.push_back(std::string(e.label) + " -> " + NameOf(view, GetFocus()));
        expected.push_back(std::string(e.label) + " -> " + e.name);
    }
    EXPECT_EQ(reached, expected);
}

// Each control against a file where only its own words differ from the defaults: it
// shows them and no other control moves; set by the player, it saves them and no
// other word changes.
TEST_F(SetupWin32Test, EachControlReadsAndWritesItsOwnWords) {
    WriteCfg(SavedCfg());
    Reopen();
    // The baseline: what each control shows when the file holds only defaults.
    const std::vector<std::string> untouched = Shown(view);
    for (const ExpectedControl& e : kExpectedControls) {
        // A negative first word marks a control with nothing of its own in the file to compare.
        if (e.words[0].word < 0) continue;
        SCOPED_TRACE(e.name);
        const std::string name = e.name, shown = name + "=" + std::to_string(e.shown);
        const std::string percent = std::to_string(e.shown) + "%";

        WriteCfg(SavedCfg(&e));
        Reopen();
        std::vector<std::string> expected = untouched;
        // The "=" belongs to the prefix, so that a name can't match a longer one that begins with
        // it. Only this control's entry is replaced; the others must equal the baseline.
        for (std::string& control : expected)
            if (control.rfind(name + "=", 0) == 0) control = shown;
        EXPECT_EQ(Shown(view), expected);
        if (e.percent) {
            EXPECT_EQ(Text(Control(view, e.percent)), percent);
        }

        // Back to the defaults before the writing half, so that the changed words can only come
        // from the player's action and not from the file just read.
        WriteCfg(SavedCfg());
        Reopen();
        SetTo(view, e.name, e.shown);
        if (e.percent) {
            EXPECT_EQ(Text(Control(view, e.percent)), percent);
        }
        SendMessageA(view.Button1, BM_CLICK, 0, 0);
        EXPECT_EQ(CfgWordsOf(FileBytes("bix2.cfg")), CfgWordsOf(SavedCfg(&e)));
    }
}

TEST_F(SetupWin32Test, ControlsHaveTheFormsCaptionsPlacesAndSizes) {
    RECT client;
    // A client rectangle starts at 0, 0, so its right and bottom are the width and height.
    GetClientRect(view.window, &client);
    EXPECT_EQ(client.right, 480);
    EXPECT_EQ(client.bottom, 411);
    EXPECT_EQ(Text(view.window), "Bix Dunhollow 2 Setup");
    struct Expected {
        HWND control;
        const char* caption;
        LONG x, y, w, h;  // a negative size is not checked
    };
    // The captions are raw window texts: '&' marks a mnemonic and "&&" draws as one ampersand. The
    // list has no caption to compare and goes by "list" in failure messages.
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

    // One page left takes 75 to 70, and the setting, the percent label and the bar must all
    // follow.
    SendMessageA(view.window, WM_HSCROLL, SB_PAGELEFT, reinterpret_cast<LPARAM>(view.ScrollBar1));
    EXPECT_EQ(view.form.settings.soundVolume, 70);
    EXPECT_EQ(Text(view.Label6), "70%");
    EXPECT_EQ(GetScrollPos(view.ScrollBar1, SB_CTL), 70);
    SendMessageA(view.window, WM_HSCROLL, SB_LINERIGHT, reinterpret_cast<LPARAM>(view.ScrollBar3));
    EXPECT_EQ(view.form.settings.speechVolume, 100);  // already at the end

    SendMessageA(view.CheckBox1, BM_CLICK, 0, 0);
    EXPECT_EQ(view.form.settings.textsEnabled, 0);
    EXPECT_FALSE(IsWindowEnabled(view.ScrollBar4));
    // The whole value is compared, so the click must set 16 and no other flag.
    SendMessageA(view.CheckBox6, BM_CLICK, 0, 0);
    EXPECT_EQ(view.form.settings.soundFlags, 16);

    // Item 2 is 1024 by 768 at 32 bits, so width and depth both have to reach the settings.
    SendMessageA(view.ComboBox1, CB_SETCURSEL, 2, 0);
    SendMessageA(view.window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(view.ComboBox1), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(view.ComboBox1));
    EXPECT_EQ(view.form.settings.width, 1024);
    EXPECT_EQ(view.form.settings.depth, 32);

    // The click is sent, not posted, so the form has saved and closed by the time it returns.
    SendMessageA(view.Button1, BM_CLICK, 0, 0);
    EXPECT_TRUE(view.form.closed);
    EXPECT_EQ(view.window, nullptr);
    // The 4-byte magic and twelve 32-bit words: 4 + 12 * 4 = 52.
    EXPECT_EQ(FileBytes("bix2.cfg").size(), 52u);
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SetupWin32Test, ClosingTheWindowSavesNothing) {
    SendMessageA(view.window, WM_CLOSE, 0, 0);
    EXPECT_EQ(view.window, nullptr);
    // The directory starts without this file, so empty here means that closing wrote none.
    EXPECT_TRUE(FileBytes("bix2.cfg").empty());
}

}  // namespace
