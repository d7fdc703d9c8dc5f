/*
 * Wraps the fade loops for the baseline instruction set and picks, at run time, between them and
 * the AVX2 ones.
 */
#include "platform/graph/Fade.h"

#include "platform/graph/PixelLoops.h"
#include "platform/graph/Simd.h"

namespace {

void Fade16Baseline(const uint16_t* in, uint16_t* out, size_t count, uint32_t level) { Fade16(in, out, count, level); }
void Fade32Baseline(const uint32_t* in, uint32_t* out, size_t count, uint32_t level) { Fade32(in, out, count, level); }

const FadeRoutine kBaseline = {Fade16Baseline, Fade32Baseline};

}  // namespace

const FadeRoutine& FadeBaseline() { return kBaseline; }

const FadeRoutine& FadeBest() {
    // Chosen on the first call and kept; a null FadeAvx2() means the baseline.
    static const FadeRoutine& best = FadeAvx2() ? *FadeAvx2() : kBaseline;
    return best;
}
