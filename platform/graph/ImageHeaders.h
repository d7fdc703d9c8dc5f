// Reads an image's own header before any decoder sees it, so that hostile or cut
// files are refused before they can make a decoder allocate or read past the end.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/graph/Graph.h"

struct ImageCheck {
    bool ok;
    const char* reason;  // why not, when !ok
    int32_t width, height;
};

// Each checks the bytes of its format: a known header, sides from 1 to GRAPH_MAX_SIDE,
// and, where the format says how long it is, no cut.
ImageCheck CheckBmp(const uint8_t* data, size_t size);
ImageCheck CheckPcx(const uint8_t* data, size_t size);
// Also runs the first image's LZW codes: each must name an entry the table has.
ImageCheck CheckGif(const uint8_t* data, size_t size);
ImageCheck CheckJpg(const uint8_t* data, size_t size);

// A DIB is a BMP without its 14-byte file header; this puts one in front. A DIB that
// already has one comes back unchanged. Empty when the info header is unreadable.
std::vector<uint8_t> DibToBmp(const uint8_t* data, size_t size);
