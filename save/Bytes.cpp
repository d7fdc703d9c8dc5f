/*
 * Appends integers, byte runs and length-prefixed strings to a vector, and reads them back in the
 * same order. The wider integers are built from 32-bit ones, and each read gets its bytes through
 * Take, which moves the cursor and fails the reader when too few are left. Crc32 stands apart and
 * keeps no state between calls but its table.
 */
#include "save/Bytes.h"

#include <cstring>

#include "platform/LittleEndian.h"

void PutU8(ByteWriter& w, uint8_t value) { w.bytes.push_back(value); }

void PutU32(ByteWriter& w, uint32_t value) {
    // Lowest byte first, whatever the machine's own order: 0x11223344 is stored as 44 33 22 11.
    for (int shift = 0; shift < 32; shift += 8) w.bytes.push_back(uint8_t(value >> shift));
}

void PutI32(ByteWriter& w, int32_t value) { PutU32(w, uint32_t(value)); }

void PutI64(ByteWriter& w, int64_t value) {
    PutU32(w, uint32_t(uint64_t(value)));
    PutU32(w, uint32_t(uint64_t(value) >> 32));
}

void PutBytes(ByteWriter& w, const uint8_t* bytes, size_t size) {
    if (size) w.bytes.insert(w.bytes.end(), bytes, bytes + size);
}

void PutString(ByteWriter& w, const std::string& text) {
    PutU32(w, uint32_t(text.size()));
    PutBytes(w, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

ByteReader ReadBytesOf(const uint8_t* bytes, size_t size) { return ByteReader{bytes, bytes ? size : 0, true}; }

namespace {

// Compares sizes instead of advancing the pointer first, so a huge size cannot overflow it.
const uint8_t* Take(ByteReader& r, size_t size) {
    if (!r.ok || r.left < size) {
        r.ok = false;
        r.left = 0;
        return nullptr;
    }
    const uint8_t* at = r.at;
    r.at += size;
    r.left -= size;
    return at;
}

}  // namespace

uint8_t GetU8(ByteReader& r) {
    const uint8_t* p = Take(r, 1);
    return p ? p[0] : 0;
}

uint32_t GetU32(ByteReader& r) {
    const uint8_t* p = Take(r, 4);
    return p ? LE32(p) : 0;
}

int32_t GetI32(ByteReader& r) { return int32_t(GetU32(r)); }

int64_t GetI64(ByteReader& r) {
    // Declarators are initialised from left to right, so the low half is surely read first; within
    // one expression the order would be open.
    const uint64_t low = GetU32(r), high = GetU32(r);
    return int64_t(low | high << 32);
}

bool GetBytes(ByteReader& r, uint8_t* out, size_t size) {
    const uint8_t* p = Take(r, size);
    if (p && size) std::memcpy(out, p, size);
    return p != nullptr;
}

std::string GetString(ByteReader& r, size_t limit) {
    const uint32_t size = GetU32(r);
    if (size > limit) {
        r.ok = false;
        return {};
    }
    const uint8_t* p = Take(r, size);
    return p ? std::string(reinterpret_cast<const char*>(p), size) : std::string();
}

uint32_t GetCount(ByteReader& r, size_t least) {
    const uint32_t count = GetU32(r);
    // Dividing avoids an overflow in count * least. With 100 bytes left and 12 per record, 8
    // passes and 9 fails.
    if (r.ok && least && count > r.left / least) r.ok = false;
    return r.ok ? count : 0;
}

uint32_t Crc32(const uint8_t* bytes, size_t size, uint32_t crc) {
    static const struct Table {
        uint32_t entry[256];
        Table() {
            for (uint32_t i = 0; i < 256; ++i) {
                uint32_t c = i;
                for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
                entry[i] = c;
            }
        }
    } table;
    // Inverting on entry undoes the inversion on return, so passing one block's result in with the
    // next gives the CRC of both together.
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table.entry[(crc ^ bytes[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}
