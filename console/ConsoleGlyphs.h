// The readable source of the console font's printable glyphs.
#pragma once

struct ConsoleGlyph {
    unsigned char code;
    const char* rows[8];  // five columns each, '#' set
};

extern const ConsoleGlyph kConsoleGlyphs[];
extern const int kConsoleGlyphCount;
