// The window system on SDL2: the one window (borderless full screen or a resizable
// window, as Windowed_sdl.cpp keeps it), SDL's events turned into the engine's
// messages, and frames shown through the presenter.
#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "platform/System.h"
#include "platform/win/Controller_sdl.h"
#include "platform/win/Present_sdl.h"
#include "platform/win/Queue.h"
#include "platform/win/Windowed_sdl.h"

namespace {

// While a changed window settles, the loop's waits are cut to this, so that its frame
// is drawn again often enough.
constexpr uint32_t kSettleRedrawMs = 50;

// Set only once the SDL window exists, and cleared by WIN_DestroyWindow. While it is null, Pump
// throws events away and WIN_CreateWindow may make a window; while it is set, a second one is
// refused.
WindowHandle theWindow = nullptr;

// Starts SDL's video on first use; later calls find it up and only confirm it. The hint has to
// come before the initialisation, because SDL reads it while video starts.
bool VideoUp() {
    SDL_SetMainReady();  // the programs bring their own main
    // Full sharpness on scaled desktops: the frame is scaled once, by us, to real pixels.
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 || SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_TIMER) == 0;
}

// SDL names letter keys by their lower-case character, while the virtual key codes use the
// capitals, so 'a' (97) becomes 'A' (65). Left and right Shift share one code, as do both Enter
// keys. The answer 0 means no code, and Pump then posts nothing.
uint32_t VirtualKey(SDL_Keycode k) {
    if (k >= 'a' && k <= 'z') return uint32_t(k - 'a' + 'A');
    if (k >= '0' && k <= '9') return uint32_t(k);
    switch (k) {
        case SDLK_BACKSPACE: return VK_BACK;
        case SDLK_TAB: return VK_TAB;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return VK_RETURN;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT: return VK_SHIFT;
        case SDLK_ESCAPE: return VK_ESCAPE;
        case SDLK_PAGEUP: return VK_PRIOR;
        case SDLK_PAGEDOWN: return VK_NEXT;
        case SDLK_END: return VK_END;
        case SDLK_HOME: return VK_HOME;
        case SDLK_LEFT: return VK_LEFT;
        case SDLK_UP: return VK_UP;
        case SDLK_RIGHT: return VK_RIGHT;
        case SDLK_DOWN: return VK_DOWN;
        case SDLK_INSERT: return VK_INSERT;
        case SDLK_DELETE: return VK_DELETE;
        case SDLK_F5: return VK_F5;
        case SDLK_F7: return VK_F7;
        case SDLK_F12: return VK_F12;
        case SDLK_SPACE: return ' ';
        default: return 0;
    }
}

// Packs a back buffer position as mouse messages carry it, x in the low 16 bits and y in the high:
// (300, 200) gives 0x00C8012C. The masks keep a negative x from spilling into y: -1 becomes
// 0xFFFF.
intptr_t MousePosition(int32_t x, int32_t y) {
    SdlPresenterToBackBuffer(&x, &y);
    return intptr_t(uint32_t(x & 0xFFFF) | uint32_t(y & 0xFFFF) << 16);
}

void Post(uint32_t message, uintptr_t wParam, intptr_t lParam) { WIN_PostMessage(theWindow, message, wParam, lParam); }

uint32_t ButtonMessage(uint8_t button, bool down) {
    switch (button) {
        case SDL_BUTTON_LEFT: return down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
        case SDL_BUTTON_RIGHT: return down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
        case SDL_BUTTON_MIDDLE: return down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
        default: return 0;
    }
}

// Turns every pending SDL event into messages. Activation changes reach the window
// procedure at once, as the desktop's own activation does.
void Pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        // The event is already off SDL's queue here, so without a window it is dropped rather than
        // kept for the next one.
        if (!theWindow) continue;
        switch (e.type) {
            case SDL_QUIT: Post(WM_CLOSE, 0, 0); break;
            case SDL_WINDOWEVENT:
                // The presenter hears of every window event, also those that the inner switch
                // turns into a close or an activation.
                SdlPresenterWindowChanged();
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE: Post(WM_CLOSE, 0, 0); break;
                    // One action can raise more than one of these, such as minimising, which also
                    // loses the focus. WIN_SetActive may therefore be told the same state twice in
                    // a row.
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN: WIN_SetActive(theWindow, false); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_SHOWN:
                    case SDL_WINDOWEVENT_RESTORED: WIN_SetActive(theWindow, true); break;
                    default: WindowedWindowEvent(e.window); break;
                }
                break;
            case SDL_KEYDOWN:
                // System keys are asked about before translation; otherwise Alt+Enter would also
                // reach the game as VK_RETURN.
                if (WindowedSystemKey(e.key)) break;
                if (const uint32_t vk = VirtualKey(e.key.keysym.sym)) Post(WM_KEYDOWN, vk, 0);
                break;
            case SDL_KEYUP:
                if (const uint32_t vk = VirtualKey(e.key.keysym.sym)) Post(WM_KEYUP, vk, 0);
                break;
            case SDL_TEXTINPUT:
                if (WindowedSwallowText()) break;
                // The cast keeps bytes from 0x80 up within 128 to 255; where char is signed they
                // would widen into a huge wParam.
                for (const char* c = e.text.text; *c; ++c) Post(WM_CHAR, uint8_t(*c), 0);
                break;
            case SDL_MOUSEMOTION: Post(WM_MOUSEMOVE, 0, MousePosition(e.motion.x, e.motion.y)); break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (const uint32_t m = ButtonMessage(e.button.button, e.type == SDL_MOUSEBUTTONDOWN))
                    Post(m, 0, MousePosition(e.button.x, e.button.y));
                break;
            default: ControllerEvent(e, Post); break;
        }
    }
}

}  // namespace

