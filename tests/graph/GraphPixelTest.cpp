// What the renderer puts in the back buffer.
#include <gtest/gtest.h>

#include <vector>

#include "support/GraphFixture.h"

namespace {

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kWhite = 0xFFFFFF, kMagenta = 0xFF00FF;

class AtDepth : public ::testing::TestWithParam<int32_t> {};

// A sprite of `image` at (x, y), keyed on magenta.
Sprite* AddSprite(const Bitplane& image, int32_t x, int32_t y, int32_t depth) {
    // The sprite joins whichever set is current, and the image is converted to the depth of the
    // back buffer, so a device must be up before this is called.
    Sprite* s = GRAPH_CreateSprite();
    Bitplane copy = image;
    // The conversion rewrites the bitplane it is given. Working on a copy leaves the caller's
    // image as XRGB, so one image can serve several sprites and cases.
    copy.pixels = static_cast<uint8_t*>(std::malloc(size_t(image.pitch) * size_t(image.height)));
    std::memcpy(copy.pixels, image.pixels, size_t(image.pitch) * size_t(image.height));
    // The struct copy also copied the palette pointer. Dropping it keeps the conversion and the
    // freeing of the copy away from the image's palette.
    copy.palette = nullptr;
    GRAPH_ConvertColorType(&copy, GRAPH_BackBuffer().depth);
    GRAPH_NewFrame(s, &copy, 0, 0);
    // The frame has to hold its own pixels by now, since the sprite is drawn long after this copy
    // is gone.
    GRAPH_FreeBitplane(&copy);
    s->x = x;
    s->y = y;
    s->depth = depth;
    // The key is compared in the display's format, so it is built by GRAPH_MakeColor: 0xF81F at 16
    // bits, 0xFF00FF at 32.
    s->colorKey = s->colorKey2 = GRAPH_MakeColor(255, 0, 255);
    s->visible = 1;
    return s;
}

}  // namespace

INSTANTIATE_TEST_SUITE_P(Depths, AtDepth, ::testing::Values(16, 32));

TEST_P(AtDepth, ColorKeyedSpritesShowOnlyTheirOpaquePixels) {
    GraphDevice dev(32, 16, GetParam());
    ASSERT_TRUE(dev.ok);
    // The background is XRGB at both depths, so on the 16-bit device the blit has to convert while
    // it draws.
    Bitplane bg = MakeXrgb(32, 16, [](int32_t, int32_t) { return kBlue; });
    GRAPH_BltBitplane(&bg, 0, 0);
    // A ring: magenta in the middle and the corners are holes.
    Bitplane ring = MakeXrgb(6, 6, [](int32_t x, int32_t y) {
        // There are five holes: the 2x2 middle and the pixel (0, 0). The other three corners are
        // red, which the check at (9, 9), sprite pixel (5, 5), relies on.
        const bool hole = (x >= 2 && x <= 3 && y >= 2 && y <= 3) || (x == 0 && y == 0);
        return hole ? kMagenta : kRed;
    });
    AddSprite(ring, 4, 4, 0);
    GRAPH_DrawSprites();
    EXPECT_EQ(dev.Rgb(4, 4), kBlue);   // corner hole
    EXPECT_EQ(dev.Rgb(5, 4), kRed);
    EXPECT_EQ(dev.Rgb(6, 6), kBlue);   // middle hole
    EXPECT_EQ(dev.Rgb(8, 7), kRed);
    EXPECT_EQ(dev.Rgb(9, 9), kRed);
    EXPECT_EQ(dev.Rgb(10, 10), kBlue);  // past the sprite
    GRAPH_FreeBitplane(&bg);
    GRAPH_FreeBitplane(&ring);
}

