/*
 * Draws the console glyph by glyph in the middle of the back buffer, from the live screen when
 * scrollbackPage is 0 and otherwise from one page of the scrollback.
 */
#include "console/Console.h"
#include "engine/Engine.h"

namespace {

// Floor division: the console sits in the middle even on displays narrower than it.
int32_t HalfFloor(int32_t v) { return v >= 0 ? v / 2 : -((1 - v) / 2); }

}  // namespace

void DrawConsole(Engine* e) {
    const GraphFont* font = ConsoleFont();
    const int32_t ox = HalfFloor(e->displayMode.width - CONSOLE_WIDTH),
                  oy = HalfFloor(e->displayMode.height - CONSOLE_HEIGHT);
    GRAPH_GetBackBuffer();
    if (e->scrollbackPage == 0) {
        for (int32_t r = 0; r < CONSOLE_ROWS; ++r)
            for (int32_t c = 0; c < CONSOLE_COLUMNS; ++c)
                GRAPH_CharOut(font, ox + CONSOLE_CELL * c, oy + CONSOLE_CELL * r, uint8_t(e->consoleScreen[r][c]));
        // Drawn after the text, so the inverse glyph replaces the one already in that cell.
        if (e->cursorOn)
            GRAPH_CharOut(font, ox + CONSOLE_CELL * e->cursorColumn, oy + CONSOLE_CELL * e->cursorRow,
                          uint8_t(e->consoleScreen[e->cursorRow][e->cursorColumn]) + 128);
    } else {
        // Page 1 is the newest. With three pages it starts at row (3 - 1) * 25 = 50, and page 3
        // starts at row 0.
        const int32_t first = (CONSOLE_SCROLLBACK_PAGES - e->scrollbackPage) * CONSOLE_ROWS;
        for (int32_t r = 0; r < CONSOLE_ROWS; ++r)
            for (int32_t c = 0; c < CONSOLE_COLUMNS; ++c)
                GRAPH_CharOut(font, ox + CONSOLE_CELL * c, oy + CONSOLE_CELL * r,
                              uint8_t(e->consoleScrollback[first + r][c]));
    }
    GRAPH_ReleaseBackBuffer();
}
