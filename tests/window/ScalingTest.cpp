// The scaling modes and the pointer's way back from the window to the frame, including
// high-density displays, where the window's coordinates are fewer than its pixels.
#include <gtest/gtest.h>

#include "platform/win/Display.h"
#include "platform/win/Scaling.h"

// Found by argument lookup, so they live beside the record's own namespace.
static bool operator==(const PresentRect& a, const PresentRect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

static std::ostream& operator<<(std::ostream& out, const PresentRect& r) {
    return out << r.x << "," << r.y << " " << r.w << "x" << r.h;
}

TEST(Scaling, EachModePlacesTheFrame) {
    struct Case {
        int32_t mode, ww, wh;
        PresentRect rect;
    };
    const Case cases[] = {
        {SCALING_INTEGER, 1280, 1024, {0, 32, 1280, 960}},
        {SCALING_INTEGER, 1920, 1080, {320, 60, 1280, 960}},
        {SCALING_INTEGER, 800, 600, {80, 60, 640, 480}},
        {SCALING_INTEGER, 700, 300, {150, 0, 400, 300}},  // smaller than the frame: fit
        {SCALING_FIT, 1920, 1080, {240, 0, 1440, 1080}},
        {SCALING_FIT, 800, 600, {0, 0, 800, 600}},
        {SCALING_FIT, 1000, 1000, {0, 125, 1000, 750}},
        {SCALING_STRETCH, 1920, 1080, {0, 0, 1920, 1080}},
        {SCALING_INTEGER, 0, 0, {0, 0, 640, 480}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScaleFrame(c.mode, 640, 480, c.ww, c.wh), c.rect) << c.mode << " " << c.ww << "x" << c.wh;
}

TEST(Scaling, WindowPositionsMapToTheFramePixelShownThere) {
    struct Case {
        int32_t mode, ww, wh, ow, oh, x, y, fx, fy;
    };
    const Case cases[] = {
        {SCALING_INTEGER, 1280, 1024, 1280, 1024, 170, 292, 85, 130},
        {SCALING_INTEGER, 1280, 1024, 1280, 1024, 0, 0, 0, 0},        // the bar above: the top edge
        {SCALING_INTEGER, 1280, 1024, 1280, 1024, 1279, 1023, 639, 479},
        {SCALING_FIT, 1000, 1000, 1000, 1000, 500, 124, 320, 0},      // just above the frame
        {SCALING_FIT, 1000, 1000, 1000, 1000, 500, 125, 320, 0},
        {SCALING_STRETCH, 1920, 1080, 1920, 1080, 1919, 540, 639, 240},
        // A scaled desktop: 800 x 600 window units over 1600 x 1200 pixels, where the
        // frame is shown doubled and sharp; the pointer still lands on the same pixel.
        {SCALING_INTEGER, 800, 600, 1600, 1200, 165, 190, 85, 130},
        {SCALING_INTEGER, 800, 600, 1600, 1200, 799, 599, 639, 479},
        {SCALING_FIT, 960, 540, 1920, 1080, 480, 270, 320, 240},
    };
    for (const Case& c : cases) {
        int32_t x = c.x, y = c.y;
        WindowToFrame(&x, &y, c.ww, c.wh, c.ow, c.oh, ScaleFrame(c.mode, 640, 480, c.ow, c.oh), 640, 480);
        EXPECT_EQ(x, c.fx) << c.mode << " " << c.ww << "x" << c.wh << " at " << c.x << "," << c.y;
        EXPECT_EQ(y, c.fy) << c.mode << " " << c.ww << "x" << c.wh << " at " << c.x << "," << c.y;
    }
}
