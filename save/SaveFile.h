// A saved game's file, little-endian:
//   "BIX2SAVE", the format version (u32), then chunks of a tag (4 bytes), a length (u32)
//   and that many bytes, and last the CRC-32 of every byte before it (u32).
// Chunks: "INFO" (title, content version, package identity, scene name, time), "PICT"
// (the picture as PNG), "STAT" (the engine's state). Chunks of other tags are passed
// over, so that a later version of this format may add some.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr uint32_t SAVE_FORMAT_VERSION = 1;
// A file larger than this is no save of ours: the state is at most 64 KB, the picture
// much less.
constexpr size_t SAVE_MAX_FILE_BYTES = 1 << 20;

struct SaveInfo {
    std::string title;
    int32_t contentVersion = 0;
    std::string package;    // the package's identity, shown, never enforced
    std::string sceneName;  // of the active scene; empty without one
    int64_t savedAt = 0;    // seconds since 1970, UTC
    int64_t serial = 0;     // the order of saving: newer saves have larger numbers
};

struct SaveFile {
    uint32_t formatVersion = 0;
    SaveInfo info;
    std::vector<uint8_t> picture;  // PNG
    std::vector<uint8_t> state;
};

enum SaveStatus : int32_t {
    SAVE_READ = 0,
    SAVE_DAMAGED = 1,       // cut, changed, or not a save at all
    SAVE_NEWER_FORMAT = 2,  // from a later version of the game: the info is still read
};

std::vector<uint8_t> EncodeSaveFile(const SaveFile& file);

// Reads every chunk. A newer format keeps the header's version and, when its INFO chunk
// reads, the info; nothing else. Never reads outside the bytes.
SaveStatus DecodeSaveFile(const uint8_t* bytes, size_t size, SaveFile* out);
