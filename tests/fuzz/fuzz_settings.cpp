// Arbitrary bytes as a settings file: decoding reads no byte past the input, and
// whatever decodes encodes back to the bytes it came from.
#include <cstdlib>
#include <cstring>

#include "settings/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Settings s = DecodeSettings(data, size);
    if (size >= SETTINGS_FILE_SIZE) {
        uint8_t again[SETTINGS_FILE_SIZE];
        EncodeSettings(s, again);
        if (std::memcmp(again, data, SETTINGS_FILE_SIZE) != 0) std::abort();
    }
    return 0;
}
