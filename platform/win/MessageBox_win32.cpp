// Message boxes on Windows: the system's own modal box, owned by the game's window.
#include "platform/win/Queue.h"

// After the engine's headers: the system's message macros would rename its constants.
#include <SDL.h>
#include <SDL_syswm.h>
#include <windows.h>

static_assert(WIN_ICON_STOP == MB_ICONSTOP && WIN_ICON_INFORMATION == MB_ICONINFORMATION,
              "the engine's icon numbers are the system's");

void WIN_MessageBox(WindowHandle owner, const char* text, const char* caption, int32_t icon) {
    HWND parent = nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (owner && owner->native && SDL_GetWindowWMInfo(static_cast<SDL_Window*>(owner->native), &info))
        parent = info.info.win.window;
    MessageBoxA(parent, text, caption, MB_OK | UINT(icon));
}
