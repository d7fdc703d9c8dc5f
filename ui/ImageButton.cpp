/*
 * Runs a clickable box whose look is a sprite with three frames. Names are resolved to archive
 * locations first, and LoadImageButton then builds the sprite from them. Highlighting and flag
 * changes pick its frame, while clicks go through the same box test and end in a notification.
 * Without a sprite the flags, position and click test still work, since those paths don't need
 * one.
 */
#include "ui/ImageButton.h"

#include "command/Notify.h"
#include "engine/Coordinates.h"
#include "engine/Engine.h"
#include "engine/Images.h"

namespace {

bool Contains(const ImageButton* b, int32_t px, int32_t py) {
    return InsideBox(px, py, b->x, b->y, b->width, b->height);
}

}  // namespace

void OpenImageButtonImages(Engine* e, ImageButton* b, const char* normal, const char* disabled,
                           const char* highlighted) {
    // The order here matches the frame numbers used below: 0, 1, 2.
    const char* names[3] = {normal, disabled, highlighted};
    for (int i = 0; i < 3; ++i) OpenResource(e->archive, names[i] ? names[i] : "", &b->images[i]);
}

void LoadImageButton(Engine* e, ImageButton* b, int32_t visible) {
    b->sprite = CreateElementSprite(e, b->x, b->y, 0, visible);
    if (!b->sprite) return;
    for (const ResourceLocation& image : b->images) {
        Bitplane bp{};
        LoadElementImage(e, image, &bp, b->sprite);
    }
    // A disabled button must start on frame 1, because HighlightImageButton leaves the frame of a
    // disabled button alone.
    b->sprite->frame = b->enabled ? 0 : 1;
}

void ReleaseImageButton(ImageButton* b) {
    if (!b->sprite) return;
    GRAPH_ReleaseSprite(b->sprite);
    b->sprite = nullptr;
}

void HighlightImageButton(ImageButton* b, int32_t px, int32_t py) {
    if (!b->sprite) return;
    if (b->enabled && b->shown) b->sprite->frame = Contains(b, px, py) ? 2 : 0;
    b->sprite->visible = b->shown;
}

bool ImageButtonTakes(const ImageButton* b, int32_t px, int32_t py) {
    return b->enabled && b->shown && Contains(b, px, py);
}

bool ClickImageButton(Engine* e, const ImageButton* b, int32_t px, int32_t py, int32_t mode) {
    if (!ImageButtonTakes(b, px, py)) return false;
    SendNotification(e, b->id, b->code, mode, 0);
    return true;
}

void SetImageButtonFlag(ImageButton* b, int32_t value, int32_t which) {
    (which == 0 ? b->enabled : b->shown) = value;
    // Enabling changes no frame here; the next HighlightImageButton call picks 0 or 2 if the
    // button is shown.
    if (b->sprite && !b->enabled) b->sprite->frame = 1;
}

int32_t ImageButtonFlag(const ImageButton* b, int32_t which) { return which == 0 ? b->enabled : b->shown; }

void PlaceImageButton(Engine* e, ImageButton* b, int32_t x, int32_t y) {
    b->x = x;
    b->y = y;
    if (b->sprite) PlaceSprite(e, b->sprite, x, y);
}
