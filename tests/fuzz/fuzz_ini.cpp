// The options file as a player may leave it: any bytes, updated with the game's values.
#include <cstddef>
#include <cstdint>
#include <string>

#include "settings/Ini.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string updated = UpdateIniText(
        text, {{"window", "mode", "window"}, {"window", "scaling", "fit"}, {"window", "grab", "on"}});
    // Updating again changes nothing more.
    if (UpdateIniText(updated, {{"window", "mode", "window"}, {"window", "scaling", "fit"}, {"window", "grab", "on"}}) !=
        updated)
        __builtin_trap();
    return 0;
}
