/*
 * Moves pictures between PNG and the display's pixels. The back buffer can be saved whole through
 * SDL_image, or averaged down into a small RGB picture that is encoded here with zlib and returned
 * in memory. In the other direction, PNG bytes are decoded, turned to RGB and packed into a
 * bitplane of depth 16 or 32. Both exports need the device up, as GRAPH_BackBuffer gives no pixels
 * otherwise.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/graph/Bitplane.h"
#include "platform/graph/GraphTesting.h"
#include "platform/graph/Pixels.h"

bool GRAPH_SaveBackBufferPng(const char* path) {
    const GraphSurface b = GRAPH_BackBuffer();
    if (!b.pixels) return false;
    // The surface borrows the back buffer without copying, so freeing it later leaves the pixels
    // in place.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        b.pixels, b.width, b.height, b.depth, b.pitch, b.depth == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888);
    if (!s) return false;
    const bool ok = IMG_SavePNG(s, path) == 0;
    SDL_FreeSurface(s);
    return ok;
}

namespace {

void PutBigEndian(std::vector<uint8_t>& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(value >> shift));
}

void PutChunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
    PutBigEndian(out, uint32_t(size));
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    // The checksum covers the type and the data but not the length, hence `start` is taken after
    // the length.
    PutBigEndian(out, uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))));
}

// RGB rows as PNG: no filter, the fastest deflate. A picture this small needs no more,
// and a save must not keep the player waiting.
bool EncodeRgbPng(const uint8_t* rgb, int32_t width, int32_t height, std::vector<uint8_t>* png) {
    std::vector<uint8_t> raw;
    raw.reserve(size_t(height) * (size_t(width) * 3 + 1));
    for (int32_t y = 0; y < height; ++y) {
        // Every row starts with its filter type; 0 means the bytes follow unfiltered.
        raw.push_back(0);
        raw.insert(raw.end(), rgb + size_t(y) * size_t(width) * 3, rgb + size_t(y + 1) * size_t(width) * 3);
    }
    std::vector<uint8_t> packed(compressBound(uLong(raw.size())));
    // Goes into compress2 as the room available and comes back as the bytes written, so only that
    // many go into IDAT.
    uLongf packedSize = uLongf(packed.size());
    if (compress2(packed.data(), &packedSize, raw.data(), uLong(raw.size()), Z_BEST_SPEED) != Z_OK) return false;
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    png->assign(kSignature, kSignature + 8);
    std::vector<uint8_t> header;
    PutBigEndian(header, uint32_t(width));
    PutBigEndian(header, uint32_t(height));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter method, no interlace
    PutChunk(*png, "IHDR", header.data(), header.size());
    PutChunk(*png, "IDAT", packed.data(), packedSize);
    PutChunk(*png, "IEND", nullptr, 0);
    return true;
}

}  // namespace

// Shrinks only: a thumbnail wider or taller than the back buffer is refused, which also gives
// every box at least one source pixel. `png` is left empty when this answers false.
bool GRAPH_BackBufferThumbnailPng(int32_t width, int32_t height, std::vector<uint8_t>* png) {
    png->clear();
    const GraphSurface b = GRAPH_BackBuffer();
    if (!b.pixels || width <= 0 || height <= 0 || b.width < width || b.height < height) return false;
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    // Each thumbnail pixel is the mean of the back-buffer pixels its box covers: the
    // sums of one row of boxes are gathered a source row at a time.
    std::vector<uint32_t> sums(size_t(width) * 3);
    // Source column to thumbnail column, worked out once for all rows. From 8 columns to 3, the
    // boxes start at 0, 2 and 5, so they hold 2, 3 and 3 columns with no gap or overlap.
    std::vector<int32_t> columnOf(size_t(b.width));
    for (int32_t x = 0; x < width; ++x)
        for (int32_t sx = int32_t(int64_t(x) * b.width / width); sx < int32_t(int64_t(x + 1) * b.width / width); ++sx)
            columnOf[size_t(sx)] = x;
    for (int32_t y = 0; y < height; ++y) {
        const int32_t y0 = int32_t(int64_t(y) * b.height / height), y1 = int32_t(int64_t(y + 1) * b.height / height);
        std::fill(sums.begin(), sums.end(), 0u);
        for (int32_t sy = y0; sy < y1; ++sy) {
            const uint8_t* in = b.pixels + size_t(sy) * size_t(b.pitch);
            for (int32_t sx = 0; sx < b.width; ++sx) {
                const uint32_t p = b.depth == 16 ? reinterpret_cast<const uint16_t*>(in)[sx]
                                                 : reinterpret_cast<const uint32_t*>(in)[sx];
                const uint32_t rgb = ToXrgb(b.depth, p);
                uint32_t* sum = &sums[size_t(columnOf[size_t(sx)]) * 3];
                sum[0] += rgb >> 16 & 255;
                sum[1] += rgb >> 8 & 255;
                sum[2] += rgb & 255;
            }
        }
        uint8_t* row = rgb.data() + size_t(y) * size_t(width) * 3;
        for (int32_t x = 0; x < width; ++x) {
            // Boxes differ in size, so each one's pixel count is worked out with the same rounding
            // that filled columnOf; the mean is rounded down.
            const int64_t count = int64_t(y1 - y0) * (int64_t(int64_t(x + 1) * b.width / width) -
                                                       int64_t(int64_t(x) * b.width / width));
            for (int c = 0; c < 3; ++c) row[3 * x + c] = uint8_t(count ? sums[size_t(x) * 3 + c] / count : 0);
        }
    }
    if (EncodeRgbPng(rgb.data(), width, height, png)) return true;
    png->clear();
    return false;
}

// Answers 1 with the picture in `bp`, or 0. The old image is freed before the input is looked at,
// so it is lost even when the load is refused.
int32_t GRAPH_LoadPngBitplane(const uint8_t* bytes, size_t size, Bitplane* bp, int32_t depth) {
    GRAPH_FreeBitplane(bp);
    if (!bytes || size == 0 || size > size_t(INT32_MAX) || (depth != 16 && depth != 32)) return 0;
    SDL_RWops* ops = SDL_RWFromConstMem(bytes, int(size));
    SDL_Surface* decoded = ops ? IMG_LoadPNG_RW(ops) : nullptr;
    // IMG_LoadPNG_RW leaves the stream open, whether or not it decoded.
    if (ops) SDL_RWclose(ops);
    if (!decoded) return 0;
    // Palette, grey and alpha images all become three bytes in red, green, blue order, so one loop
    // serves them; alpha is dropped.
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
