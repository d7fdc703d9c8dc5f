#include "engine/Config.h"

#include <cstdlib>

#include "platform/win/Win.h"

Settings settings{};

void FatalMessage(const char* text) {
    WIN_MessageBox(nullptr, text, "Information", WIN_ICON_INFORMATION);
    std::exit(0);
}

void ReadSettings() {
    if (!LoadSettingsFile(SETTINGS_FILE_NAME, settings))
        FatalMessage("Please run the setup program before you start the game.");
    if (!HasSettingsMagic(settings))
        FatalMessage("Corrupt configuration file \"bix2.cfg\". Please run the setup program.");
}
