// Items the player can carry: a name for the sentence line, frame images, a key colour
// and the two-object flag. Their sprites show only where the inventory lays them out.
#pragma once
#include <cstdint>

#include "engine/Images.h"

struct Engine;

struct IconSetup {
    int32_t id;
    const char* name;
    const char* frameFiles;  // names separated by '|'
    int32_t frameDelay;
    int32_t holdFrame;
    int32_t holdDelay;
    int32_t keyRed, keyGreen, keyBlue;
    int32_t twoObjects;
};

struct Icon {
    int32_t kind;
    int32_t id;
    int32_t header[2];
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
    Icon *next, *prev;
};

// Only while the engine runs; appends and loads the icon.
void CreateIcon(Engine* engine, const IconSetup* setup);
// The first icon with that id, carried or not.
Icon* FindIcon(Engine* engine, int32_t id);
void LoadIconGraphics(Engine* engine, Icon* icon);
void LoadAllIconGraphics(Engine* engine);
void UnloadAllIconGraphics(Engine* engine);
void ReleaseIconSprite(Icon* icon);
// Unlink and free; the sprite was released and the inventory's items of the icons were
// dropped (DropInventoryItems), since carried items point to them.
void FreeIcon(Engine* engine, Icon* icon);
void FreeIcons(Engine* engine);

// An icon's deletion: its sprite, the inventory items that carry it, the icon, then
// the inventory's layout.
bool IconCommandStep(Engine* engine, int32_t target, int32_t command, int32_t p1, int32_t p2, int32_t* result);
