/*
 * Keeps the engine's linked list of free-standing buttons: creates and appends them, loads their
 * images, highlights and clicks them at the pointer, lets commands change them and frees them.
 * Drawing state and hit tests are left to the shared image-button functions; the code here finds
 * the button they act on. Highlighting and clicking read e->mousePointer, so it must be set when
 * they run. A button's sprite is released before its record is freed.
 */
#include "frame/Button.h"

#include "command/Codes.h"
#include "command/Kinds.h"
#include "engine/Coordinates.h"
#include "engine/DebugLog.h"
#include "engine/Engine.h"
#include "engine/Lists.h"
#include "engine/Images.h"
#include "engine/NewRecord.h"
#include "frame/Pointer.h"

void CreateButton(Engine* e, const ButtonSetup* setup) {
    if (!setup) return;
    BeginLine(e->log, "Creating button...");
    Button* b = NewRecord<Button>(e, "failed: out of memory.");
    if (!b) return;
    // New buttons go to the tail, so where two overlap, ButtonAt meets the older one first.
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
    OpenImageButtonImages(e, b, setup->normalImage, setup->disabledImage, setup->highlightedImage);
    b->shown = setup->shown;
    Log(e->log, Info, "");
    // With the devices down the button just waits in the list; LoadGlobalGraphics later loads the
    // images of every listed button.
    if (e->devicesUp) LoadButtonImages(e, b);
    Log(e->log, Info, "...button set up.");
}

void LoadButtonImages(Engine* e, Button* b) { LoadImageButton(e, b, b->shown); }

void ReleaseButtonSprite(Engine*, Button* b) {
    if (b) ReleaseImageButton(b);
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
    FreeNodes(e->firstButton, e->lastButton, [](Button* b) { delete b; });
    Log(e->log, Info, "...buttons freed.");
}

void HighlightButtons(Engine* e) {
    const MousePointer* p = e->mousePointer;
    for (Button* b = e->firstButton; b; b = b->next) HighlightImageButton(b, p->x, p->y);
}

const Button* ButtonAt(const Engine* e, int32_t x, int32_t y) {
    for (const Button* b = e->firstButton; b; b = b->next)
        if (ImageButtonTakes(b, x, y)) return b;
    return nullptr;
}

void ClickButtons(Engine* e, int32_t mode) {
    const MousePointer* p = e->mousePointer;
    if (const Button* b = ButtonAt(e, p->x, p->y)) ClickImageButton(e, b, p->x, p->y, mode);
}

bool ButtonCommandStep(Engine* e, int32_t target, int32_t command, int32_t p1, int32_t p2, int32_t* result) {
    // False means that no button has this id. An unknown command for a button that was found still
    // returns true, with a result of 0.
    Button* b = FindNode(e->firstButton, target);
    if (!b) return false;
    *result = 1;
    switch (command) {
        case CMD_SET_POSITION: PlaceImageButton(e, b, p1, p2); break;
        case CMD_GET_POSITION: *result = PackPosition(b->x, b->y); break;
        case CMD_SET_SHOWN:
            SetImageButtonFlag(b, p1, p2);
            // A button shown or hidden under a resting pointer brings no mouse move, so the
            // highlight is marked stale here.
            e->hoverStale = HOVER_HIGHLIGHT;
            break;
        case CMD_GET_SHOWN: *result = ImageButtonFlag(b, p2); break;
        case CMD_DELETE:
            // The sprite goes first: FreeButton deletes the record through which it is reached,
            // and b must not be used afterwards.
            ReleaseButtonSprite(e, b);
            FreeButton(e, b);
            break;
        default: *result = 0; break;
    }
    return true;
}
