/*
 * Reads the player's options from the command line and the ini file, applies them, and saves them
 * again when a key changes them during play. The loaders begin with default values and replace a
 * bad entry with a fallback and a warning, so a damaged file does not stop the start. UseOptions
 * stores the file's path in a shared state record and installs the key and hide handlers. From
 * then on OnSystemKey reports each change in a notice and writes it to that path. The first failed
 * save is explained at length, later ones are not.
 */
#include "engine/Options.h"

#include <cstring>
#include <vector>

#include "engine/DebugLog.h"
#include "engine/Engine.h"
#include "engine/Screenshot.h"
#include "frame/Notice.h"
#include "platform/System.h"
#include "save/Autosave.h"
#include "frame/Speech.h"
#include "settings/Ini.h"

const char* const HELP_TEXT =
    "Usage: game [OPTION]...\n"
    "Plays Bix Dunhollow 2 with the settings saved by setup (bix2.cfg).\n"
    "\n"
    "  --window          play in a window\n"
    "  --fullscreen      play in full screen (the default)\n"
    "  --scaling=MODE    integer (the default), fit or stretch\n"
    "  --grab            keep the mouse inside the game's window\n"
    "  --no-grab         let the mouse leave it (the default)\n"
    "  --speech          speak what the pointer is on and what the game shows\n"
    "  --no-speech       keep quiet (the default)\n"
    "  -h, --help        show this text and end\n"
    "\n"
    "The choices made in the game are saved in bix2.ini beside bix2.cfg; the command\n"
    "line sets them for one run.\n"
    "\n"
    "Keys: Alt+Enter window or full screen; Alt+S scaling mode; Alt+G keep the mouse\n"
    "inside; F10 screenshot; F8 speech on or off; H (held) shows the hot spots; Escape\n"
    "quit. Without a mouse: arrows move the pointer, Enter or Space click, Backspace\n"
    "right-clicks, Tab and Shift+Tab jump between the things to click. A gamepad: left\n"
    "stick or d-pad, A, B, the shoulder buttons, Y shows the hot spots, and Start shows\n"
    "the controls.\n";

