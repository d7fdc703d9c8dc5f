/*
 * Builds the setup dialog from plain system controls and keeps it in step with the form's state.
 * CreateMainForm makes the window and one control per table entry, FormCreate runs the form's own
 * start, RunMainForm pumps messages until the window is gone, and DestroyMainForm frees what is
 * left. Procedure reads the player's action from a control, passes it to the form's functions, and
 * ShowForm then writes the form's state back, so the form holds the truth and the controls only
 * mirror it. Index i in the view's controls and in kSetupControls means the same control, and
 * handlers rely on that to get from a window to its name.
 */
#include "setup/win32/MainWin32.h"

#include <commctrl.h>
#include <shlwapi.h>

#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

const char kClassName[] = "TMainForm";
const COLORREF kText = RGB(0xe0, 0xe0, 0xe0);
const COLORREF kWhite = RGB(255, 255, 255);

// The form passes the caption before the text, while the system call takes the text first, so the
// two are swapped here.
void RealMessageBox(void* owner, const char* caption, const char* text) {
    MessageBoxA(static_cast<HWND>(owner), text, caption, MB_OK | MB_ICONSTOP);
}

// Null until CreateMainForm stores the view, which happens after the window exists: messages sent
// during creation find no view, nor do those sent once DestroyMainForm has cleared it. Handlers
// must test for this.
TMainForm* ViewOf(HWND window) { return reinterpret_cast<TMainForm*>(GetWindowLongPtrA(window, GWLP_USERDATA)); }

// Creates one visible child of v.window, which must exist already. The ids only count up from 100,
// clear of IDOK (1) and IDCANCEL (2), which the dialog manager sends by itself; Procedure tells
// controls apart by handle, not by id.
HWND Make(TMainForm& v, const char* kind, const char* caption, DWORD style, int x, int y, int w, int h,
          HFONT font) {
    static int nextId = 100;
    HWND control = CreateWindowExA(0, kind, caption, WS_CHILD | WS_VISIBLE | style, x, y, w, h, v.window,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(nextId++)),
                                   GetModuleHandleA(nullptr), nullptr);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

// The banner, a PNG among the program's resources, decoded by the system.
HBITMAP LoadBanner() {
    HRSRC found = FindResourceA(nullptr, "BANNER", MAKEINTRESOURCEA(10));  // RT_RCDATA
    HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    // Each failure returns null, and the callers then go on without a picture.
    if (!bytes) return nullptr;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return nullptr;
    HBITMAP result = nullptr;
    IStream* stream = SHCreateMemStream(static_cast<const BYTE*>(bytes), SizeofResource(nullptr, found));
    if (stream) {
        Gdiplus::Bitmap* picture = Gdiplus::Bitmap::FromStream(stream);
        // Transparent parts of the picture are blended onto black, the dialog's own background.
        // The resulting bitmap is an ordinary GDI object that outlives GDI+, and the caller owns
        // it.
        if (picture && picture->GetLastStatus() == Gdiplus::Ok) picture->GetHBITMAP(Gdiplus::Color(0, 0, 0), &result);
        // The picture still reads from the stream and needs GDI+ running, so it goes first, then
        // the stream, then GDI+ itself.
        delete picture;
        stream->Release();
    }
    Gdiplus::GdiplusShutdown(token);
    return result;
}

