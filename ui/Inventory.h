// The panel of carried icons: a grid of cells shown a few rows at a time, scrolled row
// by row. It reports its scroll state, the icon clicked and the icon hovered.
#pragma once
#include <cstdint>

#include "archive/Archive.h"
#include "engine/graph/Graph.h"

struct Engine;
struct Icon;

struct InventorySetup {
    int32_t id;
    int32_t shown;
    int32_t code;
    int32_t x, y;
    int32_t height, width;
    const char* background;
    int32_t rows, columns;
    int32_t gridX, gridY;
    int32_t cellWidth, cellHeight;
};

// One carried icon; the inventory owns the item, not the icon.
struct InventoryItem {
    Icon* icon;
    InventoryItem* next;
};

struct Inventory {
    int32_t kind;
    int32_t id;
    int32_t shown;
    int32_t code;
    int32_t x, y;
    int32_t height, width;
    ResourceLocation background;
    Bitplane* backgroundImage;
    int32_t rows, columns;
    int32_t gridX, gridY;
    int32_t cellWidth, cellHeight;
    int32_t scrollRow;
    InventoryItem* items;  // newest first
    int32_t hoveredIcon;
};

// Replaces the inventory (null only deletes it); only while the engine runs.
void SetupInventory(Engine* engine, const InventorySetup* setup);
void LoadInventoryGraphics(Engine* engine);
void UnloadInventoryGraphics(Engine* engine);
void FreeInventory(Engine* engine);
void DrawInventory(Engine* engine);
// Hides every icon sprite, places and shows the visible rows' icons, reports the
// scroll state. A hidden or missing inventory only hides.
void LayoutInventory(Engine* engine);
int32_t AddInventoryIcon(Engine* engine, int32_t id);
int32_t RemoveInventoryIcon(Engine* engine, int32_t id);
int32_t ReplaceInventoryIcon(Engine* engine, int32_t oldId, int32_t newId);
int32_t ScrollInventory(Engine* engine, int32_t direction);
// The item in the cell at (x, y) of a shown inventory; null off the grid or in an
// empty cell.
const InventoryItem* InventoryItemAt(const Inventory* inventory, int32_t x, int32_t y);
// Mode 1 reports the icon clicked; mode 0 a change of the icon hovered.
void InventoryPointerTest(Engine* engine, int32_t mode);

// Removes every item of `icon` (all items for null); for icons going away.
void DropInventoryItems(Engine* engine, const Icon* icon);

// One animation step of each carried icon, in inventory order; per game tick.
void AnimateCarriedIcons(Engine* engine);


bool InventoryCommandStep(Engine* engine, int32_t target, int32_t command, int32_t p1, int32_t p2,
                          int32_t* result);
