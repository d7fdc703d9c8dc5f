#include "command/Notify.h"

#include "engine/Engine.h"
#include "scene/Scene.h"

// A load puts the state back without telling anyone; it raises its own notification
// once it is done.
int32_t SendNotification(Engine* e, int32_t id, int32_t code, int32_t p1, int32_t p2) {
    if (e->restoring) return 1;
    if (e->activeScene) CallSceneHandler(e->activeScene, id, code, p1, p2);
    return NotifyGameHandler(e, id, code, p1, p2);
}

int32_t NotifyGameHandler(Engine* e, int32_t id, int32_t code, int32_t p1, int32_t p2) {
    if (e->restoring) return 1;
    return e->gameCallback ? e->gameCallback(e, id, code, p1, p2) : 1;
}
