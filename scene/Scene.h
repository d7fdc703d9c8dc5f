// Scenes: a background and a list of objects, with an optional handler that hears every
// notification first while the scene is active. Only the active scene has its images
// loaded, is drawn, animated and hit by the mouse.
#pragma once
#include <cstdint>

#include "archive/Archive.h"
#include "engine/graph/Graph.h"

struct Engine;
struct Scene;
struct SceneObject;
struct SceneObjectSetup;

using SceneCallback = int32_t (*)(Scene* scene, int32_t id, int32_t code, int32_t p1, int32_t p2);

struct SceneSetup {
    int32_t id;
    int32_t reserved;
    const char* name;
    const char* backgroundFile;
    int32_t x, y;
    int32_t width, height;
    int32_t viewX, viewY;
    SceneCallback handler;
};

struct Scene {
    SceneCallback handler;
    int32_t id;
    char name[129];
    Engine* engine;
    Scene *next, *prev;
    SceneObject *firstObject, *lastObject;
    int32_t x, y;
    int32_t height, width;
    int32_t viewX, viewY;
    int32_t hoverObjectId;
    ResourceLocation background;
    Bitplane* backgroundImage;
    int32_t imagesLoaded;
    int32_t objectCommandFound;
    int32_t deactivating;  // guards against a handler freeing the scene mid-deactivation
    int32_t activateAfterDeactivation;  // asked for by a handler during its own deactivation
};

// Inserts a new scene at the head of the list; nothing without a setup record.
void CreateScene(Engine* engine, const SceneSetup* setup);
// The newest scene with that id, or null.
Scene* FindScene(Engine* engine, int32_t id);
void AddSceneObject(Engine* engine, int32_t sceneId, const SceneObjectSetup* setup);
// -1 when no scene is active.
int32_t ActiveSceneId(const Engine* engine);

// Deactivates the active scene (even this one), loads this one, raises its hover and 256.
void ActivateScene(Scene* scene);
// Only for the active scene: 257, no active scene, images freed, 263 with 0.
void DeactivateScene(Scene* scene);
// Deactivates, frees the objects, unlinks and releases the record.
void FreeScene(Scene* scene);
void FreeAllScenes(Engine* engine);

void LoadSceneImages(Scene* scene);
void FreeSceneImages(Scene* scene);
void DrawSceneBackground(Scene* scene);

// 1 without a handler, else the handler's answer.
int32_t CallSceneHandler(Scene* scene, int32_t id, int32_t code, int32_t p1, int32_t p2);

// Scenes play no sound; the engine calls this where a scene's sounds would load or stop.
void SceneSoundHook(Scene* scene);

// True while `scene` is still in the engine's list; handlers may free scenes.
bool SceneAlive(const Engine* engine, const Scene* scene);

bool SceneCommandStep(Engine* engine, int32_t target, int32_t command, int32_t p1, int32_t p2, int32_t* result);
