// Displays of any width the graphics library offers, up to its 8192 limit: the scale
// factors, the pointer's mapping, sprite placement and stretched images stay exact where
// display width times the 1:1 factor no longer fits 32 bits.
#include <climits>

#include "content/Game.h"
#include "engine/Coordinates.h"
#include "frame/Pointer.h"
#include "scene/SceneObject.h"
#include "support/EngineFixture.h"

TEST(Coordinates, MulDivMatchesThe32BitFormWhereItDoesNotWrapAndIsExactWhereItWould) {
    const int32_t values[] = {0, 1, -1, 7, -7, 479, 640, 6990, 6991, 7680, 8191, 8192, 65535, 307200, 3686400,
                              -3686400, 5242880, INT32_MAX, INT32_MIN};
    for (int32_t a : values)
        for (int32_t b : values)
            for (int32_t c : values) {
                const int64_t product = int64_t(a) * b;
                const int32_t got = MulDiv32(a, b, c);
                if (c == 0) {
                    EXPECT_EQ(got, 0);
                } else if (product >= INT32_MIN && product <= INT32_MAX) {
                    EXPECT_EQ(got, Div32(Mul32(a, b), c)) << a << " " << b << " " << c;
                } else {
                    EXPECT_EQ(got, int32_t(uint32_t(uint64_t(product / c)))) << a << " " << b << " " << c;
                }
            }
}

namespace {

constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF, kGreen = 0x00FF00, kWhite = 0xFFFFFF;

struct Mode {
    int32_t width, height;
};

class WideDisplayTest : public EngineFixture, public ::testing::WithParamInterface<Mode> {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // A full-width strip: red on the left half of the virtual screen, blue on the right.
        WriteBmp("strip.bmp", 640, 48, [](int32_t x, int32_t) { return x < 320 ? kRed : kBlue; });
        WriteSolidBmp("box.bmp", 10, 10, kGreen);
        WriteSolidBmp("cursor.bmp", 8, 8, kWhite);
    }
    uint32_t Rgb(int32_t x, int32_t y) { return GRAPH_ColorToRgb(GRAPH_ReadPixel(x, y), 16); }
};

}  // namespace

TEST_P(WideDisplayTest, PointerSpritesAndStretchedImagesLandWhereTheyBelong) {
    const Mode m = GetParam();
    // Virtual 640 x 480, so a virtual v is display v * width / 640 and v * height / 480.
    auto dx = [&](int64_t v) { return int32_t(v * m.width / 640); };
    auto dy = [&](int64_t v) { return int32_t(v * m.height / 480); };
    Start(m.width, m.height, 16);
    EXPECT_EQ(e->scaleX, m.width * 480);
    EXPECT_EQ(e->scaleY, m.height * 640);

    SceneSetup scene{.id = 1, .reserved = 0, .name = "strip", .backgroundFile = "strip.bmp", .x = 0, .y = 0,
        .width = 640, .height = 480, .viewX = 0, .viewY = 0, .handler = nullptr};
    CreateScene(e, &scene);
    SceneObjectSetup box{.id = 10, .shown = 1, .name = "box", .frameFiles = "box.bmp", .x = 600, .y = 420, .width = 10,
        .height = 10, .depth = 1, .passive = 1, .hasImage = 1, .frameDelay = -1, .holdFrame = 0, .holdDelay = 0,
        .keyRed = 255, .keyGreen = 0, .keyBlue = 255, .twoObjects = 0};
    AddSceneObject(e, 1, &box);
    ActivateScene(FindScene(e, 1));
    PointerSetup pointer{.id = ID_POINTER, .shown = 1, .frameFiles = "cursor.bmp", .x = 0, .y = 0, .width = 8,
        .height = 8, .firstFrame = 0, .lastFrame = 0, .hotX = 0, .hotY = 0, .frameDelay = -1, .keyRed = 255,
        .keyGreen = 0, .keyBlue = 255};
    CreateMousePointer(e, &pointer);

    // The pointer: display positions back to virtual ones, and its sprite placed again.
    struct Point {
        int32_t x, y;
    } const points[] = {{0, 0}, {m.width / 2, m.height / 2}, {m.width - 1, m.height - 1}, {m.width - 9, 3}};
    for (const Point p : points) {
        Move(p.x, p.y);
        EXPECT_EQ(e->mousePointer->x, int32_t(int64_t(p.x) * 640 / m.width)) << p.x;
        EXPECT_EQ(e->mousePointer->y, int32_t(int64_t(p.y) * 480 / m.height)) << p.y;
        EXPECT_EQ(e->mousePointer->sprite->x, dx(e->mousePointer->x));
        EXPECT_EQ(e->mousePointer->sprite->y, dy(e->mousePointer->y));
    }

    // The object's sprite at its scaled place, with its image stretched to match.
    const Sprite* sprite = FindSceneObject(e->activeScene, 10)->sprite;
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->x, dx(600));
    EXPECT_EQ(sprite->y, dy(420));
    const Bitplane* image = GRAPH_SpriteFrame(sprite, 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, dx(10));
    EXPECT_EQ(image->height, dy(10));

    Frame(10);
    const int32_t left = dx(600), top = dy(420), right = left + image->width, bottom = top + image->height;
    EXPECT_EQ(Rgb(left, top), kGreen);
    EXPECT_EQ(Rgb(right - 1, bottom - 1), kGreen);
    EXPECT_EQ(Rgb(right, top), 0u);
    EXPECT_EQ(Rgb(left, bottom), 0u);
    // The strip spans the whole width and changes colour at the middle.
    EXPECT_EQ(Rgb(0, 0), kRed);
    EXPECT_EQ(Rgb(dx(320) - 1, 1), kRed);
    EXPECT_EQ(Rgb(dx(320), 1), kBlue);
    EXPECT_EQ(Rgb(m.width - 12, dy(48) - 1), kBlue);
    EXPECT_EQ(Rgb(5, dy(48)), 0u);
    // The pointer, last moved near the right edge, is drawn there.
    EXPECT_EQ(Rgb(dx(e->mousePointer->x), dy(e->mousePointer->y)), kWhite);
}

// The ordinary sizes keep their results; 7680 and 8192 wrapped the 32-bit form.
INSTANTIATE_TEST_SUITE_P(Modes, WideDisplayTest,
                         ::testing::Values(Mode{640, 480}, Mode{1024, 768}, Mode{7680, 4320}, Mode{8192, 8192}),
                         [](const ::testing::TestParamInfo<Mode>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });
