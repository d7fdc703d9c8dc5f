// Every image format the loads read, one row each under the archive's type names
// (archive/Archive.h): how its bytes are made ready, how its header is checked, and its
// decoder. A new format is its decoder's file, its check and one row in Formats.cpp.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/graph/Decoders.h"
#include "platform/graph/ImageHeaders.h"

struct ImageFormat {
    int32_t type;
    // Bytes to read instead of the file's own (a DIB gets a BMP file header), empty when
    // they cannot be made; null where the file's bytes are read as they are.
    std::vector<uint8_t> (*prepare)(const uint8_t* data, size_t size);
    const char* unprepared;  // why, when `prepare` answered nothing
    ImageCheck (*check)(const uint8_t* data, size_t size);
    bool (*decode)(const uint8_t* data, size_t size, const ImageCheck& check, ImageSink& sink);
};

// The row of the type; null for a type no row has.
const ImageFormat* FindImageFormat(int32_t type);
