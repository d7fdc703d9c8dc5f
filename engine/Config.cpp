/*
 * Loads the settings record at start and shows the two message boxes: one ends the process, the
 * other hands control back to the engine.
 */
#include "engine/Config.h"

#include <cstdlib>
#include <string>

#include "engine/Engine.h"
#include "platform/win/Win.h"
#include "settings/Paths.h"

Settings settings{};

void FatalMessage(const char* text) {
    WIN_MessageBox(nullptr, text, "Information", WIN_ICON_INFORMATION);
    std::exit(0);
}

void ShowError(Engine* e, const char* text) {
    // The game hides the cursor, so the saved one returns for the box and is hidden again
    // afterwards.
    WIN_SetCursor(e->savedCursor);
    e->messageBoxShown = 1;
    WIN_MessageBox(e->window, text, "Error", WIN_ICON_STOP);
    e->messageBoxShown = 0;
    WIN_SetCursor(nullptr);
}

void ReadSettings() {
    const std::string path = ConfigFilePath(SETTINGS_FILE_NAME);
    if (!LoadSettingsFile(path.c_str(), settings))
        FatalMessage("Please run the setup program before you start the game.");
    if (!HasSettingsMagic(settings))
        FatalMessage(("Corrupt configuration file \"" + path + "\". Please run the setup program.").c_str());
}
