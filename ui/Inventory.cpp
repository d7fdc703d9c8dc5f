/*
 * Keeps the carried icons in a singly linked list and maps list positions to grid cells, row by
 * row from the scroll row. Commands arrive through InventoryCommandStep, which changes the list or
 * panel and then has LayoutInventory move and show the icon sprites. InventoryPointerTest uses the
 * reverse mapping to turn the pointer's place into an item and raises click and hover
 * notifications. The engine holds at most one inventory, so setup tears down the old one before
 * building another.
 */
#include "ui/Inventory.h"

#include <new>

#include "command/Codes.h"
#include "command/Notify.h"
#include "engine/Animation.h"
#include "engine/Coordinates.h"
#include "engine/DebugLog.h"
#include "engine/Engine.h"
#include "engine/Images.h"
#include "engine/NewRecord.h"
#include "frame/Pointer.h"
#include "ui/Icon.h"

namespace {

int32_t CountItems(const Inventory* inv) {
    int32_t n = 0;
    for (const InventoryItem* item = inv->items; item; item = item->next) ++n;
    return n;
}

void FreeItems(Inventory* inv) {
    for (InventoryItem* item = inv->items; item;) {
        // The link must be read before the item that holds it is deleted.
        InventoryItem* next = item->next;
        delete item;
        item = next;
    }
    inv->items = nullptr;
}

InventoryItem* FindItem(Inventory* inv, const Icon* icon) {
    for (InventoryItem* item = inv->items; item; item = item->next)
        if (item->icon == icon) return item;
    return nullptr;
}

void Raise(Engine* e, const Inventory* inv, int32_t subCode, int32_t value) {
    SendNotification(e, inv->id, inv->code, subCode, value);
}

}  // namespace

void SetupInventory(Engine* e, const InventorySetup* setup) {
    if (!e->running) return;
    // The old inventory goes even when setup is null. Its graphics are unloaded first, because the
    // image pointer lives in the record that FreeInventory deletes.
    if (e->inventory) {
        UnloadInventoryGraphics(e);
        FreeInventory(e);
    }
    if (!setup) return;
    BeginLine(e->log, "Setting up inventory...");
    Inventory* inv = NewRecord<Inventory>(e, "failed: out of memory.");
    if (!inv) return;
    inv->kind = KIND_INVENTORY;
    inv->id = setup->id;
    inv->shown = setup->shown;
    inv->code = setup->code;
    inv->x = setup->x;
    inv->y = setup->y;
    inv->height = setup->height;
    inv->width = setup->width;
    OpenResource(e->archive, setup->background ? setup->background : "", &inv->background);
    inv->rows = setup->rows;
    inv->columns = setup->columns;
    inv->gridX = setup->gridX;
    inv->gridY = setup->gridY;
    inv->cellWidth = setup->cellWidth;
    inv->cellHeight = setup->cellHeight;
    // Must come before LoadInventoryGraphics, which finds the inventory through the engine.
    e->inventory = inv;
    Log(e->log, Info, "");
    // With the devices down the background stays unloaded, and DrawInventory draws nothing while
    // there is no image.
    if (e->devicesUp) LoadInventoryGraphics(e);
    Log(e->log, Info, "...inventory set up.");
}

void LoadInventoryGraphics(Engine* e) {
    Inventory* inv = e->inventory;
    if (!inv) return;
    inv->backgroundImage = LoadPanelImage(e, inv->background);
}

void UnloadInventoryGraphics(Engine* e) {
    Inventory* inv = e->inventory;
    if (inv) FreePanelImage(inv->backgroundImage);
}

void FreeInventory(Engine* e) {
    Inventory* inv = e->inventory;
    if (!inv) return;
    Log(e->log, Info, "Freeing inventory...");
    // Deletes the list items only; the icons they point to live on.
    FreeItems(inv);
    delete inv;
    e->inventory = nullptr;
    Log(e->log, Info, "...inventory freed.");
}

void DrawInventory(Engine* e) {
    const Inventory* inv = e->inventory;
    if (!inv || !inv->shown || !inv->backgroundImage) return;
    GRAPH_GetBackBuffer();
    GRAPH_BltBitplane(inv->backgroundImage, ToDisplayX(e, inv->x), ToDisplayY(e, inv->y));
    GRAPH_ReleaseBackBuffer();
}

