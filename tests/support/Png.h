// Pictures made for tests of what a decoder is asked to do.
#pragma once
#include <zlib.h>

#include <cstdint>
#include <vector>

#include "save/Bytes.h"

// A whole black PNG of the size given, one bit a pixel: small to keep, huge to decode.
// Sizes no decoder takes get the header and end alone.
inline std::vector<uint8_t> Png(uint32_t width, uint32_t height) {
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    auto chunk = [&](const char* tag, const std::vector<uint8_t>& data) {
        for (int shift = 24; shift >= 0; shift -= 8) png.push_back(uint8_t(data.size() >> shift));
        const size_t from = png.size();
        png.insert(png.end(), tag, tag + 4);
        png.insert(png.end(), data.begin(), data.end());
        const uint32_t c = Crc32(png.data() + from, png.size() - from);
        for (int shift = 24; shift >= 0; shift -= 8) png.push_back(uint8_t(c >> shift));
    };
    std::vector<uint8_t> header;
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) header.push_back(uint8_t(v >> shift));
    for (int b : {1, 0, 0, 0, 0}) header.push_back(uint8_t(b));  // one bit of grey
    chunk("IHDR", header);
    if (width > 0 && width <= 65536 && height > 0 && height <= 65536) {
        const std::vector<uint8_t> rows(size_t(height) * (1 + (size_t(width) + 7) / 8), 0);
        uLongf packed = compressBound(uLong(rows.size()));
        std::vector<uint8_t> idat(packed);
        if (compress2(idat.data(), &packed, rows.data(), uLong(rows.size()), 9) == Z_OK) {
            idat.resize(packed);
            chunk("IDAT", idat);
        }
    }
    chunk("IEND", {});
    return png;
}
