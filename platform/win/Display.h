// How the game's window shows itself, beyond the one full-screen window: windowed or
// full screen, how the frame is scaled into it, whether the pointer is kept inside,
// and the system keys that change these (and ask for screenshots). The window layer
// takes those keys itself; they never reach the window procedure.
#pragma once
#include <cstdint>

enum : int32_t {
    SCALING_INTEGER = 0,  // the largest whole multiple that fits, aspect kept
    SCALING_FIT = 1,      // the largest size that fits, aspect kept
    SCALING_STRETCH = 2,  // the whole window
    SCALING_MODES = 3,
};

struct WindowOptions {
    int32_t windowed;  // 0: borderless full screen
    int32_t scaling;   // SCALING_
    int32_t grab;      // the pointer cannot leave the window
};

// The system keys: Alt+Enter, Alt+S, Alt+G, F10, and F8, which turns speech on and off
// and changes no window option.
enum : int32_t {
    SYSTEM_KEY_WINDOW = 1,
    SYSTEM_KEY_SCALING = 2,
    SYSTEM_KEY_GRAB = 3,
    SYSTEM_KEY_SCREENSHOT = 4,
    SYSTEM_KEY_SPEECH = 5,
};

// Applies the options now (a window exists) or at window creation.
void WIN_SetWindowOptions(const WindowOptions& options);
WindowOptions WIN_GetWindowOptions();

// Told after the window layer has acted on a system key (the options already changed).
using SystemKeyHandler = void (*)(int32_t key);
void WIN_SetSystemKeyHandler(SystemKeyHandler handler);

// The options after a system key: toggled, or the next scaling mode; others unchanged.
WindowOptions OptionsAfterSystemKey(WindowOptions options, int32_t key);
