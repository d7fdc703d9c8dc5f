// Bounded copies of 8-bit, zero-terminated texts.
#pragma once
#include <cstdint>

// Copies at most `max` characters and always terminates; a null source copies nothing.
inline void CopyText(char* dst, const char* src, int32_t max) {
    int32_t n = 0;
    while (src && n < max && src[n]) {
        dst[n] = src[n];
        ++n;
    }
    dst[n] = 0;
}
