// The graphics library both programs draw through. Coordinates are display pixels.
// Bitplanes are records the caller owns and the library fills; sprites belong to the
// library and live in sprite sets. The library never includes a window system here.
#pragma once
#include <cstdint>

// Four int32 in the order height, width, depth, refresh.
struct DisplayMode {
    int32_t height;
    int32_t width;
    int32_t depth;
    int32_t refresh;
};

// An image. Palette images (1, 4 and 8 bits per pixel on disk) stay 8-bit with their
// palette; true colour is held at 24 bits until converted to the display depth.
struct Bitplane {
    int32_t width;
    int32_t height;
    int32_t bitsPerPixel;  // 8, 16, 24 or 32
    int32_t pitch;         // bytes per row
    uint8_t* pixels;
    uint8_t* palette;      // 256 entries of blue, green, red; null for true colour
};

struct Sprite {
    int32_t x, y;
    int32_t depth;       // draw order: larger depths are drawn later, in front
    uint32_t colorKey;   // both key fields hold the key colour in the display format
    uint32_t colorKey2;
    int32_t frame;       // index into the sprite's frames; one with no frame draws nothing
    int32_t visible;
    // The library's own part.
    Bitplane* frames;
    int32_t frameCount;
    uint32_t serial;     // creation order, which breaks depth ties
    Sprite* next;
};

struct SpriteSet {
    Sprite* first;
    uint32_t nextSerial;
};

// A bitmap font: a glyph image of 16 x 16 cells, glyph c at column c mod 16, row c / 16.
struct Font {
    Bitplane* bitplane;
    uint8_t cellWidth;
    uint32_t keyColor;    // palette index for 8-bit glyph images, else a display colour
    int32_t* pitchTable;  // 256 widths, or null for a fixed cell width
};
