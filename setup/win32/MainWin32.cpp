#include "setup/win32/MainWin32.h"

#include <commctrl.h>
#include <shlwapi.h>

#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

#include <string>

namespace {

const char kClassName[] = "TMainForm";
const COLORREF kText = RGB(0xe0, 0xe0, 0xe0);
const COLORREF kWhite = RGB(255, 255, 255);

void RealMessageBox(void* owner, const char* caption, const char* text) {
    MessageBoxA(static_cast<HWND>(owner), text, caption, MB_OK | MB_ICONSTOP);
}

TMainForm* ViewOf(HWND window) { return reinterpret_cast<TMainForm*>(GetWindowLongPtrA(window, GWLP_USERDATA)); }

HWND Make(TMainForm& v, const char* kind, const char* caption, DWORD style, int x, int y, int w, int h,
          HFONT font) {
    static int nextId = 100;
    HWND control = CreateWindowExA(0, kind, caption, WS_CHILD | WS_VISIBLE | style, x, y, w, h, v.window,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(nextId++)),
                                   GetModuleHandleA(nullptr), nullptr);
    SendMessageA(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
}

HWND Label(TMainForm& v, const char* caption, int x, int y, int w = 200, int h = 13, DWORD style = SS_LEFT) {
    return Make(v, "STATIC", caption, style, x, y, w, h, v.font);
}

HWND Bar(TMainForm& v, int x, int y, int w, const SetupScrollBar& bar) {
    HWND control = Make(v, "SCROLLBAR", "", SBS_HORZ | WS_TABSTOP, x, y, w, 16, v.font);
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE | SIF_POS, bar.min, bar.max, 0, bar.position, 0};
    SetScrollInfo(control, SB_CTL, &info, FALSE);
    return control;
}

HWND Box(TMainForm& v, const char* caption, int x, int y, int w = 190) {
    return Make(v, "BUTTON", caption, BS_AUTOCHECKBOX | WS_TABSTOP, x, y, w, 17, v.font);
}

// The banner, a PNG among the program's resources, decoded by the system.
HBITMAP LoadBanner() {
    HRSRC found = FindResourceA(nullptr, "BANNER", MAKEINTRESOURCEA(10));  // RT_RCDATA
    HGLOBAL loaded = found ? LoadResource(nullptr, found) : nullptr;
    const void* bytes = loaded ? LockResource(loaded) : nullptr;
    if (!bytes) return nullptr;
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return nullptr;
    HBITMAP result = nullptr;
    IStream* stream = SHCreateMemStream(static_cast<const BYTE*>(bytes), SizeofResource(nullptr, found));
    if (stream) {
        Gdiplus::Bitmap* picture = Gdiplus::Bitmap::FromStream(stream);
        if (picture && picture->GetLastStatus() == Gdiplus::Ok) picture->GetHBITMAP(Gdiplus::Color(0, 0, 0), &result);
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
    HBITMAP canvas = CreateCompatibleBitmap(screen, 480, 140);
    HGDIOBJ oldTarget = SelectObject(target, canvas);
    RECT all{0, 0, 480, 140};
    FillRect(target, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    if (banner) {
        HDC source = CreateCompatibleDC(screen);
        HGDIOBJ oldSource = SelectObject(source, banner);
        BitBlt(target, 48, 0, 393, 97, source, 0, 0, SRCCOPY);
        SelectObject(source, oldSource);
        DeleteDC(source);
    }
    SelectObject(target, oldTarget);
    DeleteDC(target);
    ReleaseDC(nullptr, screen);
    HBRUSH brush = CreatePatternBrush(canvas);
    DeleteObject(canvas);
    return brush;
}

SetupScrollBar* BarOf(TMainForm& v, HWND control) {
    if (control == v.ScrollBar1) return &v.form.ScrollBar1;
    if (control == v.ScrollBar2) return &v.form.ScrollBar2;
    if (control == v.ScrollBar3) return &v.form.ScrollBar3;
    if (control == v.ScrollBar4) return &v.form.ScrollBar4;
    return nullptr;
}

SetupCheckBox* BoxOf(TMainForm& v, HWND control) {
    const std::pair<HWND, SetupCheckBox*> boxes[] = {
        {v.CheckBox1, &v.form.CheckBox1}, {v.CheckBox2, &v.form.CheckBox2}, {v.CheckBox3, &v.form.CheckBox3},
        {v.CheckBox4, &v.form.CheckBox4}, {v.CheckBox5, &v.form.CheckBox5}, {v.CheckBox6, &v.form.CheckBox6},
        {v.CheckBox7, &v.form.CheckBox7}};
    for (const auto& [window, box] : boxes)
        if (window == control) return box;
    return nullptr;
}

void Close(TMainForm& v) {
    if (v.form.closed && v.window) DestroyWindow(v.window);
}

// A scroll bar's new position after the player's action on it.
int32_t Scrolled(HWND control, const SetupScrollBar& bar, int action) {
    SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
    switch (action) {
        case SB_LINELEFT: return bar.position - 1;
        case SB_LINERIGHT: return bar.position + 1;
        case SB_PAGELEFT: return bar.position - bar.largeChange;
        case SB_PAGERIGHT: return bar.position + bar.largeChange;
        case SB_LEFT: return bar.min;
        case SB_RIGHT: return bar.max;
        case SB_THUMBTRACK:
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
                    SetChecked(v->form, *box, SendMessageA(control, BM_GETCHECK, 0, 0) == BST_CHECKED);
                } else if (control == v->Button1) {
                    Button1Click(v->form);
                } else if (control == v->Button2) {
                    Button2Click(v->form);
                }
            }
            ShowForm(*v);
            Close(*v);
            return 0;
        case WM_HSCROLL:
            if (SetupScrollBar* bar = v ? BarOf(*v, reinterpret_cast<HWND>(lParam)) : nullptr) {
                SetPosition(v->form, *bar, Scrolled(reinterpret_cast<HWND>(lParam), *bar, LOWORD(wParam)));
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
                SetBrushOrgEx(dc, -place.x, -place.y, nullptr);
                return reinterpret_cast<LRESULT>(v->backdrop);
            }
            return reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH));
        }
        case WM_CLOSE:
            if (v) {
                Button2Click(v->form);
                Close(*v);
            }
            return 0;
        case WM_DESTROY:
            if (v) v->window = nullptr;
            PostQuitMessage(0);
            return 0;
        default: break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HFONT Font(const char* face, int pixels, bool bold) {
    return CreateFontA(-pixels, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, face);
}

}  // namespace

