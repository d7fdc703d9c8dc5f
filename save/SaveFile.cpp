/*
 * Packs a save's description, picture and state into one block of bytes, and takes such a block
 * apart again; no disk is touched here. Encoding checks the sizes first, then appends the chunks
 * and seals them with a checksum. Decoding checks the frame and the checksum, gathers the chunks
 * in whatever order they come, and only then judges the version. PngHeaderSize stands alone and
 * reads a picture's size without decoding it.
 */
#include "save/SaveFile.h"

#include <cstring>

#include "platform/LittleEndian.h"
#include "save/Bytes.h"

namespace {

// Spelled as single characters so that sizeof gives exactly 8, with no closing zero.
constexpr char kMagic[8] = {'B', 'I', 'X', '2', 'S', 'A', 'V', 'E'};
// The magic, the version and the closing CRC-32.
constexpr size_t kFrameBytes = sizeof kMagic + 4 + 4;

void PutChunk(ByteWriter& w, const char tag[4], const std::vector<uint8_t>& data) {
    PutBytes(w, reinterpret_cast<const uint8_t*>(tag), 4);
    PutU32(w, uint32_t(data.size()));
    PutBytes(w, data.data(), data.size());
}

// Reads in the order EncodeSaveFile writes. Bytes after the serial are ignored, and a failed read
// may leave some fields filled, which DecodeSaveFile then clears.
bool ReadInfo(const uint8_t* data, size_t size, SaveInfo* info) {
    ByteReader r = ReadBytesOf(data, size);
    info->title = GetString(r, SAVE_MAX_INFO_TEXT);
    info->contentVersion = GetI32(r);
    info->package = GetString(r, SAVE_MAX_INFO_TEXT);
    info->sceneName = GetString(r, SAVE_MAX_INFO_TEXT);
    info->savedAt = GetI64(r);
    info->serial = GetI64(r);
    return r.ok;
}

}  // namespace

std::vector<uint8_t> EncodeSaveFile(const SaveFile& file) {
    const SaveInfo& i = file.info;
    if (i.title.size() > SAVE_MAX_INFO_TEXT || i.package.size() > SAVE_MAX_INFO_TEXT ||
        i.sceneName.size() > SAVE_MAX_INFO_TEXT)
        return {};
    // Three chunks of 8 bytes' head each, the INFO chunk's fixed fields and its texts.
    const size_t infoBytes = 4 * 3 + 4 + 8 + 8 + i.title.size() + i.package.size() + i.sceneName.size();
    // Each vector is checked alone first, so that the sum cannot wrap. An empty save takes 16 + 24
    // + 32 = 72 bytes.
    if (file.picture.size() > SAVE_MAX_FILE_BYTES || file.state.size() > SAVE_MAX_FILE_BYTES ||
        kFrameBytes + 3 * 8 + infoBytes + file.picture.size() + file.state.size() > SAVE_MAX_FILE_BYTES)
        return {};
    ByteWriter info;
    PutString(info, i.title);
    PutI32(info, i.contentVersion);
    PutString(info, i.package);
    PutString(info, i.sceneName);
    PutI64(info, i.savedAt);
    PutI64(info, i.serial);
    ByteWriter w;
    PutBytes(w, reinterpret_cast<const uint8_t*>(kMagic), sizeof kMagic);
    // Written as given, so the caller must set it: the default 0 would decode as SAVE_DAMAGED.
    PutU32(w, file.formatVersion);
    PutChunk(w, "INFO", info.bytes);
    PutChunk(w, "PICT", file.picture);
    PutChunk(w, "STAT", file.state);
    // The checksum is computed before PutU32 appends it, so it covers everything but itself.
    PutU32(w, Crc32(w.bytes.data(), w.bytes.size()));
    return std::move(w.bytes);
}

SaveStatus DecodeSaveFile(const uint8_t* bytes, size_t size, SaveFile* out) {
    *out = SaveFile{};
    // The size test has to stand first, since the comparisons after it read the first 8 and the
    // last 4 bytes.
    if (!bytes || size < kFrameBytes || size > SAVE_MAX_FILE_BYTES || std::memcmp(bytes, kMagic, sizeof kMagic) != 0 ||
        Crc32(bytes, size - 4) != LE32(bytes + size - 4))
        return SAVE_DAMAGED;
    // Ends before the checksum, so no chunk can claim those 4 bytes.
    ByteReader r = ReadBytesOf(bytes + sizeof kMagic, size - sizeof kMagic - 4);
    const uint32_t version = GetU32(r);
    bool info = false, picture = false, state = false;
    while (r.ok && r.left > 0) {
        char tag[4];
        if (!GetBytes(r, reinterpret_cast<uint8_t*>(tag), 4)) break;
        const uint32_t length = GetU32(r);
        if (!r.ok || length > r.left) {
            r.ok = false;
            break;
        }
        const uint8_t* data = r.at;
        // The cursor passes the whole chunk before its contents are looked at, so an unknown tag
        // or a badly read INFO leaves it at the next chunk. When a tag comes twice, the later one
        // counts.
        r.at += length;
        r.left -= length;
        if (std::memcmp(tag, "INFO", 4) == 0) {
            info = ReadInfo(data, length, &out->info);
        } else if (std::memcmp(tag, "PICT", 4) == 0) {
            out->picture.assign(data, data + length);
            picture = true;
        } else if (std::memcmp(tag, "STAT", 4) == 0) {
            out->state.assign(data, data + length);
            state = true;
        }
    }
    // Judged before r.ok, so a newer file whose chunks cannot all be followed is still reported as
    // newer, not as damaged.
    if (version > SAVE_FORMAT_VERSION) {
        // Nothing of it is used but its info, and only where that chunk read whole.
        const SaveInfo kept = info ? out->info : SaveInfo{};
        *out = SaveFile{};
        out->formatVersion = version;
        out->info = kept;
        return SAVE_NEWER_FORMAT;
    }
    if (!r.ok || !info || !picture || !state || version == 0) {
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
    // PNG stores numbers highest byte first: 00 00 02 80 is 640. The width stands at 16, after 8
    // bytes of signature, 4 of length and 4 of tag.
    auto big32 = [&](size_t at) {
        return uint32_t(png[at]) << 24 | uint32_t(png[at + 1]) << 16 | uint32_t(png[at + 2]) << 8 | png[at + 3];
    };
    const uint32_t w = big32(16), h = big32(20);
    // Larger values would turn negative as int32_t. On failure the outputs stay untouched.
    if (w > uint32_t(INT32_MAX) || h > uint32_t(INT32_MAX)) return false;
    *width = int32_t(w);
    *height = int32_t(h);
    return true;
}