// Runs of every length over a row wider than the words the run finder compares, in
// colours one step away from the key in each channel, and the key with its filler byte
// set, which the display does not show.
TEST_P(AtDepth, WideKeyedSpritesShowEveryOpaquePixelAndNoKeyPixel) {
    const int32_t depth = GetParam(), w = 37, h = 6;
    GraphDevice dev(48, 8, depth);
    Bitplane bg = MakeXrgb(48, 8, [](int32_t, int32_t) { return kBlue; });
    GRAPH_BltBitplane(&bg, 0, 0);
    // The near misses stay distinct from the key at 16 bits too. The key is 0xF81F there, and
    // 0xF700FF, 0xFF04FF and 0xFF00F7 become 0xF01F, 0xF83F and 0xF81E.
    const uint32_t colours[] = {kMagenta, 0xFF000000 | kMagenta, kRed, 0xF700FF, 0xFF04FF, 0xFF00F7};
    std::vector<uint32_t> pattern(size_t(w * h));
    uint32_t seed = 12345;
    for (size_t i = 0; i < pattern.size();) {
        seed = seed * 1103515245u + 12345u;
        const uint32_t colour = colours[(seed >> 16) % 6];
        // A run is 1 to 9 pixels long, and equal neighbours join into longer ones. Runs carry on
        // across row ends, so rows begin and end in the middle of a run, and the last one is cut
        // off at the end of the image.
        for (uint32_t n = 1 + (seed >> 8) % 9; n > 0 && i < pattern.size(); --n) pattern[i++] = colour;
    }
    Bitplane img = MakeXrgb(w, h, [&](int32_t x, int32_t y) { return pattern[size_t(y * w + x)]; });
    AddSprite(img, 3, 1, 0);
    GRAPH_DrawSprites();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            // Masking off the filler byte makes 0xFFFF00FF count as the key, as it must for the
            // sprite.
            const uint32_t c = pattern[size_t(y * w + x)] & 0xFFFFFF;
            // 16 bits cannot hold every colour exactly, so the expected value takes the same trip
            // to the display format and back as the drawn one.
            const uint32_t shown = c == kMagenta ? kBlue : GRAPH_ColorToRgb(GRAPH_MakeColor(c >> 16, (c >> 8) & 255, c & 255), depth);
            ASSERT_EQ(dev.Rgb(3 + x, 1 + y), shown) << "at " << x << "," << y;
        }
    GRAPH_FreeBitplane(&bg);
    GRAPH_FreeBitplane(&img);
}

TEST_P(AtDepth, ChangingTheKeyAfterADrawTakesEffect) {
    GraphDevice dev(8, 8, GetParam());
    Bitplane img = MakeXrgb(2, 1, [](int32_t x, int32_t) { return x ? kGreen : kMagenta; });
    Sprite* s = AddSprite(img, 0, 0, 0);
    GRAPH_DrawSprites();
    EXPECT_EQ(dev.Rgb(0, 0), 0u);
    EXPECT_EQ(dev.Rgb(1, 0), kGreen);
    // Only colorKey changes; colorKey2 stays magenta, and yet magenta must now show. Anything the
    // first draw worked out about which pixels are opaque has to be dropped, or the green pixel
    // would still appear at (3, 0).
    s->colorKey = GRAPH_MakeColor(0, 255, 0);
    // The buffer is not cleared between the draws, so the second one goes beside the first.
    s->x = 2;
    GRAPH_DrawSprites();
    EXPECT_EQ(dev.Rgb(2, 0), kMagenta);
    EXPECT_EQ(dev.Rgb(3, 0), 0u);
    GRAPH_FreeBitplane(&img);
}

