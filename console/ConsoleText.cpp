/*
 * Holds the screen editor: the text cells, the cursor and the scrollback that rows move into when
 * they leave the top. ConsolePrint and ConsoleNewLine change no cell themselves; their messages
 * come back through input to ConsoleCharacter and ConsoleKey, so output wraps and scrolls just as
 * typing does. The cursor stays inside the screen after each operation, and the other functions
 * index with it unchecked.
 */
#include <cstring>

#include "console/Console.h"
#include "engine/Engine.h"
#include "frame/Input.h"
#include "platform/win/Win.h"

namespace {

// Called for each key that edits or moves and for each printable character: the view returns to
// the live screen and the cursor shows at once, with its blink starting over.
void Reset(Engine* e) {
    e->scrollbackPage = 0;
    e->cursorOn = 1;
    e->blinkTimer = 0;
}

void NextRow(Engine* e) {
    e->cursorColumn = 0;
    if (e->cursorRow < CONSOLE_ROWS - 1)
        ++e->cursorRow;
    else
        ConsoleScroll(e, 1);
}

// The characters right of the cursor move one place left; column 39 becomes a space.
void DeleteAtCursor(Engine* e) {
    char* row = e->consoleScreen[e->cursorRow];
    // At column 37 this moves columns 38 and 39 to 37 and 38. At column 39 the count is 0 and only
    // the blanking below has an effect.
    std::memmove(row + e->cursorColumn, row + e->cursorColumn + 1, size_t(CONSOLE_COLUMNS - 1 - e->cursorColumn));
    row[CONSOLE_COLUMNS - 1] = ' ';
}

}  // namespace

void ConsoleScroll(Engine* e, int32_t rows) {
    if (rows <= 0) return;
    const int32_t n = rows > CONSOLE_ROWS ? CONSOLE_ROWS : rows;
    const size_t row = CONSOLE_COLUMNS;
    // The order matters: the scrollback first drops its oldest n rows to make room, then takes the
    // top of the screen before the next move overwrites it. For n = 1, screen row 0 becomes
    // scrollback row 74 and screen row 24 becomes blank.
    std::memmove(e->consoleScrollback[0], e->consoleScrollback[n], size_t(CONSOLE_SCROLLBACK_ROWS - n) * row);
    std::memcpy(e->consoleScrollback[CONSOLE_SCROLLBACK_ROWS - n], e->consoleScreen[0], size_t(n) * row);
    std::memmove(e->consoleScreen[0], e->consoleScreen[n], size_t(CONSOLE_ROWS - n) * row);
    std::memset(e->consoleScreen[CONSOLE_ROWS - n], ' ', size_t(n) * row);
}

// The log's echo goes through input, marked as console output, so that printed text
// takes the typed text's path to the screen: the one cycle of use between console/ and
// frame/Input starts here, and input hands console keys back to console/.
void ConsolePrint(Engine* e, const char* text) {
    // Read as unsigned so that bytes above 127 do not become negative codes. A null text prints
    // nothing.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); p && *p; ++p)
        HandleInput(e, WM_CHAR, *p, CONSOLE_OUTPUT_MARK);
}

void ConsoleNewLine(Engine* e) { HandleInput(e, WM_KEYDOWN, VK_RETURN, CONSOLE_OUTPUT_MARK); }

void ConsoleKey(Engine* e, uint32_t key, bool fromOutput) {
    char* row = e->consoleScreen[e->cursorRow];
    switch (key) {
        case VK_PRIOR:
            // Paging skips Reset, which would jump back to page 0. The limits keep DrawConsole
            // inside the scrollback.
            if (e->scrollbackPage < CONSOLE_SCROLLBACK_PAGES) ++e->scrollbackPage;
            return;
        case VK_NEXT:
            if (e->scrollbackPage > 0) --e->scrollbackPage;
            return;
        case VK_TAB:
            Reset(e);
            e->cursorRow = e->cursorColumn = 0;
            std::memset(e->consoleScreen, ' ', sizeof e->consoleScreen);
            return;
        case VK_HOME:
            Reset(e);
            e->cursorRow = e->cursorColumn = 0;
            return;
        case VK_END:
            Reset(e);
            e->cursorRow = CONSOLE_ROWS - 1;
            e->cursorColumn = 0;
            return;
        case VK_INSERT:
            Reset(e);
            // Inserts only while the last column is blank, so no character is pushed off the row.
            if (e->cursorColumn != CONSOLE_COLUMNS - 1 && row[CONSOLE_COLUMNS - 1] == ' ') {
                std::memmove(row + e->cursorColumn + 1, row + e->cursorColumn,
                             size_t(CONSOLE_COLUMNS - 1 - e->cursorColumn));
                row[e->cursorColumn] = ' ';
            }
            return;
        case VK_DELETE:
            Reset(e);
            DeleteAtCursor(e);
            return;
        case VK_UP:
            Reset(e);
            if (e->cursorRow > 0) --e->cursorRow;
            return;
        case VK_DOWN:
            Reset(e);
            if (e->cursorRow < CONSOLE_ROWS - 1)
                ++e->cursorRow;
            else
                ConsoleScroll(e, 1);
            // Unlike NextRow, this keeps the cursor's column.
            return;
        case VK_LEFT:
            Reset(e);
            if (e->cursorColumn > 0) {
                --e->cursorColumn;
            } else if (e->cursorRow > 0) {
                --e->cursorRow;
                e->cursorColumn = CONSOLE_COLUMNS - 1;
            }
            return;
        case VK_RIGHT:
            Reset(e);
            if (e->cursorColumn < CONSOLE_COLUMNS - 1)
                ++e->cursorColumn;
            else
                NextRow(e);
            return;
        case VK_RETURN:
            // Without this test, the line break that begins an answer would run the command's row
            // again, and that run would answer in turn.
            if (!fromOutput) ExecuteConsoleLine(e, e->cursorRow);
            Reset(e);
            NextRow(e);
            return;
        case VK_BACK:
            Reset(e);
            if (e->cursorColumn > 0) {
                --e->cursorColumn;
                DeleteAtCursor(e);
            } else if (e->cursorRow > 0) {
                // At column 0 the cursor goes to the end of the row above and blanks that one
                // cell; the two rows are not joined.
                --e->cursorRow;
                e->cursorColumn = CONSOLE_COLUMNS - 1;
                e->consoleScreen[e->cursorRow][e->cursorColumn] = ' ';
            }
            return;
        default: return;
    }
}

void ConsoleCharacter(Engine* e, uint32_t code) {
    // Control characters such as 13 for Enter are dropped here, since ConsoleKey does their work.
    // The upper limit keeps the cursor's code + 128 within a byte.
    if (code < 32 || code > 127) return;
    Reset(e);
    e->consoleScreen[e->cursorRow][e->cursorColumn] = char(code);
    if (e->cursorColumn < CONSOLE_COLUMNS - 1)
        ++e->cursorColumn;
    else
        NextRow(e);
}
