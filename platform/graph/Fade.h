// The fade's inner loops: every channel of a run of pixels scaled by level / 255,
// rounded down. One loop built for the baseline instruction set and for each wider set
// (Simd.h); the processor decides once which one runs.
#pragma once
#include <cstddef>
#include <cstdint>

struct FadeRoutine {
    void (*fade16)(const uint16_t* in, uint16_t* out, size_t count, uint32_t level);  // RGB565
    // XRGB8888; the unused top byte comes out 0.
    void (*fade32)(const uint32_t* in, uint32_t* out, size_t count, uint32_t level);
};

const FadeRoutine& FadeBaseline();
// AVX2 where the processor has it, else the baseline.
const FadeRoutine& FadeBest();
