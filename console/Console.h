// The console's text screen: 25 rows of 40 characters over a 75-row scrollback.
#pragma once
#include <cstdint>

struct Engine;

// Writes each byte from 32 to 127 at the cursor, moving right and wrapping to the
// next row at the end of a row; other bytes are dropped.
void ConsolePrint(Engine* engine, const char* text);

// Moves the cursor to column 0 of the next row, scrolling on the last row.
void ConsoleNewLine(Engine* engine);

// Moves the screen up by `rows` (at most 25), appending the lost rows to the
// scrollback, whose oldest rows are lost. The cursor does not move.
void ConsoleScroll(Engine* engine, int32_t rows);