SetupMessageBox ShowSetupMessage = RealMessageBox;

bool CreateMainForm(TMainForm& v, HINSTANCE instance) {
    WNDCLASSA type{};
    type.lpfnWndProc = Procedure;
    type.hInstance = instance;
    type.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // the standard arrow
    type.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    type.lpszClassName = kClassName;
    RegisterClassA(&type);  // a second form finds the class registered

    const DWORD style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
    const DWORD exStyle = WS_EX_DLGMODALFRAME | WS_EX_CONTROLPARENT;
    RECT frame{0, 0, 480, 411};
    AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;
    const int x = (GetSystemMetrics(SM_CXSCREEN) - w) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - h) / 2;
    v.window = CreateWindowExA(exStyle, kClassName, "Bix Dunhollow 2 Setup", style, x, y, w, h, nullptr, nullptr,
                               instance, nullptr);
    if (!v.window) return false;
    v.form = CreateSetupForm(ShowSetupMessage, v.window);
    SetWindowLongPtrA(v.window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&v));

    v.font = Font("MS Sans Serif", 11, false);
    v.boldFont = Font("MS Sans Serif", 11, true);
    v.titleFont = Font("Verdana", 29, true);
    v.banner = LoadBanner();
    v.backdrop = Backdrop(v.banner);

    // Creation order is the tab order: each mnemonic label hands the focus to the
    // control created right after it.
    v.Label1 = Make(v, "STATIC", "Setup", SS_LEFT | SS_NOPREFIX, 195, 72, 120, 34, v.titleFont);
    v.Image1 = Make(v, "STATIC", "", SS_BITMAP | WS_CLIPSIBLINGS, 48, 0, 393, 97, v.font);
    if (v.banner) SendMessageA(v.Image1, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(v.banner));

    const int g1x = 16, g1y = 112;
    v.GroupBox1 = Make(v, "BUTTON", "Graphics", BS_GROUPBOX, g1x, g1y, 449, 65, v.boldFont);
    v.Label2 = Label(v, "&Display mode", g1x + 8, g1y + 16);
    v.ComboBox1 = Make(v, "COMBOBOX", "", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, g1x + 8, g1y + 32, 225, 200,
                       v.font);
    v.CheckBox7 = Box(v, "Disable &fading", g1x + 248, g1y + 32);

    const int g2x = 16, g2y = 184;
    v.GroupBox2 = Make(v, "BUTTON", "Sound, Music && Speech", BS_GROUPBOX, g2x, g2y, 449, 185, v.boldFont);
    v.Label3 = Label(v, "&Sound volume", g2x + 8, g2y + 16);
    v.ScrollBar1 = Bar(v, g2x + 8, g2y + 32, 225, v.form.ScrollBar1);
    v.Label6 = Label(v, "", g2x + 194, g2y + 16, 39, 13, SS_RIGHT | SS_NOPREFIX);
    v.Label4 = Label(v, "&Music volume", g2x + 8, g2y + 56);
    v.ScrollBar2 = Bar(v, g2x + 8, g2y + 72, 225, v.form.ScrollBar2);
    v.Label7 = Label(v, "", g2x + 194, g2y + 56, 39, 13, SS_RIGHT | SS_NOPREFIX);
    v.Label5 = Label(v, "S&peech volume", g2x + 8, g2y + 104);
    v.ScrollBar3 = Bar(v, g2x + 8, g2y + 120, 433, v.form.ScrollBar3);
    v.Label8 = Label(v, "", g2x + 402, g2y + 104, 39, 13, SS_RIGHT | SS_NOPREFIX);
    v.Label9 = Label(v, "Slow", g2x + 8, g2y + 144, 30);
    v.Label10 = Label(v, "Fast", g2x + 305, g2y + 144, 30);
    v.Label11 = Label(v, "&Textflow", g2x + 40, g2y + 144, 100);
    v.ScrollBar4 = Bar(v, g2x + 8, g2y + 160, 321, v.form.ScrollBar4);
    v.CheckBox1 = Box(v, "&Enable texts", g2x + 344, g2y + 160, 100);
    v.CheckBox2 = Box(v, "&Low Quality", g2x + 248, g2y + 16);
    v.CheckBox3 = Box(v, "Mo&no", g2x + 248, g2y + 32);
    v.CheckBox4 = Box(v, "No &3D Sound", g2x + 248, g2y + 48);
    v.CheckBox5 = Box(v, "No MP3/M&OD music", g2x + 248, g2y + 64);
    v.CheckBox6 = Box(v, "No &CD Music", g2x + 248, g2y + 80);
    v.Bevel1 = Make(v, "STATIC", "", SS_ETCHEDHORZ, g2x + 8, g2y + 100, 433, 2, v.font);
    v.Bevel2 = Make(v, "STATIC", "", SS_ETCHEDVERT, g2x + 240, g2y + 16, 2, 80, v.font);

    v.Button1 = Make(v, "BUTTON", "S&ave settings && exit", BS_PUSHBUTTON | WS_TABSTOP, 16, 376, 217, 25,
                     v.boldFont);
    v.Button2 = Make(v, "BUTTON", "E&xit without saving", BS_PUSHBUTTON | WS_TABSTOP, 248, 376, 217, 25,
                     v.boldFont);
    ShowForm(v);
    return true;
}

