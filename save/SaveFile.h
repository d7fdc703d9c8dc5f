// A saved game's file, little-endian:
//   "BIX2SAVE", the format version (u32), then chunks of a tag (4 bytes), a length (u32)
//   and that many bytes, and last the CRC-32 of every byte before it (u32).
// Chunks: "INFO" (title, content version, package identity, scene name, time, serial),
// "PICT" (the picture as PNG), "STAT" (the engine's state), and "TIME" (the time played,
// in ms, u64), which files written before it lack. Chunks of other tags are passed over,
// so that a later version of this format may add some.
// The magic, the version's place, the INFO chunk's layout and the closing CRC-32 stay as
// they are in every later version, so that a newer file still shows what it holds.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// 1: the state's fields in each kind's order of that time. 2: the state starts with the
// count of fields each kind saved, so that a kind may gain fields without a new version.
constexpr uint32_t SAVE_FORMAT_VERSION = 2;
// The largest file written or read. The load screen reads its files one at a time, so
// this bounds what a hostile folder costs it; a game's own saves stay far below (the
// state of this game is a few KB, the picture about 30 KB).
constexpr size_t SAVE_MAX_FILE_BYTES = 4 << 20;
// The longest text the INFO chunk keeps.
constexpr size_t SAVE_MAX_INFO_TEXT = 1024;

struct SaveInfo {
    std::string title;
    int32_t contentVersion = 0;
    std::string package;    // the package's identity, shown, never enforced
    std::string sceneName;  // of the active scene; empty without one
    int64_t savedAt = 0;    // seconds since 1970, UTC
    int64_t serial = 0;     // the order of saving: newer saves have larger numbers
};

// The most time played a file may say: a thousand years, far from any overflow.
constexpr int64_t SAVE_MAX_PLAY_MS = int64_t(1000) * 366 * 24 * 3600 * 1000;

struct SaveFile {
    uint32_t formatVersion = 0;
    SaveInfo info;
    int64_t playMs = -1;  // the time played; -1 for a file without it
    std::vector<uint8_t> picture;  // PNG
    std::vector<uint8_t> state;
};

enum SaveStatus : int32_t {
    SAVE_READ = 0,
    SAVE_DAMAGED = 1,       // cut, changed, or not a save at all
    SAVE_NEWER_FORMAT = 2,  // from a later version of the game: the info is still read
    SAVE_OLDER_FORMAT = 3,  // from an earlier version: read whole, its state to be migrated
};

// Empty when the file would be larger than SAVE_MAX_FILE_BYTES or a text of its INFO
// longer than SAVE_MAX_INFO_TEXT: nothing is written that could not be read back.
std::vector<uint8_t> EncodeSaveFile(const SaveFile& file);

// Checks the CRC-32 before anything else, then reads every chunk. A newer format keeps
// the header's version and, when its INFO chunk reads, the info; nothing else. Never
// reads outside the bytes.
SaveStatus DecodeSaveFile(const uint8_t* bytes, size_t size, SaveFile* out);

// The width and height a PNG's header declares; false when it is no PNG header.
bool PngHeaderSize(const std::vector<uint8_t>& png, int32_t* width, int32_t* height);
