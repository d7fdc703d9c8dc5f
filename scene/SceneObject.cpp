/*
 * Manages the objects in a scene's list and the sprites that show them. A record lasts from
 * creation to deletion, its sprite only while the scene's images are loaded, so the setting
 * commands write to the record first and to the sprite if there is one, and LoadObjectImages
 * rebuilds the sprite from the record. Hit tests read the records alone and send what they find as
 * notifications to the scene.
 */
#include "scene/SceneObject.h"

#include "command/Codes.h"
#include "command/Notify.h"
#include "engine/Animation.h"
#include "engine/Coordinates.h"
#include "engine/DebugLog.h"
#include "engine/Engine.h"
#include "engine/Lists.h"
#include "engine/NewRecord.h"
#include "frame/Pointer.h"
#include "scene/Scene.h"

namespace {

void PlaceObject(const Scene* s, SceneObject* o) {
    if (o->sprite)
        PlaceSprite(s->engine, o->sprite, Sub32(Add32(s->x, o->x), s->viewX), Sub32(Add32(s->y, o->y), s->viewY));
}

bool Hit(const SceneObject* o, int32_t px, int32_t py) { return InsideBox(px, py, o->x, o->y, o->width, o->height); }

// Leaves the sprite alone: whoever frees a record must have called ReleaseObjectSprite before, or
// the sprite can no longer be reached.
void FreeRecord(SceneObject* o) {
    FreeFrameList(&o->frames);
    delete o;
}

}  // namespace

void CreateSceneObject(Scene* s, const SceneObjectSetup* setup) {
    if (!setup) return;
    Engine* e = s->engine;
    BeginLine(e->log, "Creating object: ");
    BeginLine(e->log, setup->name);
    BeginLine(e->log, "...");
    SceneObject* o = NewRecord<SceneObject>(e, "failed: out of memory.");
    if (!o) return;
    // Appended at the tail, so creation order decides which of two overlapping objects is hit and
    // which of two equal ids a command reaches first.
    AppendNode(o, s->firstObject, s->lastObject);
    o->kind = KIND_SCENE_OBJECT;
    o->id = setup->id;
    o->shown = setup->shown;
    CopyText(o->name, setup->name, 128);
    o->x = setup->x;
    o->y = setup->y;
    o->width = setup->width;
    o->height = setup->height;
    o->depth = setup->depth;
    o->passive = setup->passive;
    o->hasImage = setup->hasImage;
    o->frameDelay = setup->frameDelay;
    o->holdFrame = setup->holdFrame;
    o->holdDelay = setup->holdDelay;
    o->keyRed = setup->keyRed;
    o->keyGreen = setup->keyGreen;
    o->keyBlue = setup->keyBlue;
    o->twoObjects = setup->twoObjects;
    o->frameCount = BuildFrameList(e, setup->frameFiles, &o->frames);
    Log(e->log, Info, "");
    if (s->imagesLoaded) LoadObjectImages(s, o);
    Log(e->log, Info, "...object created.");
}

void LoadObjectImages(Scene* s, SceneObject* o) {
    Engine* e = s->engine;
    // Overwrites the pointer, so an earlier sprite must have been released first, as
    // LoadSceneImages does through FreeSceneImages.
    o->sprite = GRAPH_CreateSprite();
    if (!o->sprite) return;
    SetSpriteKey(o->sprite, o->keyRed, o->keyGreen, o->keyBlue);
    o->sprite->visible = o->hasImage && o->shown ? 1 : 0;
    PlaceObject(s, o);
    o->sprite->depth = o->depth;
    LoadFrames(e, o->frames, o->sprite);
}

void ReleaseObjectSprite(SceneObject* o) {
    if (!o->sprite) return;
    GRAPH_ReleaseSprite(o->sprite);
    o->sprite = nullptr;
}

void FreeSceneObject(Scene* s, SceneObject* o) {
    if (!o) return;
    Engine* e = s->engine;
    BeginLine(e->log, "Freeing a single object: ");
    BeginLine(e->log, o->name);
    Log(e->log, Info, "...");
    UnlinkNode(o, s->firstObject, s->lastObject);
    FreeRecord(o);
    Log(e->log, Info, "...object freed.");
}

