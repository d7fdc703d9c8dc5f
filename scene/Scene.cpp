/*
 * Keeps the engine's linked list of scenes and decides which one is active. Activation first
 * deactivates the old scene, then loads the images, updates the hover and notifies; deactivation
 * notifies first and frees the images after. Handlers run in the middle of these steps and may
 * activate, deactivate or free scenes, so a scene's id is copied beforehand and SceneAlive is
 * asked before the pointer is used again. The deactivating flag stops a second deactivation of the
 * same scene while its handler runs.
 */
#include "scene/Scene.h"

#include <new>

#include "command/Codes.h"
#include "command/Notify.h"
#include "engine/Coordinates.h"
#include "engine/DebugLog.h"
#include "engine/Engine.h"
#include "engine/Images.h"
#include "engine/Lists.h"
#include "scene/SceneObject.h"

namespace {

// One line: prefix, the scene's name, "...".
void LogNamed(Engine* e, const char* prefix, const char* name) {
    BeginLine(e->log, prefix);
    BeginLine(e->log, name);
    Log(e->log, Info, "...");
}

}  // namespace

// Compares addresses without reading through `scene`, so it may be asked about a record already
// deleted.
bool SceneAlive(const Engine* e, const Scene* scene) {
    for (const Scene* s = e->firstScene; s; s = s->next)
        if (s == scene) return true;
    return false;
}

void CreateScene(Engine* e, const SceneSetup* setup) {
    if (!setup) return;
    Scene* s = new (std::nothrow) Scene{};
    if (!s) return;
    LogNamed(e, "Creating scene: ", setup->name ? setup->name : "");
    s->engine = e;
    s->next = e->firstScene;
    if (e->firstScene) e->firstScene->prev = s;
    e->firstScene = s;
    s->id = setup->id;
    CopyText(s->name, setup->name, 128);
    OpenResource(e->archive, setup->backgroundFile ? setup->backgroundFile : "", &s->background);
    s->x = setup->x;
    s->y = setup->y;
    s->width = setup->width;
    s->height = setup->height;
    s->viewX = setup->viewX;
    s->viewY = setup->viewY;
    s->handler = setup->handler;
    Log(e->log, Info, "...scene created.");
}

Scene* FindScene(Engine* e, int32_t id) { return FindNode(e->firstScene, id); }

void AddSceneObject(Engine* e, int32_t sceneId, const SceneObjectSetup* setup) {
    if (Scene* s = FindScene(e, sceneId)) CreateSceneObject(s, setup);
}

int32_t ActiveSceneId(const Engine* e) { return e->activeScene ? e->activeScene->id : -1; }

void ActivateScene(Scene* s) {
    Engine* e = s->engine;
    // Asked from inside its own deactivation: that finishes first, then activates it.
    if (s->deactivating) {
        s->activateAfterDeactivation = 1;
        return;
    }
    // A deactivation handler may itself activate a scene; each is deactivated in turn.
    for (int32_t guard = 0; e->activeScene && guard < 8; ++guard) {
        // Eight rounds at most: two scenes whose handlers activate each other would otherwise keep
        // this going for ever.
        Scene* previous = e->activeScene;
        // Asked from inside the active scene's deactivation: this scene takes over.
        if (previous->deactivating) break;
        DeactivateScene(previous);
        // The handler may have freed s, which must not be touched then, or have activated it
        // already, which leaves nothing to do.
        if (!SceneAlive(e, s) || e->activeScene == s) return;
    }
    // Handlers that kept activating scenes of their own have the last word.
    if (e->activeScene && !e->activeScene->deactivating) return;
    LogNamed(e, "Activating scene: ", s->name);
    // When this runs inside the old scene's deactivation, the outer DeactivateScene finds another
    // scene here and leaves it active.
    e->activeScene = s;
    if (!s->imagesLoaded && e->devicesUp) LoadSceneImages(s);
    SceneSoundHook(s);
    // Copied because the hover notification from the hit test may free the scene.
    const int32_t id = s->id;
    HitTestSceneObjects(s, 0);
    SendNotification(e, id, NOTIFY_ACTIVATE, 0, 0);
    Log(e->log, Info, "...scene activated.");
}

