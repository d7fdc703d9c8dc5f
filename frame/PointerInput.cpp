/*
 * Routes pointer moves and presses to the notification, the hit tests and the highlights, all
 * working on the engine's single pointer record.
 */
#include "frame/PointerInput.h"

#include "command/Codes.h"
#include "command/Notify.h"
#include "engine/Coordinates.h"
#include "engine/Engine.h"
#include "frame/Button.h"
#include "frame/Pointer.h"
#include "scene/Scene.h"
#include "scene/SceneObject.h"
#include "ui/CommandMenu.h"
#include "ui/Inventory.h"

int32_t PointerShown(const Engine* e) { return e->mousePointer && e->mousePointer->shown ? 1 : 0; }

namespace {

void PointerMoved(Engine* e) {
    const MousePointer* p = e->mousePointer;
    SendNotification(e, p->id, NOTIFY_POINTER_MOVED, p->x, p->y);
    PointerHitTest(e, 0);
}

}  // namespace

void MovePointer(Engine* e, int32_t x, int32_t y) {
    // The pointer must exist here; a hidden one is still moved and announced.
    MousePointer* p = e->mousePointer;
    p->x = x;
    p->y = y;
    PlacePointer(e, p);
    PointerMoved(e);
}

void HighlightUnderPointer(Engine* e) {
    if (!PointerShown(e)) return;
    if (e->commandMenu && e->commandMenu->shown) HighlightVerbs(e);
    HighlightButtons(e);
}

void ClickUnderPointer(Engine* e, int32_t mode) {
    if (mode == 0 || !PointerShown(e)) return;
    // A verb that takes the click keeps it from a button beneath.
    if (e->commandMenu && e->commandMenu->shown && ClickVerbs(e, mode)) return;
    ClickButtons(e, mode);
}

void PointerHitTest(Engine* e, int32_t mode) {
    ClickUnderPointer(e, mode);
    InventoryPointerTest(e, mode);
    // Read only now, so a scene switched by an earlier stage is the one tested.
    if (e->activeScene) HitTestSceneObjects(e->activeScene, mode);
}

void FollowHover(Engine* e) {
    const int32_t stale = e->hoverStale;
    // Cleared before the follow-up, so a mark set while that runs waits for the next call.
    e->hoverStale = HOVER_CURRENT;
    if (stale == HOVER_MOVED)
        PointerMoved(e);
    else if (stale == HOVER_HIGHLIGHT)
        HighlightUnderPointer(e);
}
