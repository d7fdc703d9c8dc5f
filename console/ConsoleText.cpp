#include <cstring>

#include "console/Console.h"
#include "engine/Engine.h"

namespace {

void NextRow(Engine* e) {
    e->cursorColumn = 0;
    if (e->cursorRow < CONSOLE_ROWS - 1)
        ++e->cursorRow;
    else
        ConsoleScroll(e, 1);
}

void ResetBlink(Engine* e) {
    e->scrollbackPage = 0;
    e->cursorOn = 1;
    e->blinkTimer = 0;
}

}  // namespace

void ConsoleScroll(Engine* e, int32_t rows) {
    if (rows <= 0) return;
    const int32_t n = rows > CONSOLE_ROWS ? CONSOLE_ROWS : rows;
    const size_t row = CONSOLE_COLUMNS;
    std::memmove(e->consoleScrollback[0], e->consoleScrollback[n], (CONSOLE_SCROLLBACK_ROWS - n) * row);
    std::memcpy(e->consoleScrollback[CONSOLE_SCROLLBACK_ROWS - n], e->consoleScreen[0], n * row);
    std::memmove(e->consoleScreen[0], e->consoleScreen[n], (CONSOLE_ROWS - n) * row);
    std::memset(e->consoleScreen[CONSOLE_ROWS - n], ' ', n * row);
}

void ConsolePrint(Engine* e, const char* text) {
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p < 32 || *p > 127) continue;
        ResetBlink(e);
        e->consoleScreen[e->cursorRow][e->cursorColumn] = char(*p);
        if (e->cursorColumn < CONSOLE_COLUMNS - 1)
            ++e->cursorColumn;
        else
            NextRow(e);
    }
}

void ConsoleNewLine(Engine* e) {
    ResetBlink(e);
    NextRow(e);
}
