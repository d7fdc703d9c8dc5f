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

void MovePointer(Engine* e, int32_t x, int32_t y) {
    MousePointer* p = e->mousePointer;
    p->x = x;
    p->y = y;
    PlacePointer(e, p);
    SendNotification(e, p->id, NOTIFY_POINTER_MOVED, x, y);
    PointerHitTest(e, 0);
}

void HighlightUnderPointer(Engine* e) {
    if (!PointerShown(e)) return;
    if (e->commandMenu && e->commandMenu->shown) HighlightVerbs(e);
    HighlightButtons(e);
}

void ClickUnderPointer(Engine* e, int32_t mode) {
    if (mode == 0 || !PointerShown(e)) return;
    if (e->commandMenu && e->commandMenu->shown && ClickVerbs(e, mode)) return;
    ClickButtons(e, mode);
}

void PointerHitTest(Engine* e, int32_t mode) {
    ClickUnderPointer(e, mode);
    InventoryPointerTest(e, mode);
    if (e->activeScene) HitTestSceneObjects(e->activeScene, mode);
}

bool PointerCommandStep(Engine* e, int32_t target, int32_t command, int32_t p1, int32_t p2, int32_t* result) {
    MousePointer* p = e->mousePointer;
    if (!p || p->id != target) return false;
    if (command != CMD_SET_POSITION) return PointerOwnCommandStep(e, command, p1, p2, result);
    MovePointer(e, p1, p2);
    *result = 1;
    return true;
}

bool CommandMenuInputStep(Engine* e, int32_t target, int32_t command, int32_t p1, int32_t p2, int32_t* result) {
    // The menu's own id comes first, as in its step: only a verb's flags change here.
    const bool verbFlags = command == CMD_SET_SHOWN && e->commandMenu && e->commandMenu->id != target;
    if (!CommandMenuCommandStep(e, target, command, p1, p2, result)) return false;
    if (verbFlags) HighlightUnderPointer(e);
    return true;
}

bool ButtonInputStep(Engine* e, int32_t target, int32_t command, int32_t p1, int32_t p2, int32_t* result) {
    if (!ButtonCommandStep(e, target, command, p1, p2, result)) return false;
    if (command == CMD_SET_SHOWN) HighlightUnderPointer(e);
    return true;
}
