// A small RGB canvas with the drawing the game's art needs: fills, gradients, ellipses,
// polygons, lines, and text in the console's own letter shapes, scaled.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct Canvas {
    int w, h;
    std::vector<uint32_t> px;  // 0xRRGGBB

    Canvas(int width, int height, uint32_t fill);
    void Set(int x, int y, uint32_t c);
    uint32_t Get(int x, int y) const;
    void Rect(int x, int y, int rw, int rh, uint32_t c);
    void Frame(int x, int y, int rw, int rh, uint32_t c, int thickness = 1);
    // Top to bottom from `top` to `bottom` colour.
    void Gradient(int x, int y, int rw, int rh, uint32_t top, uint32_t bottom);
    void Ellipse(int cx, int cy, int rx, int ry, uint32_t c);
    void Polygon(const std::vector<std::pair<int, int>>& points, uint32_t c);
    void Line(int x0, int y0, int x1, int y1, uint32_t c, int thickness = 1);
    // Text in 5 x 8 letter cells of 6 x 8, each pixel `scale` x `scale`.
    void Text(int x, int y, const std::string& text, uint32_t c, int scale);
    static int TextWidth(const std::string& text, int scale) { return int(text.size()) * 6 * scale - scale; }
    // Adds a pseudo-random texture of +-amount to every pixel inside the rectangle.
    void Noise(int x, int y, int rw, int rh, int amount, uint32_t seed);

    void SavePpm(const std::string& path) const;
    // For keyed JPEGs: the picture as YCbCr samples, with `key` pixels written as a
    // colour beyond the RGB range that every decoder clamps back to exactly `key`.
    void SaveYccPpm(const std::string& path, uint32_t key) const;
};

uint32_t Mix(uint32_t a, uint32_t b, int num, int den);
