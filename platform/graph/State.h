// The library's device state, shared by its source files.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/graph/Graph.h"
#include "platform/graph/Present.h"

struct GraphState {
    bool up = false;
    WindowHandle window = nullptr;
    DisplayMode mode{480, 640, 16, 0};  // kept after Free, so colours keep their format
    int32_t error = GRAPH_OK;
    std::vector<uint8_t> back;
    int32_t pitch = 0;
    std::vector<uint8_t> projection;
    bool projectionReady = false;
    SpriteSet* sprites = nullptr;
    std::vector<DisplayMode> modes;
    const GraphPresenter* presenter = nullptr;
    int32_t versionOverride = -1;
    bool modesOverridden = false;
    std::vector<DisplayMode> injectedModes;
};

extern GraphState graphState;
inline GraphState& Graph() { return graphState; }

// The part of a blit that lands inside the back buffer.
struct ClipRect {
    int32_t srcX, srcY, dstX, dstY, width, height;
};

// Clips a width x height image drawn at (x, y); false when nothing is visible.
bool ClipToBackBuffer(int32_t x, int32_t y, int32_t width, int32_t height, ClipRect& out);

inline uint8_t* BackRow(int32_t y) { return Graph().back.data() + size_t(y) * size_t(Graph().pitch); }