// Gives null when a window already exists, when video cannot start or when either half of the
// window cannot be made. The new window stays hidden until WIN_ShowWindow, because
// WindowedCreateFlags asks for that.
WindowHandle WIN_CreateWindow(const char* className, const char* caption, int32_t x, int32_t y, int32_t width,
                              int32_t height) {
    if (theWindow || !VideoUp()) return nullptr;
    WindowHandle w = WIN_NewWindow(className, caption, width, height);
    if (!w) return nullptr;
    // Keeps a full-screen window from minimising itself when the focus goes to another window.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // In windowed mode this replaces the caller's position and size; in full screen they pass
    // through unchanged.
    WindowedPlacement(&x, &y, &width, &height);
    SDL_Window* native = SDL_CreateWindow(caption, x, y, width, height, WindowedCreateFlags());
    if (!native) {
        delete w;
        return nullptr;
    }
    w->native = native;
    theWindow = w;
    WindowedAttach(native);
    // WindowedFrameSize is handed over as a callback and does nothing without an attached window,
    // so WindowedAttach comes first.
    InstallSdlPresenter(native, WindowedFrameSize);
    ControllersStart();
    SDL_StartTextInput();
    return w;
}

void WIN_ShowWindow(WindowHandle window, int32_t) {
    if (!window) return;
    SDL_Window* native = static_cast<SDL_Window*>(window->native);
    SDL_ShowWindow(native);
    SDL_RaiseWindow(native);
    // Activation is set here without waiting for SDL; the shown and focus events that follow may
    // repeat it through Pump.
    WIN_SetActive(window, true);
}

void WIN_UpdateWindow(WindowHandle) {}

// The order matters: the window procedure gets WM_DESTROY while everything still stands, the
// presenter goes before the SDL window it was installed on, and the handle is deleted last because
// its native pointer is still needed.
void WIN_DestroyWindow(WindowHandle window) {
    if (!window) return;
    window->procedure(window, WM_DESTROY, 0, 0);
    WIN_ForgetWindow(window);
    ControllersStop();
    WindowedAttach(nullptr);
    RemoveSdlPresenter();
    SDL_DestroyWindow(static_cast<SDL_Window*>(window->native));
    if (theWindow == window) theWindow = nullptr;
    delete window;
}

void WIN_ScreenSize(int32_t* width, int32_t* height) {
    SDL_DisplayMode mode;
    // Asks for display 0. When that fails, both outputs are still filled, so a caller never reads
    // unset sizes.
    if (VideoUp() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        *width = mode.w;
        *height = mode.h;
    } else {
        *width = 1024;
        *height = 768;
    }
}

// No cursor handle is ever made, so passing this result to WIN_SetCursor hides the system pointer.
CursorHandle WIN_LoadCursor(int32_t) { return nullptr; }

void WIN_SetCursor(CursorHandle cursor) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(cursor ? SDL_ENABLE : SDL_DISABLE);
}

// Copies the front message but leaves it queued; only WIN_GetMessage takes it off. Peeking twice
// without a get shows the same message again.
bool WIN_PeekMessage(WinMessage* message) {
    Pump();
    if (WIN_Queue().empty()) return false;
    *message = WIN_Queue().front();
    return true;
}

// Blocks until there is a message and removes it. WM_QUIT is handed over like the others, but with
// the answer false, which ends a message loop.
bool WIN_GetMessage(WinMessage* message) {
    while (WIN_Queue().empty()) {
        // With a null event SDL only waits and leaves the event in its queue for Pump. The 10 ms
        // limit has the message queue looked at again even when SDL stays silent.
        SDL_WaitEventTimeout(nullptr, 10);
        Pump();
    }
    *message = WIN_Queue().front();
    WIN_Queue().pop_front();
    return message->message != WM_QUIT;
}

void WIN_MessageBox(WindowHandle owner, const char* text, const char* caption, int32_t icon) {
    ShowMessageBox(owner ? owner->native : nullptr, text, caption, icon);
}

// Works before any window exists by starting the timer on its own. The milliseconds are 32 bits
// and wrap after about 49 days, so times should be compared by unsigned subtraction.
uint32_t WIN_GetTime() {
    if (!SDL_WasInit(SDL_INIT_TIMER)) {
        SDL_SetMainReady();
        SDL_InitSubSystem(SDL_INIT_TIMER);
    }
    return SDL_GetTicks();
}

WinDisplayTiming WIN_DisplayTiming() {
    // Asking for vsync does not promise it (virtual machines, remote desktops), so the
    // loop is always paced at the refresh; where presents do wait, each one takes about
    // a period already and the pacing seldom adds a wait.
    SDL_DisplayMode mode{};
    const int display = theWindow ? SDL_GetWindowDisplayIndex(static_cast<SDL_Window*>(theWindow->native)) : 0;
    // A negative index, SDL's sign of failure, falls back to display 0. If the mode cannot be read
    // the rate is 0, which SDL also uses for an unspecified rate.
    if (!VideoUp() || SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) != 0) mode.refresh_rate = 0;
    return WinDisplayTiming{false, mode.refresh_rate};
}

// Returns at once when messages are queued. It does not pump, so an event that ends the wait
// becomes a message at the next peek or get.
void WIN_WaitMessage(uint32_t milliseconds) {
    if (!WIN_Queue().empty()) return;
    if (SdlPresenterSettling() == 0) {
        SDL_WaitEventTimeout(nullptr, int(milliseconds));
        return;
    }
    // With kSettleRedrawMs at 50, a wait of 200 is cut to 50 and one of 16 stays 16. The redraw
    // follows whether or not an event came.
    SDL_WaitEventTimeout(nullptr, int(std::min(milliseconds, kSettleRedrawMs)));
    SdlPresenterRedraw();
}
