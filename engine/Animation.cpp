#include "engine/Animation.h"

bool AdvanceAnimation(int32_t& tick, int32_t& frame, int32_t frameCount, int32_t frameDelay, int32_t holdFrame,
                      int32_t holdDelay) {
    const int32_t limit = frame == holdFrame ? holdDelay : frameDelay;
    if (limit < 0) return false;
    if (++tick <= limit) return false;
    tick = 0;
    if (++frame > frameCount - 1) frame = 0;
    return true;
}
