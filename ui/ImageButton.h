// The core that buttons and verbs share: a box on the virtual screen with three images
// (sprite frames 0 normal, 1 disabled, 2 highlighted), enabled and shown flags, and a
// notification code raised when it is clicked.
#pragma once
#include <cstdint>

#include "archive/Archive.h"
#include "engine/graph/Graph.h"

struct Engine;

struct ImageButton {
    int32_t kind;
    int32_t id;
    int32_t enabled;
    int32_t code;
    int32_t x, y;
    int32_t height, width;
    ResourceLocation images[3];  // normal, disabled, highlighted
    Sprite* sprite;
    int32_t shown;
};

// Looks up the three images by name; a missing name is looked up as "".
void OpenImageButtonImages(Engine* engine, ImageButton* button, const char* normal, const char* disabled,
                           const char* highlighted);

// A sprite at the button's place with its images as frames, showing frame 0, or 1 when
// disabled. Nothing when no sprite can be made.
void LoadImageButton(Engine* engine, ImageButton* button, int32_t visible);
void ReleaseImageButton(ImageButton* button);

// Enabled and shown: frame 2 when (px, py) is inside, else 0. The sprite's visible flag
// follows the shown flag in every case. Nothing without a sprite.
void HighlightImageButton(ImageButton* button, int32_t px, int32_t py);
// Whether a click at (px, py) takes the button: enabled, shown and under it.
bool ImageButtonTakes(const ImageButton* button, int32_t px, int32_t py);
// When the button takes a click at (px, py): raises its code with `mode` and answers true.
bool ClickImageButton(Engine* engine, const ImageButton* button, int32_t px, int32_t py, int32_t mode);

// CMD_SET_SHOWN and CMD_GET_SHOWN: p2 = 0 is the enabled flag, else the shown flag. A
// disabled button shows frame 1 at once.
void SetImageButtonFlag(ImageButton* button, int32_t value, int32_t which);
int32_t ImageButtonFlag(const ImageButton* button, int32_t which);

// Moves the button and its sprite.
void PlaceImageButton(Engine* engine, ImageButton* button, int32_t x, int32_t y);
