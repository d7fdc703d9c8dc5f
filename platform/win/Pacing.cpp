#include "platform/win/Pacing.h"

namespace {

constexpr int32_t kUnknownRefreshRate = 60;
// Frames that fall behind by less than this catch up back to back, so that late
// wake-ups on a busy machine do not lower the rate; a longer stall starts a new run
// instead of a burst.
constexpr int32_t kMaxBacklog = 100;

// Frame k of a run is due at anchor + floor(k * 1000 / rate): the millisecond clock
// cannot hold a period such as 16.67 ms, but the run keeps the exact average.
uint32_t Due(const Pacing& p) { return p.anchor + uint32_t(uint64_t(p.frames) * 1000u / uint32_t(p.rate)); }

}  // namespace

Pacing PacingFor(const WinDisplayTiming& timing) {
    const int32_t rate = timing.presentsWait ? 0 : timing.refreshRate > 0 ? timing.refreshRate : kUnknownRefreshRate;
    return Pacing{rate, false, 0, 0, false};
}

uint32_t PacingDelay(const Pacing& p, uint32_t now) {
    if (p.rate <= 0 || !p.started) return 0;
    const int32_t left = int32_t(Due(p) - now);
    return left > 0 ? uint32_t(left) : 0;
}

void PacingFrameSkipped(Pacing& p) { p.skipped = p.started; }

void PacingFrameBegun(Pacing& p, uint32_t now) {
    if (p.rate <= 0) return;
    if (!p.started || p.skipped || int32_t(now - Due(p)) > kMaxBacklog) {
        p = Pacing{p.rate, true, now, 1, false};
        return;
    }
    // Whole seconds move into the anchor, which keeps the product above small.
    if (++p.frames == uint32_t(p.rate)) {
        p.anchor += 1000;
        p.frames = 0;
    }
}
