// The frame rule that scene objects and carried icons share.
#pragma once
#include <cstdint>

// One tick: limit = holdDelay on the hold frame, else frameDelay; negative stops.
// After limit + 1 ticks the frame advances, wrapping to 0. True when the frame changed.
bool AdvanceAnimation(int32_t& tick, int32_t& frame, int32_t frameCount, int32_t frameDelay, int32_t holdFrame,
                      int32_t holdDelay);