void LayoutInventory(Engine* e) {
    // Hiding all icon sprites first covers icons that were just removed or scrolled out of view,
    // as the loop below touches only those in the visible rows. A hidden inventory stops after
    // this and raises no scroll state.
    for (Icon* icon = e->firstIcon; icon; icon = icon->next)
        if (icon->sprite) icon->sprite->visible = 0;
    Inventory* inv = e->inventory;
    if (!inv || !inv->shown) return;
    int32_t flags = inv->scrollRow > 0 ? 1 : 0;
    // Visible items have indexes from first up to but not including end, worked out in 64 bits so
    // that the products can't overflow. With 4 columns, 2 rows and scrollRow 1, first is 4 and end
    // is 12.
    const int64_t first = int64_t(inv->scrollRow) * inv->columns, end = first + int64_t(inv->rows) * inv->columns;
    int64_t index = 0;
    int32_t column = 0, row = 0;
    for (InventoryItem* item = inv->items; item; item = item->next, ++index) {
        // Skips rather than breaks past the end, so that index finishes as the total item count
        // needed for the flag below.
        if (index < first || index >= end) continue;
        if (item->icon && item->icon->sprite) {
            Sprite* s = item->icon->sprite;
            PlaceSprite(e, s, Add32(Add32(inv->x, inv->gridX), Mul32(column, inv->cellWidth)),
                        Add32(Add32(inv->y, inv->gridY), Mul32(row, inv->cellHeight)));
            s->visible = 1;
        }
        // The cell advances even for an item without a sprite, which leaves a gap and keeps the
        // cells in step with InventoryItemAt.
        if (++column >= inv->columns) {
            column = 0;
            ++row;
        }
    }
    // Bit 1 means rows above the view, bit 2 items below it. With 4 columns, 2 rows, scrollRow 1
    // and 13 items, 12 < 13 sets bit 2, and the state raised is 3.
    if ((int64_t(inv->scrollRow) + inv->rows) * inv->columns < index) flags |= 2;
    Raise(e, inv, INVENTORY_SCROLL_STATE, flags);
}

int32_t AddInventoryIcon(Engine* e, int32_t id) {
    Icon* icon = FindIcon(e, id);
    Inventory* inv = e->inventory;
    // An icon already carried is refused with 0, so adding never makes a duplicate.
    if (!icon || !inv || FindItem(inv, icon)) return 0;
    // The new item goes to the head, taking index 0 and moving the others one cell on.
    InventoryItem* item = new (std::nothrow) InventoryItem{icon, inv->items};
    if (!item) return 0;
    inv->items = item;
    return 1;
}

int32_t RemoveInventoryIcon(Engine* e, int32_t id) {
    const Icon* icon = FindIcon(e, id);
    Inventory* inv = e->inventory;
    if (!icon || !inv) return 0;
    // link points at the pointer leading to the current item, so unlinking the head needs no
    // special case.
    for (InventoryItem** link = &inv->items; *link; link = &(*link)->next) {
        if ((*link)->icon != icon) continue;
        InventoryItem* gone = *link;
        *link = gone->next;
        delete gone;
        return 1;
    }
    return 0;
}

int32_t ReplaceInventoryIcon(Engine* e, int32_t oldId, int32_t newId) {
    const Icon* oldIcon = FindIcon(e, oldId);
    Icon* newIcon = FindIcon(e, newId);
    Inventory* inv = e->inventory;
    if (!oldIcon || !newIcon || !inv) return 0;
    InventoryItem* item = FindItem(inv, oldIcon);
    if (!item) return 0;
    // Swapping the pointer inside the item keeps its place in the grid, which a removal followed
    // by an add would not.
    item->icon = newIcon;
    return 1;
}

// Direction 0 scrolls up and 1 down; any other value answers 0 with no layout. At either limit the
// row stays put, yet the layout still runs and the answer is 1. An inventory must exist;
// InventoryCommandStep checks this before calling.
int32_t ScrollInventory(Engine* e, int32_t direction) {
    Inventory* inv = e->inventory;
    if (direction == 0) {
        if (inv->scrollRow > 0) --inv->scrollRow;
    } else if (direction == 1) {
        // Deliberately looser than the layout's flag: the view may scroll until empty.
        if (int64_t(inv->scrollRow) * inv->columns < CountItems(inv)) ++inv->scrollRow;
    } else {
        return 0;
    }
    LayoutInventory(e);
    return 1;
}

