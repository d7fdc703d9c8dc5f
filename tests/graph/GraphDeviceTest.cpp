// The device: modes, start-up refusals, version, presenting.
#include <gtest/gtest.h>

#include "platform/graph/Present.h"
#include "support/GraphFixture.h"

TEST(GraphDevice, InitRefusesModesItDoesNotOfferWithACodeOtherThan103) {
    // DisplayMode lists height before width, then depth and refresh, so {480, 0, 16, 0} is 480
    // high and 0 wide. Each entry breaks one rule: a zero or negative side, a depth other than 16
    // or 32, or a side of 100000.
    const DisplayMode bad[] = {{480, 0, 16, 0}, {0, 640, 16, 0}, {-480, 640, 16, 0}, {480, -640, 32, 0},
                               {480, 640, 8, 0}, {480, 640, 24, 0}, {480, 640, 0, 0}, {100000, 640, 16, 0}};
    for (const DisplayMode& m : bad) {
        EXPECT_EQ(GRAPH_Init(nullptr, &m), 0) << m.width << "x" << m.height << "x" << m.depth;
        EXPECT_NE(GRAPH_ErrorMessage(), 0);
        // A presenter's own refusal comes back with this code, so a bad mode has to carry another
        // one for callers to tell the two apart.
        EXPECT_NE(GRAPH_ErrorMessage(), GRAPH_ERROR_NOT_NOW);
        EXPECT_EQ(GRAPH_GetBackBuffer(), 0);
    }
    EXPECT_EQ(GRAPH_Init(nullptr, nullptr), 0);
}

TEST(GraphDevice, BackBufferLivesFromInitToFreeAndFramesReachThePresenter) {
    // 48 is the height and 64 the width. At 4 bytes a pixel the pitch is 64 * 4 = 256, and a whole
    // frame is 256 * 48 = 12288 bytes.
    const DisplayMode m{48, 64, 32, 0};
    ASSERT_EQ(GRAPH_Init(nullptr, &m), 1);
    EXPECT_EQ(GRAPH_ErrorMessage(), GRAPH_OK);
    EXPECT_NE(GRAPH_GetBackBuffer(), 0);
    const GraphSurface b = GRAPH_BackBuffer();
    EXPECT_EQ(b.width, 64);
    EXPECT_EQ(b.height, 48);
    EXPECT_EQ(b.pitch, 256);
    Bitplane red = MakeXrgb(1, 1, [](int32_t, int32_t) { return 0xFF0000u; });
    GRAPH_BltBitplane(&red, 3, 2);
    // An update presents the buffer and then clears it. The first call presents the red pixel, the
    // second an empty frame, which is why the last frame holds 0 at row 2, column 3.
    GRAPH_Update();
    GRAPH_Update();
    EXPECT_EQ(GRAPH_PresentedFrameCount(), 2);
    ASSERT_EQ(GRAPH_LastPresentedFrame().size(), size_t(256 * 48));
    ASSERT_EQ(GRAPH_LastPresentedFrame().size(), size_t(256 * 48));
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(GRAPH_LastPresentedFrame().data())[2 * 64 + 3], 0u);  // cleared by the first
    GRAPH_BltBitplane(&red, 3, 2);
    GRAPH_Update();
    EXPECT_EQ(reinterpret_cast<const uint32_t*>(GRAPH_LastPresentedFrame().data())[2 * 64 + 3], 0xFF0000u);
    EXPECT_EQ(GRAPH_ReadPixel(3, 2), 0u);  // the next frame starts black
    GRAPH_Free();
    EXPECT_EQ(GRAPH_GetBackBuffer(), 0);
    GRAPH_BltBitplane(&red, 0, 0);  // harmless while down
    // Once the device is down, drawing and updating do nothing and both projection calls answer 0.
    // The bitplane does not belong to the device and is still freed by its owner.
    GRAPH_Update();
    EXPECT_EQ(GRAPH_PrepareProjection(), 0);
    EXPECT_EQ(GRAPH_ProjectScreen(10), 0);
    GRAPH_FreeBitplane(&red);
}

TEST(GraphDevice, HeadlessModesFitA1024x768DesktopAt16Then32) {
    // This call builds the list that GRAPH_DisplayMode reads by index. The entries stay readable
    // until GRAPH_ReleaseDisplayModes, after which even index 0 gives null.
    const int32_t count = GRAPH_GetDisplayModes();
    ASSERT_EQ(count, 6);
    const int32_t want[][3] = {{640, 480, 16}, {640, 480, 32}, {800, 600, 16},
                               {800, 600, 32}, {1024, 768, 16}, {1024, 768, 32}};
    for (int32_t i = 0; i < count; ++i) {
        const DisplayMode* m = GRAPH_DisplayMode(i);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->width, want[i][0]);
        EXPECT_EQ(m->height, want[i][1]);
        EXPECT_EQ(m->depth, want[i][2]);
        EXPECT_EQ(m->refresh, 0);
    }
    EXPECT_EQ(GRAPH_DisplayMode(count), nullptr);
    EXPECT_EQ(GRAPH_DisplayMode(-1), nullptr);
    GRAPH_ReleaseDisplayModes();
    EXPECT_EQ(GRAPH_DisplayMode(0), nullptr);
}

