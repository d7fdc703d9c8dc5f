/*
 * Manages the pixel memory of images and converts, scales and draws them in software. Conversion
 * and stretching fill a second bitplane from AllocateBitplane, then free the old one and move the
 * new buffers into the caller's struct, so a refused or failed call leaves the image as it was.
 * Palette images being drawn or converted go through a 256-entry colour table, built once per
 * operation. Drawing and filling first clip to the back buffer and then write only the clipped
 * rectangle.
 */
#include "platform/graph/Bitplane.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/graph/Pixels.h"
#include "platform/graph/State.h"

namespace {

// Incremented before use, so the first allocation gets 1 and each later one a higher number.
uint64_t lastSerial = 0;

template <class P>
void StretchRows(const Bitplane* src, uint8_t* dst, int32_t dstPitch, int32_t w, int32_t h) {
    std::vector<int32_t> columns(size_t(w), 0);
    // Nearest-neighbour source columns, worked out once for all rows. A source 5 wide stretched to
    // 3 reads columns 0, 1 and 3; the 64-bit product keeps x * width from overflowing.
    for (int32_t x = 0; x < w; ++x) columns[size_t(x)] = int32_t(int64_t(x) * src->width / w);
    for (int32_t y = 0; y < h; ++y) {
        const int32_t sy = int32_t(int64_t(y) * src->height / h);
        const P* in = reinterpret_cast<const P*>(src->pixels + size_t(sy) * size_t(src->pitch));
        P* out = reinterpret_cast<P*>(dst + size_t(y) * size_t(dstPitch));
        for (int32_t x = 0; x < w; ++x) out[x] = in[columns[size_t(x)]];
    }
}

}  // namespace

bool AllocateBitplane(Bitplane* bp, int32_t width, int32_t height, int32_t bitsPerPixel, bool withPalette,
                      bool zeroed) {
    // The old buffers are freed first, so the struct must already be initialised; stray pointers
    // in it would be passed to free.
    GRAPH_FreeBitplane(bp);
    // Two 4-bit pixels share a byte and an odd width rounds up: 5 pixels take 3 bytes.
    const int32_t pitch = bitsPerPixel == 4 ? (width + 1) / 2 : width * BytesPerPixel(bitsPerPixel);
    // The extra byte keeps the request above zero even for an empty image, so a null result means
    // failure.
    const size_t bytes = size_t(pitch) * size_t(height) + 1;
    uint8_t* pixels = static_cast<uint8_t*>(zeroed ? std::calloc(bytes, 1) : std::malloc(bytes));
    uint8_t* palette = withPalette ? static_cast<uint8_t*>(std::calloc(256 * 3, 1)) : nullptr;
    // Either allocation may have succeeded alone; freeing both is fine because free ignores null.
    if (!pixels || (withPalette && !palette)) {
        std::free(pixels);
        std::free(palette);
        return false;
    }
    *bp = Bitplane{width, height, bitsPerPixel, pitch, pixels, palette, ++lastSerial};
    return true;
}

void PaletteToDisplay(const Bitplane* bp, int32_t depth, uint32_t lut[256]) {
    for (int i = 0; i < 256; ++i) {
        const uint8_t* e = bp->palette ? bp->palette + 3 * i : nullptr;
        // Palette entries are stored blue, green, red, hence the reversed order here.
        lut[i] = e ? PackColor(depth, e[2], e[1], e[0]) : 0;
    }
}

uint32_t PixelAsDisplay(const Bitplane* bp, int32_t x, int32_t y, int32_t depth, const uint32_t lut[256]) {
    const uint8_t* row = bp->pixels + size_t(y) * size_t(bp->pitch);
    switch (bp->bitsPerPixel) {
        case 4:
        case 8: return lut[IndexAt(bp, x, y)];
        case 16: {
            const uint32_t p = reinterpret_cast<const uint16_t*>(row)[x];
            // At depth 16 the pixel is passed through unchanged; otherwise it is widened to XRGB.
            return depth == 16 ? p : ToXrgb(16, p);
        }
        default: return FromXrgb(depth, reinterpret_cast<const uint32_t*>(row)[x]);
    }
}

void GRAPH_InitBitplane(Bitplane* bp) { *bp = Bitplane{}; }

void GRAPH_FreeBitplane(Bitplane* bp) {
    std::free(bp->pixels);
    std::free(bp->palette);
    *bp = Bitplane{};
}

namespace {

// One row loop per source format, chosen once per image.
template <class P>
void ConvertRows(const Bitplane* bp, Bitplane* out, int32_t depth) {
    // P must match the depth, uint16_t for 16 and uint32_t for 32, since it sets the size of each
    // pixel written to the output.
    uint32_t lut[256];
    PaletteToDisplay(bp, depth, lut);
    for (int32_t y = 0; y < bp->height; ++y) {
        const uint8_t* in = bp->pixels + size_t(y) * size_t(bp->pitch);
        P* row = reinterpret_cast<P*>(out->pixels + size_t(y) * size_t(out->pitch));
        if (bp->bitsPerPixel == 8) {
            for (int32_t x = 0; x < bp->width; ++x) row[x] = P(lut[in[x]]);
        } else if (bp->bitsPerPixel == 32 && sizeof(P) == 2) {
            const uint32_t* src = reinterpret_cast<const uint32_t*>(in);
            for (int32_t x = 0; x < bp->width; ++x) {
                const uint32_t p = src[x];
                // Keeps the top 5, 6 and 5 bits of red, green and blue: 0x00FF8040 gives 0xF800 |
                // 0x0400 | 0x0008 = 0xFC08.
                row[x] = P(((p >> 8) & 0xF800) | ((p >> 5) & 0x07E0) | ((p >> 3) & 0x001F));
            }
        } else {
            for (int32_t x = 0; x < bp->width; ++x) row[x] = P(PixelAsDisplay(bp, x, y, depth, lut));
        }
    }
}

}  // namespace

