/*
 * Runs the display device: the list of modes, the back buffer in the chosen mode's pixel format,
 * and the presenter that shows finished frames. GRAPH_Init opens the presenter and allocates the
 * buffer, ClipToBackBuffer cuts rectangles to it, GRAPH_Update shows and clears it, and GRAPH_Free
 * closes and releases both. These share the state behind Graph(), whose `up` flag tells whether
 * there is a buffer to touch. With no presenter set, one that keeps the last frame in memory takes
 * its place.
 */
#include <algorithm>
#include <new>

#include "platform/System.h"
#include "platform/graph/GraphTesting.h"
#include "platform/graph/Pixels.h"
#include "platform/graph/State.h"

namespace {

constexpr int32_t kPlatformVersion = 0x0900;

// Without a window system, frames are kept in memory and the desktop is 1024x768.
struct MemoryPresenter {
    static int32_t frames;
    static std::vector<uint8_t> last;
    static int32_t Open(WindowHandle, const DisplayMode&) {
        frames = 0;
        last.clear();
        return GRAPH_OK;
    }
    // Copies the frame, since GRAPH_Update clears the back buffer as soon as this returns.
    static void Show(const uint8_t* pixels, int32_t pitch, const DisplayMode& mode) {
        ++frames;
        last.assign(pixels, pixels + size_t(pitch) * size_t(mode.height));
    }
    static void Close() {}
    static void Desktop(int32_t* w, int32_t* h) {
        *w = 1024;
        *h = 768;
    }
};
int32_t MemoryPresenter::frames = 0;
std::vector<uint8_t> MemoryPresenter::last;

const GraphPresenter kMemoryPresenter = {MemoryPresenter::Open, MemoryPresenter::Show, MemoryPresenter::Close,
                                         MemoryPresenter::Desktop};

// Looked up at each call, so set a presenter only while the device is down; otherwise close would
// reach one that was never opened.
const GraphPresenter& Presenter() {
    return Graph().presenter ? *Graph().presenter : kMemoryPresenter;
}

}  // namespace

GraphState graphState;

void GRAPH_SetPresenter(const GraphPresenter* presenter) { Graph().presenter = presenter; }

void GRAPH_GetPlatformVersion(int32_t* version, int32_t* second) {
    if (version) *version = Graph().versionOverride >= 0 ? Graph().versionOverride : kPlatformVersion;
    if (second) *second = 0;
}

// Rebuilds the list and answers its length. A 1366x768 desktop keeps 640x480, 800x600 and 1024x768
// and adds its own size, which at two depths each makes 8 modes; a desktop of 0x0 gives none.
int32_t GRAPH_GetDisplayModes() {
    GraphState& g = Graph();
    if (g.modesOverridden) {
        g.modes = g.injectedModes;
        return int32_t(g.modes.size());
    }
    int32_t dw = 0, dh = 0;
    Presenter().desktopSize(&dw, &dh);
    std::vector<std::pair<int32_t, int32_t>> sizes;
    for (auto size : {std::pair{640, 480}, {800, 600}, {1024, 768}, {1280, 960}, {1600, 1200}})
        if (size.first <= dw && size.second <= dh) sizes.push_back(size);
    if (dw > 0 && dh > 0 && std::find(sizes.begin(), sizes.end(), std::pair{dw, dh}) == sizes.end())
        sizes.push_back({dw, dh});
    std::stable_sort(sizes.begin(), sizes.end(), [](auto a, auto b) {
        return int64_t(a.first) * a.second < int64_t(b.first) * b.second;
    });
    g.modes.clear();
    for (auto [w, h] : sizes)
        for (int32_t depth : {16, 32}) g.modes.push_back(DisplayMode{h, w, depth, 0});
    return int32_t(g.modes.size());
}

// The pointer reaches into the mode list, so the next GRAPH_GetDisplayModes or
// GRAPH_ReleaseDisplayModes invalidates it.
DisplayMode* GRAPH_DisplayMode(int32_t index) {
    GraphState& g = Graph();
    return index >= 0 && size_t(index) < g.modes.size() ? &g.modes[size_t(index)] : nullptr;
}

void GRAPH_ReleaseDisplayModes() {
    Graph().modes.clear();
    Graph().modes.shrink_to_fit();
}