TEST_P(AtDepth, BlitsAndSpritesClipAtEveryEdge) {
    // The first four cases cross one edge each, the next two a corner, and the rest lie wholly
    // outside. With y at INT32_MAX, adding the height of 4 would overflow 32 bits, so the clipping
    // cannot rely on that sum.
    struct Case {
        int32_t x, y;
    } cases[] = {{-2, 3}, {6, 3}, {3, -2}, {3, 6}, {-3, -3}, {7, 7}, {-100, 2}, {2, 100}, {INT32_MIN, INT32_MAX}};
    // Pixel (i, j) of the image has a colour unique to it, so clipping errors show as
    // wrong pixels, not just wrong coverage.
    auto colour = [](int32_t i, int32_t j) { return uint32_t(0x100000 * (i + 1) + 0x1000 * (j + 1) + 0x08); };
    // Red and green go up in steps of 0x10, which 5 and 6 bits still tell apart, and the blue of
    // 0x08 survives as 1. No image pixel can therefore be mistaken for another or for the black
    // background; pixel (0, 0) is 0x101008.
    Bitplane img = MakeXrgb(4, 4, [&](int32_t i, int32_t j) { return colour(i, j); });
    for (const Case& c : cases) {
        for (bool sprite : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.x << "," << c.y << (sprite ? " sprite" : " blit"));
            // A new device for each case and each way of drawing starts with a black buffer, so
            // nothing from an earlier case can hide a missing pixel.
            GraphDevice dev(8, 8, GetParam());
            if (sprite) {
                AddSprite(img, c.x, c.y, 0);
                GRAPH_DrawSprites();
            } else {
                Bitplane conv = img;
                // 4 x 4 pixels of 4 bytes make 64. The conversion works on this copy because img
                // is used again by the next case.
                conv.pixels = static_cast<uint8_t*>(std::malloc(64));
                std::memcpy(conv.pixels, img.pixels, 64);
                GRAPH_ConvertColorType(&conv, GetParam());
                GRAPH_BltBitplane(&conv, c.x, c.y);
                GRAPH_FreeBitplane(&conv);
            }
            for (int32_t y = 0; y < 8; ++y)
                for (int32_t x = 0; x < 8; ++x) {
                    // 64 bits are needed here: x minus INT32_MIN does not fit into 32.
                    const int64_t i = int64_t(x) - c.x, j = int64_t(y) - c.y;
                    const bool inside = i >= 0 && i < 4 && j >= 0 && j < 4;
                    const uint32_t want = inside ? GRAPH_MakeColor(int32_t(colour(int32_t(i), int32_t(j)) >> 16),
                                                                   int32_t(colour(int32_t(i), int32_t(j)) >> 8) & 255,
                                                                   int32_t(colour(int32_t(i), int32_t(j))) & 255)
                                                 : 0;
                    ASSERT_EQ(GRAPH_ReadPixel(x, y), want) << x << "," << y;
                }
        }
    }
    GRAPH_FreeBitplane(&img);
}

TEST_P(AtDepth, LargerDepthsDrawInFrontAndTiesKeepCreationOrder) {
    GraphDevice dev(4, 1, GetParam());
    auto solid = [](uint32_t c) { return MakeXrgb(1, 1, [c](int32_t, int32_t) { return c; }); };
    Bitplane red = solid(kRed), green = solid(kGreen), blue = solid(kBlue), white = solid(kWhite);
    // Pixel 0: red (depth 5) over green (depth 1), created in the other order.
    AddSprite(red, 0, 0, 5);
    AddSprite(green, 0, 0, 1);
    // Pixel 1: equal depths, the later-created blue wins.
    AddSprite(green, 1, 0, 3);
    AddSprite(blue, 1, 0, 3);
    // Pixel 2: negative depths order too; an invisible sprite and one without a frame draw nothing.
    AddSprite(white, 2, 0, -7);
    AddSprite(blue, 2, 0, -2);
    // This sprite and the next two have the greatest depths on pixel 2, so they would cover the
    // blue if they were drawn.
    AddSprite(red, 2, 0, 9)->visible = 0;
    // AddSprite gives a sprite a single frame, number 0. Frame 1 is just past the end and -1 just
    // before the start, and both must be skipped rather than read.
    AddSprite(green, 2, 0, 10)->frame = 1;
    AddSprite(green, 2, 0, 11)->frame = -1;
    GRAPH_DrawSprites();
    EXPECT_EQ(dev.Rgb(0, 0), kRed);
    EXPECT_EQ(dev.Rgb(1, 0), kBlue);
    EXPECT_EQ(dev.Rgb(2, 0), kBlue);
    EXPECT_EQ(dev.Rgb(3, 0), 0u);
    // The sprites still exist at this point, but they hold their own frames and do not use these
    // images.
    for (Bitplane* b : {&red, &green, &blue, &white}) GRAPH_FreeBitplane(b);
}

