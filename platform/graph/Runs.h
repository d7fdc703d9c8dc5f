// Finding runs of key and non-key pixels in a row, for the run tables of sprites and
// glyphs.
#pragma once
#include <cstdint>
#include <cstring>

// Where the run that starts at x ends: the pixels equal to the key or, with `equal`
// false, those that differ. P is the pixel type (8-bit indices, RGB565 or XRGB, whose
// filler byte is not compared). A 64-bit word of pixels is compared at a time: a zero
// lane of pixels ^ key is an equal pixel.
template <class P>
int32_t RunEnd(const uint8_t* row, int32_t x, int32_t width, uint32_t key, bool equal) {
    constexpr uint64_t kLanes = sizeof(P) == 1   ? 0x0101010101010101u
                                : sizeof(P) == 2 ? 0x0001000100010001u
                                                 : 0x0000000100000001u;
    constexpr uint64_t kHigh = kLanes << (8 * sizeof(P) - 1);
    constexpr uint64_t kMask = sizeof(P) == 4 ? 0x00FFFFFF00FFFFFFu : ~uint64_t(0);
    constexpr uint32_t kPixelMask = sizeof(P) == 1 ? 0xFFu : sizeof(P) == 2 ? 0xFFFFu : 0xFFFFFFu;
    constexpr int32_t kPerWord = int32_t(8 / sizeof(P));
    if (key > kPixelMask) return equal ? x : width;  // no pixel can be the key
    const uint64_t keys = uint64_t(key) * kLanes;
    for (; x + kPerWord <= width; x += kPerWord) {
        uint64_t word;
        std::memcpy(&word, row + size_t(x) * sizeof(P), sizeof word);
        const uint64_t diff = (word & kMask) ^ keys;
        if (equal ? diff != 0 : ((diff - kLanes) & ~diff & kHigh) != 0) break;
    }
    for (; x < width; ++x) {
        P pixel;
        std::memcpy(&pixel, row + size_t(x) * sizeof(P), sizeof pixel);
        if (((uint32_t(pixel) & kPixelMask) == key) != equal) break;
    }
    return x;
}
