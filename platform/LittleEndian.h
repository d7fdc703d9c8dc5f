// Little-endian fields of files and buffers, read byte by byte: no alignment, no signed
// shifts, the same on every processor.
#pragma once
#include <cstdint>

inline uint32_t LE16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
inline uint32_t LE32(const uint8_t* p) { return LE16(p) | LE16(p + 2) << 16; }
// The same 32 bits as a two's-complement value.
inline int32_t SignedLE32(const uint8_t* p) { return int32_t(LE32(p)); }
