/*
 * Turns lists of file names into images at display size. BuildFrameList only records where each
 * resource lies; LoadFrames and LoadPanelImage read the pixels later, both through
 * LoadElementImage, which stretches by the engine's scale factors. Those factors must therefore be
 * set before any image is loaded.
 */
#include "engine/Images.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <new>
#include <string>

#include "engine/Coordinates.h"
#include "engine/DebugLog.h"
#include "engine/Engine.h"

// Appends to whatever the list already holds and returns the number of frames added. Empty pieces
// are skipped, so "a.pcx||b.pcx" adds two; a piece is cut at 128 characters.
int32_t BuildFrameList(Engine* e, const char* names, FrameFile** list) {
    FrameFile** tail = list;
    while (*tail) tail = &(*tail)->next;
    int32_t count = 0;
    const char* p = names ? names : "";
    while (*p) {
        const char* end = std::strchr(p, '|');
        if (!end) end = p + std::strlen(p);
        if (end > p) {
            const std::string piece(p, size_t(std::min<std::ptrdiff_t>(end - p, 128)));
            FrameFile* f = new (std::nothrow) FrameFile{};
            if (!f) return count;
            OpenResource(e->archive, piece.c_str(), &f->location);
            *tail = f;
            tail = &f->next;
            ++count;
        }
        p = *end ? end + 1 : end;
    }
    return count;
}

void FreeFrameList(FrameFile** list) {
    for (FrameFile* f = *list; f;) {
        FrameFile* next = f->next;
        delete f;
        f = next;
    }
    *list = nullptr;
}

bool LoadElementImage(Engine* e, const ResourceLocation& loc, Bitplane* bp, Sprite* sprite) {
    if (!GRAPH_LoadDisplayBitplane(loc.path, loc.offset, loc.size, bp, loc.imageType, e->displayMode.depth)) {
        BeginLine(e->log, loc.name);
        Log(e->log, Error, ": failed to load resource.");
        return false;
    }
    GRAPH_StretchBitplane(bp, e->scaleX, e->scaleY, SCALE_ONE);
    // With a sprite the bitplane is only a stage on the way and is released here; without one the
    // caller keeps it and must free it.
    if (sprite) {
        GRAPH_NewFrame(sprite, bp, 0, 0);
        GRAPH_FreeBitplane(bp);
    }
    return true;
}

void LoadFrames(Engine* e, const FrameFile* frames, Sprite* sprite) {
    for (const FrameFile* f = frames; f; f = f->next) {
        Bitplane bp{};
        // A file that fails is logged and skipped, so the sprite can end up with fewer frames than
        // the list.
        LoadElementImage(e, f->location, &bp, sprite);
    }
}

Bitplane* LoadPanelImage(Engine* e, const ResourceLocation& loc) {
    Bitplane* bp = new (std::nothrow) Bitplane{};
    if (bp && LoadElementImage(e, loc, bp, nullptr)) return bp;
    delete bp;
    return nullptr;
}

// Takes the pointer by reference and nulls it, so a second call does nothing.
void FreePanelImage(Bitplane*& image) {
    if (!image) return;
    GRAPH_FreeBitplane(image);
    delete image;
    image = nullptr;
}

Sprite* CreateElementSprite(Engine* e, int32_t x, int32_t y, int32_t depth, int32_t visible) {
    Sprite* s = GRAPH_CreateSprite();
    if (!s) return nullptr;
    PlaceSprite(e, s, x, y);
    s->depth = depth;
    s->visible = visible;
    return s;
}

void SetSpriteKey(Sprite* s, int32_t red, int32_t green, int32_t blue) {
    s->colorKey = s->colorKey2 = GRAPH_MakeColor(red, green, blue);
}

// Takes virtual coordinates: with scaleX 614400 and scaleY 737280, (100, 50) lands at (200, 120).
void PlaceSprite(const Engine* e, Sprite* s, int32_t x, int32_t y) {
    s->x = ToDisplayX(e, x);
    s->y = ToDisplayY(e, y);
}
