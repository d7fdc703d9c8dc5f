// Bitplanes made in memory, and a device started on the in-memory presenter.
#pragma once
#include <cstdlib>
#include <cstring>
#include <functional>

#include "engine/graph/Graph.h"
#include "platform/Testing.h"
#include "platform/graph/GraphTesting.h"

// A true-colour (XRGB8888) bitplane whose pixel (x, y) is colour(x, y).
inline Bitplane MakeXrgb(int32_t w, int32_t h, const std::function<uint32_t(int32_t, int32_t)>& colour) {
    Bitplane bp{w, h, 32, w * 4, static_cast<uint8_t*>(std::calloc(size_t(w) * size_t(h) * 4 + 1, 1)), nullptr};
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) reinterpret_cast<uint32_t*>(bp.pixels + y * bp.pitch)[x] = colour(x, y);
    return bp;
}

// An 8-bit bitplane with palette entries given as 0xRRGGBB.
inline Bitplane MakeIndexed(int32_t w, int32_t h, const std::vector<uint32_t>& palette,
                            const std::function<uint8_t(int32_t, int32_t)>& index) {
    Bitplane bp{w, h, 8, w, static_cast<uint8_t*>(std::calloc(size_t(w) * size_t(h) + 1, 1)),
                static_cast<uint8_t*>(std::calloc(768, 1))};
    for (size_t i = 0; i < palette.size(); ++i) {
        bp.palette[3 * i] = uint8_t(palette[i]);
        bp.palette[3 * i + 1] = uint8_t(palette[i] >> 8);
        bp.palette[3 * i + 2] = uint8_t(palette[i] >> 16);
    }
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) bp.pixels[y * bp.pitch + x] = index(x, y);
    return bp;
}

// Starts the device at width x height x depth and clears it on destruction.
struct GraphDevice {
    SpriteSet set{};
    GraphDevice(int32_t width, int32_t height, int32_t depth) {
        const DisplayMode mode{height, width, depth, 0};
        ok = GRAPH_Init(nullptr, &mode) != 0;
        GRAPH_InitSpriteHandler(&set);
        GRAPH_SetSprites(&set);
    }
    ~GraphDevice() {
        GRAPH_SetSprites(&set);
        GRAPH_FreeSprites();
        GRAPH_SetSprites(nullptr);
        GRAPH_Free();
    }
    // The back-buffer pixel as 0xRRGGBB.
    uint32_t Rgb(int32_t x, int32_t y) const { return GRAPH_ColorToRgb(GRAPH_ReadPixel(x, y), GRAPH_BackBuffer().depth); }
    bool ok;
};
