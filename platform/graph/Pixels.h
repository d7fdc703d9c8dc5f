// Pixel formats of the display: 16 is RGB565, 32 is XRGB8888.
#pragma once
#include <cstdint>

inline uint16_t Pack565(uint32_t r, uint32_t g, uint32_t b) {
    return uint16_t((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
}

inline uint32_t PackXrgb(uint32_t r, uint32_t g, uint32_t b) { return r << 16 | g << 8 | b; }

inline uint32_t PackColor(int32_t depth, uint32_t r, uint32_t g, uint32_t b) {
    return depth == 16 ? Pack565(r, g, b) : PackXrgb(r, g, b);
}

// XRGB8888 pixel to the display format.
inline uint32_t FromXrgb(int32_t depth, uint32_t p) {
    return PackColor(depth, (p >> 16) & 255, (p >> 8) & 255, p & 255);
}

// Display-format pixel to XRGB8888, widening 565 by bit replication.
inline uint32_t ToXrgb(int32_t depth, uint32_t p) {
    if (depth != 16) return p & 0xFFFFFF;
    const uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
    return PackXrgb(r << 3 | r >> 2, g << 2 | g >> 4, b << 3 | b >> 2);
}

inline int32_t BytesPerPixel(int32_t bitsPerPixel) { return bitsPerPixel / 8; }
