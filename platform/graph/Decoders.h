// The image decoders behind GRAPH_LoadBitplane and GRAPH_LoadDisplayBitplane, and the
// one place their pixels go. Each decoder runs only on bytes its format's check accepted.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/graph/Graph.h"
#include "platform/graph/ImageHeaders.h"

// Where decoded pixels go. Depth 0 keeps what the file holds: palette images as 8-bit
// with their palette, true colour as XRGB8888. Depth 16 or 32 writes the display format
// directly, the same pixels GRAPH_ConvertColorType would make of the former.
struct ImageSink {
    Bitplane* bitplane;
    int32_t depth;
    const char* reason;  // why the decoder refused, when it answers false
    uint32_t lut[256];   // palette in the display format, once BeginIndexed ran
};

// Allocates a width x height image for palette indices; `bgr` holds 256 entries of
// blue, green, red. False when out of memory.
bool BeginIndexed(ImageSink& sink, int32_t width, int32_t height, const uint8_t bgr[768]);
// Row y from one palette index per pixel.
void PutIndexRow(ImageSink& sink, int32_t y, const uint8_t* indices);

// Allocates a width x height true-colour image: XRGB8888 unless the depth is 16.
bool BeginTrueColour(ImageSink& sink, int32_t width, int32_t height);
inline uint8_t* SinkRow(const ImageSink& sink, int32_t y) {
    return sink.bitplane->pixels + size_t(y) * size_t(sink.bitplane->pitch);
}

bool DecodePcx(const uint8_t* data, size_t size, const ImageCheck& check, ImageSink& sink);
bool DecodeGif(const uint8_t* data, size_t size, const ImageCheck& check, ImageSink& sink);
bool DecodeJpeg(const uint8_t* data, size_t size, const ImageCheck& check, ImageSink& sink);
// BMP with its 14-byte file header (DIBs get one first).
bool DecodeBmp(const uint8_t* data, size_t size, const ImageCheck& check, ImageSink& sink);
