// Routines built for instruction sets beyond the processor family's baseline. Each is
// null where the processor lacks the set, or where the build's target processor has no
// such set at all (Simd_x86_64.cpp or Simd_none.cpp, chosen by CMake).
#pragma once
#include <cstdint>

struct FadeRoutine;

// The fade's loops for AVX2.
const FadeRoutine* FadeAvx2();

// RGB565 from a row of XRGB, for AVX2: the baseline has no packing of 32-bit lanes into
// 16 bits, which AVX2 has.
using NarrowRoutine = void (*)(const uint32_t* xrgb, uint16_t* out, int32_t width);
NarrowRoutine NarrowAvx2();
