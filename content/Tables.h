// The game's element plan as data: every value the set-up passes to the engine.
#pragma once
#include <cstdint>

#include "frame/Button.h"
#include "frame/Pointer.h"
#include "scene/Scene.h"
#include "scene/SceneObject.h"
#include "ui/CommandLine.h"
#include "ui/CommandMenu.h"
#include "ui/Font.h"
#include "ui/Icon.h"
#include "ui/Inventory.h"

struct VerbRow {
    const char* format;
    const char* image;  // "give" for "m_give.pcx", "d_give.pcx", "h_give.pcx"
};
extern const VerbRow kVerbRows[VERB_COUNT];

extern const PointerSetup kPointer;
extern const ButtonSetup kButtons[2];
extern const InventorySetup kInventory;

struct ItemRow {
    const char* name;
    const char* frameFiles;
    int32_t twoObjects;
    int32_t delay;  // frame delay and hold delay
};
constexpr int32_t ITEM_COUNT = 14;
extern const ItemRow kItems[ITEM_COUNT];

extern const FontSetup kFont;
extern const CommandLineSetup kCommandLine;

struct SceneRow {
    int32_t id;
    const char* name;
    const char* background;
    int32_t width, height;
};
constexpr int32_t SCENE_COUNT = 5;
extern const SceneRow kScenes[SCENE_COUNT];

struct ObjectRow {
    int32_t scene;
    int32_t id;
    int32_t shown;
    const char* name;
    const char* frameFiles;
    int32_t x, y, width, height;
    int32_t depth;
    int32_t passive;
    int32_t hasImage;
    int32_t key;  // 1: magenta (255, 0, 255); 0: black
};
constexpr int32_t OBJECT_COUNT = 8;
extern const ObjectRow kObjects[OBJECT_COUNT];

// Text colours as 0xRRGGBB for palette entries 9 and 10.
constexpr int32_t NORMAL_TEXT = 0xe07400, NORMAL_SHADE = 0x9f2000;
constexpr int32_t BAND_TEXT = 0xffff00, BAND_SHADE = 0x808000;
