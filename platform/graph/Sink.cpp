/*
 * Stores decoded image rows in a sink's bitplane, either as palette indices (depth 0) or as
 * display pixels. BeginIndexed must precede PutIndexRow, since it allocates the bitplane and fills
 * the table the rows are converted through. Both Begin functions return false when the allocation
 * fails.
 */
#include <cstring>

#include "platform/graph/Bitplane.h"
#include "platform/graph/Decoders.h"
#include "platform/graph/Pixels.h"

bool BeginIndexed(ImageSink& sink, int32_t width, int32_t height, const uint8_t bgr[768]) {
    if (sink.depth == 0) {
        if (!AllocateBitplane(sink.bitplane, width, height, 8, true, false)) return false;
        std::memcpy(sink.bitplane->palette, bgr, 768);
        return true;
    }
    for (int i = 0; i < 256; ++i) {
        // Entries are three bytes in blue, green, red order, so index 2 reads bytes 6 to 8 and
        // passes byte 8 as red.
        const uint8_t* e = bgr + 3 * i;
        sink.lut[i] = PackColor(sink.depth, e[2], e[1], e[0]);
    }
    return AllocateBitplane(sink.bitplane, width, height, sink.depth, false, false);
}

void PutIndexRow(ImageSink& sink, int32_t y, const uint8_t* indices) {
    uint8_t* row = SinkRow(sink, y);
    const int32_t width = sink.bitplane->width;
    if (sink.depth == 0) {
        std::memcpy(row, indices, size_t(width));
    } else if (sink.depth == 16) {
        uint16_t* out = reinterpret_cast<uint16_t*>(row);
        for (int32_t x = 0; x < width; ++x) out[x] = uint16_t(sink.lut[indices[x]]);
    } else {
        uint32_t* out = reinterpret_cast<uint32_t*>(row);
        for (int32_t x = 0; x < width; ++x) out[x] = sink.lut[indices[x]];
    }
}

bool BeginTrueColour(ImageSink& sink, int32_t width, int32_t height) {
    // Depth 0 also gets 32 bits here, as true colour has no indices to keep.
    return AllocateBitplane(sink.bitplane, width, height, sink.depth == 16 ? 16 : 32, false, false);
}
