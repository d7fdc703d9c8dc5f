// Message boxes through SDL, on desktops without a native box of the system's own.
#include <SDL.h>

#include <cstdio>

#include "platform/win/Queue.h"

void WIN_MessageBox(WindowHandle owner, const char* text, const char* caption, int32_t icon) {
    const Uint32 flags = icon == WIN_ICON_STOP ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    SDL_Window* parent = owner ? static_cast<SDL_Window*>(owner->native) : nullptr;
    if (SDL_ShowSimpleMessageBox(flags, caption, text, parent) != 0) std::fprintf(stderr, "%s: %s\n", caption, text);
}
