// Where a present does not wait for the display (no working vsync), a loop that
// composes whenever it is idle would take a whole core for frames nobody sees. The
// pacing lets one frame begin per period of the display's refresh, and tells the
// loop how long to wait for messages in between.
#pragma once
#include <cstdint>

#include "platform/win/Win.h"

struct Pacing {
    int32_t rate;     // frames a second; 0: presents wait for the display, nothing to pace
    bool started;     // a frame has begun
    uint32_t anchor;  // when the current run of frames began
    uint32_t frames;  // frames begun since the anchor
    bool skipped;     // a frame was skipped since the last one begun
};

// No pacing where presents wait; else the refresh rate, or 60 a second when unknown.
Pacing PacingFor(const WinDisplayTiming& timing);

// Milliseconds from `now` until the next frame may begin; 0 when it may begin now.
uint32_t PacingDelay(const Pacing& pacing, uint32_t now);

// Notes a frame begun at `now`.
void PacingFrameBegun(Pacing& pacing, uint32_t now);

// Notes a frame that was not presented: the run of frames is over, and the next one
// presented starts a new run a whole period after the last, with no backlog to catch up.
void PacingFrameSkipped(Pacing& pacing);
