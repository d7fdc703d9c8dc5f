/*
 * Computes where a frame lands in the output and maps window positions back to frame pixels.
 * Products are taken in 64 bits so that large sizes do not overflow.
 */
#include "platform/win/Scaling.h"

#include <algorithm>

#include "platform/win/Display.h"

namespace {

PresentRect Fit(int32_t bw, int32_t bh, int32_t ww, int32_t wh) {
    int64_t w, h;
    // Compares ww / bw with wh / bh without dividing; the smaller ratio limits the size. For
    // 640x480 in 1920x1080 the height limits: h is 1080, w is 640 * 1080 / 480 = 1440, and x is
    // 240.
    if (int64_t(ww) * bh <= int64_t(wh) * bw) {
        w = ww;
        h = int64_t(bh) * ww / bw;
    } else {
        h = wh;
        w = int64_t(bw) * wh / bh;
    }
    return PresentRect{int32_t((ww - w) / 2), int32_t((wh - h) / 2), int32_t(w), int32_t(h)};
}

}  // namespace

PresentRect ScaleFrame(int32_t scaling, int32_t bw, int32_t bh, int32_t ww, int32_t wh) {
    if (bw <= 0 || bh <= 0 || ww <= 0 || wh <= 0) return PresentRect{0, 0, bw, bh};
    if (scaling == SCALING_STRETCH) return PresentRect{0, 0, ww, wh};
    // For 640x480 in 1920x1080 this is min(3, 2) = 2, giving 1280x960 at (320, 60). Zero means the
    // frame is larger than the output, and it is shrunk by Fit.
    const int32_t whole = std::min(ww / bw, wh / bh);
    if (scaling == SCALING_FIT || whole < 1) return Fit(bw, bh, ww, wh);
    const int32_t w = int32_t(int64_t(bw) * whole), h = int32_t(int64_t(bh) * whole);
    return PresentRect{(ww - w) / 2, (wh - h) / 2, w, h};
}

void WindowToFrame(int32_t* x, int32_t* y, int32_t ww, int32_t wh, int32_t ow, int32_t oh, const PresentRect& r,
                   int32_t bw, int32_t bh) {
    if (r.w <= 0 || r.h <= 0 || bw <= 0 || bh <= 0) return;
    const int64_t px = ww > 0 ? int64_t(*x) * ow / ww : *x, py = wh > 0 ? int64_t(*y) * oh / wh : *y;
    // Floor division, so that positions left of or above the frame do not round onto it.
    auto floorDiv = [](int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    const int64_t fx = floorDiv((px - r.x) * bw, r.w), fy = floorDiv((py - r.y) * bh, r.h);
    *x = int32_t(std::clamp<int64_t>(fx, 0, bw - 1));
    *y = int32_t(std::clamp<int64_t>(fy, 0, bh - 1));
}
