// Inner loops written once and built for each instruction set: always inlined, so each
// routine that wraps one is compiled for its own target.
#pragma once
#include <cstddef>
#include <cstdint>

// floor(x / 255) for x up to 255 * 255, in the lane width of the caller. The sum
// stays below 2^16, so truncating it to the lane loses nothing, and tells the
// vectoriser that 16-bit lanes suffice.
template <typename T>
inline T Div255(T x) {
    return T(T(x + 1 + (x >> 8)) >> 8);
}

// Level up to 255 keeps every product below 2^16: each channel is worked on in a
// 16-bit lane (RGB565) or in a 16-bit field of the pixel's own 32-bit lane (XRGB8888),
// with multiplies and shifts only, so the compiler can vectorise the whole loop.
__attribute__((always_inline)) inline void Fade16(const uint16_t* __restrict in, uint16_t* __restrict out,
                                                  size_t count, uint32_t level) {
    const uint16_t l = uint16_t(level);
    for (size_t i = 0; i < count; ++i) {
        const uint16_t p = in[i];
        const uint16_t r = Div255(uint16_t((p >> 11) * l));
        const uint16_t g = Div255(uint16_t(((p >> 5) & 63) * l));
        const uint16_t b = Div255(uint16_t((p & 31) * l));
        out[i] = uint16_t(r << 11 | g << 5 | b);
    }
}

__attribute__((always_inline)) inline void Fade32(const uint32_t* __restrict in, uint32_t* __restrict out,
                                                  size_t count, uint32_t level) {
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = in[i];
        // Red and blue side by side in the fields at bits 16 and 0; green alone.
        const uint32_t rb = (p & 0x00FF00FFu) * level, g = ((p >> 8) & 0xFFu) * level;
        const uint32_t rbOut = ((rb + 0x00010001u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
        out[i] = rbOut | Div255(g) << 8;
    }
}

// RGB565 from a row of XRGB8888, truncating each channel.
__attribute__((always_inline)) inline void Narrow(const uint32_t* __restrict xrgb, uint16_t* __restrict out,
                                                  int32_t width) {
    for (int32_t x = 0; x < width; ++x) {
        const uint32_t p = xrgb[x];
        out[x] = uint16_t(((p >> 8) & 0xF800) | ((p >> 5) & 0x07E0) | ((p >> 3) & 0x001F));
    }
}