TEST_P(AtDepth, ReleasedSpritesAndOtherSetsAreNotDrawn) {
    GraphDevice dev(2, 1, GetParam());
    Bitplane red = MakeXrgb(1, 1, [](int32_t, int32_t) { return kRed; });
    Sprite* gone = AddSprite(red, 0, 0, 0);
    AddSprite(red, 1, 0, 0);
    GRAPH_ReleaseSprite(gone);
    SpriteSet other{};
    GRAPH_InitSpriteHandler(&other);
    // New sprites, drawing and freeing all go by the current set. The next sprite therefore lands
    // in this one, and the draw after switching back must not show it.
    GRAPH_SetSprites(&other);
    AddSprite(red, 0, 0, 0);
    GRAPH_SetSprites(&dev.set);
    GRAPH_DrawSprites();
    // Both the released sprite and the one in the other set would have painted this pixel red.
    EXPECT_EQ(dev.Rgb(0, 0), 0u);
    EXPECT_EQ(dev.Rgb(1, 0), kRed);
    // GRAPH_FreeSprites takes no argument, so the set to be emptied has to be made current first.
    GRAPH_SetSprites(&other);
    GRAPH_FreeSprites();
    EXPECT_EQ(other.first, nullptr);
    GRAPH_FreeBitplane(&red);
}

TEST(Stretch, ScalesByFactorOver307200NearestNeighbour) {
    // A side becomes side * factor / 307200, rounded down: 5 * 384000 / 307200 = 6.25 gives 6
    // columns. Destination column x then takes source column x * 5 / w, so column 5 of 8 reads
    // column 3. The last case doubles the width while halving the height.
    struct Case {
        int32_t fx, fy, w, h;
        std::vector<int32_t> columns;  // source column of each destination column
    } cases[] = {
        {307200, 307200, 5, 4, {0, 1, 2, 3, 4}},
        {384000, 384000, 6, 5, {0, 0, 1, 2, 3, 4}},           // x1.25
        {491520, 491520, 8, 6, {0, 0, 1, 1, 2, 3, 3, 4}},     // x1.6
        {614400, 153600, 10, 2, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fx);
        for (int32_t bpp : {8, 32}) {
            // The value x * 10 + y names the source pixel. In the 8-bit image it goes up to 43,
            // far past the three colours given, because stretching copies indices and looks up no
            // colours.
            Bitplane bp = bpp == 8 ? MakeIndexed(5, 4, {0, 1, 2}, [](int32_t x, int32_t y) { return uint8_t(x * 10 + y); })
                                   : MakeXrgb(5, 4, [](int32_t x, int32_t y) { return uint32_t(x * 10 + y); });
            GRAPH_StretchBitplane(&bp, c.fx, c.fy, 307200);
            ASSERT_EQ(bp.width, c.w);
            ASSERT_EQ(bp.height, c.h);
            EXPECT_EQ(bp.bitsPerPixel, bpp);
            EXPECT_EQ(bp.palette != nullptr, bpp == 8);
            for (int32_t y = 0; y < c.h; ++y)
                for (int32_t x = 0; x < c.w; ++x) {
                    // Rows follow the same rule as columns. In the x1.6 case, pixel (5, 5) comes
                    // from column 3 and row 5 * 4 / 6 = 3, so 33 is expected.
                    const uint32_t want = uint32_t(c.columns[size_t(x)] * 10 + y * 4 / c.h);
                    const uint32_t got = bpp == 8 ? bp.pixels[y * bp.pitch + x]
                                                  : reinterpret_cast<uint32_t*>(bp.pixels + y * bp.pitch)[x];
                    ASSERT_EQ(got, want) << x << "," << y;
                }
            GRAPH_FreeBitplane(&bp);
        }
    }
}