// The dialog's black background with the banner at its place: the label that lies
// over the banner's lower edge draws its text on this, as if it had no background.
HBRUSH Backdrop(HBITMAP banner) {
    HDC screen = GetDC(nullptr);
    HDC target = CreateCompatibleDC(screen);
    // Made compatible with the screen, not with target: a fresh memory context holds a monochrome
    // bitmap, and a canvas compatible with it would lose the colours.
    HBITMAP canvas = CreateCompatibleBitmap(screen, 480, 140);
    HGDIOBJ oldTarget = SelectObject(target, canvas);
    RECT all{0, 0, 480, 140};
    FillRect(target, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    if (banner) {
        HDC source = CreateCompatibleDC(screen);
        HGDIOBJ oldSource = SelectObject(source, banner);
        // The banner covers x from 48 up to 441 and y from 0 up to 97 of the canvas; the rest
        // stays black.
        BitBlt(target, 48, 0, 393, 97, source, 0, 0, SRCCOPY);
        // A bitmap can be selected into only one context at a time, so the banner is released for
        // its later use in the image control.
        SelectObject(source, oldSource);
        DeleteDC(source);
    }
    // The canvas has to leave its context before a brush is made from it.
    SelectObject(target, oldTarget);
    DeleteDC(target);
    ReleaseDC(nullptr, screen);
    HBRUSH brush = CreatePatternBrush(canvas);
    DeleteObject(canvas);
    return brush;
}

// The control's index in the table; -1 for a window that is none of them.
int32_t IndexOf(const TMainForm& v, HWND control) {
    for (size_t i = 0; i < v.controls.size(); ++i)
        if (v.controls[i] == control) return int32_t(i);
    return -1;
}

// Null both for a window outside the table and for a control that is no scroll bar, so the caller
// needs just one test.
SetupScrollBar* BarOf(TMainForm& v, HWND control) {
    const int32_t i = IndexOf(v, control);
    return i < 0 ? nullptr : FormScrollBar(v.form, kSetupControls[i].name);
}

SetupCheckBox* BoxOf(TMainForm& v, HWND control) {
    const int32_t i = IndexOf(v, control);
    return i < 0 ? nullptr : FormCheckBox(v.form, kSetupControls[i].name);
}

// The system's window for one entry of the table, at its place in the dialog.
HWND MakeControl(TMainForm& v, const SetupControl& c) {
    int32_t x, y;
    SetupControlOrigin(c, &x, &y);
    switch (c.kind) {
        case SETUP_TITLE: return Make(v, "STATIC", c.caption, SS_LEFT | SS_NOPREFIX, x, y, c.width, c.height, v.titleFont);
        case SETUP_IMAGE: {
            // The title overlaps the banner and lies above it; clipping siblings keeps the
            // banner's painting off the title.
            HWND image = Make(v, "STATIC", "", SS_BITMAP | WS_CLIPSIBLINGS, x, y, c.width, c.height, v.font);
            // The control only shows the bitmap. The view still owns it and deletes it in
            // DestroyMainForm.
            if (v.banner) SendMessageA(image, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(v.banner));
            return image;
        }
        case SETUP_GROUP: return Make(v, "BUTTON", c.caption, BS_GROUPBOX, x, y, c.width, c.height, v.boldFont);
        case SETUP_LABEL: return Make(v, "STATIC", c.caption, SS_LEFT, x, y, c.width, c.height, v.font);
        case SETUP_VALUE: return Make(v, "STATIC", c.caption, SS_RIGHT | SS_NOPREFIX, x, y, c.width, c.height, v.font);
        case SETUP_COMBO:
            // The height a list drops to; the closed box keeps the system's own height.
            return Make(v, "COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, x, y, c.width, 200, v.font);
        case SETUP_BAR: {
            // The result is used unchecked, so the name of each bar in the table must be one that
            // FormScrollBar knows.
            const SetupScrollBar& bar = *FormScrollBar(v.form, c.name);
            HWND control = Make(v, "SCROLLBAR", "", SBS_HORZ | WS_TABSTOP, x, y, c.width, c.height, v.font);
            // The page is 0 so that the thumb can reach the maximum. With a range of 0 to 100, a
            // page of 10 would stop it at 91. Page steps use the form's largeChange instead.
            SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, bar.min, bar.max, 0, bar.position, 0};
            SetScrollInfo(control, SB_CTL, &info, FALSE);
            return control;
        }
        case SETUP_CHECK:
            return Make(v, "BUTTON", c.caption, BS_AUTOCHECKBOX | WS_TABSTOP, x, y, c.width, c.height, v.font);
        case SETUP_HLINE: return Make(v, "STATIC", "", SS_ETCHEDHORZ, x, y, c.width, c.height, v.font);
        case SETUP_VLINE: return Make(v, "STATIC", "", SS_ETCHEDVERT, x, y, c.width, c.height, v.font);
        case SETUP_BUTTON:
            return Make(v, "BUTTON", c.caption, BS_PUSHBUTTON | WS_TABSTOP, x, y, c.width, c.height, v.boldFont);
    }
    return nullptr;
}

// Needs v.controls filled in table order; at() throws for an index beyond it.
void Bind(TMainForm& v, HWND& member, const char* name) { member = v.controls.at(size_t(FindSetupControl(name))); }

// DestroyWindow sends WM_DESTROY before it returns, and that handler sets v.window to null, so a
// second call does nothing.
void Close(TMainForm& v) {
    if (v.form.closed && v.window) DestroyWindow(v.window);
}

// A scroll bar's new position after the player's action on it.
int32_t Scrolled(HWND control, const SetupScrollBar& bar, int action) {
    // The result is not limited here: one step left from position 0 gives -1, and SetPosition
    // receives it as it is.
    SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
    switch (action) {
        case SB_LINELEFT: return bar.position - 1;
        case SB_LINERIGHT: return bar.position + 1;
        case SB_PAGELEFT: return bar.position - bar.largeChange;
        case SB_PAGERIGHT: return bar.position + bar.largeChange;
        case SB_LEFT: return bar.min;
        case SB_RIGHT: return bar.max;
        case SB_THUMBTRACK:
        // The position is asked for because the message itself carries only 16 bits of it. Other
        // actions, such as the end of scrolling, keep the old position.
        case SB_THUMBPOSITION: GetScrollInfo(control, SB_CTL, &info); return info.nTrackPos;
        default: return bar.position;
    }
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TMainForm* v = ViewOf(window);
    switch (message) {
        case WM_COMMAND:
            if (!v) break;
            if (reinterpret_cast<HWND>(lParam) == v->ComboBox1 && HIWORD(wParam) == CBN_SELCHANGE) {
                ChooseItem(v->form, int32_t(SendMessageA(v->ComboBox1, CB_GETCURSEL, 0, 0)));
            } else if (HIWORD(wParam) == BN_CLICKED) {
                const HWND control = reinterpret_cast<HWND>(lParam);
                if (SetupCheckBox* box = BoxOf(*v, control)) {
                    // An automatic check box has already flipped itself when the click arrives, so
                    // this reads the new state.
                    SetChecked(v->form, *box, SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED);
                } else if (control == v->Button1) {
                    Button1Click(v->form);
                } else if (control == v->Button2) {
                    Button2Click(v->form);
                }
            }
            // The form may have changed other controls too, so all of them are refreshed. The
            // messages ShowForm sends raise no selection or click notification, hence no loop.
            // Close comes last because it may destroy the window that ShowForm writes to.
            ShowForm(*v);
            Close(*v);
            return 0;
        case WM_HSCROLL:
            if (SetupScrollBar* bar = v ? BarOf(*v, reinterpret_cast<HWND>(lParam)) : nullptr) {
                SetPosition(v->form, *bar, Scrolled(reinterpret_cast<HWND>(lParam), *bar, LOWORD(wParam)));
                // A scroll bar control does not move its own thumb; it moves only when ShowForm
                // sets the position.
                ShowForm(*v);
            }
            return 0;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN: {
            HDC dc = reinterpret_cast<HDC>(wParam);
            const HWND control = reinterpret_cast<HWND>(lParam);
            const bool heading = v && (control == v->Label1 || control == v->GroupBox1 || control == v->GroupBox2);
            SetTextColor(dc, heading ? kWhite : kText);
            SetBkColor(dc, RGB(0, 0, 0));
            if (v && control == v->Label1 && v->backdrop) {
                SetBkMode(dc, TRANSPARENT);
                POINT place{0, 0};
                MapWindowPoints(control, window, &place, 1);
                // Shifts the pattern so that it starts at the dialog's corner instead of the
                // label's. For a label at (60, 70) the origin becomes (-60, -70), and the label's
                // first pixel shows the backdrop's pixel (60, 70).
                SetBrushOrgEx(dc, -place.x, -place.y, nullptr);
                return reinterpret_cast<LRESULT>(v->backdrop);
            }
            return reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH));
        }
        case WM_NEXTDLGCTL: {
            // The dialog manager moves the focus by this message, which only a dialog's own
            // procedure answers: a label's mnemonic names the label, then asks for the next
            // control, so without it the labels' mnemonics would reach nothing.
            const HWND next = LOWORD(lParam) ? reinterpret_cast<HWND>(wParam)
                                             : GetNextDlgTabItem(window, GetFocus(), wParam != 0);
            // With a non-zero low word in lParam, wParam is the control itself; otherwise zero in
            // wParam asks for the next tab stop and non-zero for the previous one.
            if (next) SetFocus(next);
            return 0;
        }
        case WM_CLOSE:
            if (v) {
                // Closing by the frame takes the same path as Button2, and the window goes only if
                // the form then counts as closed.
                Button2Click(v->form);
                Close(*v);
            }
            return 0;
        case WM_DESTROY:
            // Tells Close, ShowForm and the message loop that the window is gone. The view is null
            // here when DestroyMainForm has detached it first.
            if (v) v->window = nullptr;
            PostQuitMessage(0);
            return 0;
        default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The negative height asks for the size of the characters themselves; a positive one would include
// the internal leading and give smaller letters.
HFONT Font(const char* face, int pixels, bool bold) {
    return CreateFontA(-pixels, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, face);
}

}  // namespace

