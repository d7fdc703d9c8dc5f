#include "frame/Targets.h"

#include <algorithm>

#include "command/Kinds.h"
#include "engine/Engine.h"
#include "frame/Button.h"
#include "scene/Scene.h"
#include "scene/SceneObject.h"
#include "ui/CommandMenu.h"
#include "ui/Icon.h"
#include "ui/Inventory.h"

namespace {

// What a click at one point finds, stage by stage, as PointerHitTest runs them: a verb,
// else a button; the inventory's cell; the active scene's object.
struct Hits {
    const void* verbOrButton;
    const InventoryItem* item;
    const SceneObject* object;
};

Hits HitsAt(const Engine* e, int32_t x, int32_t y) {
    const void* verbOrButton = VerbAt(e, x, y);
    if (!verbOrButton) verbOrButton = ButtonAt(e, x, y);
    return Hits{verbOrButton, e->inventory ? InventoryItemAt(e->inventory, x, y) : nullptr,
                e->activeScene ? SceneObjectAt(e->activeScene, x, y) : nullptr};
}

// A box on the virtual screen, half open, in 64 bits so that no edge wraps.
struct Box {
    int64_t x0, y0, x1, y1;
};

Box MakeBox(int64_t x, int64_t y, int64_t width, int64_t height) { return Box{x, y, x + width, y + height}; }

bool Usable(const Box& b) {
    return b.x0 < b.x1 && b.y0 < b.y1 && b.x0 >= INT32_MIN && b.y0 >= INT32_MIN && b.x1 - 1 <= INT32_MAX &&
           b.y1 - 1 <= INT32_MAX;
}

// Everything a click can hit, each with its box, in Tab's order.
struct Element {
    Box box;
    Target target;  // kind and id; the point is found later
    bool visited;   // hidden objects occlude, but are no targets
    bool (*found)(const Hits& hits, const void* element);
    const void* element;
};

bool FoundObject(const Hits& h, const void* element) { return h.object == element; }
bool FoundVerbOrButton(const Hits& h, const void* element) { return h.verbOrButton == element; }
bool FoundItem(const Hits& h, const void* element) { return h.item == element; }
bool Alone(const Hits& h) {
    return int(h.verbOrButton != nullptr) + int(h.item != nullptr) + int(h.object != nullptr) == 1;
}

std::vector<Element> Elements(const Engine* e) {
    std::vector<Element> out;
    if (const Scene* s = e->activeScene) {
        for (const SceneObject* o = s->firstObject; o; o = o->next) {
            if (o->passive) continue;
            out.push_back({MakeBox(int64_t(o->x) + s->x - s->viewX, int64_t(o->y) + s->y - s->viewY, o->width,
                                   o->height),
                           {0, 0, KIND_SCENE_OBJECT, o->id}, o->shown != 0, FoundObject, o});
        }
    }
    if (const CommandMenu* m = e->commandMenu; m && m->shown) {
        for (const Verb* v : m->verbs)
            if (v && v->enabled && v->shown)
                out.push_back({MakeBox(v->x, v->y, v->width, v->height), {0, 0, KIND_VERB, v->id}, true,
                               FoundVerbOrButton, v});
    }
    for (const Button* b = e->firstButton; b; b = b->next)
        if (b->enabled && b->shown)
            out.push_back({MakeBox(b->x, b->y, b->width, b->height), {0, 0, KIND_BUTTON, b->id}, true,
                           FoundVerbOrButton, b});
    if (const Inventory* inv = e->inventory; inv && inv->shown && inv->columns > 0 && inv->rows > 0) {
        const int64_t first = int64_t(inv->scrollRow) * inv->columns, end = first + int64_t(inv->rows) * inv->columns;
        int64_t index = 0;
        for (const InventoryItem* item = inv->items; item && index < end; item = item->next, ++index) {
            if (index < first || !item->icon) continue;
            const int64_t cell = index - first;
            out.push_back({MakeBox(int64_t(inv->x) + inv->gridX + cell % inv->columns * inv->cellWidth,
                                   int64_t(inv->y) + inv->gridY + cell / inv->columns * inv->cellHeight,
                                   inv->cellWidth, inv->cellHeight),
                           {0, 0, KIND_ICON, item->icon->id}, true, FoundItem, item});
        }
    }
    return out;
}

// The edges of every box that cuts into `box`, and its own, along one axis: between two
// neighbouring edges each box covers all of a stretch or none of it.
std::vector<int64_t> Cuts(const std::vector<Element>& all, const Box& box, int64_t Box::*low, int64_t Box::*high) {
    std::vector<int64_t> cuts{box.*low, box.*high};
    for (const Element& other : all) {
        const Box& b = other.box;
        if (b.x1 <= box.x0 || b.x0 >= box.x1 || b.y1 <= box.y0 || b.y0 >= box.y1) continue;
        for (int64_t edge : {b.*low, b.*high})
            if (edge > box.*low && edge < box.*high) cuts.push_back(edge);
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    return cuts;
}

// The point of the element's box where a click finds it, as described in the header.
bool FindPoint(const Engine* e, const std::vector<Element>& all, const Element& el, Target* out) {
    const Box& b = el.box;
    const int64_t cx = b.x0 + (b.x1 - b.x0) / 2, cy = b.y0 + (b.y1 - b.y0) / 2;
    const std::vector<int64_t> xs = Cuts(all, b, &Box::x0, &Box::x1), ys = Cuts(all, b, &Box::y0, &Box::y1);
    bool haveAlone = false, haveFound = false;
    int64_t bestAlone = 0, bestFound = 0;
    Target alone{}, found{};
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        for (size_t j = 0; j + 1 < ys.size(); ++j) {
            // The stretch's point nearest the centre stands for all of it.
            const int64_t x = std::clamp(cx, xs[i], xs[i + 1] - 1), y = std::clamp(cy, ys[j], ys[j + 1] - 1);
            const Hits h = HitsAt(e, int32_t(x), int32_t(y));
            if (!el.found(h, el.element)) continue;
            const int64_t d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
            const Target t{int32_t(x), int32_t(y), el.target.kind, el.target.id};
            if (Alone(h) && (!haveAlone || d < bestAlone)) {
                haveAlone = true;
                bestAlone = d;
                alone = t;
            }
            if (!haveFound || d < bestFound) {
                haveFound = true;
                bestFound = d;
                found = t;
            }
        }
    }
    *out = haveAlone ? alone : found;
    return haveFound;
}

}  // namespace

std::vector<Target> CollectTargets(const Engine* e) {
    std::vector<Element> all = Elements(e);
    all.erase(std::remove_if(all.begin(), all.end(), [](const Element& el) { return !Usable(el.box); }), all.end());
    std::vector<Target> out;
    for (const Element& el : all) {
        Target t;
        if (el.visited && FindPoint(e, all, el, &t)) out.push_back(t);
    }
    return out;
}
