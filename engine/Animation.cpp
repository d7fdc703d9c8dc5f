#include "engine/Animation.h"

#include "engine/Coordinates.h"

bool AdvanceAnimation(int32_t& tick, int32_t& frame, int32_t frameCount, int32_t frameDelay, int32_t holdFrame,
                      int32_t holdDelay) {
    const int32_t limit = frame == holdFrame ? holdDelay : frameDelay;
    if (limit < 0) return false;
    // A saved game may hold any counts: they step in 32 bits, wrapping.
    tick = Add32(tick, 1);
    if (tick <= limit) return false;
    tick = 0;
    frame = Add32(frame, 1);
    if (frame > frameCount - 1) frame = 0;
    return true;
}
