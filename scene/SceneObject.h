// What a scene holds: pictures, animations and invisible clickable areas, drawn as
// sprites, animated per tick and hit-tested against the pointer.
#pragma once
#include <cstdint>

#include "engine/Images.h"

struct Engine;
struct Scene;

struct SceneObjectSetup {
    int32_t id;
    int32_t shown;
    const char* name;
    const char* frameFiles;  // names separated by '|'; may be empty
    int32_t x, y;
    int32_t width, height;
    int32_t depth;
    int32_t passive;         // never hit by the pointer
    int32_t hasImage;
    int32_t frameDelay;      // ticks per frame minus one; negative: no animation
    int32_t holdFrame;
    int32_t holdDelay;
    int32_t keyRed, keyGreen, keyBlue;
    int32_t twoObjects;
};

struct SceneObject {
    int32_t kind;
    int32_t id;
    int32_t shown;
    int32_t x, y;
    int32_t width, height;
    int32_t depth;
    int32_t passive;
    int32_t hasImage;
    char name[129];
    FrameFile* frames;
    int32_t keyRed, keyGreen, keyBlue;
    Sprite* sprite;
    int32_t frameDelay;
    int32_t tick;
    int32_t frame;
    int32_t frameCount;
    int32_t holdFrame, holdDelay;
    int32_t twoObjects;
    SceneObject *next, *prev;
};

void CreateSceneObject(Scene* scene, const SceneObjectSetup* setup);
void LoadObjectImages(Scene* scene, SceneObject* object);
void ReleaseObjectSprite(SceneObject* object);
void FreeSceneObject(Scene* scene, SceneObject* object);
void FreeSceneObjects(Scene* scene);
SceneObject* FindSceneObject(Scene* scene, int32_t id);

// The object a pointer at (x, y) hits: the first in list order that is not passive and
// covers the point, shown or not; null for none.
const SceneObject* SceneObjectAt(const Scene* scene, int32_t x, int32_t y);

// Mode 0: the hovered object changes (263). Mode 1: the object clicked (264).
// Other modes find nothing, so a remembered hover becomes 0.
void HitTestSceneObjects(Scene* scene, int32_t mode);

// The object commands, for objects of this scene; 0 when no object took it.
uint32_t SceneObjectCommand(Scene* scene, int32_t id, int32_t command, int32_t p1, int32_t p2);

// One animation step of every object; per game tick for the active scene.
void AnimateSceneObjects(Scene* scene);

// The last step of the search: the active scene's objects.
bool ObjectCommandStep(Engine* engine, int32_t target, int32_t command, int32_t p1, int32_t p2, int32_t* result);
