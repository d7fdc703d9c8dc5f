// Free-standing clickable pictures outside any scene (the inventory's arrows). Three
// frames: 0 normal, 1 disabled, 2 highlighted.
#pragma once
#include <cstdint>

#include "ui/ImageButton.h"

struct Engine;

struct ButtonSetup {
    int32_t id;
    int32_t enabled;
    int32_t code;
    int32_t x, y;
    int32_t height, width;
    const char* name;
    const char* normalImage;
    const char* disabledImage;
    const char* highlightedImage;
    int32_t shown;
};

struct Button : ImageButton {
    char name[129];
    Button *next, *prev;
};

// Creates, appends and loads a button; nothing without a setup record.
void CreateButton(Engine* engine, const ButtonSetup* setup);
void LoadButtonImages(Engine* engine, Button* button);
void ReleaseButtonSprite(Engine* engine, Button* button);
// Unlinks and frees one button; the caller released its sprite.
void FreeButton(Engine* engine, Button* button);
void FreeAllButtons(Engine* engine);

// Frame 2 under the pointer and 0 elsewhere for enabled, shown buttons; every sprite's
// visible flag follows its button's shown flag.
void HighlightButtons(Engine* engine);
// The first enabled, shown button at (x, y); null for none.
const Button* ButtonAt(const Engine* engine, int32_t x, int32_t y);
// The button at the pointer raises its code.
void ClickButtons(Engine* engine, int32_t mode);

bool ButtonCommandStep(Engine* engine, int32_t target, int32_t command, int32_t p1, int32_t p2, int32_t* result);