namespace {

constexpr char kSection[] = "window";
constexpr char kGameSection[] = "game";
constexpr char kSpeechSection[] = "speech";
// The index is the scaling value itself: ScalingNamed returns it for storing in WindowOptions and
// SaveOptions turns it back into a word, so the order must match the SCALING_ constants.
const char* const kScalingNames[SCALING_MODES] = {"integer", "fit", "stretch"};
constexpr int32_t kNoticeMs = 2000;

// The values here agree with the fallbacks the loaders use for invalid entries, for example
// autosave on and speech rate 0. Change both together.
const char kFreshFile[] =
    "; Bix Dunhollow 2: how the game shows itself. The game rewrites the values when\n"
    "; they change (Alt+Enter, Alt+S, Alt+G); comments and other keys stay.\n"
    "\n"
    "[window]\n"
    "; fullscreen or window\n"
    "mode = fullscreen\n"
    "; integer, fit or stretch\n"
    "scaling = integer\n"
    "; on: the mouse stays inside the game's window\n"
    "grab = off\n"
    "\n"
    "[game]\n"
    "; on: the game is kept as \"Autosave\" when it ends or you switch away\n"
    "autosave = on\n"
    "\n"
    "[speech]\n"
    "; on: the game speaks what the pointer is on and what it shows (F8)\n"
    "speech = off\n"
    "; -100 (slowest) to 100 (fastest); 0 is the voice's own\n"
    "speech rate = 0\n";

// Answers whether the two texts are equal when letter case is ignored; it converts nothing.
bool Lower(const std::string& value, const char* word) { return strcasecmp(value.c_str(), word) == 0; }

// The index of the name, so "FIT" gives 1, or -1 for an unknown name. Callers test the sign before
// using it as an index.
int32_t ScalingNamed(const std::string& name) {
    for (int32_t i = 0; i < SCALING_MODES; ++i)
        if (Lower(name, kScalingNames[i])) return i;
    return -1;
}

// 1, 0, or -1 for a value that is neither.
int32_t Flag(const std::string& value) {
    for (const char* on : {"on", "yes", "true", "1"})
        if (Lower(value, on)) return 1;
    for (const char* off : {"off", "no", "false", "0"})
        if (Lower(value, off)) return 0;
    return -1;
}

// What the key handlers need between calls, because they receive no path or options of their own.
// UseOptions replaces it whole.
struct OptionsState {
    std::string path;
    // Set by the first failed save and cleared only by UseOptions. While it is set, a failed save
    // shows the ordinary short notice.
    bool failureSaid = false;
};

OptionsState state;

// The handler gets no argument, so the engine comes from the global, which is null once
// DestroyEngine has run on it.
void OnHidden() { AutosaveOnHide(currentEngine); }

// Only words the warning: the caller stores the fallback value itself, so the text passed here
// must name the same value.
void BadValue(DebugLog* log, const std::string& path, const IniEntry& entry, const char* fallback) {
    Logf(log, Warning, "%s: %s = \"%s\" is not a valid value; using %s.", path.c_str(), entry.key.c_str(),
         entry.value.c_str(), fallback);
}

void SaveFailed(Engine* e, const char* what) {
    state.failureSaid = true;
    Logf(e->log, Error, "Could not save the options to %s; they last until the game ends.", state.path.c_str());
    // The change itself did take effect, so its text leads the notice. The notice stays for 8000
    // ms instead of 2000 to leave time for three lines.
    ShowNotice(e, {what, "Could not save the options:", "they last until the game ends."}, 4 * kNoticeMs);
}

void SpeechKey(Engine* e) {
    // Read before the toggle, because only the comparison afterwards tells a real change from an
    // attempt that left speech off.
    const bool wasOn = e->play.speech.on != 0;
    if (!ToggleSpeech(e)) return;
    const bool on = e->play.speech.on != 0;
    const char* what = on ? "Speech on" : wasOn ? "Speech off" : "No voice found: speech stays off";
    // The order matters: an unchanged state skips the write, a changed one is always written, and
    // failureSaid is consulted only when that write fails. Starting from off with no voice, on and
    // wasOn are both false, so the notice appears and the file is left alone.
    if (on == wasOn || SaveSpeechOption(state.path, on) || state.failureSaid) {
        ShowNotice(e, {what}, kNoticeMs);
        return;
    }
    SaveFailed(e, what);
}

// Changes no window option itself: it reads the current ones back and describes them. Screenshot
// and speech keys leave early, as neither concerns the window options. A key that is neither the
// window nor the scaling key is described by the mouse setting.
void OnSystemKey(int32_t key) {
    Engine* e = currentEngine;
    if (!e) return;
    if (key == SYSTEM_KEY_SCREENSHOT) {
        RequestScreenshot(e);
        return;
    }
    if (key == SYSTEM_KEY_SPEECH) {
        SpeechKey(e);
        return;
    }
    const WindowOptions o = WIN_GetWindowOptions();
    const char* what = key == SYSTEM_KEY_WINDOW    ? (o.windowed ? "Window" : "Full screen")
                       : key == SYSTEM_KEY_SCALING ? (o.scaling == SCALING_FIT       ? "Scaling: fit"
                                                      : o.scaling == SCALING_STRETCH ? "Scaling: stretch"
                                                                                     : "Scaling: integer")
                       : o.grab                    ? "Mouse kept in the window"
                                                   : "Mouse free";
    // A scaling value outside the table is logged as entry 0, "integer", which keeps the index
    // within the array.
    Logf(e->log, Info, "Window options: %s, %s scaling, mouse %s.", o.windowed ? "window" : "full screen",
         kScalingNames[o.scaling >= 0 && o.scaling < SCALING_MODES ? o.scaling : 0], o.grab ? "kept in" : "free");
    // Saving is tried at every change, even after an earlier failure, so a file that becomes
    // writable again is brought up to date.
    if (SaveOptions(state.path, o) || state.failureSaid) {
        ShowNotice(e, {what}, kNoticeMs);
        return;
    }
    SaveFailed(e, what);
}

}  // namespace

// Works from left to right, so of two opposing options the later wins. Options before a bad one
// have already changed the caller's record when ARGUMENTS_BAD comes back, and the message is
// written in that case alone.
int32_t ParseArguments(int argc, const char* const* argv, WindowOptions* o, std::string* message,
                       SpeechOptions* speech) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Ends the scan at once, so whatever follows the help option is not checked.
        if (a == "--help" || a == "-h") return ARGUMENTS_HELP;
        if (a == "--window") {
            o->windowed = 1;
        } else if (a == "--fullscreen") {
            o->windowed = 0;
        } else if (a == "--grab") {
            o->grab = 1;
        } else if (a == "--no-grab") {
            o->grab = 0;
        } else if (a == "--speech" || a == "--no-speech") {
            // Without a speech record both words are still accepted, but have no effect.
            if (speech) speech->on = a == "--speech";
        } else if (a.rfind("--scaling=", 0) == 0 && ScalingNamed(a.substr(10)) >= 0) {
            // The prefix "--scaling=" is 10 characters long. A mode that is not in the table fails
            // the condition above and is reported as an unknown option.
            o->scaling = ScalingNamed(a.substr(10));
        } else {
            *message = "game: unknown option '" + a + "'; try game --help";
            return ARGUMENTS_BAD;
        }
    }
    return ARGUMENTS_RUN;
}

