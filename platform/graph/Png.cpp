#include <SDL.h>
#include <SDL_image.h>

#include "platform/graph/GraphTesting.h"

bool GRAPH_SaveBackBufferPng(const char* path) {
    const GraphSurface b = GRAPH_BackBuffer();
    if (!b.pixels) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        b.pixels, b.width, b.height, b.depth, b.pitch, b.depth == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, path) == 0;
    SDL_FreeSurface(s);
    return ok;
}
