// x86-64: the same loops built for AVX2, used where the processor has it.
#include "platform/graph/Fade.h"
#include "platform/graph/PixelLoops.h"
#include "platform/graph/Simd.h"

namespace {

// The attribute permits AVX2 instructions in this function alone. They fault on a processor
// without the set, so callers get these routines only through the HasAvx2() checks below.
__attribute__((target("avx2"))) void Fade16Avx2(const uint16_t* in, uint16_t* out, size_t count, uint32_t level) {
    Fade16(in, out, count, level);
}
__attribute__((target("avx2"))) void Fade32Avx2(const uint32_t* in, uint32_t* out, size_t count, uint32_t level) {
    Fade32(in, out, count, level);
}
__attribute__((target("avx2"))) void NarrowRowAvx2(const uint32_t* xrgb, uint16_t* out, int32_t width) {
    Narrow(xrgb, out, width);
}

const FadeRoutine kAvx2 = {Fade16Avx2, Fade32Avx2};

// The processor is asked on the first call and the answer kept; __builtin_cpu_init() goes first
// because it fills the data __builtin_cpu_supports() reads.
bool HasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}

}  // namespace

const FadeRoutine* FadeAvx2() { return HasAvx2() ? &kAvx2 : nullptr; }

NarrowRoutine NarrowAvx2() { return HasAvx2() ? NarrowRowAvx2 : nullptr; }
