/*
 * Turns the text of one screen row into a call on the engine. ExecuteConsoleLine copies and trims
 * the row, Run finds the table entry whose name the text starts with, and that entry's function
 * reads the rest as its argument, acts and prints its result. Answers go to the same screen the
 * command was read from, below it. Ids and slot numbers are typed in hexadecimal and listed that
 * way too, while the frame and update counts are printed in decimal.
 */
#include <cstdio>
#include <cstring>
#include <string>

#include "command/Notify.h"
#include "console/Console.h"
#include "engine/Coordinates.h"
#include "engine/Engine.h"
#include "platform/win/Win.h"
#include "save/SlotScreen.h"
#include "save/Slots.h"
#include "scene/Scene.h"
#include "ui/Icon.h"
#include "ui/Inventory.h"

namespace {

// The line break comes first, so an answer starts below the typed command instead of overwriting
// the row from the cursor on.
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

// The id is printed in hexadecimal so that it can be typed back as it stands: 1000 is listed as
// 3e8, which addicon accepts. snprintf cuts a line at 159 characters.
std::string Listing(int32_t id, const char* name) {
    char line[160];
    std::snprintf(line, sizeof line, "%x %s", uint32_t(id), name);
    return line;
}

void ShutdownCommand(Engine* e, const char* argument) {
    // With "force" the || stops early: no quit request is sent and nothing can refuse. Otherwise a
    // zero result from the request keeps the engine running.
    if (MatchWord(argument, "force") || SendNotification(e, TARGET_ENGINE, NOTIFY_QUIT_REQUEST, 0, 0))
        Shutdown(e);
}

void SceneCommand(Engine* e, const char* argument) {
    int32_t id;
    // For example "scene bb9" gives 11 * 256 + 11 * 16 + 9 = 3001, the office.
    if (!ParseHex(argument, &id)) return Answer(e, "illegal parameter");
    Scene* s = FindScene(e, id);
    if (!s) return Answer(e, "could not activate scene");
    ActivateScene(s);
}

// Shared by addicon and removeicon, which differ only in the function passed as `change` and the
// failure text. The inventory is laid out again only after a change that succeeded.
void IconCommand(Engine* e, const char* argument, int32_t (*change)(Engine*, int32_t), const char* failure) {
    int32_t id;
    if (!ParseHex(argument, &id)) return Answer(e, "illegal parameter");
    if (!change(e, id)) return Answer(e, failure);
    LayoutInventory(e);
}

void FpsCommand(Engine* e, const char* argument) {
    const FrameStatistics& stats = e->frameStatistics;
    Answer(e, FormatDecimal(MatchWord(argument, "average") ? stats.averageFrames : stats.framesLastSecond));
}

void UpdatesCommand(Engine* e, const char* argument) {
    const FrameStatistics& stats = e->frameStatistics;
    Answer(e, FormatDecimal(MatchWord(argument, "average") ? stats.averageUpdates : stats.updatesLastSecond));
}

void IconsCommand(Engine* e, const char*) {
    for (const Icon* icon = e->firstIcon; icon; icon = icon->next) Answer(e, Listing(icon->id, icon->name));
}

void ScenesCommand(Engine* e, const char*) {
    for (const Scene* s = e->firstScene; s; s = s->next) Answer(e, Listing(s->id, s->name));
}

void AddIconCommand(Engine* e, const char* argument) {
    IconCommand(e, argument, AddInventoryIcon, "could not add icon");
}

void RemoveIconCommand(Engine* e, const char* argument) {
    IconCommand(e, argument, RemoveInventoryIcon, "could not remove icon");
}

// A slot number, 1 to 8, in hex like every number the console reads.
bool SlotArgument(const char* argument, int32_t* slot) {
    // ParseHex must come first: it leaves *slot unset when it fails, and the && then keeps the
    // range test from reading it.
    return ParseHex(argument, slot) && *slot >= 1 && *slot <= SAVE_SLOT_COUNT;
}

void SaveCommand(Engine* e, const char* argument) {
    int32_t slot;
    if (!SlotArgument(argument, &slot)) return Answer(e, "illegal parameter");
    if (!SaveGameToSlot(e, slot, GamePicture(e), uint32_t(TimeSince(WIN_GetTime(), e->lastTickTime))))
        Answer(e, "could not save game");
}

void LoadCommand(Engine* e, const char* argument) {
    int32_t slot;
    if (!SlotArgument(argument, &slot)) return Answer(e, "illegal parameter");
    if (!LoadGameFromSlot(e, slot)) Answer(e, "could not load game");
}

void HelpCommand(Engine* e, const char*) { Answer(e, "type ? for a command list"); }

// Declared ahead because the table names this function and the function walks the table.
void ListCommand(Engine* e, const char*);

// `argument` points into the trimmed copy of the row, so it lasts only for the call; it is an
// empty string when nothing follows the name.
struct ConsoleCommand {
    const char* name;
    const char* help;  // the command's row in the list
    void (*run)(Engine* engine, const char* argument);
};

// Every command, in the order of the list that ? prints. A name matches a whole word.
const ConsoleCommand kCommands[] = {
    {"?", " ?", ListCommand},
    {"addicon", " addicon NUMBER", AddIconCommand},
    {"fps", " fps <average>", FpsCommand},
    {"help", " help", HelpCommand},
    {"icons", " icons", IconsCommand},
    {"load", " load NUMBER", LoadCommand},
    {"removeicon", " removeicon NUMBER", RemoveIconCommand},
    {"save", " save NUMBER", SaveCommand},
    {"scene", " scene NUMBER", SceneCommand},
    {"scenes", " scenes", ScenesCommand},
    {"shutdown", " shutdown <force>", ShutdownCommand},
    {"updates", " updates <average>", UpdatesCommand},
};

constexpr char kRule[] = "----------------------------------------";

void ListCommand(Engine* e, const char*) {
    // Each row is padded to the full width, so printing them back to back wraps them
    // onto consecutive screen rows.
    auto row = [e](const char* text) {
        // The count is unsigned, so a text longer than CONSOLE_COLUMNS would wrap it to a huge
        // number. Help texts must fit in one row.
        ConsolePrint(e, (std::string(text) + std::string(CONSOLE_COLUMNS - std::strlen(text), ' ')).c_str());
    };
    ConsoleNewLine(e);
    row(" console commands");
    row(kRule);
    for (const ConsoleCommand& c : kCommands) row(c.help);
    row(kRule);
}

void Run(Engine* e, const char* text) {
    for (const ConsoleCommand& c : kCommands) {
        // "scenes" does not stop at the entry "scene": the first five letters agree, but the next
        // character is 's', neither the end nor a space.
        if (!MatchWord(text, c.name)) continue;
        c.run(e, Argument(text, c.name));
        return;
    }
    Answer(e, "unknown command");
}

}  // namespace

bool MatchWord(const char* text, const char* word) {
    const size_t n = std::strlen(word);
    return std::strncmp(text, word, n) == 0 && (text[n] == 0 || text[n] == ' ');
}

bool ParseHex(const char* text, int32_t* value) {
    const size_t n = std::strlen(text);
    // Seven digits reach at most 0xFFFFFFF, so the sum below cannot overflow or turn negative. The
    // caller's value is written only on success.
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
    // Screen rows have no terminator, hence the explicit length. The copy is needed because the
    // command's own output can overwrite or scroll the row.
    std::string text(e->consoleScreen[row], CONSOLE_COLUMNS);
    const size_t last = text.find_last_not_of(' ');
    // A blank row runs nothing and does not print "ready." either.
    if (last == std::string::npos) return;
    text.erase(last + 1);
    text.erase(0, text.find_first_not_of(' '));
    Run(e, text.c_str());
    ConsoleNewLine(e);
    ConsolePrint(e, "ready.");
}
