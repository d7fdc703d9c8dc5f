// Bitplane helpers shared inside the library.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/graph/Graph.h"

// Gives the bitplane fresh pixels (zeroed unless the caller fills every one), a zeroed
// palette for `withPalette` and a new serial, freeing what it held. False, leaving it
// empty, when out of memory. Every way the library makes pixels comes through here.
bool AllocateBitplane(Bitplane* bp, int32_t width, int32_t height, int32_t bitsPerPixel, bool withPalette,
                      bool zeroed = true);

// Palette index of pixel (x, y) of a 4- or 8-bit bitplane.
inline uint8_t IndexAt(const Bitplane* bp, int32_t x, int32_t y) {
    const uint8_t* row = bp->pixels + size_t(y) * size_t(bp->pitch);
    if (bp->bitsPerPixel == 8) return row[x];
    const uint8_t pair = row[x >> 1];
    return (x & 1) ? pair & 15 : pair >> 4;
}

// The 256 palette colours in the display format (black where there is no palette).
void PaletteToDisplay(const Bitplane* bp, int32_t depth, uint32_t lut[256]);

// Pixel (x, y) of any bitplane in the display format.
uint32_t PixelAsDisplay(const Bitplane* bp, int32_t x, int32_t y, int32_t depth, const uint32_t lut[256]);
