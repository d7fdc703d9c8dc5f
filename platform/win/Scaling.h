// Where the frame lands in the window for each scaling mode, and which frame pixel a
// window position shows. Pure arithmetic, shared by the presenter and its tests.
#pragma once
#include <cstdint>

struct PresentRect {
    int32_t x, y, w, h;
};

// A frame of bw x bh in an output of ww x wh pixels, centred. Integer: whole multiples
// when the frame fits at least once, else as fit. Fit: the largest aspect-kept size.
// Stretch: the whole output.
PresentRect ScaleFrame(int32_t scaling, int32_t bw, int32_t bh, int32_t ww, int32_t wh);

// The frame pixel under a window position. The window's coordinates (ww x wh) may be
// fewer than the output's pixels (ow x oh) on a high-density display; positions on the
// bars outside the frame go to its nearest edge.
void WindowToFrame(int32_t* x, int32_t* y, int32_t ww, int32_t wh, int32_t ow, int32_t oh, const PresentRect& rect,
                   int32_t bw, int32_t bh);
