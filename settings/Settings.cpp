/*
 * Converts the settings record to and from its fixed file image and moves that image to and from
 * disk. Saving encodes the whole record before the file is opened; loading reads into a zeroed
 * buffer and decodes what arrived. Both directions walk kFields, so its order is the file format.
 * Loading does not judge the magic: the caller checks it with HasSettingsMagic.
 */
#include "settings/Settings.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/LittleEndian.h"

namespace {

// Shifting the unsigned copy keeps negative values exact: -2 is stored as FE FF FF FF.
void PutLE32(uint8_t* p, int32_t v) {
    const uint32_t u = static_cast<uint32_t>(v);
    p[0] = static_cast<uint8_t>(u);
    p[1] = static_cast<uint8_t>(u >> 8);
    p[2] = static_cast<uint8_t>(u >> 16);
    p[3] = static_cast<uint8_t>(u >> 24);
}

// The twelve integer fields in file order, after the magic.
int32_t Settings::*const kFields[] = {
    &Settings::height,       &Settings::width,        &Settings::depth,
    &Settings::refresh,      &Settings::fadingDisabled, &Settings::modeIndex,
    &Settings::soundVolume,  &Settings::musicVolume,  &Settings::speechVolume,
    &Settings::textsEnabled, &Settings::textFlow,     &Settings::soundFlags,
};

// A null buffer or a size of 0 skips the message; a long one is cut to fit and still ends in a
// zero.
void SetError(char* error, size_t errorSize, const char* what, int code) {
    if (error && errorSize > 0) std::snprintf(error, errorSize, "%s: %s", what, std::strerror(code));
}

}  // namespace

Settings DefaultSettings() {
    Settings s{};
    std::memcpy(s.magic, "QV20", 4);
    s.height = 480;
    s.width = 640;
    s.depth = 16;
    s.refresh = 0;
    s.fadingDisabled = 0;
    s.modeIndex = 0;
    s.soundVolume = 75;
    s.musicVolume = 75;
    s.speechVolume = 100;
    s.textsEnabled = 1;
    s.textFlow = 50;
    s.soundFlags = 0;
    return s;
}

bool HasSettingsMagic(const Settings& s) { return std::memcmp(s.magic, "QV20", 4) == 0; }

void EncodeSettings(const Settings& s, uint8_t out[SETTINGS_FILE_SIZE]) {
    std::memcpy(out, s.magic, 4);
    uint8_t* p = out + 4;
    for (auto field : kFields) {
        PutLE32(p, s.*field);
        p += 4;
    }
}

Settings DecodeSettings(const uint8_t* bytes, size_t size) {
    // One raw read into a zeroed record: a field the file covers in part keeps the
    // bytes it has, and only what the file does not reach stays 0.
    uint8_t raw[SETTINGS_FILE_SIZE] = {};
    // The size test keeps memcpy from being called with a null pointer for empty input.
    if (size > 0) std::memcpy(raw, bytes, size < SETTINGS_FILE_SIZE ? size : SETTINGS_FILE_SIZE);
    Settings s{};
    std::memcpy(s.magic, raw, 4);
    size_t at = 4;
    // A 6-byte file ending in E0 01 gives height 480 and 0 in the fields after it.
    for (auto field : kFields) {
        s.*field = SignedLE32(raw + at);
        at += 4;
    }
    return s;
}

bool LoadSettingsFile(const char* path, Settings& out) {
    FILE* f = std::fopen(path, "rb");
    struct stat st;
    // On some systems fopen succeeds on a folder, so the open file itself is checked.
    if (f && (fstat(fileno(f), &st) != 0 || !S_ISREG(st.st_mode))) {
        std::fclose(f);
        f = nullptr;
    }
    if (!f) return false;
    uint8_t bytes[SETTINGS_FILE_SIZE] = {};
    const size_t got = std::fread(bytes, 1, sizeof bytes, f);
    std::fclose(f);
    out = DecodeSettings(bytes, got);
    return true;
}

bool SaveSettingsFile(const char* path, const Settings& s, char* error, size_t errorSize) {
    uint8_t bytes[SETTINGS_FILE_SIZE];
    EncodeSettings(s, bytes);
    FILE* f = std::fopen(path, "wb");
    if (!f) {
        SetError(error, errorSize, path, errno);
        return false;
    }
    const bool wrote = std::fwrite(bytes, 1, sizeof bytes, f) == sizeof bytes;
    // Kept at once, because fclose may overwrite errno.
    const int writeErrno = errno;
    // Buffered bytes may reach the disk only here, so a full disk can show up as a failed close
    // after a good fwrite.
    const bool closed = std::fclose(f) == 0;
    if (!wrote || !closed) {
        SetError(error, errorSize, path, wrote ? errno : writeErrno);
        return false;
    }
    return true;
}
