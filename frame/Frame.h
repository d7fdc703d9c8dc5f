// The heartbeat: one call per frame runs at most one 48 ms game tick, keeps the
// per-second statistics and draws the layers in their fixed order.
#pragma once
#include <cstdint>

#include "frame/Ticks.h"

struct Engine;

constexpr int32_t StatisticsInterval = 1000;

// Nothing unless the devices are up. `present` hands the frame to the window; fades
// compose with it off and show their own projected pictures.
void ComposeFrame(Engine* engine, int32_t present);

// One game update: scene objects, pointer and carried icons animate, timed texts age,
// then NOTIFY_FRAME.
void GameTick(Engine* engine);

// While the console is shown it ticks instead of the game: the cursor blinks every 10.
void ConsoleTick(Engine* engine);