// Set a replacement before CreateMainForm, which hands this to the form.
SetupMessageBox ShowSetupMessage = RealMessageBox;

// Returns false before any font or picture is made, leaving v.window null.
bool CreateMainForm(TMainForm& v, HINSTANCE instance) {
    WNDCLASSA type{};
    type.lpfnWndProc = Procedure;
    type.hInstance = instance;
    type.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // the standard arrow
    type.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    type.lpszClassName = kClassName;
    RegisterClassA(&type);  // a second form finds the class registered

    // Without WS_VISIBLE the window stays hidden until RunMainForm. WS_CLIPCHILDREN keeps the
    // black background from being painted over the controls.
    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    RECT frame{0, 0, kSetupWidth, kSetupHeight};
    // Grows the client size by the caption and borders, so that the table's places fit the inner
    // area. The whole frame is then centred: 486 pixels wide on a 1920 pixel screen gives x = 717.
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;
    const int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
    v.window = CreateWindowExA(exStyle, kClassName, kSetupCaption, style, x, y, w, h, nullptr, nullptr,
                               instance, nullptr);
    if (!v.window) return false;
    // The form gets the window as the owner of its boxes, so the window comes first. The view is
    // attached only afterwards, so Procedure never sees it with an older form.
    v.form = CreateSetupForm(ShowSetupMessage, v.window);
    SetWindowLongPtrA(v.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&v));

    // Fonts and pictures must exist before the controls, because MakeControl passes them on.
    v.font = Font("MS Sans Serif", 11, false);
    v.boldFont = Font("MS Sans Serif", 11, true);
    v.titleFont = Font("Verdana", 29, true);
    v.banner = LoadBanner();
    v.backdrop = Backdrop(v.banner);

    // Creation order is the tab order: each mnemonic label hands the focus to the
    // control that follows it. The first created is on top: the title over the banner.
    v.controls.clear();
    for (int32_t i = 0; i < kSetupControlCount; ++i) v.controls.push_back(MakeControl(v, kSetupControls[i]));
    // Binding goes by name, so the order of this list is free, unlike that of the table.
    for (auto [member, name] : std::initializer_list<std::pair<HWND*, const char*>>{
             {&v.Image1, "Image1"},         {&v.Label1, "Label1"},         {&v.Label2, "Label2"},
             {&v.Label3, "Label3"},         {&v.Label4, "Label4"},         {&v.Label5, "Label5"},
             {&v.Label6, "Label6"},         {&v.Label7, "Label7"},         {&v.Label8, "Label8"},
             {&v.Label9, "Label9"},         {&v.Label10, "Label10"},       {&v.Label11, "Label11"},
             {&v.GroupBox1, "GroupBox1"},   {&v.GroupBox2, "GroupBox2"},   {&v.ComboBox1, "ComboBox1"},
             {&v.ScrollBar1, "ScrollBar1"}, {&v.ScrollBar2, "ScrollBar2"}, {&v.ScrollBar3, "ScrollBar3"},
             {&v.ScrollBar4, "ScrollBar4"}, {&v.CheckBox1, "CheckBox1"},   {&v.CheckBox2, "CheckBox2"},
             {&v.CheckBox3, "CheckBox3"},   {&v.CheckBox4, "CheckBox4"},   {&v.CheckBox5, "CheckBox5"},
             {&v.CheckBox6, "CheckBox6"},   {&v.CheckBox7, "CheckBox7"},   {&v.Bevel1, "Bevel1"},
             {&v.Bevel2, "Bevel2"},         {&v.Button1, "Button1"},       {&v.Button2, "Button2"}})
        Bind(v, *member, name);
    ShowForm(v);
    return true;
}