void GRAPH_ConvertColorType(Bitplane* bp, int32_t depth) {
    if (!bp->pixels || (depth != 16 && depth != 32) || bp->bitsPerPixel == depth) return;
    Bitplane out{};
    // The pixels need no zeroing because ConvertRows writes each one. No palette is made, as the
    // result holds direct colours.
    if (!AllocateBitplane(&out, bp->width, bp->height, depth, false, false)) return;
    if (depth == 16)
        ConvertRows<uint16_t>(bp, &out, depth);
    else
        ConvertRows<uint32_t>(bp, &out, depth);
    // Must come after the conversion, which still reads the old pixels and palette.
    GRAPH_FreeBitplane(bp);
    *bp = out;
}

void GRAPH_StretchBitplane(Bitplane* bp, int32_t factorX, int32_t factorY, int32_t divisor) {
    // 4-bit images are left alone: StretchRows moves whole elements of at least a byte and cannot
    // address half of one.
    if (!bp->pixels || divisor <= 0 || bp->bitsPerPixel < 8) return;
    if (factorX == divisor && factorY == divisor) return;
    // Each side is scaled by its factor over the common divisor, rounding down: width 5 with 3/2
    // gives 7.
    const int64_t w = int64_t(bp->width) * factorX / divisor;
    const int64_t h = int64_t(bp->height) * factorY / divisor;
    // A side that rounds down to 0, such as width 1 at 1/2, leaves the image unstretched.
    if (w <= 0 || h <= 0 || w > GRAPH_MAX_SIDE || h > GRAPH_MAX_SIDE) return;
    Bitplane out{};
    if (!AllocateBitplane(&out, int32_t(w), int32_t(h), bp->bitsPerPixel, false, false)) return;
    switch (bp->bitsPerPixel) {
        case 8: StretchRows<uint8_t>(bp, out.pixels, out.pitch, out.width, out.height); break;
        case 16: StretchRows<uint16_t>(bp, out.pixels, out.pitch, out.width, out.height); break;
        default: StretchRows<uint32_t>(bp, out.pixels, out.pitch, out.width, out.height); break;
    }
    out.palette = bp->palette;  // the palette carries over unchanged
    // Ownership has passed to the new bitplane; without this the next call would free the palette
    // it now uses.
    bp->palette = nullptr;
    GRAPH_FreeBitplane(bp);
    *bp = out;
}

void GRAPH_BltBitplane(const Bitplane* bp, int32_t x, int32_t y) {
    ClipRect c;
    if (!bp || !bp->pixels || !ClipToBackBuffer(x, y, bp->width, bp->height, c)) return;
    const int32_t depth = Graph().mode.depth;
    // With equal formats whole row pieces are copied, with no table or per-pixel work.
    if (bp->bitsPerPixel == depth) {
        const size_t bpp = size_t(BytesPerPixel(depth));
        for (int32_t row = 0; row < c.height; ++row)
            std::memcpy(BackRow(c.dstY + row) + size_t(c.dstX) * bpp,
                        bp->pixels + size_t(c.srcY + row) * size_t(bp->pitch) + size_t(c.srcX) * bpp,
                        size_t(c.width) * bpp);
        return;
    }
    uint32_t lut[256];
    PaletteToDisplay(bp, depth, lut);
    for (int32_t row = 0; row < c.height; ++row) {
        uint8_t* out = BackRow(c.dstY + row);
        for (int32_t col = 0; col < c.width; ++col) {
            const uint32_t p = PixelAsDisplay(bp, c.srcX + col, c.srcY + row, depth, lut);
            if (depth == 16)
                reinterpret_cast<uint16_t*>(out)[c.dstX + col] = uint16_t(p);
            else
                reinterpret_cast<uint32_t*>(out)[c.dstX + col] = p;
        }
    }
}

void GRAPH_FillBox(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t color) {
    ClipRect c;
    if (!ClipToBackBuffer(x, y, width, height, c)) return;
    const int32_t depth = Graph().mode.depth;
    for (int32_t row = 0; row < c.height; ++row) {
        uint8_t* out = BackRow(c.dstY + row);
        for (int32_t col = 0; col < c.width; ++col) {
            // The colour is taken as already in the display format; at depth 16 only its low 16
            // bits are written.
            if (depth == 16)
                reinterpret_cast<uint16_t*>(out)[c.dstX + col] = uint16_t(color);
            else
                reinterpret_cast<uint32_t*>(out)[c.dstX + col] = color;
        }
    }
}
