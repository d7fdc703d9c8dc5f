// The game's own options beyond the settings file: how its window shows itself, and
// whether it keeps an autosave. They live in the optional "bix2.ini" beside "bix2.cfg";
// the window's can be given on the command line for one run, and are saved whenever a
// system key changes them.
#pragma once
#include <cstdint>
#include <string>

#include "platform/win/Display.h"

struct DebugLog;
struct Engine;

// The game's choices beside the window's, in the file's "game" section.
struct GameOptions {
    int32_t autosave = 1;  // "autosave = on": kept when the game ends or loses activation
};

constexpr char OPTIONS_FILE_NAME[] = "bix2.ini";

// What `game --help` prints.
extern const char* const HELP_TEXT;

enum : int32_t { ARGUMENTS_RUN = 0, ARGUMENTS_HELP = 1, ARGUMENTS_BAD = 2 };

// Speech (frame/Speech.h): off by default, at the voice's own rate.
struct SpeechOptions {
    int32_t on;
    int32_t rate;  // -100..100
};

// Applies --window, --fullscreen, --grab, --no-grab and --scaling=MODE to the options,
// and --speech and --no-speech to `speech` when given. ARGUMENTS_HELP for --help or -h;
// ARGUMENTS_BAD, with the message, for anything else.
int32_t ParseArguments(int argc, const char* const* argv, WindowOptions* options, std::string* message,
                       SpeechOptions* speech = nullptr);

// The options in the file: defaults where it is missing, and for each bad value, which
// is logged (as a Warning) with the default used instead. The [speech] section's
// `speech` and `speech rate` go to `speech` when given.
WindowOptions LoadOptions(DebugLog* log, const std::string& path, SpeechOptions* speech = nullptr);

// The game section's options, with each bad value logged as LoadOptions logs it.
GameOptions LoadGameOptions(DebugLog* log, const std::string& path);
void UseGameOptions(Engine* engine, const GameOptions& options);

// Writes the options into the file, keeping everything else in it. False when it could
// not be written (read-only, no room).
bool SaveOptions(const std::string& path, const WindowOptions& options);

// Writes `speech = on|off` into the file, keeping everything else in it.
bool SaveSpeechOption(const std::string& path, bool on);

// The game's wiring: the window takes the options, and each system key is answered for
// the current engine (saved to `path`, confirmed on screen; F10 takes a screenshot, F8
// turns speech on or off). A file that cannot be written is said once, on screen and in
// the log; the game goes on. A system that hides the program without a word to the
// window has the autosave taken then.
void UseOptions(const WindowOptions& options, const std::string& path);
