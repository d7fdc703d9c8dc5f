/*
 * Keeps two engine-owned lists, bitmap fonts and timed texts, and draws the texts with the fonts.
 * A font record outlives its glyphs: creation stores the setup and resource location, while
 * loading and unloading fill and empty the bitplane and glyph font as the devices come and go.
 * Timed texts refer to fonts by id and look them up at each draw, so either can be removed
 * independently. Commands aimed at a font's id can delete it or recolour its palette.
 */
#include "ui/Font.h"

#include <cstring>
#include <new>

#include "command/Codes.h"
#include "command/Kinds.h"
#include "engine/Coordinates.h"
#include "engine/DebugLog.h"
#include "engine/Engine.h"
#include "engine/Lists.h"
#include "engine/NewRecord.h"

namespace {

constexpr int32_t kQuarter = SCALE_ONE / 4;

}  // namespace

void CreateTextFont(Engine* e, const FontSetup* setup) {
    if (!setup) return;
    BeginLine(e->log, "Creating font...");
    Font* f = NewRecord<Font>(e, "failed: out of memory.");
    if (!f) return;
    f->kind = KIND_FONT;
    f->id = setup->id;
    f->pitchParameter = setup->pitchParameter;
    f->keyRed = setup->keyRed;
    f->keyGreen = setup->keyGreen;
    f->keyBlue = setup->keyBlue;
    // Both parts are initialised before the font joins the list, because FreeFont unloads the
    // graphics even when they were never loaded.
    GRAPH_InitBitplane(&f->bitplane);
    GRAPH_InitFont(&f->glyphFont);
    OpenResource(e->archive, setup->image ? setup->image : "", &f->image);
    AppendNode(f, e->firstFont, e->lastFont);
    Log(e->log, Info, "");
    // With the devices down the glyphs wait for the next start, which loads every font.
    if (e->devicesUp) LoadFontGraphics(e, f);
    Log(e->log, Info, "...font created.");
}

Font* FindFont(Engine* e, int32_t id) { return FindNode(e->firstFont, id); }

void LoadFontGraphics(Engine* e, Font* f) {
    const ResourceLocation& loc = f->image;
    if (!GRAPH_LoadBitplane(loc.path, loc.offset, loc.size, &f->bitplane, loc.imageType)) {
        BeginLine(e->log, loc.name);
        Log(e->log, Error, ": failed to load resource.");
        return;
    }
    // The remainder is taken off, so the scale rounds down: 1.3 times SCALE_ONE stretches by 1.25.
    // This comes before the glyph font is set up, whose cell width is read from the bitplane.
    GRAPH_StretchBitplane(&f->bitplane, e->scaleX - e->scaleX % kQuarter, e->scaleY - e->scaleY % kQuarter,
                          SCALE_ONE);
    // Points into the same record, so a loaded Font must stay at its address.
    f->glyphFont.bitplane = &f->bitplane;
    // The image holds 16 glyph cells per row: a width of 256 gives cells 16 wide.
    f->glyphFont.cellWidth = uint8_t(f->bitplane.width / 16);
    f->glyphFont.keyColor = f->bitplane.bitsPerPixel > 8 ? GRAPH_MakeColor(f->keyRed, f->keyGreen, f->keyBlue)
                                                         : uint32_t(f->keyRed);
    GRAPH_CreatePitchTable(&f->glyphFont, f->pitchParameter);
}

// Resets both parts after freeing them, so the record can be loaded again or unloaded once more on
// deletion.
void UnloadFontGraphics(Font* f) {
    GRAPH_FreeBitplane(&f->bitplane);
    GRAPH_InitBitplane(&f->bitplane);
    GRAPH_FreePitchTable(&f->glyphFont);
    GRAPH_InitFont(&f->glyphFont);
}

void LoadAllFontGraphics(Engine* e) {
    for (Font* f = e->firstFont; f; f = f->next) LoadFontGraphics(e, f);
}

