/*
 * Turns a SaveFile into bytes and back. Encoding checks the sizes, lays the chunks out in the
 * order of kChunks and closes with a checksum. Decoding checks that frame first, then walks the
 * chunks by tag and length, noting which of them read well; the version then decides how much is
 * handed over. Both directions share kChunks, so a chunk's tag, need and fixed length are set in
 * one place.
 */
#include "save/SaveFile.h"

#include <cstring>

#include "platform/LittleEndian.h"
#include "save/Bytes.h"

namespace {

constexpr char kMagic[8] = {'B', 'I', 'X', '2', 'S', 'A', 'V', 'E'};
// The magic, the version and the closing CRC-32.
constexpr size_t kFrameBytes = sizeof kMagic + 4 + 4;

// The chunks in the order written. A chunk of a fixed length is damaged at any other;
// only a chunk added after the first files were written may be missing.
enum Chunk { CHUNK_INFO, CHUNK_PICTURE, CHUNK_STATE, CHUNK_TIME, CHUNK_COUNT };
struct ChunkFormat {
    // Four bare characters without a closing zero, so tags are compared and written by length, not
    // as strings.
    char tag[4];
    bool required;
    size_t fixedBytes;  // 0: any length
};
// Indexed by Chunk: the rows must stay in the enum's order.
constexpr ChunkFormat kChunks[CHUNK_COUNT] = {
    {{'I', 'N', 'F', 'O'}, true, 0},
    {{'P', 'I', 'C', 'T'}, true, 0},
    {{'S', 'T', 'A', 'T'}, true, 0},
    {{'T', 'I', 'M', 'E'}, false, 8},
};
// A chunk's tag and length.
constexpr size_t kChunkHead = 8;

bool ReadInfo(const uint8_t* data, size_t size, SaveInfo* info) {
    ByteReader r = ReadBytesOf(data, size);
    // The fields come in the order EncodeSaveFile puts them. A field that fails leaves the reader
    // failed, so the one check at the end covers all six; bytes after the serial are ignored.
    info->title = GetString(r, SAVE_MAX_INFO_TEXT);
    info->contentVersion = GetI32(r);
    info->package = GetString(r, SAVE_MAX_INFO_TEXT);
    info->sceneName = GetString(r, SAVE_MAX_INFO_TEXT);
    info->savedAt = GetI64(r);
    info->serial = GetI64(r);
    return r.ok;
}

// One chunk's bytes into the file's record; false when they are no such chunk.
bool ReadChunk(int32_t chunk, const uint8_t* data, size_t size, SaveFile* out) {
    switch (chunk) {
        case CHUNK_INFO: return ReadInfo(data, size, &out->info);
        case CHUNK_PICTURE: out->picture.assign(data, data + size); return true;
        case CHUNK_STATE: out->state.assign(data, data + size); return true;
        default: {
            ByteReader r = ReadBytesOf(data, size);
            out->playMs = GetI64(r);
            return r.ok && out->playMs >= 0 && out->playMs <= SAVE_MAX_PLAY_MS;
        }
    }
}

int32_t ChunkTagged(const char tag[4]) {
    for (int32_t c = 0; c < CHUNK_COUNT; ++c)
        if (std::memcmp(tag, kChunks[c].tag, 4) == 0) return c;
    return -1;
}

}  // namespace

std::vector<uint8_t> EncodeSaveFile(const SaveFile& file) {
    const SaveInfo& i = file.info;
    if (i.title.size() > SAVE_MAX_INFO_TEXT || i.package.size() > SAVE_MAX_INFO_TEXT ||
        i.sceneName.size() > SAVE_MAX_INFO_TEXT || file.playMs > SAVE_MAX_PLAY_MS)
        return {};
    if (file.picture.size() > SAVE_MAX_FILE_BYTES || file.state.size() > SAVE_MAX_FILE_BYTES) return {};
    ByteWriter info, time;
    PutString(info, i.title);
    PutI32(info, i.contentVersion);
    PutString(info, i.package);
    PutString(info, i.sceneName);
    PutI64(info, i.savedAt);
    PutI64(info, i.serial);
    // A negative time leaves these bytes empty, and the loops below then leave the chunk out, so a
    // file without a time played stays one when written again.
    if (file.playMs >= 0) PutI64(time, file.playMs);
    const std::vector<uint8_t>* data[CHUNK_COUNT] = {&info.bytes, &file.picture, &file.state, &time.bytes};
    // The exact size, so the limit is checked before the file is built. With three empty texts
    // INFO takes 32 bytes; with no picture, state or time the file is 16 + (8 + 32) + 8 + 8 = 72
    // bytes.
    size_t total = kFrameBytes;
    for (int32_t c = 0; c < CHUNK_COUNT; ++c)
        if (kChunks[c].required || !data[c]->empty()) total += kChunkHead + data[c]->size();
    if (total > SAVE_MAX_FILE_BYTES) return {};
    ByteWriter w;
    w.bytes.reserve(total);
    PutBytes(w, reinterpret_cast<const uint8_t*>(kMagic), sizeof kMagic);
    PutU32(w, file.formatVersion);
    for (int32_t c = 0; c < CHUNK_COUNT; ++c) {
        if (!kChunks[c].required && data[c]->empty()) continue;
        PutBytes(w, reinterpret_cast<const uint8_t*>(kChunks[c].tag), 4);
        PutU32(w, uint32_t(data[c]->size()));
        PutBytes(w, data[c]->data(), data[c]->size());
    }
    // The checksum is computed before PutU32 appends it, so it covers the magic through the last
    // chunk.
    PutU32(w, Crc32(w.bytes.data(), w.bytes.size()));
    return std::move(w.bytes);
}

