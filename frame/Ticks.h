// The length of a game tick, for everything paced by ticks.
#pragma once
#include <cstdint>

constexpr int32_t TickInterval = 48;
