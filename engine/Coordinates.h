// The engine's 32-bit arithmetic on coordinates, emulated with defined behaviour:
// products wrap like 32-bit registers, divisions truncate toward zero.
#pragma once
#include <cstdint>

#include "engine/Engine.h"

// a * b in 32 bits, wrapping.
inline int32_t Mul32(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }

// a + b in 32 bits, wrapping.
inline int32_t Add32(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }

// a - b in 32 bits, wrapping.
inline int32_t Sub32(int32_t a, int32_t b) { return int32_t(uint32_t(a) - uint32_t(b)); }

// Truncating division that cannot trap: x / 0 is 0 and INT32_MIN / -1 wraps.
inline int32_t Div32(int32_t a, int32_t b) {
    if (b == 0) return 0;
    if (b == -1) return int32_t(0u - uint32_t(a));
    return a / b;
}

// a * b / c, truncating toward zero. The product is taken in 64 bits: where the 32-bit
// product would not wrap this is exactly Div32(Mul32(a, b), c), and where it would (a
// display 6991 pixels or wider times the 1:1 factor) it is the true quotient, wrapped to
// 32 bits like every other result. x / 0 is 0.
inline int32_t MulDiv32(int32_t a, int32_t b, int32_t c) {
    if (c == 0) return 0;
    return int32_t(uint32_t(uint64_t(int64_t(a) * b / c)));
}

// x + y * 65536, wrapping; y is read back as (packed >> 16) & 0xFFFF.
inline int32_t PackPosition(int32_t x, int32_t y) { return Add32(x, Mul32(y, 65536)); }

// Virtual to display pixels and back, with the engine's scale factors.
inline int32_t ToDisplayX(const Engine* e, int32_t v) { return MulDiv32(v, e->scaleX, SCALE_ONE); }
inline int32_t ToDisplayY(const Engine* e, int32_t v) { return MulDiv32(v, e->scaleY, SCALE_ONE); }
inline int32_t ToVirtualX(const Engine* e, int32_t d) { return MulDiv32(d, SCALE_ONE, e->scaleX); }
inline int32_t ToVirtualY(const Engine* e, int32_t d) { return MulDiv32(d, SCALE_ONE, e->scaleY); }

// The hit rule of verbs, buttons and objects: left and top edges in, right and bottom out.
inline bool InsideBox(int32_t px, int32_t py, int32_t x, int32_t y, int32_t width, int32_t height) {
    return px >= x && py >= y && int64_t(px) < int64_t(x) + width && int64_t(py) < int64_t(y) + height;
}

// Times are unsigned milliseconds compared through their signed difference, so the
// clock's wrap does not disturb them.
inline int32_t TimeSince(uint32_t now, uint32_t then) { return int32_t(now - then); }
