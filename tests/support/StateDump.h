// Every value of the engine's elements that a frame, a command or a
// notification can read, as text, walked here field by field apart from the
// saver: two engines with equal dumps draw and answer alike.
#pragma once
#include <sstream>
#include <string>

#include "engine/Engine.h"
#include "engine/graph/Graph.h"
#include "frame/Button.h"
#include "frame/Pointer.h"
#include "scene/Scene.h"
#include "scene/SceneObject.h"
#include "ui/CommandLine.h"
#include "ui/CommandMenu.h"
#include "ui/Font.h"
#include "ui/Icon.h"
#include "ui/Inventory.h"

// Turns an engine's elements into one text, so that comparing two engines comes down to comparing
// two strings. DumpState walks the engine's lists in a fixed order and appends to a single stream;
// DumpSprite and DumpImageButton add to that same stream the parts that several kinds of element
// share. Elements are written by id and value and not by address, since addresses differ between
// two engines that are otherwise equal. The engine is only read.
inline void DumpSprite(std::ostringstream& o, const Sprite* s) {
    // An element without a sprite still leaves a mark, so a dump tells a sprite that is not loaded
    // from one that is loaded but hidden.
    if (!s) {
        o << " sprite-";
        return;
    }
    // Where a hidden sprite stands shows nowhere.
    o << " sprite(";
    if (s->visible) o << s->x << "," << s->y << ",";
    o << s->depth << "," << s->frame << "," << s->visible << "," << s->frameCount << "," << s->colorKey << ")";
}

// Serves verbs and buttons alike through their common base. The pointer must not be null; both
// callers check theirs first.
inline void DumpImageButton(std::ostringstream& o, const ImageButton* b) {
    o << b->id << " " << b->enabled << " " << b->code << " " << b->x << "," << b->y << " " << b->width << "x"
      << b->height << " shown" << b->shown;
    DumpSprite(o, b->sprite);
}

inline std::string DumpState(const Engine* e) {
    std::ostringstream o;
    // -1 stands for no active scene.
    o << "active " << (e->activeScene ? e->activeScene->id : -1) << "\n";
    if (const MousePointer* p = e->mousePointer) {
        o << "pointer " << p->id << " " << p->shown << " " << p->x << "," << p->y << " " << p->firstFrame << "-"
          << p->lastFrame << " hot" << p->hotX << "," << p->hotY << " " << p->frameDelay << " " << p->tick << " "
          << p->frame;
        DumpSprite(o, p->sprite);
        o << "\n";
    }
    if (const CommandMenu* m = e->commandMenu) {
        o << "menu " << m->id << " " << m->shown << " " << m->x << "," << m->y << " " << m->defaultFormat << "\n";
        for (const Verb* v : m->verbs) {
            // An empty slot leaves no line, so a verb is known by its id and not by its slot
            // number.
            if (!v) continue;
            o << " verb ";
            DumpImageButton(o, v);
            o << "\n";
        }
    }
    for (const Button* b = e->firstButton; b; b = b->next) {
        o << "button ";
        DumpImageButton(o, b);
        o << "\n";
    }
    if (const Inventory* inv = e->inventory) {
        o << "inventory " << inv->id << " " << inv->shown << " " << inv->x << "," << inv->y << " scroll"
          << inv->scrollRow << " hover" << inv->hoveredIcon << " items";
        // The order of the ids is the order of the cells, so two inventories with the same icons
        // in another order give different dumps.
        for (const InventoryItem* item = inv->items; item; item = item->next) o << " " << item->icon->id;
        o << "\n";
    }
    for (const Icon* i = e->firstIcon; i; i = i->next) {
        o << "icon " << i->id << " " << i->name << " " << i->tick << " " << i->frame << "/" << i->frameCount << " "
          << i->frameDelay << " " << i->holdFrame << " " << i->holdDelay;
        DumpSprite(o, i->sprite);
        o << "\n";
    }
    for (const Font* f = e->firstFont; f; f = f->next) {
        o << "font " << f->id << " palette";
        // 256 entries of 3 bytes make the 768 values. The cast to int prints each as a number; a
        // bare byte would go into the text as a character.
        if (f->bitplane.palette)
            for (int k = 0; k < 768; ++k) o << " " << int(f->bitplane.palette[k]);
        o << "\n";
    }
    for (const TextOverlay* t = e->firstText; t; t = t->next)
        o << "text " << (t->text ? t->text : "(none)") << " " << t->x << "," << t->y << " " << t->font << " "
          << t->duration << " " << t->age << "\n";
    if (const CommandLine* l = e->commandLine)
        o << "line " << l->id << " " << l->shown << " " << l->y << " " << l->font << " " << l->verb << " "
          << l->firstObject << " " << l->secondObject << " " << l->hovered << " [" << l->text << "]\n";
    for (const Scene* s = e->firstScene; s; s = s->next) {
        o << "scene " << s->id << " " << s->name << " " << s->x << "," << s->y << " view" << s->viewX << "," << s->viewY
          << " hover" << s->hoverObjectId << " loaded" << s->imagesLoaded << "\n";
        for (const SceneObject* x = s->firstObject; x; x = x->next) {
            o << " object " << x->id << " " << x->shown << " " << x->x << "," << x->y << " " << x->depth << " "
              << x->passive << " " << x->frameDelay << " " << x->tick << " " << x->frame << "/" << x->frameCount << " "
              << x->holdFrame << " " << x->holdDelay;
            DumpSprite(o, x->sprite);
            o << "\n";
        }
    }
    // The draw order: ties in depth are drawn in the order of the sets' lists.
    for (const Sprite* s = e->mainSprites.first; s; s = s->next) {
        // These sprites were already written under their owners. Here their sequence counts, which
        // the walk over the owners does not show.
        o << "main";
        DumpSprite(o, s);
        o << "\n";
    }
    // The value is read through its pointer, so each entry must point at a live variable when the
    // dump is taken.
    for (const SavedValue& v : e->savedValues) o << "value " << v.name << " " << *v.value << "\n";
    return o.str();
}
