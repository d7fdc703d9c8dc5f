#include <cstdio>
#include <cstring>
#include <string>

#include "command/Notify.h"
#include "console/Console.h"
#include "engine/Engine.h"
#include "scene/Scene.h"
#include "ui/Icon.h"
#include "ui/Inventory.h"

namespace {

void Answer(Engine* e, const std::string& text) {
    ConsoleNewLine(e);
    ConsolePrint(e, text.c_str());
}

// What follows the keyword, after any spaces.
const char* Argument(const char* text, const char* word) {
    const char* p = text + std::strlen(word);
    while (*p == ' ') ++p;
    return p;
}

std::string Listing(int32_t id, const char* name) {
    char line[160];
    std::snprintf(line, sizeof line, "%x %s", uint32_t(id), name);
    return line;
}

void ShutdownCommand(Engine* e, const char* argument) {
    if (MatchWord(argument, "force") || SendNotification(e, TARGET_ENGINE, NOTIFY_QUIT_REQUEST, 0, 0))
        Shutdown(e);
}

void SceneCommand(Engine* e, const char* argument) {
    int32_t id;
    if (!ParseHex(argument, &id)) return Answer(e, "illegal parameter");
    Scene* s = FindScene(e, id);
    if (!s) return Answer(e, "could not activate scene");
    ActivateScene(s);
}

void IconCommand(Engine* e, const char* argument, int32_t (*change)(Engine*, int32_t), const char* failure) {
    int32_t id;
    if (!ParseHex(argument, &id)) return Answer(e, "illegal parameter");
    if (!change(e, id)) return Answer(e, failure);
    LayoutInventory(e);
}

const char* const kHelp[] = {
    " console commands", "----------------------------------------", " ?", " addicon NUMBER", " fps <average>",
    " help", " icons", " removeicon NUMBER", " scene NUMBER", " scenes", " shutdown <force>",
    " updates <average>", "----------------------------------------",
};

void Run(Engine* e, const char* text) {
    const FrameStatistics& stats = e->frameStatistics;
    if (MatchWord(text, "shutdown")) {
        ShutdownCommand(e, Argument(text, "shutdown"));
    } else if (MatchWord(text, "fps")) {
        Answer(e, FormatDecimal(MatchWord(Argument(text, "fps"), "average") ? stats.averageFrames
                                                                              : stats.framesLastSecond));
    } else if (MatchWord(text, "updates")) {
        Answer(e, FormatDecimal(MatchWord(Argument(text, "updates"), "average") ? stats.averageUpdates
                                                                                  : stats.updatesLastSecond));
    } else if (MatchWord(text, "icons")) {
        for (const Icon* icon = e->firstIcon; icon; icon = icon->next) Answer(e, Listing(icon->id, icon->name));
    } else if (MatchWord(text, "scenes")) {
        for (const Scene* s = e->firstScene; s; s = s->next) Answer(e, Listing(s->id, s->name));
    } else if (MatchWord(text, "scene")) {
        SceneCommand(e, Argument(text, "scene"));
    } else if (MatchWord(text, "addicon")) {
        IconCommand(e, Argument(text, "addicon"), AddInventoryIcon, "could not add icon");
    } else if (MatchWord(text, "removeicon")) {
        IconCommand(e, Argument(text, "removeicon"), RemoveInventoryIcon, "could not remove icon");
    } else if (MatchWord(text, "?")) {
        // Each row is padded to the full width, so printing them back to back wraps
        // them onto consecutive screen rows.
        ConsoleNewLine(e);
        for (const char* row : kHelp)
            ConsolePrint(e, (std::string(row) + std::string(CONSOLE_COLUMNS - std::strlen(row), ' ')).c_str());
    } else if (MatchWord(text, "help")) {
        Answer(e, "type ? for a command list");
    } else {
        Answer(e, "unknown command");
    }
}

}  // namespace

bool MatchWord(const char* text, const char* word) {
    const size_t n = std::strlen(word);
    return std::strncmp(text, word, n) == 0 && (text[n] == 0 || text[n] == ' ');
}

bool ParseHex(const char* text, int32_t* value) {
    const size_t n = std::strlen(text);
    if (n < 1 || n > 7) return false;
    int32_t v = 0;
    for (size_t i = 0; i < n; ++i) {
        const char c = text[i];
        int32_t digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return false;
        v = v * 16 + digit;
    }
    *value = v;
    return true;
}

std::string FormatDecimal(int32_t value) { return std::to_string(value); }

void ExecuteConsoleLine(Engine* e, int32_t row) {
    if (row < 0) return;
    if (row > CONSOLE_ROWS - 1) row = CONSOLE_ROWS - 1;
    std::string text(e->consoleScreen[row], CONSOLE_COLUMNS);
    const size_t last = text.find_last_not_of(' ');
    if (last == std::string::npos) return;
    text.erase(last + 1);
    text.erase(0, text.find_first_not_of(' '));
    Run(e, text.c_str());
    ConsoleNewLine(e);
    ConsolePrint(e, "ready.");
}