TEST(Stretch, RefusesEmptyOrAbsurdResultsAndKeepsTheImage) {
    // Factor 1 shrinks 4 pixels to 4 / 307200, which is 0. The last factor still fits into 32 bits
    // but asks for 16000 x 16000 pixels, about a gigabyte, and 4 times that factor no longer fits
    // into 32 bits.
    for (int32_t factor : {0, -307200, 1, 307200 * 4000}) {
        Bitplane bp = MakeXrgb(4, 4, [](int32_t, int32_t) { return 7u; });
        GRAPH_StretchBitplane(&bp, factor, factor, 307200);
        EXPECT_EQ(bp.width, 4) << factor;
        EXPECT_EQ(bp.height, 4) << factor;
        GRAPH_FreeBitplane(&bp);
    }
}

TEST(Convert, KnownColoursReachBothDisplayFormats) {
    // Channels lose their low bits without rounding. 0x123456 becomes 2, 13 and 10, since 0x56 / 8
    // is 10.75, and together they make 0x11AA.
    struct Case {
        uint32_t rgb;
        uint16_t rgb565;
    } cases[] = {{0x000000, 0x0000}, {0xFFFFFF, 0xFFFF}, {0xFF0000, 0xF800}, {0x00FF00, 0x07E0},
                 {0x0000FF, 0x001F}, {0xFF00FF, 0xF81F}, {0x808080, 0x8410}, {0x123456, 0x11AA}};
    for (int32_t depth : {16, 32}) {
        // GRAPH_MakeColor packs for the depth of the running device, so each depth needs its own.
        GraphDevice dev(1, 1, depth);
        for (const Case& c : cases) {
            const uint32_t want = depth == 16 ? c.rgb565 : c.rgb;
            EXPECT_EQ(GRAPH_MakeColor(int32_t(c.rgb >> 16), int32_t(c.rgb >> 8) & 255, int32_t(c.rgb) & 255), want);
            Bitplane t = MakeXrgb(1, 1, [&](int32_t, int32_t) { return c.rgb; });
            // The same colour also goes through the palette path: the only pixel has index 1, and
            // entry 1 holds the colour. After the conversion the palette must be gone.
            Bitplane p = MakeIndexed(1, 1, {0, c.rgb}, [](int32_t, int32_t) { return uint8_t(1); });
            for (Bitplane* b : {&t, &p}) {
                GRAPH_ConvertColorType(b, depth);
                EXPECT_EQ(b->bitsPerPixel, depth);
                EXPECT_EQ(b->palette, nullptr);
                const uint32_t got = depth == 16 ? *reinterpret_cast<uint16_t*>(b->pixels)
                                                 : *reinterpret_cast<uint32_t*>(b->pixels);
                EXPECT_EQ(got, want) << std::hex << c.rgb << " at " << std::dec << depth;
                GRAPH_FreeBitplane(b);
            }
        }
    }
}

namespace {

// A 16-column font image of 4x4 cells: glyph 'A' is a 3-column bar, 'B' one column,
// 'C' has a lone pixel in its last column; everything else is key (index 15).
Bitplane TestGlyphs() {
    return MakeIndexed(64, 64, {0, 0, 0, 0, 0, 0, 0, 0, 0, kRed, kGreen, 0, 0, 0, 0, kMagenta},
                       [](int32_t x, int32_t y) -> uint8_t {
                           // Cells run row by row, 16 to a row. 'A' is 65, so it sits in row 4,
                           // column 1, and covers x 4 to 7 and y 16 to 19.
                           const int32_t code = (y / 4) * 16 + x / 4, cx = x % 4, cy = y % 4;
                           if (code == 'A' && cx < 3) return cy == 3 ? 10 : 9;
                           if (code == 'B' && cx == 0) return 9;
                           if (code == 'C' && cx == 3 && cy == 1) return 9;
                           return 15;
                       });
}

}  // namespace