namespace {

// -100..100 in decimal; false for anything else.
bool ParseRate(const std::string& v, int32_t* rate) {
    // Four characters are enough for "-100" and keep the number below 10000, so the sum cannot
    // overflow. Leading zeros count towards the limit: "0050" gives 50, "00100" is refused.
    if (v.empty() || v.size() > 4) return false;
    size_t i = v[0] == '-' || v[0] == '+' ? 1 : 0;
    // A sign with no digits after it is refused.
    if (i == v.size()) return false;
    int32_t n = 0;
    for (; i < v.size(); ++i) {
        if (v[i] < '0' || v[i] > '9') return false;
        n = n * 10 + (v[i] - '0');
    }
    // The limit is tested on the size without its sign, so one test covers both ends. The caller's
    // rate is written only after it passes.
    if (n > 100) return false;
    *rate = v[0] == '-' ? -n : n;
    return true;
}

void LoadSpeechEntry(DebugLog* log, const std::string& path, const IniEntry& entry, SpeechOptions* speech) {
    if (Lower(entry.key, "speech")) {
        const int32_t value = Flag(entry.value);
        // Flag gives -1 for an unreadable value, which counts as off just as 0 does.
        speech->on = value > 0 ? 1 : 0;
        if (value < 0) BadValue(log, path, entry, "off");
    } else if (Lower(entry.key, "speech rate")) {
        int32_t rate = 0;
        const bool valid = ParseRate(entry.value, &rate);
        speech->rate = valid ? rate : 0;
        if (!valid) BadValue(log, path, entry, "0");
    }
}

}  // namespace

// The window options of the file, with speech filled in only when a record is given. Entries are
// applied in order, so a repeated key takes its last value, even if that one is invalid and falls
// back.
WindowOptions LoadOptions(DebugLog* log, const std::string& path, SpeechOptions* speech) {
    WindowOptions o{};
    std::vector<IniEntry> entries;
    const int read = ReadIniFile(path, &entries);
    // With a negative result the window options stay at their defaults and the speech record keeps
    // what the caller put in it.
    if (read < 0) return o;
    // A positive result is the number of a bad line; the entries that were read are still used.
    if (read > 0) Logf(log, Warning, "%s: line %d is not an option; it is skipped.", path.c_str(), read);
    for (const IniEntry& entry : entries) {
        if (speech && Lower(entry.section, kSpeechSection)) LoadSpeechEntry(log, path, entry, speech);
        if (!Lower(entry.section, kSection)) continue;
        const std::string& v = entry.value;
        int32_t value = -1;
        const char* fallback = nullptr;
        if (Lower(entry.key, "mode")) {
            // The value serves twice: 1 or 0 is the setting, and -1 marks an invalid word for the
            // check at the end of the loop.
            value = Lower(v, "window") ? 1 : Lower(v, "fullscreen") ? 0 : -1;
            o.windowed = value > 0 ? 1 : 0;
            fallback = "fullscreen";
        } else if (Lower(entry.key, "scaling")) {
            value = ScalingNamed(v);
            o.scaling = value >= 0 ? value : SCALING_INTEGER;
            fallback = "integer";
        } else if (Lower(entry.key, "grab")) {
            value = Flag(v);
            o.grab = value >= 0 ? value : 0;
            fallback = "off";
        } else {
            // Unknown keys must leave here, since value is still -1 and would be reported as
            // invalid with a null fallback.
            continue;
        }
        if (value < 0) BadValue(log, path, entry, fallback);
    }
    return o;
}

GameOptions LoadGameOptions(DebugLog* log, const std::string& path) {
    GameOptions o{};
    std::vector<IniEntry> entries;
    // A line that is no option is said once, by LoadOptions.
    if (ReadIniFile(path, &entries) < 0) return o;
    for (const IniEntry& entry : entries) {
        if (!Lower(entry.section, kGameSection) || !Lower(entry.key, "autosave")) continue;
        const int32_t value = Flag(entry.value);
        // Here an invalid value counts as on, unlike the other switches: "maybe" makes Flag answer
        // -1, which is not 0, so autosave becomes 1.
        o.autosave = value != 0 ? 1 : 0;
        if (value < 0) BadValue(log, path, entry, "on");
    }
    return o;
}

// The engine keeps the opposite sense, so an autosave of 1 is stored as autosaveOff 0.
void UseGameOptions(Engine* e, const GameOptions& o) { e->play.autosaveOff = o.autosave ? 0 : 1; }

bool SaveOptions(const std::string& path, const WindowOptions& o) {
    // A value outside the table is written as "integer" rather than used as an index.
    const int32_t scaling = o.scaling >= 0 && o.scaling < SCALING_MODES ? o.scaling : SCALING_INTEGER;
    return WriteIniFile(path,
                        {{kSection, "mode", o.windowed ? "window" : "fullscreen"},
                         {kSection, "scaling", kScalingNames[scaling]},
                         {kSection, "grab", o.grab ? "on" : "off"}},
                        kFreshFile);
}

bool SaveSpeechOption(const std::string& path, bool on) {
    // Passes the switch alone; the speech rate is not among the values written.
    return WriteIniFile(path, {{kSpeechSection, "speech", on ? "on" : "off"}}, kFreshFile);
}

void UseOptions(const WindowOptions& options, const std::string& path) {
    // Comes before the handlers are installed, because OnSystemKey saves to this path as soon as a
    // key arrives.
    state = OptionsState{path, false};
    WIN_SetWindowOptions(options);
    WIN_SetSystemKeyHandler(OnSystemKey);
    OnProgramHidden(OnHidden);
}
