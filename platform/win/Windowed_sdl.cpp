// Borderless full screen or a resizable window, switched at any time; the scaling mode;
// keeping the pointer inside; and the system keys that change them.
#include "platform/win/Windowed_sdl.h"

#include <algorithm>

#include "platform/win/Display.h"
#include "platform/win/Present_sdl.h"
#include "platform/win/Scaling.h"

namespace {

struct Windowed {
    WindowOptions options{};
    SystemKeyHandler handler = nullptr;
    SDL_Window* window = nullptr;
    bool sized = false;  // the window has a size meant for the frame (or the player's)
    int32_t windowW = 0, windowH = 0;  // the last size in a window
    bool swallowText = false;
};

Windowed w;

// Room on the desktop for a window, leaving space for the frame the desktop draws.
SDL_Rect Usable() {
    SDL_Rect r{0, 0, 1024, 768};
    const int display = w.window ? std::max(SDL_GetWindowDisplayIndex(w.window), 0) : 0;
    if (SDL_GetDisplayUsableBounds(display, &r) != 0) SDL_GetDisplayBounds(display, &r);
    r.w = std::max(r.w - 64, 320);
    r.h = std::max(r.h - 64, 240);
    return r;
}

// A window for a frame of fw x fh: the largest whole multiple the desktop holds, or the
// largest aspect-kept size when even one does not fit.
void WindowSizeFor(int32_t fw, int32_t fh, int32_t* width, int32_t* height) {
    const SDL_Rect u = Usable();
    const PresentRect r = ScaleFrame(SCALING_INTEGER, fw, fh, u.w, u.h);
    *width = std::max(r.w, 1);
    *height = std::max(r.h, 1);
}

void ApplyMode() {
    if (!w.window) return;
    if (!w.options.windowed) {
        SDL_SetWindowFullscreen(w.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_SetWindowFullscreen(w.window, 0);
    SDL_SetWindowBordered(w.window, SDL_TRUE);
    SDL_SetWindowResizable(w.window, SDL_TRUE);
    int32_t fw = 640, fh = 480;
    SdlPresenterFrameSize(&fw, &fh);
    if (w.windowW <= 0 || w.windowH <= 0) WindowSizeFor(fw, fh, &w.windowW, &w.windowH);
    SDL_SetWindowSize(w.window, w.windowW, w.windowH);
    SDL_SetWindowPosition(w.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    w.sized = true;
}

void Apply(const WindowOptions& before) {
    if (!w.window) return;
    if (before.windowed != w.options.windowed) ApplyMode();
    SDL_SetWindowGrab(w.window, w.options.grab ? SDL_TRUE : SDL_FALSE);
    SdlPresenterRedraw();
}

int32_t SystemKeyOf(const SDL_KeyboardEvent& key) {
    const bool alt = (key.keysym.mod & KMOD_ALT) != 0;
    switch (key.keysym.sym) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return alt ? SYSTEM_KEY_WINDOW : 0;
        case SDLK_s: return alt ? SYSTEM_KEY_SCALING : 0;
        case SDLK_g: return alt ? SYSTEM_KEY_GRAB : 0;
        case SDLK_F10: return SYSTEM_KEY_SCREENSHOT;
        case SDLK_F8: return SYSTEM_KEY_SPEECH;
        default: return 0;
    }
}

}  // namespace

void WIN_SetWindowOptions(const WindowOptions& options) {
    const WindowOptions before = w.options;
    w.options = options;
    Apply(before);
}

WindowOptions WIN_GetWindowOptions() { return w.options; }
void WIN_SetSystemKeyHandler(SystemKeyHandler handler) { w.handler = handler; }

Uint32 WindowedCreateFlags() {
    const Uint32 mode = w.options.windowed ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS;
    return mode | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
}

void WindowedPlacement(int32_t* x, int32_t* y, int32_t* width, int32_t* height) {
    if (!w.options.windowed) return;
    WindowSizeFor(*width, *height, width, height);
    *x = *y = int32_t(SDL_WINDOWPOS_CENTERED);
}

void WindowedAttach(SDL_Window* window) {
    w.window = window;
    w.sized = false;
    w.swallowText = false;
    if (window) SDL_SetWindowGrab(window, w.options.grab ? SDL_TRUE : SDL_FALSE);
}

bool WindowedSystemKey(const SDL_KeyboardEvent& key) {
    w.swallowText = false;
    const int32_t system = SystemKeyOf(key);
    if (!system) return false;
    // A held key repeats; the mode must not flicker back and forth.
    if (key.repeat) return true;
    w.swallowText = true;
    const WindowOptions before = w.options;
    w.options = OptionsAfterSystemKey(w.options, system);
    Apply(before);
    if (w.handler) w.handler(system);
    return true;
}

bool WindowedSwallowText() {
    const bool swallow = w.swallowText;
    w.swallowText = false;
    return swallow;
}

void WindowedWindowEvent(const SDL_WindowEvent& event) {
    switch (event.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (w.options.windowed && w.window && !(SDL_GetWindowFlags(w.window) & SDL_WINDOW_FULLSCREEN_DESKTOP)) {
                w.windowW = event.data1;
                w.windowH = event.data2;
            }
            SdlPresenterRedraw();
            break;
        case SDL_WINDOWEVENT_EXPOSED: SdlPresenterRedraw(); break;
        default: break;
    }
}

void WindowedFrameSize(int32_t width, int32_t height) {
    if (!w.window || w.sized || !w.options.windowed) return;
    w.sized = true;
    if (w.windowW > 0) return;
    WindowSizeFor(width, height, &w.windowW, &w.windowH);
    SDL_SetWindowSize(w.window, w.windowW, w.windowH);
    SDL_SetWindowPosition(w.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}
