#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <vector>

#include "platform/graph/Bitplane.h"
#include "platform/graph/GraphTesting.h"
#include "platform/graph/Pixels.h"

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

namespace {

// An SDL stream that appends to a vector, for PNG written to memory.
size_t WriteToVector(SDL_RWops* ops, const void* data, size_t size, size_t count) {
    auto* out = static_cast<std::vector<uint8_t>*>(ops->hidden.unknown.data1);
    const auto* bytes = static_cast<const uint8_t*>(data);
    out->insert(out->end(), bytes, bytes + size * count);
    return count;
}

int CloseVectorStream(SDL_RWops* ops) {
    SDL_FreeRW(ops);
    return 0;
}

}  // namespace

bool GRAPH_BackBufferThumbnailPng(int32_t width, int32_t height, std::vector<uint8_t>* png) {
    png->clear();
    const GraphSurface b = GRAPH_BackBuffer();
    if (!b.pixels || width <= 0 || height <= 0 || b.width < width || b.height < height) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 24, SDL_PIXELFORMAT_RGB24);
    if (!s) return false;
    // Each thumbnail pixel is the mean of the back-buffer pixels its box covers.
    for (int32_t y = 0; y < height; ++y) {
        const int32_t y0 = int32_t(int64_t(y) * b.height / height), y1 = int32_t(int64_t(y + 1) * b.height / height);
        uint8_t* row = static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
        for (int32_t x = 0; x < width; ++x) {
            const int32_t x0 = int32_t(int64_t(x) * b.width / width), x1 = int32_t(int64_t(x + 1) * b.width / width);
            uint64_t sum[3] = {0, 0, 0}, count = 0;
            for (int32_t sy = y0; sy < y1; ++sy)
                for (int32_t sx = x0; sx < x1; ++sx, ++count) {
                    const uint32_t rgb = GRAPH_ColorToRgb(GRAPH_ReadPixel(sx, sy), b.depth);
                    sum[0] += rgb >> 16 & 255;
                    sum[1] += rgb >> 8 & 255;
                    sum[2] += rgb & 255;
                }
            for (int c = 0; c < 3; ++c) row[3 * x + c] = uint8_t(count ? sum[c] / count : 0);
        }
    }
    SDL_RWops* ops = SDL_AllocRW();
    bool ok = ops != nullptr;
    if (ok) {
        ops->write = WriteToVector;
        ops->close = CloseVectorStream;
        ops->hidden.unknown.data1 = png;
        ok = IMG_SavePNG_RW(s, ops, 1) == 0;
    }
    SDL_FreeSurface(s);
    if (!ok) png->clear();
    return ok;
}

int32_t GRAPH_LoadPngBitplane(const uint8_t* bytes, size_t size, Bitplane* bp, int32_t depth) {
    GRAPH_FreeBitplane(bp);
    if (!bytes || size == 0 || size > size_t(INT32_MAX) || (depth != 16 && depth != 32)) return 0;
    SDL_RWops* ops = SDL_RWFromConstMem(bytes, int(size));
    SDL_Surface* decoded = ops ? IMG_LoadPNG_RW(ops) : nullptr;
    if (ops) SDL_RWclose(ops);
    if (!decoded) return 0;
    SDL_Surface* rgb = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGB24, 0);
    SDL_FreeSurface(decoded);
    if (!rgb) return 0;
    bool ok = rgb->w > 0 && rgb->h > 0 && rgb->w <= GRAPH_MAX_SIDE && rgb->h <= GRAPH_MAX_SIDE &&
              AllocateBitplane(bp, rgb->w, rgb->h, depth, false, false);
    for (int32_t y = 0; ok && y < rgb->h; ++y) {
        const uint8_t* in = static_cast<const uint8_t*>(rgb->pixels) + size_t(y) * size_t(rgb->pitch);
        uint8_t* out = bp->pixels + size_t(y) * size_t(bp->pitch);
        for (int32_t x = 0; x < rgb->w; ++x, in += 3) {
            if (depth == 16)
                reinterpret_cast<uint16_t*>(out)[x] = Pack565(in[0], in[1], in[2]);
            else
                reinterpret_cast<uint32_t*>(out)[x] = PackXrgb(in[0], in[1], in[2]);
        }
    }
    SDL_FreeSurface(rgb);
    return ok ? 1 : 0;
}
