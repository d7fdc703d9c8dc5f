#include <cstring>

#include "platform/graph/State.h"

int32_t GRAPH_PrepareProjection() {
    GraphState& g = Graph();
    if (!g.up) return 0;
    g.projection = g.back;
    g.projectionReady = true;
    return 1;
}

int32_t GRAPH_ProjectScreen(int32_t level) {
    GraphState& g = Graph();
    if (!g.up || !g.projectionReady || g.projection.size() != g.back.size()) return 0;
    const uint32_t l = uint32_t(level < 0 ? 0 : level > 255 ? 255 : level);
    const size_t pixels = size_t(g.mode.width) * size_t(g.mode.height);
    if (g.mode.depth == 16) {
        // One table per channel width: 5-bit red and blue share one, green has 6 bits.
        uint16_t red[32], green[64], blue[32];
        for (uint32_t v = 0; v < 32; ++v) {
            blue[v] = uint16_t(v * l / 255);
            red[v] = uint16_t(blue[v] << 11);
        }
        for (uint32_t v = 0; v < 64; ++v) green[v] = uint16_t((v * l / 255) << 5);
        const uint16_t* in = reinterpret_cast<const uint16_t*>(g.projection.data());
        uint16_t* out = reinterpret_cast<uint16_t*>(g.back.data());
        for (size_t i = 0; i < pixels; ++i) {
            const uint16_t p = in[i];
            out[i] = uint16_t(red[p >> 11] | green[(p >> 5) & 63] | blue[p & 31]);
        }
        return 1;
    }
    uint32_t scale[256];
    for (uint32_t v = 0; v < 256; ++v) scale[v] = v * l / 255;
    const uint32_t* in = reinterpret_cast<const uint32_t*>(g.projection.data());
    uint32_t* out = reinterpret_cast<uint32_t*>(g.back.data());
    for (size_t i = 0; i < pixels; ++i) {
        const uint32_t p = in[i];
        out[i] = scale[(p >> 16) & 255] << 16 | scale[(p >> 8) & 255] << 8 | scale[p & 255];
    }
    return 1;
}
