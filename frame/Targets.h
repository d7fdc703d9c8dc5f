// The places a player without a mouse can jump the pointer to, in the order Tab visits
// them: the active scene's shown, clickable objects (list order), the shown, enabled
// verbs (menu order), the shown, enabled buttons (list order), then the inventory's
// filled visible cells, left to right and top to bottom.
#pragma once
#include <cstdint>
#include <vector>

struct Engine;

// A target's centre, virtual pixels.
struct Target {
    int32_t x, y;
};

std::vector<Target> CollectTargets(const Engine* engine);