TEST(Fonts, PitchTableMeasuresGlyphsAndTextLengthAddsThem) {
    Bitplane glyphs = TestGlyphs();
    GraphFont font{};
    GRAPH_InitFont(&font);
    font.bitplane = &glyphs;
    font.cellWidth = 4;
    // The key is a palette index here, not a colour.
    font.keyColor = 15;
    EXPECT_EQ(GRAPH_TextLength(&font, "ABC"), 12);  // fixed cells without a table
    // A glyph's pitch is its last used column plus one, plus the extra given here. 'A' gets 3 + 1,
    // 'B' 1 + 1, and 'C' 4 + 1, because the empty columns to the left of its pixel count as well.
    GRAPH_CreatePitchTable(&font, 1);
    ASSERT_NE(font.pitchTable, nullptr);
    EXPECT_EQ(font.pitchTable[uint8_t{'A'}], 4);
    EXPECT_EQ(font.pitchTable[uint8_t{'B'}], 2);
    EXPECT_EQ(font.pitchTable[uint8_t{'C'}], 5);
    EXPECT_EQ(font.pitchTable[uint8_t{' '}], 2);  // no pixel: half a cell, no extra
    EXPECT_EQ(GRAPH_TextLength(&font, "AB C"), 4 + 2 + 2 + 5);
    EXPECT_EQ(GRAPH_TextLength(&font, ""), 0);
    GRAPH_FreePitchTable(&font);
    EXPECT_EQ(font.pitchTable, nullptr);
    GRAPH_FreeBitplane(&glyphs);
}

TEST_P(AtDepth, TextOutUsesThePaletteAsItIsNow) {
    GraphDevice dev(16, 4, GetParam());
    Bitplane glyphs = TestGlyphs();
    // The font keeps the indexed image, not one converted for the display, so the palette is still
    // consulted at each draw. With an extra of 0 in the table, 'B' starts at 1 + 3 = 4.
    GraphFont font{&glyphs, 4, 15, nullptr};
    GRAPH_CreatePitchTable(&font, 0);
    GRAPH_TextOut(&font, 1, 0, "AB");
    EXPECT_EQ(dev.Rgb(0, 0), 0u);
    EXPECT_EQ(dev.Rgb(1, 0), kRed);
    EXPECT_EQ(dev.Rgb(3, 0), kRed);
    EXPECT_EQ(dev.Rgb(1, 3), kGreen);  // the shade row uses entry 10
    EXPECT_EQ(dev.Rgb(4, 0), kRed);    // 'B' follows at the pitch of 'A' (3)
    EXPECT_EQ(dev.Rgb(5, 0), 0u);      // key pixels leave the background
    // Palette entries are stored as blue, green, red. Entry 9 starts at byte 27, and setting its
    // first byte while clearing its third turns red into blue.
    glyphs.palette[9 * 3 + 0] = 0xFF;  // entry 9 becomes blue
    glyphs.palette[9 * 3 + 2] = 0x00;
    GRAPH_TextOut(&font, 8, 0, "A");
    EXPECT_EQ(dev.Rgb(8, 0), kBlue);
    // Text already drawn keeps its colour; only later calls see the new palette.
    EXPECT_EQ(dev.Rgb(1, 0), kRed);
    GRAPH_FreePitchTable(&font);
    GRAPH_FreeBitplane(&glyphs);
}

