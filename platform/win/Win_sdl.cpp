#include <SDL.h>

#include <cstdio>

#include "platform/win/Win.h"

void WIN_MessageBox(WindowHandle, const char* text, const char* caption, int32_t icon) {
    const Uint32 flags = icon == WIN_ICON_STOP ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
    if (SDL_ShowSimpleMessageBox(flags, caption, text, nullptr) != 0)
        std::fprintf(stderr, "%s: %s\n", caption, text);
}