bool FormCreate(TMainForm& v) {
    const bool ok = FormCreate(v.form);
    ShowForm(v);
    return ok;
}

void ShowForm(TMainForm& v) {
    if (!v.window) return;
    const int32_t listed = int32_t(SendMessageA(v.ComboBox1, CB_GETCOUNT, 0, 0));
    if (listed != int32_t(v.form.ComboBox1.items.size())) {
        SendMessageA(v.ComboBox1, CB_RESETCONTENT, 0, 0);
        for (const std::string& item : v.form.ComboBox1.items)
            SendMessageA(v.ComboBox1, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    SendMessageA(v.ComboBox1, CB_SETCURSEL, WPARAM(v.form.ComboBox1.itemIndex), 0);
    const std::pair<HWND, const SetupScrollBar*> bars[] = {{v.ScrollBar1, &v.form.ScrollBar1},
                                                           {v.ScrollBar2, &v.form.ScrollBar2},
                                                           {v.ScrollBar3, &v.form.ScrollBar3},
                                                           {v.ScrollBar4, &v.form.ScrollBar4}};
    for (const auto& [control, bar] : bars) {
        SetScrollPos(control, SB_CTL, bar->position, TRUE);
        EnableWindow(control, bar->enabled);
    }
    const std::pair<HWND, const SetupCheckBox*> boxes[] = {
        {v.CheckBox1, &v.form.CheckBox1}, {v.CheckBox2, &v.form.CheckBox2}, {v.CheckBox3, &v.form.CheckBox3},
        {v.CheckBox4, &v.form.CheckBox4}, {v.CheckBox5, &v.form.CheckBox5}, {v.CheckBox6, &v.form.CheckBox6},
        {v.CheckBox7, &v.form.CheckBox7}};
    for (const auto& [control, box] : boxes)
        SendMessageA(control, BM_SETCHECK, box->checked ? BST_CHECKED : BST_UNCHECKED, 0);
    SetWindowTextA(v.Label6, v.form.Label6.caption.c_str());
    SetWindowTextA(v.Label7, v.form.Label7.caption.c_str());
    SetWindowTextA(v.Label8, v.form.Label8.caption.c_str());
}

void RunMainForm(TMainForm& v) {
    if (!v.window) return;
    ShowWindow(v.window, SW_SHOWNORMAL);
    UpdateWindow(v.window);
    SetFocus(v.ComboBox1);
    MSG message;
    while (v.window && GetMessageA(&message, nullptr, 0, 0) > 0) {
        // The dialog manager moves the focus with Tab and follows the mnemonics.
        if (v.window && IsDialogMessageA(v.window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void DestroyMainForm(TMainForm& v) {
    if (v.window) {
        SetWindowLongPtrA(v.window, GWLP_USERDATA, 0);
        DestroyWindow(v.window);
        v.window = nullptr;
        MSG message;  // the quit message of this window, so that it ends no later loop
        PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    }
    for (HGDIOBJ object : {static_cast<HGDIOBJ>(v.font), static_cast<HGDIOBJ>(v.boldFont),
                           static_cast<HGDIOBJ>(v.titleFont), static_cast<HGDIOBJ>(v.banner),
                           static_cast<HGDIOBJ>(v.backdrop)})
        if (object) DeleteObject(object);
    v.font = v.boldFont = v.titleFont = nullptr;
    v.banner = nullptr;
    v.backdrop = nullptr;
}