SaveStatus DecodeSaveFile(const uint8_t* bytes, size_t size, SaveFile* out) {
    *out = SaveFile{};
    // The size test comes before those that read the first eight bytes and the last four.
    if (!bytes || size < kFrameBytes || size > SAVE_MAX_FILE_BYTES || std::memcmp(bytes, kMagic, sizeof kMagic) != 0 ||
        Crc32(bytes, size - 4) != LE32(bytes + size - 4))
        return SAVE_DAMAGED;
    ByteReader r = ReadBytesOf(bytes + sizeof kMagic, size - sizeof kMagic - 4);
    const uint32_t version = GetU32(r);
    bool read[CHUNK_COUNT] = {};
    while (r.ok && r.left > 0) {
        char tag[4];
        if (!GetBytes(r, reinterpret_cast<uint8_t*>(tag), 4)) break;
        const uint32_t length = GetU32(r);
        // Checked before the reader moves, so neither `at` nor `left` can run past the data.
        if (!r.ok || length > r.left) {
            r.ok = false;
            break;
        }
        const uint8_t* data = r.at;
        r.at += length;
        r.left -= length;
        const int32_t chunk = ChunkTagged(tag);
        if (chunk < 0) continue;
        if (kChunks[chunk].fixedBytes && length != kChunks[chunk].fixedBytes) {
            r.ok = false;
            break;
        }
        // A repeated tag overwrites the earlier chunk, and the last one's result counts.
        read[chunk] = ReadChunk(chunk, data, length, out);
        // An INFO that does not read still leaves a newer file's other chunks to pass over.
        if (!read[chunk] && chunk != CHUNK_INFO) r.ok = false;
    }
    // Asked before r.ok, so that a newer file with chunks this code cannot read is reported as
    // newer, not damaged.
    if (version > SAVE_FORMAT_VERSION) {
        // Nothing of it is used but its info, and only where that chunk read whole.
        const SaveInfo kept = read[CHUNK_INFO] ? out->info : SaveInfo{};
        *out = SaveFile{};
        out->formatVersion = version;
        out->info = kept;
        return SAVE_NEWER_FORMAT;
    }
    bool whole = r.ok && version != 0;
    // TIME is not required, so its absence passes; a TIME that read badly has already failed the
    // reader.
    for (int32_t c = 0; c < CHUNK_COUNT; ++c) whole = whole && (read[c] || !kChunks[c].required);
    if (!whole) {
        *out = SaveFile{};
        out->formatVersion = version;
        return SAVE_DAMAGED;
    }
    out->formatVersion = version;
    return version < SAVE_FORMAT_VERSION ? SAVE_OLDER_FORMAT : SAVE_READ;
}

bool PngHeaderSize(const std::vector<uint8_t>& png, int32_t* width, int32_t* height) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The signature, then the IHDR chunk first: its length (13), its tag, width, height.
    if (png.size() < 24 || std::memcmp(png.data(), kSignature, 8) != 0 || std::memcmp(png.data() + 12, "IHDR", 4) != 0)
        return false;
    // PNG numbers are big-endian: the bytes 00 00 00 A0 give 160.
    auto big32 = [&](size_t at) {
        return uint32_t(png[at]) << 24 | uint32_t(png[at + 1]) << 16 | uint32_t(png[at + 2]) << 8 | png[at + 3];
    };
    const uint32_t w = big32(16), h = big32(20);
    if (w > uint32_t(INT32_MAX) || h > uint32_t(INT32_MAX)) return false;
    *width = int32_t(w);
    *height = int32_t(h);
    return true;
}