TEST(GraphDevice, OddDesktopsAddTheirOwnSize) {
    // The presenter's callbacks are lambdas without captures, so they can only reach the desktop
    // size through static variables. Each case sets them before the modes are listed again.
    static int32_t dw, dh;
    static const GraphPresenter desktop = {[](WindowHandle, const DisplayMode&) { return int32_t(GRAPH_OK); },
                                           [](const uint8_t*, int32_t, const DisplayMode&) {}, [] {},
                                           [](int32_t* w, int32_t* h) {
                                               *w = dw;
                                               *h = dh;
                                           }};
    GRAPH_SetPresenter(&desktop);
    // The sizes expected are the standard ones that fit the desktop, then the desktop's own.
    // 1280x960 fits into 1920x1080, while nothing standard fits into 600x400, which leaves only
    // that size.
    struct Case {
        int32_t w, h;
        std::vector<std::pair<int32_t, int32_t>> sizes;
    } cases[] = {
        {1920, 1080, {{640, 480}, {800, 600}, {1024, 768}, {1280, 960}, {1920, 1080}}},
        {1600, 1200, {{640, 480}, {800, 600}, {1024, 768}, {1280, 960}, {1600, 1200}}},
        {600, 400, {{600, 400}}},
    };
    for (const Case& c : cases) {
        dw = c.w;
        dh = c.h;
        // Every size is listed twice, at 16 and then 32 bits: size i sits at entries 2 * i and 2 *
        // i + 1. Five sizes make ten modes.
        ASSERT_EQ(GRAPH_GetDisplayModes(), int32_t(c.sizes.size() * 2)) << c.w;
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            EXPECT_EQ(GRAPH_DisplayMode(int32_t(2 * i))->width, c.sizes[i].first);
            EXPECT_EQ(GRAPH_DisplayMode(int32_t(2 * i + 1))->height, c.sizes[i].second);
            EXPECT_EQ(GRAPH_DisplayMode(int32_t(2 * i + 1))->depth, 32);
        }
    }
    // The presenter is shared by the whole process. Left in place, it would change the six modes
    // that the next test expects.
    GRAPH_SetPresenter(nullptr);
}

TEST(GraphDevice, TestsCanInjectModesAndTheVersion) {
    // Injected modes come back in the order given, here 32 bits before 16, and passing null brings
    // back the detected list.
    const std::vector<DisplayMode> injected = {{480, 640, 32, 60}, {480, 640, 16, 0}};
    GRAPH_SetDisplayModesForTesting(&injected);
    ASSERT_EQ(GRAPH_GetDisplayModes(), 2);
    EXPECT_EQ(GRAPH_DisplayMode(0)->depth, 32);
    EXPECT_EQ(GRAPH_DisplayMode(0)->refresh, 60);
    GRAPH_SetDisplayModesForTesting(nullptr);
    EXPECT_EQ(GRAPH_GetDisplayModes(), 6);

    // Starting at -1 proves that the call writes the second value, since 0 is expected afterwards.
    int32_t version = 0, second = -1;
    GRAPH_GetPlatformVersion(&version, &second);
    EXPECT_GE(version, 0x0700);
    EXPECT_EQ(second, 0);
    GRAPH_SetPlatformVersionForTesting(0x0601);
    GRAPH_GetPlatformVersion(&version, &second);
    EXPECT_EQ(version, 0x0601);
    GRAPH_SetPlatformVersionForTesting(-1);
}

TEST(GraphDevice, PresenterRefusalIsReportedWithItsCode) {
    static const GraphPresenter minimised = {
        [](WindowHandle, const DisplayMode&) { return int32_t(GRAPH_ERROR_NOT_NOW); },
        [](const uint8_t*, int32_t, const DisplayMode&) {}, [] {}, [](int32_t* w, int32_t* h) { *w = *h = 0; }};
    GRAPH_SetPresenter(&minimised);
    // The mode itself is a valid one, 640 wide and 480 high at 16 bits, so the refusal can only
    // come from the presenter. Its code must arrive unchanged and no back buffer may remain.
    const DisplayMode m{480, 640, 16, 0};
    EXPECT_EQ(GRAPH_Init(nullptr, &m), 0);
    EXPECT_EQ(GRAPH_ErrorMessage(), GRAPH_ERROR_NOT_NOW);
    EXPECT_EQ(GRAPH_GetBackBuffer(), 0);
    GRAPH_SetPresenter(nullptr);
}

TEST(GraphDevice, BackBufferSavesAsPng) {
    // The fixture takes width before height, the reverse of DisplayMode.
    GraphDevice dev(8, 4, 16);
    const std::string path = ::testing::TempDir() + "/backbuffer.png";
    ASSERT_TRUE(GRAPH_SaveBackBufferPng(path.c_str()));
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char magic[4] = {};
    EXPECT_EQ(std::fread(magic, 1, 4, f), 4u);
    std::fclose(f);
    // A PNG file starts with the byte 0x89 followed by the letters PNG, so the comparison skips
    // the first byte.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
}
