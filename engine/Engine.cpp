/*
 * Builds and tears down the one Engine record, and holds the setters that configure it before the
 * game runs. CreateEngine stores the defaults first, then makes the log, the archive and the
 * console text, since the later steps work on the record filled so far. The setters test the
 * running flag and return without a log line while it is set; SetDebugMode has no such test.
 * InitArchive swaps the archive in place, and DestroyEngine takes the parts down with the log
 * last.
 */
#include "engine/Engine.h"

#include <cstring>
#include <new>

#include "archive/Archive.h"
#include "console/Console.h"
#include "engine/DebugLog.h"
#include "engine/Text.h"

Engine* currentEngine = nullptr;

namespace {

// Each row must be exactly 40 characters, trailing spaces included; the assertion below subtracts
// 1 from sizeof for the terminating null.
constexpr char kBanner[] = "   **** HALBERDINE V1.0  CONSOLE ****   ";
constexpr char kNotice[] = "  F12 hides me.  Type ? for commands.   ";
static_assert(sizeof kBanner - 1 == CONSOLE_COLUMNS && sizeof kNotice - 1 == CONSOLE_COLUMNS,
              "banner rows fill the console's width");

}  // namespace

Engine* CreateEngine(const char* title) {
    // Zero-filled: the flags, window, cursor, callback, element pointers, list heads
    // and counters all start cleared.
    Engine* e = new (std::nothrow) Engine{};
    if (!e) return nullptr;
    CopyText(e->title, title, TITLE_LENGTH);
    e->virtualWidth = 320;
    e->virtualHeight = 200;
    // DisplayMode takes the height before the width, so this default is 640 wide and 480 high at
    // depth 16.
    e->displayMode = DisplayMode{480, 640, 16, 0};
    e->musicVolume = 75;
    e->soundVolume = 75;
    e->speechVolume = 100;
    e->soundFlags = 0;
    e->textFlow = 50;
    e->textsEnabled = 1;
    e->fadingEnabled = 1;
    // Set before the log and the archive exist, so code reaching the engine this way during the
    // steps below can still find those two pointers null.
    currentEngine = e;

    e->log = CreateDebugLog(e->title, 0, e);
    e->archive = CreateArchive(ARCHIVE_DIRECTORY, "");

    // The cells hold plain characters without terminators, so blank means a space here, not the
    // zero left by the allocation.
    std::memset(e->consoleScreen, ' ', sizeof e->consoleScreen);
    std::memset(e->consoleScrollback, ' ', sizeof e->consoleScrollback);
    e->cursorColumn = e->cursorRow = 0;
    e->consoleShown = 0;
    e->cursorOn = 1;
    e->scrollbackPage = 0;
    e->blinkTimer = 0;

    ConsoleNewLine(e);
    ConsolePrint(e, kBanner);
    ConsoleNewLine(e);
    ConsolePrint(e, kNotice);
    ConsoleNewLine(e);
    ConsolePrint(e, "ready.");
    ConsoleNewLine(e);
    return e;
}

void DestroyEngine(Engine* e) {
    if (!e) return;
    // Both shutdown lines go through the log, so it has to outlive the archive and be destroyed
    // after the second line.
    Log(e->log, Info, "Shutting down archive system.");
    DestroyArchive(e->archive);
    e->archive = nullptr;
    Log(e->log, Info, "Shutting down game engine.");
    DestroyDebugLog(e->log);
    e->log = nullptr;
    // Callers outside the game's code (the browser's page) look for the engine there.
    if (currentEngine == e) currentEngine = nullptr;
    delete e;
}

void SetDisplayMode(Engine* e, int32_t width, int32_t height, int32_t depth) {
    if (e->running) return;
    // The arguments arrive as width, height, but the record wants height first; swapping them back
    // would turn 640x480 into 480x640.
    e->displayMode = DisplayMode{height, width, depth, 0};
    Logf(e->log, Info, "Setting display mode to %dx%dx%d.", width, height, depth);
}

void SetFading(Engine* e, int32_t on) {
    if (e->running) return;
    e->fadingEnabled = on;
    Log(e->log, Info, on ? "Setting fading state to ENABLED." : "Setting fading state to DISABLED.");
}

void SetSoundVolume(Engine* e, int32_t volume) {
    if (e->running) return;
    e->soundVolume = volume;
    Logf(e->log, Info, "Setting sound volume to %d.", volume);
}

void SetMusicVolume(Engine* e, int32_t volume) {
    if (e->running) return;
    e->musicVolume = volume;
    Logf(e->log, Info, "Setting music volume to %d.", volume);
}

void SetSpeechVolume(Engine* e, int32_t volume) {
    if (e->running) return;
    e->speechVolume = volume;
    Logf(e->log, Info, "Setting speech volume to %d.", volume);
}

void SetSoundFlags(Engine* e, int32_t flags) {
    if (e->running) return;
    e->soundFlags = flags;
    Logf(e->log, Info, "Setting sound flags to %d.", flags);
}

void SetTexts(Engine* e, int32_t on) {
    if (e->running) return;
    e->textsEnabled = on;
    Log(e->log, Info, on ? "Activating texts." : "Deactivating texts.");
}

void SetTextFlow(Engine* e, int32_t value) {
    if (e->running) return;
    e->textFlow = value;
    Logf(e->log, Info, "Setting text flow to %d.", value);
}

void SetVirtualResolution(Engine* e, int32_t width, int32_t height) {
    if (e->running) return;
    e->virtualWidth = width;
    e->virtualHeight = height;
    Logf(e->log, Info, "Setting virtual resolution to %dx%d.", width, height);
}

void SetDebugMode(Engine* e, int32_t mode) {
    SetLogMode(e->log, mode);
    // The flag follows the mode asked for, not the one the log keeps, so any nonzero request sets
    // it to 1.
    e->debugFlag = mode != 0;
}

void InitArchive(Engine* e, int32_t mode, const char* address) {
    if (e->running) return;
    if (!address) {
        Log(e->log, Error, "Initializing archive system failed: no address given.");
        return;
    }
    // The new archive is made before the old one is touched, so running out of memory leaves the
    // engine with the archive it had.
    Archive* archive = CreateArchive(mode, address);
    if (!archive) {
        Log(e->log, Error, "Initializing archive system failed: out of memory.");
        return;
    }
    // Elements made before keep their locations, and the names those point to.
    TakeOverNames(archive, e->archive);
    // Must come after TakeOverNames: element locations point to names the old archive held until
    // then.
    DestroyArchive(e->archive);
    e->archive = archive;
    Logf(e->log, Info,
         mode == 1 ? "Initializing archive system with file \"%s\" as default reading address."
                   : "Initializing archive system with path \"%s\" as default reading address.",
         address);
}

void Shutdown(Engine* e) {
    if (!e->running) return;
    Log(e->log, Info, "Shutdown() method called!");
    // Posting only queues the message, so this returns before the window closes, and the running
    // flag is not changed here.
    WIN_PostMessage(e->window, WM_CLOSE, 0, 0);
}