TEST_P(AtDepth, CharOutDrawsFourBitGlyphsAndTheirInverse) {
    GraphDevice dev(16, 8, GetParam());
    // A 4-bit 128x128 image: glyph 'x' has its top-left pixel set; 128+'x' is its inverse.
    Bitplane image{128, 128, 4, 64, static_cast<uint8_t*>(std::calloc(8192, 1)),
                   static_cast<uint8_t*>(std::calloc(768, 1))};
    // These are in palette order, blue first, so the foreground reads 0xA0A0FF as RGB and the
    // background 0x6060C0. The foreground goes to byte 45, which is entry 15.
    const uint8_t bg[3] = {0xC0, 0x60, 0x60}, fg[3] = {0xFF, 0xA0, 0xA0};
    std::memcpy(image.palette, bg, 3);
    std::memcpy(image.palette + 45, fg, 3);
    auto set = [&](int32_t x, int32_t y, uint8_t v) {
        // Two pixels share a byte, the even one in the high half. Each write has to keep the other
        // half, or it would wipe its neighbour.
        uint8_t& b = image.pixels[y * 64 + x / 2];
        b = (x & 1) ? uint8_t((b & 0xF0) | v) : uint8_t((b & 0x0F) | v << 4);
    };
    // 'x' is 120, which puts its cell at (64, 56). The inverse is 248, at (64, 120), in the last
    // row of cells.
    const int32_t gx = ('x' % 16) * 8, gy = ('x' / 16) * 8, ix = ((128 + 'x') % 16) * 8, iy = ((128 + 'x') / 16) * 8;
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x) {
            set(gx + x, gy + y, (x == 0 && y == 0) ? 15 : 0);
            set(ix + x, iy + y, (x == 0 && y == 0) ? 0 : 15);
        }
    GraphFont font{&image, 8, 1, nullptr};
    GRAPH_CharOut(&font, 0, 0, 'x');
    // 0x100 + 248 is 504, and its low byte is 248 again.
    GRAPH_CharOut(&font, 8, 0, 0x100 + 128 + 'x');  // only the low byte counts
    auto shown = [&](uint32_t rgb) {
        return GRAPH_ColorToRgb(GRAPH_MakeColor(int32_t(rgb >> 16), int32_t(rgb >> 8) & 255, int32_t(rgb) & 255),
                                GetParam());
    };
    const uint32_t foreground = shown(0xA0A0FF), background = shown(0x6060C0);
    EXPECT_EQ(dev.Rgb(0, 0), foreground);
    EXPECT_EQ(dev.Rgb(1, 0), background);
    EXPECT_EQ(dev.Rgb(7, 7), background);
    EXPECT_EQ(dev.Rgb(8, 0), background);  // inverse: the set pixel is background
    EXPECT_EQ(dev.Rgb(9, 0), foreground);
    EXPECT_EQ(dev.Rgb(15, 7), foreground);
    GRAPH_FreeBitplane(&image);
}

TEST_P(AtDepth, ProjectionScalesEveryChannelByLevel) {
    GraphDevice dev(4, 1, GetParam());
    Bitplane img = MakeXrgb(4, 1, [](int32_t x, int32_t) { return std::vector<uint32_t>{kWhite, kRed, 0x808080, 0x00FF00}[size_t(x)]; });
    GRAPH_ConvertColorType(&img, GetParam());
    GRAPH_BltBitplane(&img, 0, 0);
    // Without a prepared frame there is nothing to project from, so the call must answer 0.
    ASSERT_EQ(GRAPH_ProjectScreen(128), 0);  // nothing prepared yet
    ASSERT_EQ(GRAPH_PrepareProjection(), 1);
    std::vector<uint32_t> original;
    for (int32_t x = 0; x < 4; ++x) original.push_back(GRAPH_ReadPixel(x, 0));
    ASSERT_EQ(GRAPH_ProjectScreen(0), 1);
    for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(GRAPH_ReadPixel(x, 0), 0u);
    // Level 255 right after level 0 must bring the whole picture back, which works only because
    // each projection starts from the prepared frame and not from the black buffer.
    ASSERT_EQ(GRAPH_ProjectScreen(255), 1);
    for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(GRAPH_ReadPixel(x, 0), original[size_t(x)]);
    ASSERT_EQ(GRAPH_ProjectScreen(128), 1);
    if (GetParam() == 32) {
        EXPECT_EQ(GRAPH_ReadPixel(0, 0), 0x808080u);  // 255 * 128 / 255
        EXPECT_EQ(GRAPH_ReadPixel(1, 0), 0x800000u);
        EXPECT_EQ(GRAPH_ReadPixel(2, 0), 0x404040u);
    } else {
        // White at 16 bits is 31, 63, 31. At level 128 the green gives 31.6 and the others 15.6,
        // both rounded down.
        EXPECT_EQ(GRAPH_ReadPixel(0, 0), uint32_t(15 << 11 | 31 << 5 | 15));  // 31 * 128 / 255, 63 * 128 / 255
        EXPECT_EQ(GRAPH_ReadPixel(1, 0), uint32_t(15 << 11));
    }
    GRAPH_FreeBitplane(&img);
}