int32_t GRAPH_Init(WindowHandle window, const DisplayMode* mode) {
    // The device goes down and up again with the window, freeing every image and
    // loading it again.
    KeepFreedPages();
    GraphState& g = Graph();
    // The old device goes down before the new mode is checked, so a call that fails leaves no
    // device up.
    if (g.up) GRAPH_Free();
    if (!mode || mode->width <= 0 || mode->height <= 0 || mode->width > GRAPH_MAX_SIDE ||
        mode->height > GRAPH_MAX_SIDE || (mode->depth != 16 && mode->depth != 32)) {
        g.error = GRAPH_ERROR_MODE;
        return 0;
    }
    const int32_t code = Presenter().open(window, *mode);
    if (code != GRAPH_OK) {
        g.error = code;
        return 0;
    }
    g.mode = *mode;
    g.pitch = mode->width * BytesPerPixel(mode->depth);
    try {
        g.back.assign(size_t(g.pitch) * size_t(mode->height), 0);
    } catch (const std::bad_alloc&) {
        // The presenter is already open here, and GRAPH_Free would skip it because `up` is still
        // false.
        Presenter().close();
        g.error = GRAPH_ERROR_MEMORY;
        return 0;
    }
    g.window = window;
    g.projectionReady = false;
    g.error = GRAPH_OK;
    g.up = true;
    return 1;
}

int32_t GRAPH_ErrorMessage() { return Graph().error; }

void GRAPH_Free() {
    GraphState& g = Graph();
    if (!g.up) return;
    Presenter().close();
    g.up = false;
    g.window = nullptr;
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<uint8_t>().swap(g.back);
    std::vector<uint8_t>().swap(g.projection);
    g.projectionReady = false;
    g.pitch = 0;
}

int32_t GRAPH_GetBackBuffer() { return Graph().up ? 1 : 0; }

void GRAPH_ReleaseBackBuffer() {}

void GRAPH_Update() {
    GraphState& g = Graph();
    if (!g.up) return;
    Presenter().show(g.back.data(), g.pitch, g.mode);
    // Like a flipped buffer, the next frame starts from nothing: what no layer covers
    // (the band between the scene and the panels) must not keep old text.
    std::fill(g.back.begin(), g.back.end(), uint8_t(0));
}

// Channels wrap instead of clamping: 256 counts as 0. At depth 16, (255, 128, 0) packs to 0xFC00.
uint32_t GRAPH_MakeColor(int32_t red, int32_t green, int32_t blue) {
    return PackColor(Graph().mode.depth, uint32_t(red) & 255, uint32_t(green) & 255, uint32_t(blue) & 255);
}

// Cuts a rectangle to the buffer and tells how much went from its left and top: x -10 with width
// 50 gives source offset 10, target 0, width 40. Sums are 64-bit so that x + width cannot
// overflow. When nothing is visible it answers false and leaves `out` alone.
bool ClipToBackBuffer(int32_t x, int32_t y, int32_t width, int32_t height, ClipRect& out) {
    const GraphState& g = Graph();
    if (!g.up || width <= 0 || height <= 0) return false;
    const int64_t x0 = std::max<int64_t>(x, 0), y0 = std::max<int64_t>(y, 0);
    const int64_t x1 = std::min<int64_t>(int64_t(x) + width, g.mode.width);
    const int64_t y1 = std::min<int64_t>(int64_t(y) + height, g.mode.height);
    if (x0 >= x1 || y0 >= y1) return false;
    out = ClipRect{int32_t(x0 - x), int32_t(y0 - y), int32_t(x0), int32_t(y0), int32_t(x1 - x0), int32_t(y1 - y0)};
    return true;
}

void GRAPH_SetPlatformVersionForTesting(int32_t version) { Graph().versionOverride = version; }

void GRAPH_SetDisplayModesForTesting(const std::vector<DisplayMode>* modes) {
    // The flag is kept apart from the list so that an empty list can be injected too; null brings
    // the desktop's own modes back.
    Graph().modesOverridden = modes != nullptr;
    Graph().injectedModes = modes ? *modes : std::vector<DisplayMode>{};
}

GraphSurface GRAPH_BackBuffer() {
    GraphState& g = Graph();
    if (!g.up) return GraphSurface{0, 0, g.mode.depth, 0, nullptr};
    return GraphSurface{g.mode.width, g.mode.height, g.mode.depth, g.pitch, g.back.data()};
}

uint32_t GRAPH_ReadPixel(int32_t x, int32_t y) {
    const GraphState& g = Graph();
    if (!g.up || x < 0 || y < 0 || x >= g.mode.width || y >= g.mode.height) return 0;
    const uint8_t* row = g.back.data() + size_t(y) * size_t(g.pitch);
    return g.mode.depth == 16 ? reinterpret_cast<const uint16_t*>(row)[x] : reinterpret_cast<const uint32_t*>(row)[x];
}

uint32_t GRAPH_ColorToRgb(uint32_t color, int32_t depth) { return ToXrgb(depth, color); }

int32_t GRAPH_PresentedFrameCount() { return MemoryPresenter::frames; }

const std::vector<uint8_t>& GRAPH_LastPresentedFrame() { return MemoryPresenter::last; }
