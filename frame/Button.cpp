#include "frame/Button.h"

#include <new>

#include "command/Codes.h"
#include "command/Notify.h"
#include "engine/Coordinates.h"
#include "engine/DebugLog.h"
#include "engine/Engine.h"
#include "engine/Lists.h"
#include "engine/Images.h"
#include "frame/Pointer.h"

namespace {

bool Contains(const Button* b, int32_t px, int32_t py) { return InsideBox(px, py, b->x, b->y, b->width, b->height); }

}  // namespace

void CreateButton(Engine* e, const ButtonSetup* setup) {
    if (!setup) return;
    BeginLine(e->log, "Creating button...");
    Button* b = new (std::nothrow) Button{};
    if (!b) {
        Log(e->log, Error, "failed: out of memory.");
        return;
    }
    AppendNode(b, e->firstButton, e->lastButton);
    b->kind = KIND_BUTTON;
    b->id = setup->id;
    b->enabled = setup->enabled;
    b->code = setup->code;
    b->x = setup->x;
    b->y = setup->y;
    b->height = setup->height;
    b->width = setup->width;
    CopyText(b->name, setup->name, 128);
    OpenResource(e->archive, setup->normalImage ? setup->normalImage : "", &b->images[0]);
    OpenResource(e->archive, setup->disabledImage ? setup->disabledImage : "", &b->images[1]);
    OpenResource(e->archive, setup->highlightedImage ? setup->highlightedImage : "", &b->images[2]);
    b->shown = setup->shown;
    Log(e->log, Info, "");
    if (e->devicesUp) LoadButtonImages(e, b);
    Log(e->log, Info, "...button set up.");
}

void LoadButtonImages(Engine* e, Button* b) {
    b->sprite = CreateElementSprite(e, b->x, b->y, 0, b->shown);
    if (!b->sprite) return;
    for (const ResourceLocation& image : b->images) {
        Bitplane bp{};
        LoadElementImage(e, image, &bp, b->sprite);
    }
    b->sprite->frame = b->enabled ? 0 : 1;
}

void ReleaseButtonSprite(Engine*, Button* b) {
    if (!b || !b->sprite) return;
    GRAPH_ReleaseSprite(b->sprite);
    b->sprite = nullptr;
}

void FreeButton(Engine* e, Button* b) {
    if (!b) return;
    BeginLine(e->log, "Freeing a single button...");
    UnlinkNode(b, e->firstButton, e->lastButton);
    delete b;
    Log(e->log, Info, "freed.");
}

void FreeAllButtons(Engine* e) {
    if (!e->firstButton) return;
    Log(e->log, Info, "Freeing buttons...");
    for (Button* b = e->firstButton; b;) {
        Button* next = b->next;
        delete b;
        b = next;
    }
    e->firstButton = e->lastButton = nullptr;
    Log(e->log, Info, "...buttons freed.");
}

void HighlightButtons(Engine* e) {
    const MousePointer* p = e->mousePointer;
    for (Button* b = e->firstButton; b; b = b->next) {
        if (!b->sprite) continue;
        if (b->enabled && b->shown) b->sprite->frame = Contains(b, p->x, p->y) ? 2 : 0;
        b->sprite->visible = b->shown;
    }
}

void ClickButtons(Engine* e, int32_t mode) {
    const MousePointer* p = e->mousePointer;
    for (Button* b = e->firstButton; b; b = b->next) {
        if (b->enabled && b->shown && Contains(b, p->x, p->y)) {
            SendNotification(e, b->id, b->code, mode, 0);
            return;
        }
    }
}

bool ButtonCommandStep(Engine* e, int32_t target, int32_t command, int32_t p1, int32_t p2, int32_t* result) {
    Button* b = e->firstButton;
    while (b && b->id != target) b = b->next;
    if (!b) return false;
    *result = 1;
    switch (command) {
        case CMD_SET_POSITION:
            b->x = p1;
            b->y = p2;
            if (b->sprite) PlaceSprite(e, b->sprite, p1, p2);
            break;
        case CMD_GET_POSITION: *result = PackPosition(b->x, b->y); break;
        case CMD_SET_SHOWN:
            (p2 == 0 ? b->enabled : b->shown) = p1;
            if (b->sprite && !b->enabled) b->sprite->frame = 1;
            break;
        case CMD_GET_SHOWN: *result = p2 == 0 ? b->enabled : b->shown; break;
        case CMD_DELETE:
            ReleaseButtonSprite(e, b);
            FreeButton(e, b);
            break;
        default: *result = 0; break;
    }
    return true;
}
