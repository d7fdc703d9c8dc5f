#include "engine/Options.h"

#include <cstring>
#include <vector>

#include "engine/DebugLog.h"
#include "engine/Engine.h"
#include "engine/Screenshot.h"
#include "frame/Notice.h"
#include "platform/System.h"
#include "save/Autosave.h"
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
    "  -h, --help        show this text and end\n"
    "\n"
    "The choices made in the game are saved in bix2.ini beside bix2.cfg; the command\n"
    "line sets them for one run.\n"
    "\n"
    "Keys: Alt+Enter window or full screen; Alt+S scaling mode; Alt+G keep the mouse\n"
    "inside; F10 screenshot; Escape quit. Without a mouse: arrows move the pointer,\n"
    "Enter or Space click, Backspace right-clicks, Tab and Shift+Tab jump between the\n"
    "things to click. A gamepad: left stick or d-pad, A, B, the shoulder buttons, and\n"
    "Start shows the controls.\n";

namespace {

constexpr char kSection[] = "window";
constexpr char kGameSection[] = "game";
const char* const kScalingNames[SCALING_MODES] = {"integer", "fit", "stretch"};
constexpr int32_t kNoticeMs = 2000;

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
    "autosave = on\n";

bool Lower(const std::string& value, const char* word) { return strcasecmp(value.c_str(), word) == 0; }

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

struct OptionsState {
    std::string path;
    bool failureSaid = false;
};

OptionsState state;

void OnHidden() { AutosaveOnHide(currentEngine); }

void BadValue(DebugLog* log, const std::string& path, const IniEntry& entry, const char* fallback) {
    Logf(log, Warning, "%s: %s = \"%s\" is not a valid value; using %s.", path.c_str(), entry.key.c_str(),
         entry.value.c_str(), fallback);
}

void OnSystemKey(int32_t key) {
    Engine* e = currentEngine;
    if (!e) return;
    if (key == SYSTEM_KEY_SCREENSHOT) {
        RequestScreenshot(e);
        return;
    }
    const WindowOptions o = WIN_GetWindowOptions();
    const char* what = key == SYSTEM_KEY_WINDOW    ? (o.windowed ? "Window" : "Full screen")
                       : key == SYSTEM_KEY_SCALING ? (o.scaling == SCALING_FIT       ? "Scaling: fit"
                                                      : o.scaling == SCALING_STRETCH ? "Scaling: stretch"
                                                                                     : "Scaling: integer")
                       : o.grab                    ? "Mouse kept in the window"
                                                   : "Mouse free";
    Logf(e->log, Info, "Window options: %s, %s scaling, mouse %s.", o.windowed ? "window" : "full screen",
         kScalingNames[o.scaling >= 0 && o.scaling < SCALING_MODES ? o.scaling : 0], o.grab ? "kept in" : "free");
    if (SaveOptions(state.path, o) || state.failureSaid) {
        ShowNotice(e, {what}, kNoticeMs);
        return;
    }
    state.failureSaid = true;
    Logf(e->log, Error, "Could not save the options to %s; they last until the game ends.", state.path.c_str());
    ShowNotice(e, {what, "Could not save the options:", "they last until the game ends."}, 4 * kNoticeMs);
}

}  // namespace

int32_t ParseArguments(int argc, const char* const* argv, WindowOptions* o, std::string* message) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") return ARGUMENTS_HELP;
        if (a == "--window") {
            o->windowed = 1;
        } else if (a == "--fullscreen") {
            o->windowed = 0;
        } else if (a == "--grab") {
            o->grab = 1;
        } else if (a == "--no-grab") {
            o->grab = 0;
        } else if (a.rfind("--scaling=", 0) == 0 && ScalingNamed(a.substr(10)) >= 0) {
            o->scaling = ScalingNamed(a.substr(10));
        } else {
            *message = "game: unknown option '" + a + "'; try game --help";
            return ARGUMENTS_BAD;
        }
    }
    return ARGUMENTS_RUN;
}

WindowOptions LoadOptions(DebugLog* log, const std::string& path) {
    WindowOptions o{};
    std::vector<IniEntry> entries;
    const int read = ReadIniFile(path, &entries);
    if (read < 0) return o;
    if (read > 0) Logf(log, Warning, "%s: line %d is not an option; it is skipped.", path.c_str(), read);
    for (const IniEntry& entry : entries) {
        if (!Lower(entry.section, kSection)) continue;
        const std::string& v = entry.value;
        int32_t value = -1;
        const char* fallback = nullptr;
        if (Lower(entry.key, "mode")) {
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
        o.autosave = value != 0 ? 1 : 0;
        if (value < 0) BadValue(log, path, entry, "on");
    }
    return o;
}

void UseGameOptions(Engine* e, const GameOptions& o) { e->play.autosaveOff = o.autosave ? 0 : 1; }

bool SaveOptions(const std::string& path, const WindowOptions& o) {
    const int32_t scaling = o.scaling >= 0 && o.scaling < SCALING_MODES ? o.scaling : SCALING_INTEGER;
    return WriteIniFile(path,
                        {{kSection, "mode", o.windowed ? "window" : "fullscreen"},
                         {kSection, "scaling", kScalingNames[scaling]},
                         {kSection, "grab", o.grab ? "on" : "off"}},
                        kFreshFile);
}

void UseOptions(const WindowOptions& options, const std::string& path) {
    state = OptionsState{path, false};
    WIN_SetWindowOptions(options);
    WIN_SetSystemKeyHandler(OnSystemKey);
    OnProgramHidden(OnHidden);
}
