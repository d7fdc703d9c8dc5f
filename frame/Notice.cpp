/*
 * Keeps a single note in the play state: showing one overwrites its rows and end time, expiry only
 * clears the shown flag, and drawing turns the rows into a block of 8-pixel console cells on the
 * back buffer.
 */
#include "frame/Notice.h"

#include <algorithm>
#include <cstring>

#include "console/Console.h"
#include "engine/Coordinates.h"
#include "engine/Engine.h"
#include "engine/Text.h"
#include "engine/graph/Graph.h"
#include "platform/win/Win.h"

namespace {

constexpr int32_t kMargin = 8;
constexpr int32_t kCell = 8;

}  // namespace

void ShowNotice(Engine* e, std::initializer_list<const char*> rows, int32_t ms) {
    Notice& n = e->play.notice;
    n.rows = 0;
    for (const char* row : rows) {
        if (n.rows == NOTICE_ROWS) break;
        CopyText(n.text[n.rows++], row, NOTICE_LENGTH);
    }
    // DrawNotice looks only at the shown flag, so the note stays past this time until ExpireNotice
    // runs.
    n.until = WIN_GetTime() + uint32_t(ms);
    n.shown = 1;
    ++n.serial;
}

void ExpireNotice(Engine* e) {
    Notice& n = e->play.notice;
    if (n.shown && TimeSince(WIN_GetTime(), n.until) >= 0) n.shown = 0;
}

void DrawNotice(Engine* e) {
    const Notice& n = e->play.notice;
    if (!n.shown) return;
    int32_t width = 0;
    for (int32_t r = 0; r < n.rows; ++r) width = std::max(width, int32_t(std::strlen(n.text[r])));
    const GraphFont* font = ConsoleFont();
    GRAPH_GetBackBuffer();
    // One cell of the font's background around the text keeps it readable on any picture.
    for (int32_t r = -1; r <= n.rows; ++r) {
        // Rows -1 and n.rows are the blank border, and short rows are filled up with spaces: two
        // rows, the longest of 10 characters, give 4 rows of 12 cells from pixel (8, 8).
        const char* text = r >= 0 && r < n.rows ? n.text[r] : "";
        const int32_t length = int32_t(std::strlen(text));
        for (int32_t c = -1; c <= width; ++c)
            GRAPH_CharOut(font, kMargin + kCell * (c + 1), kMargin + kCell * (r + 1),
                          c >= 0 && c < length ? uint8_t(text[c]) : ' ');
    }
    GRAPH_ReleaseBackBuffer();
}
