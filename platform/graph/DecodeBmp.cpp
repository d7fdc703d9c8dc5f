// BMP stays with SDL2_image, which reads its many header variants; its pixels are
// copied once into the sink.
#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/graph/Decoders.h"
#include "platform/graph/Pixels.h"

namespace {

std::string decoderError;

// Index of pixel x in a row of a 1-, 4- or 8-bit SDL surface.
uint8_t SurfaceIndex(const SDL_Surface* s, const uint8_t* row, int32_t x) {
    switch (s->format->format) {
        case SDL_PIXELFORMAT_INDEX1MSB: return (row[x >> 3] >> (7 - (x & 7))) & 1;
        case SDL_PIXELFORMAT_INDEX1LSB: return (row[x >> 3] >> (x & 7)) & 1;
        case SDL_PIXELFORMAT_INDEX4MSB: return (x & 1) ? row[x >> 1] & 15 : row[x >> 1] >> 4;
        case SDL_PIXELFORMAT_INDEX4LSB: return (x & 1) ? row[x >> 1] >> 4 : row[x >> 1] & 15;
        default: return row[x];
    }
}

bool FromIndexed(SDL_Surface* s, ImageSink& sink) {
    uint8_t bgr[768] = {};
    const SDL_Palette* pal = s->format->palette;
    for (int i = 0; pal && i < pal->ncolors && i < 256; ++i) {
        bgr[3 * i] = pal->colors[i].b;
        bgr[3 * i + 1] = pal->colors[i].g;
        bgr[3 * i + 2] = pal->colors[i].r;
    }
    if (!BeginIndexed(sink, s->w, s->h, bgr)) return false;
    std::string indices(size_t(s->w), '\0');
    for (int32_t y = 0; y < s->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
        if (s->format->format == SDL_PIXELFORMAT_INDEX8) {
            PutIndexRow(sink, y, row);
            continue;
        }
        for (int32_t x = 0; x < s->w; ++x) indices[size_t(x)] = char(SurfaceIndex(s, row, x));
        PutIndexRow(sink, y, reinterpret_cast<const uint8_t*>(indices.data()));
    }
    return true;
}

bool FromTrueColour(SDL_Surface* s, ImageSink& sink) {
    if (!BeginTrueColour(sink, s->w, s->h)) return false;
    Bitplane* bp = sink.bitplane;
    if (sink.depth != 16) {
        if (SDL_ConvertPixels(s->w, s->h, s->format->format, s->pixels, s->pitch, SDL_PIXELFORMAT_RGB888, bp->pixels,
                              bp->pitch) != 0)
            return false;
        // SDL leaves the filler byte as it found it; the display's XRGB keeps it 0.
        for (int32_t y = 0; y < s->h; ++y) {
            uint32_t* px = reinterpret_cast<uint32_t*>(SinkRow(sink, y));
            for (int32_t x = 0; x < s->w; ++x) px[x] &= 0xFFFFFF;
        }
        return true;
    }
    std::vector<uint32_t> xrgb(size_t(s->w));
    for (int32_t y = 0; y < s->h; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch);
        if (SDL_ConvertPixels(s->w, 1, s->format->format, row, s->pitch, SDL_PIXELFORMAT_RGB888, xrgb.data(),
                              s->w * 4) != 0)
            return false;
        uint16_t* out = reinterpret_cast<uint16_t*>(SinkRow(sink, y));
        for (int32_t x = 0; x < s->w; ++x) out[x] = uint16_t(FromXrgb(16, xrgb[size_t(x)]));
    }
    return true;
}

}  // namespace

bool DecodeBmp(const uint8_t* data, size_t size, const ImageCheck&, ImageSink& sink) {
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    // The library's general entry picks a decoder by sniffing the bytes, whatever the type
    // asked for: a damaged file must not reach the decoder of another format.
    if (rw && !IMG_isBMP(rw)) {
        SDL_RWclose(rw);
        sink.reason = "undecodable: Unsupported image format";
        return false;
    }
    SDL_Surface* s = rw ? IMG_LoadTyped_RW(rw, 1, "BMP") : nullptr;
    if (!s) {
        decoderError = std::string("undecodable: ") + SDL_GetError();
        sink.reason = decoderError.c_str();
        return false;
    }
    bool ok = SDL_LockSurface(s) == 0;
    if (ok) {
        ok = SDL_ISPIXELFORMAT_INDEXED(s->format->format) ? FromIndexed(s, sink) : FromTrueColour(s, sink);
        SDL_UnlockSurface(s);
    } else {
        sink.reason = "undecodable";
    }
    SDL_FreeSurface(s);
    return ok;
}
