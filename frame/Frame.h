// The heartbeat: one call per frame runs at most one 48 ms game tick, keeps the
// per-second statistics and draws the layers in their fixed order.
#pragma once
#include <cstdint>

#include "frame/Ticks.h"

struct Engine;

constexpr int32_t StatisticsInterval = 1000;

// Nothing unless the devices are up. The tick and the statistics always run. With
// `present`, the frame takes a screenshot asked for, gets the engine's note drawn over it
// and goes to the window, but only when it differs from the one presented last
// (frame/Picture.h): an unchanged frame is neither drawn nor presented. Fades compose
// with `present` off, which always draws, and show their own projected pictures.
// Answers 1 when a frame was drawn.
int32_t ComposeFrame(Engine* engine, int32_t present);

// One game update: scene objects, pointer and carried icons animate, timed texts age,
// then NOTIFY_FRAME.
void GameTick(Engine* engine);

// While the console is shown it ticks instead of the game: the cursor blinks every 10.
void ConsoleTick(Engine* engine);
