#include "save/SaveFile.h"

#include <cstring>

#include "save/Bytes.h"

namespace {

constexpr char kMagic[8] = {'B', 'I', 'X', '2', 'S', 'A', 'V', 'E'};
constexpr size_t kMaxText = 1024;

void PutChunk(ByteWriter& w, const char tag[4], const std::vector<uint8_t>& data) {
    PutBytes(w, reinterpret_cast<const uint8_t*>(tag), 4);
    PutU32(w, uint32_t(data.size()));
    PutBytes(w, data.data(), data.size());
}

bool ReadInfo(const uint8_t* data, size_t size, SaveInfo* info) {
    ByteReader r = ReadBytesOf(data, size);
    info->title = GetString(r, kMaxText);
    info->contentVersion = GetI32(r);
    info->package = GetString(r, kMaxText);
    info->sceneName = GetString(r, kMaxText);
    info->savedAt = GetI64(r);
    info->serial = GetI64(r);
    return r.ok;
}

}  // namespace

std::vector<uint8_t> EncodeSaveFile(const SaveFile& file) {
    ByteWriter info;
    PutString(info, file.info.title);
    PutI32(info, file.info.contentVersion);
    PutString(info, file.info.package);
    PutString(info, file.info.sceneName);
    PutI64(info, file.info.savedAt);
    PutI64(info, file.info.serial);
    ByteWriter w;
    PutBytes(w, reinterpret_cast<const uint8_t*>(kMagic), sizeof kMagic);
    PutU32(w, file.formatVersion);
    PutChunk(w, "INFO", info.bytes);
    PutChunk(w, "PICT", file.picture);
    PutChunk(w, "STAT", file.state);
    PutU32(w, Crc32(w.bytes.data(), w.bytes.size()));
    return std::move(w.bytes);
}

SaveStatus DecodeSaveFile(const uint8_t* bytes, size_t size, SaveFile* out) {
    *out = SaveFile{};
    if (!bytes || size < sizeof kMagic + 8 || size > SAVE_MAX_FILE_BYTES ||
        std::memcmp(bytes, kMagic, sizeof kMagic) != 0)
        return SAVE_DAMAGED;
    ByteReader r = ReadBytesOf(bytes + sizeof kMagic, size - sizeof kMagic - 4);
    out->formatVersion = GetU32(r);
    ByteReader tail = ReadBytesOf(bytes + size - 4, 4);
    const bool checksum = Crc32(bytes, size - 4) == GetU32(tail);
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
    if (out->formatVersion > SAVE_FORMAT_VERSION) {
        // Nothing of it is used but its info, and only where that chunk read whole.
        if (!info) out->info = SaveInfo{};
        out->picture.clear();
        out->state.clear();
        return SAVE_NEWER_FORMAT;
    }
    if (!checksum || !r.ok || !info || !picture || !state || out->formatVersion != SAVE_FORMAT_VERSION) {
        const uint32_t version = out->formatVersion;
        *out = SaveFile{};
        out->formatVersion = version;
        return SAVE_DAMAGED;
    }
    return SAVE_READ;
}