const InventoryItem* InventoryItemAt(const Inventory* inv, int32_t x, int32_t y) {
    if (!inv->shown) return nullptr;
    const int64_t gx = int64_t(x) - inv->x - inv->gridX, gy = int64_t(y) - inv->y - inv->gridY;
    // The cell sizes are tested before the divisions below, and negative offsets are ruled out
    // because division truncating toward zero would put them in the first cell.
    const bool onGrid = inv->cellWidth > 0 && inv->cellHeight > 0 && gx >= 0 && gy >= 0 &&
                        gx < int64_t(inv->columns) * inv->cellWidth && gy < int64_t(inv->rows) * inv->cellHeight;
    if (!onGrid) return nullptr;
    // With cells of 40 by 40, 4 columns and scrollRow 1, the offset (85, 50) is column 2 of
    // visible row 1, giving 2 + (1 + 1) * 4 = 10.
    int64_t index = gx / inv->cellWidth + (gy / inv->cellHeight + inv->scrollRow) * inv->columns;
    if (index < 0) return nullptr;
    const InventoryItem* item = inv->items;
    // Runs off the list to null when the cell lies past the last item.
    for (; item && index > 0; --index) item = item->next;
    return item;
}

void InventoryPointerTest(Engine* e, int32_t mode) {
    Inventory* inv = e->inventory;
    const MousePointer* p = e->mousePointer;
    if (!inv || !inv->shown || !p || (mode != 0 && mode != BUTTON_LEFT)) return;
    const InventoryItem* item = InventoryItemAt(inv, p->x, p->y);
    // 0 stands for no icon under the pointer.
    const int32_t id = item && item->icon ? item->icon->id : 0;
    if (mode == BUTTON_LEFT) {
        if (item) Raise(e, inv, INVENTORY_ICON_CLICKED, id);
        return;
    }
    // Hover is raised only on a change, so a resting pointer stays quiet; leaving an icon for an
    // empty place raises 0 once.
    if (id == inv->hoveredIcon) return;
    inv->hoveredIcon = id;
    Raise(e, inv, INVENTORY_ICON_HOVER, id);
}

void DropInventoryItems(Engine* e, const Icon* icon) {
    Inventory* inv = e->inventory;
    if (!inv) return;
    for (InventoryItem** link = &inv->items; *link;) {
        if (!icon || (*link)->icon == icon) {
            // link stays where it is after a removal, since it now leads to the following item,
            // which must be tested too.
            InventoryItem* gone = *link;
            *link = gone->next;
            delete gone;
        } else {
            link = &(*link)->next;
        }
    }
}

void AnimateCarriedIcons(Engine* e) {
    if (!e->inventory) return;
    for (InventoryItem* item = e->inventory->items; item; item = item->next) {
        Icon* icon = item->icon;
        // The sprite takes over the icon's frame only when AdvanceAnimation answers true; an icon
        // without a sprite is still advanced.
        if (AdvanceAnimation(icon->tick, icon->frame, icon->frameCount, icon->frameDelay, icon->holdFrame,
                             icon->holdDelay) &&
            icon->sprite)
            icon->sprite->frame = icon->frame;
    }
}

bool InventoryCommandStep(Engine* e, int32_t target, int32_t command, int32_t p1, int32_t p2, int32_t* result) {
    Inventory* inv = e->inventory;
    // False means that the command is for another target, and result is left untouched. Once the
    // target matches the answer is true, even for an unknown command, which sets result to 0.
    if (!inv || inv->id != target) return false;
    *result = 1;
    switch (command) {
        case CMD_SET_POSITION:
            inv->x = p1;
            inv->y = p2;
            LayoutInventory(e);
            break;
        case CMD_GET_POSITION: *result = PackPosition(inv->x, inv->y); break;
        case CMD_SET_SHOWN:
            inv->shown = p1;
            LayoutInventory(e);
            break;
        case CMD_GET_SHOWN: *result = inv->shown; break;
        case CMD_DELETE:
            UnloadInventoryGraphics(e);
            FreeInventory(e);
            // With the inventory gone this only hides the icon sprites, which would otherwise stay
            // on screen.
            LayoutInventory(e);
            break;
        case CMD_ADD_ICON:
            *result = AddInventoryIcon(e, p1);
            LayoutInventory(e);
            break;
        case CMD_REMOVE_ICON:
            *result = RemoveInventoryIcon(e, p1);
            LayoutInventory(e);
            break;
        case CMD_REPLACE_ICON:
            *result = ReplaceInventoryIcon(e, p1, p2);
            LayoutInventory(e);
            break;
        case CMD_SCROLL: *result = ScrollInventory(e, p1); break;
        default: *result = 0; break;
    }
    return true;
}