void UnloadAllFontGraphics(Engine* e) {
    for (Font* f = e->firstFont; f; f = f->next) UnloadFontGraphics(f);
}

void FreeFont(Engine* e, Font* f) {
    BeginLine(e->log, "Freeing a single font...");
    UnlinkNode(f, e->firstFont, e->lastFont);
    UnloadFontGraphics(f);
    delete f;
    Log(e->log, Info, "freed.");
}

void FreeFonts(Engine* e) {
    if (!e->firstFont) return;
    Log(e->log, Info, "Freeing fonts...");
    FreeNodes(e->firstFont, e->lastFont, [](Font* f) {
        UnloadFontGraphics(f);
        delete f;
    });
    Log(e->log, Info, "...font freed.");
}

// Changes only the loaded palette; the next load takes the colours from the image again. For
// 0x112233 the entry's bytes become 0x33, 0x22, 0x11.
bool SetPaletteEntry(Font* f, int32_t index, int32_t colour) {
    if (!f->bitplane.palette || index < 0 || index > 255) return false;
    const uint32_t c = uint32_t(colour);
    uint8_t* entry = f->bitplane.palette + 3 * index;
    entry[0] = uint8_t(c);
    entry[1] = uint8_t(c >> 8);
    entry[2] = uint8_t(c >> 16);
    return true;
}

void AddTextOverlay(Engine* e, const char* text, int32_t x, int32_t y, int32_t font, int32_t duration) {
    TextOverlay* t = new (std::nothrow) TextOverlay{};
    if (!t) return;
    t->x = x;
    t->y = y;
    t->font = font;
    t->duration = duration;
    // Counted only after the allocation succeeded, so a failed one uses up no serial.
    t->serial = ++e->textsAdded;
    if (text) {
        const size_t n = std::strlen(text);
        t->text = new (std::nothrow) char[n + 1];
        if (t->text) std::memcpy(t->text, text, n + 1);
    }
    AppendNode(t, e->firstText, e->lastText);
}

void ClearTextOverlays(Engine* e) {
    FreeNodes(e->firstText, e->lastText, [](TextOverlay* t) {
        delete[] t->text;
        delete t;
    });
}

void DrawTextOverlays(Engine* e) {
    if (!e->firstText) return;
    GRAPH_GetBackBuffer();
    for (const TextOverlay* t = e->firstText; t; t = t->next) {
        // A text without its copy or whose font is gone is skipped but keeps ageing.
        const Font* f = t->text ? FindFont(e, t->font) : nullptr;
        if (f) GRAPH_TextOut(&f->glyphFont, ToDisplayX(e, t->x), ToDisplayY(e, t->y), t->text);
    }
    GRAPH_ReleaseBackBuffer();
}

void AgeTextOverlays(Engine* e) {
    for (TextOverlay* t = e->firstText; t;) {
        // Taken first, since the node may be deleted below.
        TextOverlay* next = t->next;
        // With duration 2 the text survives ages 1 and 2 and goes on the third call; with 0 it
        // goes on the first. A negative duration stops the test before the age advances.
        if (t->duration >= 0 && (t->age = Add32(t->age, 1)) > t->duration) {
            UnlinkNode(t, e->firstText, e->lastText);
            delete[] t->text;
            delete t;
        }
        t = next;
    }
}

// Answers false, leaving the result untouched, for other commands, unknown ids and refused palette
// changes. For a palette entry p1 is the index and p2 the colour.
bool FontCommandStep(Engine* e, int32_t target, int32_t command, int32_t p1, int32_t p2, int32_t* result) {
    if (command != CMD_DELETE && command != CMD_SET_PALETTE_ENTRY) return false;
    Font* f = FindFont(e, target);
    if (!f) return false;
    if (command == CMD_DELETE) {
        FreeFont(e, f);
        *result = 1;
        return true;
    }
    if (!SetPaletteEntry(f, p1, p2)) return false;
    *result = 1;
    return true;
}
