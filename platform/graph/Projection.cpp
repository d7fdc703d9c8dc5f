/*
 * Fades the screen from a kept copy of the back buffer. GRAPH_PrepareProjection takes the copy and
 * must come first; GRAPH_ProjectScreen then writes it back at a given level. Every fade reads the
 * copy, not the last result, so levels do not compound.
 */
#include "platform/graph/Fade.h"
#include "platform/graph/Simd.h"
#include "platform/graph/GraphTesting.h"
#include "platform/graph/State.h"

namespace {

const FadeRoutine* forcedFade = nullptr;

}  // namespace

int32_t GRAPH_PrepareProjection() {
    GraphState& g = Graph();
    if (!g.up) return 0;
    g.projection = g.back;
    g.projectionReady = true;
    return 1;
}

int32_t GRAPH_ProjectScreen(int32_t level) {
    GraphState& g = Graph();
    // A copy whose byte size differs from the current back buffer is refused, as the fade covers
    // the current mode's pixel count.
    if (!g.up || !g.projectionReady || g.projection.size() != g.back.size()) return 0;
    const uint32_t l = uint32_t(level < 0 ? 0 : level > 255 ? 255 : level);
    const size_t pixels = size_t(g.mode.width) * size_t(g.mode.height);
    const FadeRoutine& fade = forcedFade ? *forcedFade : FadeBest();
    if (g.mode.depth == 16)
        fade.fade16(reinterpret_cast<const uint16_t*>(g.projection.data()), reinterpret_cast<uint16_t*>(g.back.data()),
                    pixels, l);
    else
        fade.fade32(reinterpret_cast<const uint32_t*>(g.projection.data()), reinterpret_cast<uint32_t*>(g.back.data()),
                    pixels, l);
    return 1;
}

bool GRAPH_UseFadeRoutineForTesting(int32_t routine) {
    const FadeRoutine* chosen = routine == GRAPH_FADE_BASELINE ? &FadeBaseline()
                                : routine == GRAPH_FADE_AVX2   ? FadeAvx2()
                                                               : nullptr;
    // Null is accepted only for GRAPH_FADE_BEST, where it returns the pick to FadeBest();
    // otherwise the earlier choice stays.
    if (routine != GRAPH_FADE_BEST && !chosen) return false;
    forcedFade = chosen;
    return true;
}
