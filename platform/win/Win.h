// The window system as the engine sees it: one window with a window procedure, a
// message queue, message boxes, the cursor and a millisecond clock.
// Backends: Win_sdl.cpp (the real desktop) and Win_null.cpp (tests, headless).
// A program picks one by what it links; nothing here names the backend.
#pragma once
#include <cstdint>

struct WinWindow;
struct WinCursor;
using WindowHandle = WinWindow*;
using CursorHandle = WinCursor*;

// Message codes. Mouse positions arrive in lParam as x + y * 65536 (back-buffer pixels);
// key-downs carry virtual-key codes in wParam; characters arrive byte by byte.
enum : uint32_t {
    WM_DESTROY = 2,
    WM_ACTIVATE = 6,  // wParam: 1 active, 0 inactive
    WM_CLOSE = 16,
    WM_QUIT = 18,
    WM_SETCURSOR = 32,
    WM_KEYDOWN = 256,
    WM_KEYUP = 257,
    WM_CHAR = 258,
    WM_MOUSEMOVE = 512,
    WM_LBUTTONDOWN = 513,
    WM_LBUTTONUP = 514,
    WM_RBUTTONDOWN = 516,
    WM_RBUTTONUP = 517,
    WM_MBUTTONDOWN = 519,
    WM_MBUTTONUP = 520,
    // A gamepad: wParam is the PAD_ button; for WM_PAD_STICK wParam is the axis
    // (0 across, 1 down) and lParam its position, -32768..32767.
    WM_PAD_BUTTONDOWN = 0x8001,
    WM_PAD_BUTTONUP = 0x8002,
    WM_PAD_STICK = 0x8003,
};

// Gamepad buttons, by their place on a standard pad.
enum : uint32_t {
    PAD_A = 0,
    PAD_B = 1,
    PAD_X = 2,
    PAD_Y = 3,
    PAD_BACK = 4,
    PAD_START = 6,
    PAD_LEFT_SHOULDER = 9,
    PAD_RIGHT_SHOULDER = 10,
    PAD_UP = 11,
    PAD_DOWN = 12,
    PAD_LEFT = 13,
    PAD_RIGHT = 14,
};

// Virtual-key codes the engine names; letters and digits are their upper-case ASCII.
enum : uint32_t {
    VK_BACK = 8,
    VK_TAB = 9,
    VK_RETURN = 13,
    VK_SHIFT = 16,
    VK_ESCAPE = 27,
    VK_PRIOR = 33,
    VK_NEXT = 34,
    VK_END = 35,
    VK_HOME = 36,
    VK_LEFT = 37,
    VK_UP = 38,
    VK_RIGHT = 39,
    VK_DOWN = 40,
    VK_INSERT = 45,
    VK_DELETE = 46,
    VK_SPACE = 32,
    VK_F5 = 116,
    VK_F7 = 118,
    VK_F12 = 123,
};

// Message box icons.
enum {
    WIN_ICON_STOP = 0x10,
    WIN_ICON_INFORMATION = 0x40,
};

struct WinMessage {
    WindowHandle window;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

using WindowProcedure = intptr_t (*)(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Registers the procedure under a class name. Nonzero on success.
int32_t WIN_RegisterClass(const char* className, WindowProcedure procedure);

// Creates the window of the class, hidden until shown: borderless over (x, y, width,
// height), or, in window mode (WIN_SetWindowOptions), bordered, centred and resizable.
// Null on failure.
WindowHandle WIN_CreateWindow(const char* className, const char* caption, int32_t x, int32_t y, int32_t width,
                              int32_t height);

// Shows the window and activates it: WM_ACTIVATE reaches the procedure before this returns.
void WIN_ShowWindow(WindowHandle window, int32_t showCommand);
void WIN_UpdateWindow(WindowHandle window);

// Sends WM_DESTROY to the procedure, then the window is gone.
void WIN_DestroyWindow(WindowHandle window);

// The primary screen's size in pixels.
void WIN_ScreenSize(int32_t* width, int32_t* height);

// The system's standard arrow, the one cursor the engine asks for.
constexpr int32_t WIN_ARROW_CURSOR = 32512;
// The program carries no cursor resources, so this answers null.
CursorHandle WIN_LoadCursor(int32_t resourceId);
// Null hides the pointer over the window.
void WIN_SetCursor(CursorHandle cursor);

// True when a message waits; copies it without removing it.
bool WIN_PeekMessage(WinMessage* message);
// Waits for a message and removes it; false for WM_QUIT.
bool WIN_GetMessage(WinMessage* message);
// Character messages are produced by the platform itself, so translating adds none.
void WIN_TranslateMessage(const WinMessage* message);
// Calls the window's procedure with the message.
intptr_t WIN_DispatchMessage(const WinMessage* message);
// Appends a message to the queue; it is dispatched in turn by the loop.
void WIN_PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void WIN_PostQuitMessage(int32_t exitCode);
// Default processing: WM_CLOSE destroys the window; everything else answers 0.
intptr_t WIN_DefWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Shows a modal box with an OK button and returns when it is dismissed. Where no
// display can show it, the caption and text go to standard error instead.
void WIN_MessageBox(WindowHandle owner, const char* text, const char* caption, int32_t icon);

// Milliseconds since some start, wrapping at 2^32.
uint32_t WIN_GetTime();

// How presents meet the display: whether each one waits for the next refresh (working
// vsync), and the refresh rate in hertz (0 when unknown).
struct WinDisplayTiming {
    bool presentsWait;
    int32_t refreshRate;
};
WinDisplayTiming WIN_DisplayTiming();

// Returns when a message arrives or after `milliseconds`, whichever comes first.
void WIN_WaitMessage(uint32_t milliseconds);