// The state is shown even when the form's creation fails; the result only tells the caller whether
// to go on.
bool FormCreate(TMainForm& v) {
    const bool ok = FormCreate(v.form);
    ShowForm(v);
    return ok;
}

void ShowForm(TMainForm& v) {
    if (!v.window) return;
    // Only the number of entries is compared, not their texts, so the list is not rebuilt after
    // every action.
    const int32_t listed = int32_t(SendMessageA(v.ComboBox1, CB_GETCOUNT, 0, 0));
    if (listed != int32_t(v.form.ComboBox1.items.size())) {
        SendMessageA(v.ComboBox1, CB_RESETCONTENT, 0, 0);
        for (const std::string& item : v.form.ComboBox1.items)
            SendMessageA(v.ComboBox1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    // Set after any refill, since emptying the list drops the selection. An index of -1 selects
    // nothing.
    SendMessageA(v.ComboBox1, CB_SETCURSEL, WPARAM(v.form.ComboBox1.itemIndex), 0);
    for (int32_t i = 0; i < kSetupControlCount; ++i) {
        const HWND control = v.controls[size_t(i)];
        const char* name = kSetupControls[i].name;
        // The kind of control follows from which lookup knows its name. Names known to none of the
        // three, such as those of the lines, are left alone.
        if (const SetupScrollBar* bar = FormScrollBar(v.form, name)) {
            SetScrollPos(control, SB_CTL, bar->position, TRUE);
            EnableWindow(control, bar->enabled);
        } else if (const SetupCheckBox* box = FormCheckBox(v.form, name)) {
            SendMessageA(control, BM_SETCHECK, box->checked ? BST_CHECKED : BST_UNCHECKED, 0);
        } else if (const SetupLabel* label = FormLabel(v.form, name)) {
            SetWindowTextA(control, label->caption.c_str());
        }
    }
}

void RunMainForm(TMainForm& v) {
    if (!v.window) return;
    ShowWindow(v.window, SW_SHOWNORMAL);
    UpdateWindow(v.window);
    SetFocus(v.ComboBox1);
    MSG message;
    // Ends when a handler has destroyed the window, on the quit message (0), or on a failed read
    // (-1).
    while (v.window && GetMessageA(&message, nullptr, 0, 0) > 0) {
        // The dialog manager moves the focus with Tab and follows the mnemonics.
        if (v.window && IsDialogMessageA(v.window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void DestroyMainForm(TMainForm& v) {
    if (v.window) {
        // Detached first, so the messages sent during destruction no longer reach the view.
        // WM_DESTROY then cannot clear v.window, which is why it is done by hand below.
        SetWindowLongPtrA(v.window, GWLP_USERDATA, 0);
        DestroyWindow(v.window);
        v.window = nullptr;
        MSG message;  // the quit message of this window, so that it ends no later loop
        PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }
    // Freed only after the window, whose controls use the fonts and the banner to the end. Setting
    // the handles to null makes a repeated call harmless.
    for (HGDIOBJ object : {static_cast<HGDIOBJ>(v.font), static_cast<HGDIOBJ>(v.boldFont),
                           static_cast<HGDIOBJ>(v.titleFont), static_cast<HGDIOBJ>(v.banner),
                           static_cast<HGDIOBJ>(v.backdrop)})
        if (object) DeleteObject(object);
    v.font = v.boldFont = v.titleFont = nullptr;
    v.banner = nullptr;
    v.backdrop = nullptr;
}
