// Builds the console font's image at start-up from the glyph table: 4 bits a pixel,
// background in palette entry 0 and ink in entry 15; glyphs 1 to 31 are block shapes
// and 128 + c is the inverse of c, which the cursor uses.
#include <cstring>

#include "console/Console.h"
#include "console/ConsoleGlyphs.h"

namespace {

constexpr int kSide = 128, kPitch = 64, kInk = 15;

struct FontImage {
    uint8_t pixels[kPitch * kSide] = {};
    uint8_t palette[256 * 3] = {};
    Bitplane bitplane{};
    GraphFont font{};

    void Set(int code, int x, int y, bool ink) {
        const int px = (code % 16) * 8 + x, py = (code / 16) * 8 + y;
        uint8_t& pair = pixels[py * kPitch + px / 2];
        const uint8_t v = ink ? kInk : 0;
        pair = (px & 1) ? uint8_t((pair & 0xF0) | v) : uint8_t((pair & 0x0F) | v << 4);
    }
    bool Get(int code, int x, int y) const {
        const int px = (code % 16) * 8 + x, py = (code / 16) * 8 + y;
        const uint8_t pair = pixels[py * kPitch + px / 2];
        return ((px & 1) ? pair & 15 : pair >> 4) == kInk;
    }

    // Block shapes: 1-15 fill the quarters named by their bits, 16-23 fill the bottom
    // one to eight rows, 24-31 the left one to eight columns.
    static bool Block(int code, int x, int y) {
        if (code < 16) return code >> ((y / 4) * 2 + x / 4) & 1;
        if (code < 24) return y >= 8 - (code - 15);
        return x < code - 23;
    }

    FontImage() {
        for (int i = 0; i < kConsoleGlyphCount; ++i)
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 5; ++x)
                    Set(kConsoleGlyphs[i].code, x + 1, y, kConsoleGlyphs[i].rows[y][x] == '#');
        for (int code = 1; code < 32; ++code)
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) Set(code, x, y, Block(code, x, y));
        for (int code = 0; code < 128; ++code)
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x) Set(128 + code, x, y, !Get(code, x, y));
        const uint8_t background[3] = {0xC0, 0x60, 0x60}, ink[3] = {0xFF, 0xA0, 0xA0};
        std::memcpy(palette, background, 3);
        std::memcpy(palette + 3 * kInk, ink, 3);
        bitplane = Bitplane{kSide, kSide, 4, kPitch, pixels, palette};
        font = GraphFont{&bitplane, 8, 1, nullptr};
    }
};

}  // namespace

const GraphFont* ConsoleFont() {
    static const FontImage image;
    return &image.font;
}