void DeactivateScene(Scene* s) {
    Engine* e = s->engine;
    if (e->activeScene != s || s->deactivating) return;
    s->deactivating = 1;
    const int32_t id = s->id;
    LogNamed(e, "Deactivating scene: ", s->name);
    SendNotification(e, id, NOTIFY_DEACTIVATE, 0, 0);
    const bool alive = SceneAlive(e, s);
    if (alive) {
        s->deactivating = 0;
        if (e->activeScene == s) e->activeScene = nullptr;
        if (s->imagesLoaded) FreeSceneImages(s);
        SceneSoundHook(s);
    }
    // The scene is no longer active, even if a handler has activated another meanwhile.
    NotifyGameHandler(e, id, NOTIFY_OBJECT_HOVER, 0, 0);
    Log(e->log, Info, "...scene deactivated.");
    // Asked again, since the game handler just called may have freed the scene. The request is
    // cleared before it is carried out, or the next deactivation would activate the scene again.
    if (alive && SceneAlive(e, s) && s->activateAfterDeactivation) {
        s->activateAfterDeactivation = 0;
        ActivateScene(s);
    }
}

void FreeScene(Scene* s) {
    if (!s) return;
    Engine* e = s->engine;
    LogNamed(e, "Freeing scene: ", s->name);
    DeactivateScene(s);
    // A handler may have freed the scene during the call above; going on would delete it twice.
    if (!SceneAlive(e, s)) return;
    // Freed from inside its own deactivation: finish what that would have done.
    if (e->activeScene == s) e->activeScene = nullptr;
    // Sprites go before the records, since FreeSceneObjects deletes objects without releasing
    // theirs.
    if (s->imagesLoaded) FreeSceneImages(s);
    FreeSceneObjects(s);
    SceneSoundHook(s);
    (s->prev ? s->prev->next : e->firstScene) = s->next;
    if (s->next) s->next->prev = s->prev;
    Log(e->log, Info, "...scene freed.");
    delete s;
}

void FreeAllScenes(Engine* e) {
    while (e->firstScene) FreeScene(e->firstScene);
    e->activeScene = nullptr;
}

void LoadSceneImages(Scene* s) {
    Engine* e = s->engine;
    if (s->imagesLoaded) FreeSceneImages(s);
    s->backgroundImage = LoadPanelImage(e, s->background);
    for (SceneObject* o = s->firstObject; o; o = o->next) LoadObjectImages(s, o);
    // Set even if the background failed to load, so DrawSceneBackground tests the image as well.
    s->imagesLoaded = 1;
}

void FreeSceneImages(Scene* s) {
    FreePanelImage(s->backgroundImage);
    for (SceneObject* o = s->firstObject; o; o = o->next) ReleaseObjectSprite(o);
    s->imagesLoaded = 0;
}

void DrawSceneBackground(Scene* s) {
    if (!s->imagesLoaded || !s->backgroundImage) return;
    if (!GRAPH_GetBackBuffer()) return;
    const Engine* e = s->engine;
    // A scene at x 100 with viewX 30 starts at 70 before ToDisplayX converts it.
    GRAPH_BltBitplane(s->backgroundImage, ToDisplayX(e, Sub32(s->x, s->viewX)), ToDisplayY(e, Sub32(s->y, s->viewY)));
    GRAPH_ReleaseBackBuffer();
}

int32_t CallSceneHandler(Scene* s, int32_t id, int32_t code, int32_t p1, int32_t p2) {
    return s->handler ? s->handler(s, id, code, p1, p2) : 1;
}

void SceneSoundHook(Scene*) {}

// False leaves *result as it was: another command, or no scene with that id. True means a scene
// took the command, even when nothing changed, as when an inactive scene is hidden.
bool SceneCommandStep(Engine* e, int32_t target, int32_t command, int32_t p1, int32_t, int32_t* result) {
    if (command != CMD_SET_SHOWN && command != CMD_GET_SHOWN && command != CMD_DELETE) return false;
    Scene* s = FindScene(e, target);
    if (!s) return false;
    *result = 1;
    if (command == CMD_SET_SHOWN) {
        if (p1)
            ActivateScene(s);
        else
            DeactivateScene(s);
    } else if (command == CMD_GET_SHOWN) {
        *result = e->activeScene == s ? 1 : 0;
    } else {
        FreeScene(s);
    }
    return true;
}
