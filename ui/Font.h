// Bitmap fonts, loaded through the archive and drawn by the graphics library, and timed
// texts: copies of a text drawn at a place for a number of game ticks.
#pragma once
#include <cstdint>

#include "archive/Archive.h"
#include "engine/graph/Graph.h"

struct Engine;

struct FontSetup {
    int32_t id;
    const char* image;
    int32_t keyRed;  // for images of 8 bits or less: the key's palette index
    int32_t keyGreen, keyBlue;
    int32_t pitchParameter;
};

struct Font {
    int32_t kind;
    int32_t id;
    int32_t header[2];
    ResourceLocation image;
    Bitplane bitplane;
    GraphFont glyphFont;
    int32_t pitchParameter;
    int32_t keyRed, keyGreen, keyBlue;
    Font *next, *prev;
};

struct TextOverlay {
    char* text;  // owned copy, or null when there was no memory for it
    int32_t x, y;
    int32_t font;
    int32_t duration;  // ticks; negative: until removed
    int32_t age;
    int64_t serial;  // the engine's count of timed texts when this one came
    TextOverlay *prev, *next;
};

// Works before the engine runs too; the glyphs load at once while the devices are up,
// else with every font at the next start.
void CreateTextFont(Engine* engine, const FontSetup* setup);
Font* FindFont(Engine* engine, int32_t id);
// Stretched in quarter steps of the scale, never converted: the palette stays usable.
void LoadFontGraphics(Engine* engine, Font* font);
void UnloadFontGraphics(Font* font);
void LoadAllFontGraphics(Engine* engine);
void UnloadAllFontGraphics(Engine* engine);
// Both unload the glyphs first.
void FreeFont(Engine* engine, Font* font);
void FreeFonts(Engine* engine);
// Writes entry `index` as blue, green, red from 0xRRGGBB; false without a palette or
// for an index outside 0..255.
bool SetPaletteEntry(Font* font, int32_t index, int32_t colour);

void AddTextOverlay(Engine* engine, const char* text, int32_t x, int32_t y, int32_t font, int32_t duration);
void ClearTextOverlays(Engine* engine);
void DrawTextOverlays(Engine* engine);
// Per game tick: texts with a duration age and go once their age exceeds it.
void AgeTextOverlays(Engine* engine);

bool FontCommandStep(Engine* engine, int32_t target, int32_t command, int32_t p1, int32_t p2, int32_t* result);
