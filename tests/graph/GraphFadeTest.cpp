// The fade's projection, exhaustively: every channel value at every level becomes
// floor(value * level / 255), whichever inner loop the processor runs.
#include <gtest/gtest.h>

#include <vector>

#include "support/GraphFixture.h"

namespace {

// 263 x 251 = 66013 pixels: every 16-bit value, and a count that no vector width divides.
constexpr int32_t kW = 263, kH = 251;
// The count exceeds 65536 by 477, so a 16-bit counter running over the pixels takes every value
// and then repeats the first 477.
constexpr uint32_t kPixels = uint32_t(kW * kH);

// The product is at most 255 * 255 = 65025, so it cannot overflow, and the division rounds down:
// 31 * 128 / 255 is 15. Level 255 gives the value back unchanged.
uint32_t Scaled(uint32_t v, uint32_t level) { return v * level / 255; }

class FadeRoutine : public ::testing::TestWithParam<int32_t> {
protected:
    void SetUp() override {
        // Choosing a routine also tells whether the processor has it. A skip here keeps the test
        // body from running, but TearDown still runs and restores the best routine.
        if (!GRAPH_UseFadeRoutineForTesting(GetParam())) GTEST_SKIP() << "this processor lacks the routine";
    }
    void TearDown() override { GRAPH_UseFadeRoutineForTesting(GRAPH_FADE_BEST); }

    // Projects the back buffer at every level and compares each pixel with `expected`;
    // reports the first mismatch of each level.
    template <typename Pixel>
    void CheckEveryLevel(uint32_t (*expected)(uint32_t pixel, uint32_t level)) {
        // The projection works from the frame captured here, not from what the last level left
        // behind. Otherwise level 0 would blacken the buffer and each later level would stay
        // black.
        ASSERT_EQ(GRAPH_PrepareProjection(), 1);
        // Projecting overwrites the back buffer, so the comparison needs its own copy. The frame
        // is read as one run of pixels, which covers all of it only if the rows lie next to each
        // other without padding.
        const std::vector<uint8_t> original(GRAPH_BackBuffer().pixels,
                                            GRAPH_BackBuffer().pixels + size_t(kPixels) * sizeof(Pixel));
        const Pixel* in = reinterpret_cast<const Pixel*>(original.data());
        for (uint32_t level = 0; level < 256; ++level) {
            ASSERT_EQ(GRAPH_ProjectScreen(int32_t(level)), 1);
            const Pixel* out = reinterpret_cast<const Pixel*>(GRAPH_BackBuffer().pixels);
            for (uint32_t i = 0; i < kPixels; ++i) {
                if (out[i] == expected(in[i], level)) continue;
                ADD_FAILURE() << "level " << level << ", pixel " << std::hex << uint32_t(in[i]) << " became "
                              << uint32_t(out[i]) << ", not " << expected(in[i], level);
                // This leaves the pixel loop only, so the next level is still checked and one
                // broken routine yields at most 256 messages.
                break;
            }
        }
    }
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Routines, FadeRoutine, ::testing::Values(GRAPH_FADE_BASELINE, GRAPH_FADE_AVX2),
                         [](const ::testing::TestParamInfo<int32_t>& info) {
                             // The name becomes the suffix of each test, as in
                             // EveryRgb565PixelAtEveryLevel/Avx2.
                             return std::string(info.param == GRAPH_FADE_AVX2 ? "Avx2" : "Baseline");
                         });

TEST_P(FadeRoutine, EveryRgb565PixelAtEveryLevel) {
    GraphDevice dev(kW, kH, 16);
    ASSERT_TRUE(dev.ok);
    uint16_t* px = reinterpret_cast<uint16_t*>(GRAPH_BackBuffer().pixels);
    // The cast wraps after 65535, so all 16-bit pixels occur.
    for (uint32_t i = 0; i < kPixels; ++i) px[i] = uint16_t(i);
    CheckEveryLevel<uint16_t>([](uint32_t p, uint32_t l) {
        // Each field is scaled in its own width, 5, 6 and 5 bits, and not widened to 8 first.
        // 0xFFFF at level 128 gives 15, 31 and 15, which is 0x7BEF.
        return Scaled(p >> 11, l) << 11 | Scaled((p >> 5) & 63, l) << 5 | Scaled(p & 31, l);
    });
}

TEST_P(FadeRoutine, EveryXrgbChannelValueAtEveryLevelAndTheTopByteCleared) {
    GraphDevice dev(kW, kH, 32);
    ASSERT_TRUE(dev.ok);
    // Red and green run through every pair of values, blue through every value beside
    // varied neighbours; the unused top byte holds rubbish.
    uint32_t* px = reinterpret_cast<uint32_t*>(GRAPH_BackBuffer().pixels);
    // For i = 0x0102 the pixel is 0x3A01020F: red 1, green 2, blue 15 and 0x3A in the top byte.
    for (uint32_t i = 0; i < kPixels; ++i)
        px[i] = (i * 0x9Du & 0xFFu) << 24 | (i & 0xFFFFu) << 8 | ((i * 7 + (i >> 8)) & 0xFFu);
    CheckEveryLevel<uint32_t>([](uint32_t p, uint32_t l) {
        // The expected pixel has no top byte, so even level 255 is not a plain copy.
        return Scaled((p >> 16) & 255, l) << 16 | Scaled((p >> 8) & 255, l) << 8 | Scaled(p & 255, l);
    });
}

TEST(FadeRoutines, BaselineAndAvx2ProjectIdenticalFrames) {
    if (!GRAPH_UseFadeRoutineForTesting(GRAPH_FADE_AVX2)) GTEST_SKIP() << "this processor lacks AVX2";
    for (int32_t depth : {16, 32}) {
        SCOPED_TRACE(depth);
        GraphDevice dev(640, 480, depth);
        ASSERT_TRUE(dev.ok);
        const GraphSurface back = GRAPH_BackBuffer();
        const size_t bytes = size_t(back.pitch) * size_t(back.height);
        // A fixed seed makes every run use the same bytes. They are taken from bits 16 to 23
        // because the low bits of such a generator repeat after a short period.
        uint32_t seed = 12345;
        for (size_t i = 0; i < bytes; ++i) {
            seed = seed * 1103515245u + 12345u;
            back.pixels[i] = uint8_t(seed >> 16);
        }
        // One capture serves all levels and both routines, so the second routine does not fade the
        // output of the first.
        ASSERT_EQ(GRAPH_PrepareProjection(), 1);
        // -5 and 300 lie outside 0 to 255. Both routines must still accept them and agree on the
        // frame.
        for (int32_t level : {-5, 0, 1, 77, 128, 200, 254, 255, 300}) {
            SCOPED_TRACE(level);
            std::vector<std::vector<uint8_t>> frames;
            for (int32_t routine : {GRAPH_FADE_BASELINE, GRAPH_FADE_AVX2}) {
                ASSERT_TRUE(GRAPH_UseFadeRoutineForTesting(routine));
                ASSERT_EQ(GRAPH_ProjectScreen(level), 1);
                frames.emplace_back(back.pixels, back.pixels + bytes);
            }
            EXPECT_TRUE(frames[0] == frames[1]);
        }
    }
    GRAPH_UseFadeRoutineForTesting(GRAPH_FADE_BEST);
}
