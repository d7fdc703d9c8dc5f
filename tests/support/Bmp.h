// Small BMP files written by the tests themselves, as resources for the engine.
#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "support/TempDir.h"

// A 24-bit BMP whose pixel (x, y) is colour(x, y) as 0xRRGGBB.
inline void WriteBmp(const std::filesystem::path& path, int32_t w, int32_t h,
                     const std::function<uint32_t(int32_t, int32_t)>& colour) {
    // Each row is padded to a multiple of 4 bytes: a width of 3 needs 9 and takes 12.
    const int32_t row = (w * 3 + 3) / 4 * 4;
    // Appends the low n bytes of v, lowest first.
    auto le = [](std::string& s, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) s.push_back(char(uint8_t(v >> (8 * i))));
    };
    std::string b = "BM";
    // The pixels follow 14 + 40 header bytes: a 2 by 2 image has rows of 8 and a file size of 70.
    le(b, uint32_t(54 + row * h), 4);
    le(b, 0, 4);
    le(b, 54, 4);
    le(b, 40, 4);
    le(b, uint32_t(w), 4);
    le(b, uint32_t(h), 4);
    le(b, 1, 2);
    le(b, 24, 2);
    le(b, 0, 4);
    le(b, uint32_t(row * h), 4);
    le(b, 2835, 4);
    le(b, 2835, 4);
    le(b, 0, 4);
    le(b, 0, 4);
    // A positive height in the header means that the bottom row is stored first.
    for (int32_t y = h - 1; y >= 0; --y) {
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t c = colour(x, y);
            // Stored as blue, green, red.
            b.push_back(char(uint8_t(c)));
            b.push_back(char(uint8_t(c >> 8)));
            b.push_back(char(uint8_t(c >> 16)));
        }
        b.append(size_t(row - w * 3), '\0');
    }
    WriteFile(path, b);
}

inline void WriteSolidBmp(const std::filesystem::path& path, int32_t w, int32_t h, uint32_t rgb) {
    WriteBmp(path, w, h, [rgb](int32_t, int32_t) { return rgb; });
}
