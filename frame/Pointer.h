// The engine's own animated mouse pointer: a sprite in the overlay set, drawn over
// everything but the console. Its position is the virtual position of its hot spot.
#pragma once
#include <cstdint>

#include "engine/Images.h"

struct Engine;

struct PointerSetup {
    int32_t id;
    int32_t shown;
    const char* frameFiles;  // names separated by '|'
    int32_t x, y;
    int32_t width, height;
    int32_t firstFrame, lastFrame;
    int32_t hotX, hotY;
    int32_t frameDelay;      // ticks per frame minus one; negative: no animation
    int32_t keyRed, keyGreen, keyBlue;
};

struct MousePointer {
    int32_t kind;
    int32_t id;
    int32_t shown;
    int32_t x, y;
    int32_t width, height;
    FrameFile* frames;
    int32_t firstFrame, lastFrame;
    int32_t hotX, hotY;
    int32_t keyRed, keyGreen, keyBlue;
    Sprite* sprite;
    int32_t frameDelay;
    int32_t tick;
    int32_t frame;
};

// Replaces any existing pointer; only while the engine runs.
void CreateMousePointer(Engine* engine, const PointerSetup* setup);
void LoadPointerImages(Engine* engine);
void ReleasePointerSprite(Engine* engine);
// Frees the frame list and the record; only while the engine runs.
void FreeMousePointer(Engine* engine);

// One animation step, first to last frame in a loop; per game tick.
void AnimatePointer(Engine* engine);

// The sprite goes to the position less the hot spot.
void PlacePointer(Engine* engine, MousePointer* pointer);

// The pointer's commands.
bool PointerCommandStep(Engine* engine, int32_t target, int32_t command, int32_t p1, int32_t p2, int32_t* result);