void FreeSceneObjects(Scene* s) {
    if (!s->firstObject) return;
    Engine* e = s->engine;
    Log(e->log, Info, "Freeing objects...");
    FreeNodes(s->firstObject, s->lastObject, FreeRecord);
    Log(e->log, Info, "...objects freed.");
}

SceneObject* FindSceneObject(Scene* s, int32_t id) { return FindNode(s->firstObject, id); }

const SceneObject* SceneObjectAt(const Scene* s, int32_t x, int32_t y) {
    // Objects are hit in scene coordinates: pointer - scene position + view offset.
    const int32_t px = Add32(Sub32(x, s->x), s->viewX), py = Add32(Sub32(y, s->y), s->viewY);
    for (const SceneObject* o = s->firstObject; o; o = o->next)
        if (!o->passive && Hit(o, px, py)) return o;
    return nullptr;
}

void HitTestSceneObjects(Scene* s, int32_t mode) {
    Engine* e = s->engine;
    const MousePointer* p = e->mousePointer;
    if (!p) return;
    const SceneObject* o = SceneObjectAt(s, p->x, p->y);
    // A click on an object leaves the remembered hover as it is; a left click that hits nothing
    // falls through and sets it to 0.
    if (o && mode == BUTTON_LEFT) {
        SendNotification(e, s->id, NOTIFY_OBJECT_CLICKED, o->id, 0);
        return;
    }
    // 0 stands for no object, so an object with id 0 cannot be told from none.
    const int32_t hovered = o && mode == 0 ? o->id : 0;
    if (hovered == s->hoverObjectId) return;
    // Stored before the notification, so a hit test made by the handler does not report the same
    // change again, and s is not touched after a call that may free it.
    s->hoverObjectId = hovered;
    SendNotification(e, s->id, NOTIFY_OBJECT_HOVER, hovered, 0);
}

uint32_t SceneObjectCommand(Scene* s, int32_t id, int32_t command, int32_t p1, int32_t p2) {
    // Set ahead and cleared when the walk ends without a taker, since a returned 0 can also mean
    // hidden or depth 0.
    s->objectCommandFound = 1;
    for (SceneObject* o = s->firstObject; o; o = o->next) {
        if (o->id != id) continue;
        switch (command) {
            case CMD_SET_POSITION:
                o->x = p1;
                o->y = p2;
                PlaceObject(s, o);
                return 1;
            case CMD_GET_POSITION: return uint32_t(PackPosition(o->x, o->y));
            case CMD_SET_SHOWN:
                o->shown = p1;
                if (o->sprite) o->sprite->visible = p1;
                return 1;
            case CMD_GET_SHOWN: return uint32_t(o->shown);
            case CMD_DELETE:
                // Released while the record still holds the pointer. The return below matters too:
                // the loop would read next from a deleted object.
                ReleaseObjectSprite(o);
                FreeSceneObject(s, o);
                return 1;
            case CMD_SET_DEPTH:
                o->depth = p1;
                if (o->sprite) o->sprite->depth = p1;
                return 1;
            case CMD_GET_DEPTH: return uint32_t(o->depth);
            default: break;  // not taken: the walk goes on
        }
    }
    s->objectCommandFound = 0;
    return 0;
}

// AdvanceAnimation comes first in the condition, so the animation moves on even without a sprite.
void AnimateSceneObjects(Scene* s) {
    for (SceneObject* o = s->firstObject; o; o = o->next)
        if (AdvanceAnimation(o->tick, o->frame, o->frameCount, o->frameDelay, o->holdFrame, o->holdDelay) && o->sprite)
            o->sprite->frame = o->frame;
}

// True with an active scene even if no object took the command; *result is then 0. Without an
// active scene *result is left alone.
bool ObjectCommandStep(Engine* e, int32_t target, int32_t command, int32_t p1, int32_t p2, int32_t* result) {
    Scene* s = e->activeScene;
    if (!s) return false;
    const uint32_t answer = SceneObjectCommand(s, target, command, p1, p2);
    *result = s->objectCommandFound ? int32_t(answer) : 0;
    return true;
}
