// Hooks for tests and tools: what was drawn and decoded. The switches that change what
// the platform answers are in platform/Testing.h.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/graph/Graph.h"

// The back buffer as it stands (width 0 while the device is down).
struct GraphSurface {
    int32_t width, height, depth, pitch;
    uint8_t* pixels;
};
GraphSurface GRAPH_BackBuffer();

// One back-buffer pixel in the display format; 0 outside.
uint32_t GRAPH_ReadPixel(int32_t x, int32_t y);

// Display-format colour to 8-bit channels (0xRRGGBB), widening 16-bit channels.
uint32_t GRAPH_ColorToRgb(uint32_t color, int32_t depth);

// Frames the in-memory presenter has shown since the device started, and the last one.
int32_t GRAPH_PresentedFrameCount();
const std::vector<uint8_t>& GRAPH_LastPresentedFrame();

// Why the last GRAPH_LoadBitplane that answered 0 refused its input.
const char* GRAPH_LastLoadFailure();

// How many images have been decoded since the program started, by either load.
int32_t GRAPH_DecodedImageCount();

// How many reads of image files the loads have made since the program started.
int32_t GRAPH_FileReadCount();

// A sprite's frame image, for tools that redraw the same scene another way; null when
// the sprite has no such frame.
const Bitplane* GRAPH_SpriteFrame(const Sprite* sprite, int32_t frame);

// The fade's inner loops, as tests choose them (GRAPH_UseFadeRoutineForTesting): the
// one chosen for this processor, the baseline instruction set's, or AVX2's.
enum { GRAPH_FADE_BEST, GRAPH_FADE_BASELINE, GRAPH_FADE_AVX2 };
