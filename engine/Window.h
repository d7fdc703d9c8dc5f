// The window and the main loop.
#pragma once
#include <cstdint>

struct Engine;

// Runs the game until its window closes: 1 after a normal end, 0 when it could not
// start (already running, platform too old, no window).
int32_t Run(Engine* engine, void* instance, int32_t showCommand, int32_t icon, int32_t quitKey);
