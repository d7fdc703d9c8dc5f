// The verb panel: a background and nine verbs, each with normal, disabled and
// highlighted images (sprite frames 0, 1, 2) and a sentence format.
#pragma once
#include <cstdint>

#include "archive/Archive.h"
#include "engine/graph/Graph.h"
#include "ui/ImageButton.h"

struct Engine;

constexpr int32_t VERB_COUNT = 9;

struct VerbSetup {
    int32_t id;
    int32_t enabled;
    int32_t code;
    int32_t offsetX, offsetY;
    int32_t height, width;
    const char* format;
    const char* normalImage;
    const char* disabledImage;
    const char* highlightedImage;
    int32_t shown;
};

struct CommandMenuSetup {
    int32_t id;
    int32_t x, y;
    int32_t height, width;
    const char* background;
    int32_t shown;
    VerbSetup verbs[VERB_COUNT];
    const char* defaultFormat;
};

struct Verb : ImageButton {
    char format[129];
};

struct CommandMenu {
    int32_t kind;
    int32_t id;  // also the verb value of the default action
    int32_t shown;
    int32_t code;
    int32_t x, y;
    int32_t height, width;
    ResourceLocation background;
    Bitplane* backgroundImage;
    Verb* verbs[VERB_COUNT];  // null where allocation failed
    char defaultFormat[129];
};

// Replaces the menu (null only deletes it); only while the engine runs.
void SetupCommandMenu(Engine* engine, const CommandMenuSetup* setup);
void LoadCommandMenuGraphics(Engine* engine);
void UnloadCommandMenuGraphics(Engine* engine);
void FreeCommandMenu(Engine* engine);
void DrawCommandMenu(Engine* engine);
// Under the pointer an enabled, shown verb shows frame 2, else 0; visibility follows shown.
void HighlightVerbs(Engine* engine);
// The first enabled, shown verb of a shown menu at (x, y); null for none.
const Verb* VerbAt(const Engine* engine, int32_t x, int32_t y);
// The verb at the pointer raises its code; true when one did.
bool ClickVerbs(Engine* engine, int32_t button);
void MoveCommandMenu(Engine* engine, int32_t x, int32_t y);

bool CommandMenuCommandStep(Engine* engine, int32_t target, int32_t command, int32_t p1, int32_t p2,
                            int32_t* result);
