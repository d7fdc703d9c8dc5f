/*
 * Keeps the engine's list of icons and creates and releases the sprite of each. The record and its
 * frame files outlive the sprite, so graphics can be unloaded and later loaded again from the same
 * data. Freeing an icon removes only the record and its frame list, so its sprite and the
 * inventory's references must be gone first; IconCommandStep shows the full order.
 */
#include "ui/Icon.h"

#include "command/Codes.h"
#include "command/Kinds.h"
#include "engine/DebugLog.h"
#include "engine/Engine.h"
#include "engine/Lists.h"
#include "engine/NewRecord.h"
// An icon's deletion drops the inventory items that carry it; the inventory shows and
// animates icons: the two use each other.
#include "ui/Inventory.h"

void CreateIcon(Engine* e, const IconSetup* setup) {
    if (!e->running || !setup) return;
    BeginLine(e->log, "Creating icon: ");
    BeginLine(e->log, setup->name);
    BeginLine(e->log, "...");
    Icon* icon = NewRecord<Icon>(e, " failed: out of memory.");
    if (!icon) return;
    // Listed before its sprite is loaded, so an icon without graphics can still be found by id and
    // lend its name to the sentence line.
    AppendNode(icon, e->firstIcon, e->lastIcon);
    icon->kind = KIND_ICON;
    CopyText(icon->name, setup->name, 128);
    icon->frameDelay = setup->frameDelay;
    icon->holdFrame = setup->holdFrame;
    icon->holdDelay = setup->holdDelay;
    icon->keyRed = setup->keyRed;
    icon->keyGreen = setup->keyGreen;
    icon->keyBlue = setup->keyBlue;
    icon->twoObjects = setup->twoObjects;
    icon->id = setup->id;
    icon->frameCount = BuildFrameList(e, setup->frameFiles, &icon->frames);
    Log(e->log, Info, "");
    // With the devices down the sprite stays absent until LoadAllIconGraphics runs.
    if (e->devicesUp) LoadIconGraphics(e, icon);
    Log(e->log, Info, "...icon created.");
}

Icon* FindIcon(Engine* e, int32_t id) { return FindNode(e->firstIcon, id); }

void LoadIconGraphics(Engine* e, Icon* icon) {
    icon->sprite = GRAPH_CreateSprite();
    // Without a sprite the frames are not loaded, but the icon remains usable as a record.
    if (!icon->sprite) return;
    SetSpriteKey(icon->sprite, icon->keyRed, icon->keyGreen, icon->keyBlue);
    icon->sprite->visible = 0;
    LoadFrames(e, icon->frames, icon->sprite);
}

void LoadAllIconGraphics(Engine* e) {
    for (Icon* icon = e->firstIcon; icon; icon = icon->next) LoadIconGraphics(e, icon);
}

void UnloadAllIconGraphics(Engine* e) {
    for (Icon* icon = e->firstIcon; icon; icon = icon->next) ReleaseIconSprite(icon);
}

// Clearing the pointer makes a second call do nothing, so an icon deleted after all graphics were
// unloaded is not released twice.
void ReleaseIconSprite(Icon* icon) {
    if (!icon->sprite) return;
    GRAPH_ReleaseSprite(icon->sprite);
    icon->sprite = nullptr;
}

void FreeIcon(Engine* e, Icon* icon) {
    BeginLine(e->log, "Freeing a single icon: ");
    // The name lives inside the record, so it must be logged before the delete.
    BeginLine(e->log, icon->name);
    BeginLine(e->log, "...");
    UnlinkNode(icon, e->firstIcon, e->lastIcon);
    FreeFrameList(&icon->frames);
    delete icon;
    Log(e->log, Info, "freed.");
}

// Does not release sprites; UnloadAllIconGraphics has to run while the list still exists.
void FreeIcons(Engine* e) {
    if (!e->firstIcon) return;
    Log(e->log, Info, "Freeing icons...");
    FreeNodes(e->firstIcon, e->lastIcon, [](Icon* icon) {
        FreeFrameList(&icon->frames);
        delete icon;
    });
    Log(e->log, Info, "...icons freed.");
}

bool IconCommandStep(Engine* e, int32_t target, int32_t command, int32_t, int32_t, int32_t* result) {
    if (command != CMD_DELETE) return false;
    Icon* icon = FindIcon(e, target);
    if (!icon) return false;
    ReleaseIconSprite(icon);
    // Needs the icon still alive, as its address identifies the items to drop.
    DropInventoryItems(e, icon);
    FreeIcon(e, icon);
    // Runs last, so the layout works on an inventory that no longer refers to the deleted icon.
    LayoutInventory(e);
    *result = 1;
    return true;
}
