// The player's settings, as the setup dialog writes them and the game reads them.
// On disk: 52 bytes, thirteen little-endian 32-bit fields in declaration order.
#pragma once
#include <cstddef>
#include <cstdint>

struct Settings {
    char    magic[4];       // 'Q','V','2','0'
    int32_t height;
    int32_t width;
    int32_t depth;
    int32_t refresh;        // written by setup, not read by the game
    int32_t fadingDisabled;
    int32_t modeIndex;      // setup's own position in its mode list
    int32_t soundVolume;
    int32_t musicVolume;
    int32_t speechVolume;
    int32_t textsEnabled;
    int32_t textFlow;
    int32_t soundFlags;
};
static_assert(sizeof(Settings) == 52, "the settings file is 52 bytes");
static_assert(offsetof(Settings, soundFlags) == 48, "fields are packed in file order");

constexpr size_t SETTINGS_FILE_SIZE = 52;
constexpr char SETTINGS_FILE_NAME[] = "bix2.cfg";

// soundFlags bits, one per sound check box of the setup dialog.
enum {
    SOUND_LOW_QUALITY = 1,
    SOUND_MONO = 2,
    SOUND_NO_3D = 4,
    SOUND_NO_MUSIC_FILES = 8,
    SOUND_NO_CD_MUSIC = 16,
};

// The values setup writes on first use: 640x480x16, fading on, volumes 75/75/100,
// texts on, text flow 50, no sound options.
Settings DefaultSettings();

// True when the first four bytes are the settings magic.
bool HasSettingsMagic(const Settings& s);

// Writes the record as its 52 file bytes, independent of the host's byte order.
void EncodeSettings(const Settings& s, uint8_t out[SETTINGS_FILE_SIZE]);

// Fills the record from up to 52 bytes as one raw read would: the bytes present land
// in place, a field cut short keeps its low bytes, and what they do not reach is 0.
// Bytes beyond the 52nd are ignored. Never reads past `size`.
Settings DecodeSettings(const uint8_t* bytes, size_t size);

// Reads what a file holds (at most 52 bytes). False when there is no regular file to open.
bool LoadSettingsFile(const char* path, Settings& out);

// Writes the 52 bytes. On failure returns false and puts "<path>: <reason>" in
// `error` (when given), so the caller can tell the player why.
bool SaveSettingsFile(const char* path, const Settings& s, char* error, size_t errorSize);
