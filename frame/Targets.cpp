#include "frame/Targets.h"

#include "engine/Engine.h"
#include "frame/Button.h"
#include "scene/Scene.h"
#include "scene/SceneObject.h"
#include "ui/CommandMenu.h"
#include "ui/Inventory.h"

namespace {

// The centre of a box, kept inside it so that the hit rule finds the box there; boxes
// whose edges would overflow 32 bits are no place to jump to.
bool Centre(int64_t x, int64_t y, int64_t width, int64_t height, Target* out) {
    if (width <= 0 || height <= 0) return false;
    const int64_t cx = x + width / 2, cy = y + height / 2;
    if (cx < INT32_MIN || cx > INT32_MAX || cy < INT32_MIN || cy > INT32_MAX) return false;
    *out = Target{int32_t(cx), int32_t(cy)};
    return true;
}

void SceneTargets(const Scene* s, std::vector<Target>& out) {
    for (const SceneObject* o = s->firstObject; o; o = o->next) {
        Target t;
        // Objects are hit in scene coordinates: pointer - scene position + view offset.
        if (o->shown && !o->passive &&
            Centre(int64_t(o->x) + s->x - s->viewX, int64_t(o->y) + s->y - s->viewY, o->width, o->height, &t))
            out.push_back(t);
    }
}

void InventoryTargets(const Inventory* inv, std::vector<Target>& out) {
    if (inv->columns <= 0 || inv->rows <= 0) return;
    const int64_t first = int64_t(inv->scrollRow) * inv->columns, end = first + int64_t(inv->rows) * inv->columns;
    int64_t index = 0;
    for (const InventoryItem* item = inv->items; item && index < end; item = item->next, ++index) {
        if (index < first || !item->icon) continue;
        const int64_t cell = index - first;
        Target t;
        if (Centre(int64_t(inv->x) + inv->gridX + cell % inv->columns * inv->cellWidth,
                   int64_t(inv->y) + inv->gridY + cell / inv->columns * inv->cellHeight, inv->cellWidth,
                   inv->cellHeight, &t))
            out.push_back(t);
    }
}

}  // namespace

std::vector<Target> CollectTargets(const Engine* e) {
    std::vector<Target> out;
    if (e->activeScene) SceneTargets(e->activeScene, out);
    if (const CommandMenu* m = e->commandMenu; m && m->shown) {
        for (const Verb* v : m->verbs) {
            Target t;
            if (v && v->enabled && v->shown && Centre(v->x, v->y, v->width, v->height, &t)) out.push_back(t);
        }
    }
    for (const Button* b = e->firstButton; b; b = b->next) {
        Target t;
        if (b->enabled && b->shown && Centre(b->x, b->y, b->width, b->height, &t)) out.push_back(t);
    }
    if (e->inventory && e->inventory->shown) InventoryTargets(e->inventory, out);
    return out;
}
