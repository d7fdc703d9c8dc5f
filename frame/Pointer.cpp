/*
 * Manages the single mouse pointer at e->mousePointer, from its creation through loading,
 * animation and commands to its end. The record holds the position, hotspot and frame, and changes
 * are passed on to the sprite if there is one; it is null while no images are loaded. The sprite
 * belongs to the overlay set, and code that selects this set puts the main set back. Release the
 * sprite before freeing the record.
 */
#include "frame/Pointer.h"

#include "command/Codes.h"
#include "command/Kinds.h"
#include "engine/Coordinates.h"
#include "engine/DebugLog.h"
#include "engine/Engine.h"
#include "engine/NewRecord.h"

void PlacePointer(Engine* e, MousePointer* p) {
    // The sprite's corner is the position less the hotspot: a pointer at (100, 50) with hotspot
    // (4, 2) is placed at (96, 48).
    if (p->sprite) PlaceSprite(e, p->sprite, Sub32(p->x, p->hotX), Sub32(p->y, p->hotY));
}

void CreateMousePointer(Engine* e, const PointerSetup* setup) {
    if (!e->running) return;
    Log(e->log, Info, "Creating mouse pointer...");
    // There is one pointer at most, so an old one is fully removed before the new record is made.
    // If that allocation fails, the engine has none.
    if (e->mousePointer) {
        ReleasePointerSprite(e);
        FreeMousePointer(e);
    }
    MousePointer* p = NewRecord<MousePointer>(e, "Memory allocation failed.");
    if (!p) return;
    p->kind = KIND_POINTER;
    p->id = setup->id;
    p->shown = setup->shown;
    p->x = setup->x;
    p->y = setup->y;
    p->width = setup->width;
    p->height = setup->height;
    p->firstFrame = setup->firstFrame;
    p->lastFrame = setup->lastFrame;
    p->hotX = setup->hotX;
    p->hotY = setup->hotY;
    p->frameDelay = setup->frameDelay;
    p->keyRed = setup->keyRed;
    p->keyGreen = setup->keyGreen;
    p->keyBlue = setup->keyBlue;
    p->frame = setup->firstFrame;
    // Must be set before the loading below, since LoadPointerImages takes the pointer from the
    // engine. The frame list must be built by then too.
    e->mousePointer = p;
    BuildFrameList(e, setup->frameFiles, &p->frames);
    if (e->devicesUp) LoadPointerImages(e);
    Log(e->log, Info, "...mouse pointer set up.");
}

void LoadPointerImages(Engine* e) {
    MousePointer* p = e->mousePointer;
    if (!p) return;
    // The sprite is created in the current set. Returning before the main set is restored would
    // send later sprites to the overlay.
    GRAPH_SetSprites(&e->overlaySprites);
    p->sprite = GRAPH_CreateSprite();
    if (p->sprite) {
        SetSpriteKey(p->sprite, p->keyRed, p->keyGreen, p->keyBlue);
        PlacePointer(e, p);
        p->sprite->depth = -1;
        LoadFrames(e, p->frames, p->sprite);
        p->sprite->visible = p->shown;
    }
    GRAPH_SetSprites(&e->mainSprites);
}

void ReleasePointerSprite(Engine* e) {
    MousePointer* p = e->mousePointer;
    if (!p) return;
    GRAPH_SetSprites(&e->overlaySprites);
    GRAPH_ReleaseSprite(p->sprite);
    GRAPH_SetSprites(&e->mainSprites);
    // The other functions test the sprite before they use it, so it must not keep the released
    // address.
    p->sprite = nullptr;
}

void FreeMousePointer(Engine* e) {
    if (!e->running) return;
    Log(e->log, Info, "Freeing mouse pointer...");
    if (MousePointer* p = e->mousePointer) {
        FreeFrameList(&p->frames);
        delete p;
        e->mousePointer = nullptr;
    }
    Log(e->log, Info, "...mouse pointer freed.");
}

void AnimatePointer(Engine* e) {
    MousePointer* p = e->mousePointer;
    // A negative delay stops the animation. A hidden pointer keeps its tick and frame and goes on
    // from there when shown again.
    if (!p || !p->shown || p->frameDelay < 0) return;
    // Commands and saved games may set any frame and count: they step in 32 bits.
    p->tick = Add32(p->tick, 1);
    // A delay of 2 holds each frame for three ticks, and a delay of 0 changes it on every tick.
    if (p->tick <= p->frameDelay) return;
    p->tick = 0;
    p->frame = Add32(p->frame, 1);
    // Both ends are included: frames 2 to 4 run 2, 3, 4, 2.
    if (p->frame > p->lastFrame) p->frame = p->firstFrame;
    if (p->sprite) p->sprite->frame = p->frame;
}

bool PointerCommandStep(Engine* e, int32_t target, int32_t command, int32_t p1, int32_t p2, int32_t* result) {
    MousePointer* p = e->mousePointer;
    if (!p || p->id != target) return false;
    *result = 1;
    switch (command) {
        // A move by game code is a move like the mouse's: its notification and the hit
        // tests follow once the step is done.
        case CMD_SET_POSITION:
            p->x = p1;
            p->y = p2;
            PlacePointer(e, p);
            e->hoverStale = HOVER_MOVED;
            break;
        case CMD_GET_POSITION: *result = PackPosition(p->x, p->y); break;
        case CMD_SET_SHOWN:
            p->shown = p1;
            // The record keeps p1 as given, so CMD_GET_SHOWN answers 5 after a 5 was set, while
            // the sprite is simply made visible.
            if (p->sprite) p->sprite->visible = p1 != 0;
            break;
        case CMD_GET_SHOWN: *result = p->shown; break;
        case CMD_DELETE:
            // The sprite is reached through the record, so it goes first. After the second call p
            // is gone and must not be read.
            ReleasePointerSprite(e);
            FreeMousePointer(e);
            break;
        case CMD_SET_ANIMATION:
            p->firstFrame = p1;
            p->lastFrame = p2;
            // The count restarts so that the new first frame gets its full delay.
            p->tick = 0;
            p->frame = p1;
            if (p->sprite) p->sprite->frame = p1;
            break;
        case CMD_SET_HOTSPOT:
            p->hotX = p1;
            p->hotY = p2;
            PlacePointer(e, p);
            break;
        default: *result = 0; break;
    }
    return true;
}
