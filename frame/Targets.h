// The places a player without a mouse can jump the pointer to, in the order Tab visits
// them: the active scene's shown, clickable objects (list order), the shown, enabled
// verbs (menu order), the shown, enabled buttons (list order), then the inventory's
// filled visible cells, left to right and top to bottom.
//
// Each place is found by the same hit tests a mouse click runs, so a jump lands where a
// click takes that very element: its box's centre where nothing else is hit there, else
// the point of its box nearest the centre where it alone is hit, else where at least it
// is hit. An element that no point reaches is no target.
#pragma once
#include <cstdint>
#include <vector>

struct Engine;

// A target's point, virtual pixels, and what a left click there raises first: the
// element's kind (KIND_SCENE_OBJECT, KIND_VERB, KIND_BUTTON or KIND_ICON for a filled
// cell) and id (the object's, verb's, button's or carried icon's).
struct Target {
    int32_t x, y;
    int32_t kind, id;
};

std::vector<Target> CollectTargets(const Engine* engine);
