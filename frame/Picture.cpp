/*
 * Writes the state behind a frame into one byte vector, so that two frames can be compared byte
 * for byte. Describe walks the parts in a fixed order, and the Put helpers append each value raw.
 * Negative marks close lists and optional parts, which helps keep one part's values from passing
 * for another's. The bytes carry no names or types, so they mean something only next to a
 * description made by the same code.
 */
#include "frame/Picture.h"

#include <cstring>
#include <new>
#include <type_traits>

#include "engine/Engine.h"
#include "frame/Reveal.h"
#include "save/SlotScreen.h"
#include "scene/Scene.h"
#include "ui/CommandLine.h"
#include "ui/CommandMenu.h"
#include "ui/Font.h"
#include "ui/Inventory.h"

namespace {

template <typename T>
void Put(std::vector<uint8_t>& out, const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    const auto* bytes = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), bytes, bytes + sizeof value);
}

// The length goes first, so neighbouring texts cannot run together: "ab" then "c" differs from "a"
// then "bc". Null and empty text are written alike.
void PutText(std::vector<uint8_t>& out, const char* text) {
    const size_t n = text ? std::strlen(text) : 0;
    Put(out, n);
    if (n) out.insert(out.end(), text, text + n);
}

uint64_t Serial(const Bitplane* image) { return image ? image->serial : 0; }

// A sprite draws the one frame its index names, so that frame stands for the list.
void PutSprites(std::vector<uint8_t>& out, const SpriteSet& set) {
    for (const Sprite* s = set.first; s; s = s->next) {
        Put(out, s->x);
        Put(out, s->y);
        Put(out, s->depth);
        Put(out, s->colorKey);
        Put(out, s->colorKey2);
        Put(out, s->frame);
        Put(out, s->visible);
        Put(out, GRAPH_SpriteImage(s));
    }
    // Closes the set, so a sprite that passes from the end of the main set to the start of the
    // overlay set still changes the bytes.
    Put(out, int32_t(-1));
}

void PutFonts(std::vector<uint8_t>& out, const Engine* e) {
    for (const Font* f = e->firstFont; f; f = f->next) {
        Put(out, f->id);
        Put(out, f->bitplane.serial);
        Put(out, f->glyphFont.cellWidth);
        Put(out, f->glyphFont.keyColor);
        // The table is measured on the glyphs just loaded, with the font's own parameter.
        Put(out, f->glyphFont.pitchTable != nullptr);
        Put(out, f->pitchParameter);
        if (f->bitplane.palette) out.insert(out.end(), f->bitplane.palette, f->bitplane.palette + 256 * 3);
    }
    Put(out, int32_t(-1));
}

// Whatever drawing reads has to be written here: a change in a value left out would not reach the
// window until something else changed too.
void Describe(const Engine* e, std::vector<uint8_t>& out) {
    Put(out, e->displayMode);
    Put(out, e->scaleX);
    Put(out, e->scaleY);
    Put(out, e->activeScene != nullptr);
    if (const Scene* s = e->activeScene) {
        Put(out, s->imagesLoaded);
        Put(out, Serial(s->backgroundImage));
        Put(out, s->x);
        Put(out, s->y);
        Put(out, s->viewX);
        Put(out, s->viewY);
    }
    // A hidden menu adds only the mark that follows, so changes to it while hidden cause no
    // redraw.
    if (const CommandMenu* m = e->commandMenu; m && m->shown) {
        Put(out, Serial(m->backgroundImage));
        Put(out, m->x);
        Put(out, m->y);
    }
    Put(out, int32_t(-2));
    if (const Inventory* inv = e->inventory; inv && inv->shown) {
        Put(out, Serial(inv->backgroundImage));
        Put(out, inv->x);
        Put(out, inv->y);
    }
    Put(out, int32_t(-3));
    PutSprites(out, e->mainSprites);
    PutSprites(out, e->overlaySprites);
    PutFonts(out, e);
    if (const CommandLine* l = e->commandLine; l && l->shown) {
        Put(out, l->y);
        Put(out, l->font);
        PutText(out, l->text);
    }
    Put(out, int32_t(-4));
    for (const TextOverlay* t = e->firstText; t; t = t->next) {
        Put(out, t->x);
        Put(out, t->y);
        Put(out, t->font);
        PutText(out, t->text);
    }
    Put(out, int32_t(-5));
    // Only while shown, so that a frame without it is described as before.
    if (RevealShown(e)) {
        for (const RevealMark& m : RevealMarks(e)) {
            Put(out, m.x);
            Put(out, m.y);
            PutText(out, m.name);
        }
        Put(out, int32_t(-6));
    }
    Put(out, e->consoleShown);
    if (e->consoleShown) {
        Put(out, e->scrollbackPage);
        Put(out, e->cursorOn);
        Put(out, e->cursorRow);
        Put(out, e->cursorColumn);
        if (e->scrollbackPage == 0) {
            Put(out, e->consoleScreen);
        } else {
            // Page 1 starts one screen before row CONSOLE_SCROLLBACK_PAGES * CONSOLE_ROWS, page 2
            // two screens before it. A page not wholly inside the scrollback adds no rows.
            const int32_t first = (CONSOLE_SCROLLBACK_PAGES - e->scrollbackPage) * CONSOLE_ROWS;
            if (first >= 0 && first + CONSOLE_ROWS <= CONSOLE_SCROLLBACK_ROWS)
                out.insert(out.end(), &e->consoleScrollback[first][0], &e->consoleScrollback[first][0] + sizeof e->consoleScreen);
        }
    }
    const Notice& n = e->play.notice;
    Put(out, n.shown);
    if (n.shown) Put(out, n.text);
    // A request must change the description by itself: over an unchanged picture the frame would
    // otherwise be skipped, and the screenshot with it.
    Put(out, e->play.screenshotRequested);
    const SlotScreen* screen = ShownSlotScreen(e);
    Put(out, screen ? screen->mode : SLOT_SCREEN_NONE);
    // The screen's contents are not written, so a change to them counts only if the revision
    // changes too.
    if (screen) Put(out, screen->revision);
}

}  // namespace

bool DescribePicture(const Engine* e, std::vector<uint8_t>* out) {
    out->clear();
    try {
        Describe(e, *out);
        return true;
    } catch (const std::bad_alloc&) {
        // Drops the part written before memory ran out, so it cannot be taken for a whole
        // description.
        out->clear();
        return false;
    }
}
