// The debug console: a 40 x 25 text screen over a 75-row scrollback, drawn in the middle
// of the display with a built-in 8 x 8 font. It edits like a screen editor; Enter runs
// the row under the cursor as a command. Output and typing both arrive as input
// messages, output marked so that it is taken even while the console is hidden.
#pragma once
#include <cstdint>
#include <string>

#include "engine/graph/Graph.h"

struct Engine;

// Prints each byte from 32 to 127 at the cursor, wrapping at the end of a row.
void ConsolePrint(Engine* engine, const char* text);
// Cursor to column 0 of the next row, scrolling on the last row.
void ConsoleNewLine(Engine* engine);
// Moves the screen up by `rows` (at most 25) into the scrollback. The cursor stays.
void ConsoleScroll(Engine* engine, int32_t rows);

// The editor: a key-down (Enter runs the row unless it came from output) and a character.
void ConsoleKey(Engine* engine, uint32_t key, bool fromOutput);
void ConsoleCharacter(Engine* engine, uint32_t code);

// Interprets screen row `row` (clamped to 24) as a command; then "ready.".
void ExecuteConsoleLine(Engine* engine, int32_t row);
// The text starts with `word` and ends there or goes on with a space; case matters.
bool MatchWord(const char* text, const char* word);
// 1 to 7 hexadecimal digits and nothing else.
bool ParseHex(const char* text, int32_t* value);
std::string FormatDecimal(int32_t value);

// The live screen with its blinking inverse cursor, or a scrollback page.
void DrawConsole(Engine* engine);

// The built-in font: a 4-bit 128 x 128 glyph image, cell 8, key colour 1.
const GraphFont* ConsoleFont();
