// Little-endian records in memory: a writer that appends and a reader that never reads
// past its end. A reader that ran short stays failed and answers zeros from then on, so
// a caller checks once, at the end.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ByteWriter {
    std::vector<uint8_t> bytes;
};

void PutU8(ByteWriter& w, uint8_t value);
void PutU32(ByteWriter& w, uint32_t value);
void PutI32(ByteWriter& w, int32_t value);
void PutI64(ByteWriter& w, int64_t value);
void PutBytes(ByteWriter& w, const uint8_t* bytes, size_t size);
// A length (u32), then the bytes.
void PutString(ByteWriter& w, const std::string& text);

struct ByteReader {
    const uint8_t* at;
    size_t left;
    bool ok;
};

ByteReader ReadBytesOf(const uint8_t* bytes, size_t size);
uint8_t GetU8(ByteReader& r);
uint32_t GetU32(ByteReader& r);
int32_t GetI32(ByteReader& r);
int64_t GetI64(ByteReader& r);
// False, and the reader failed, when fewer bytes are left.
bool GetBytes(ByteReader& r, uint8_t* out, size_t size);
// A string of at most `limit` bytes; longer, or cut short, fails the reader.
std::string GetString(ByteReader& r, size_t limit);
// A count of records that each take at least `least` bytes: more than could fit in what
// is left fails the reader, so that a damaged count cannot make a caller reserve much.
uint32_t GetCount(ByteReader& r, size_t least);

// CRC-32 (the polynomial of zip and PNG), continued from `crc` (0 to start).
uint32_t Crc32(const uint8_t* bytes, size_t size, uint32_t crc = 0);
