// The window system as the engine sees it: handles, message boxes.
// Backends: Win_sdl.cpp (the real desktop) and Win_null.cpp (tests, headless).
// A program picks one by what it links; nothing here names the backend.
#pragma once
#include <cstdint>

struct WinWindow;
struct WinCursor;
using WindowHandle = WinWindow*;
using CursorHandle = WinCursor*;

// Message box icons.
enum {
    WIN_ICON_STOP = 0x10,
    WIN_ICON_INFORMATION = 0x40,
};

// Shows a modal box with an OK button and returns when it is dismissed. Where no
// display can show it, the caption and text go to standard error instead.
void WIN_MessageBox(WindowHandle owner, const char* text, const char* caption, int32_t icon);

// Message codes the engine handles.
enum : uint32_t {
    WM_DESTROY = 2,
    WM_ACTIVATE = 6,
    WM_CLOSE = 16,
    WM_QUIT = 18,
    WM_SETCURSOR = 32,
    WM_KEYDOWN = 256,
    WM_CHAR = 258,
    WM_MOUSEMOVE = 512,
    WM_LBUTTONDOWN = 513,
    WM_LBUTTONUP = 514,
    WM_RBUTTONDOWN = 516,
    WM_RBUTTONUP = 517,
    WM_MBUTTONDOWN = 519,
    WM_MBUTTONUP = 520,
};

struct WinMessage {
    WindowHandle window;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

// Appends a message to the thread's queue; it is dispatched in turn by the loop.
void WIN_PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
