/*
 * Paints opaque pixels into memory and writes them out as binary P6 files. The shapes all end in
 * Set, which drops points outside the picture, so callers may draw past the edges; Get has no such
 * check and needs a valid position. Nothing blends, so later calls cover earlier ones. Noise
 * alters the pixels already there and therefore has to follow the fill it roughens.
 */
#include "tools/artgen/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "console/ConsoleGlyphs.h"

namespace {

int Ch(uint32_t c, int shift) { return int(c >> shift) & 255; }

}  // namespace

// Blends each channel on its own, so none carries into its neighbour. num = 0 gives a, num = den
// gives b, and den must not be 0. Division truncates: halfway from 0 to 255 is 127.
uint32_t Mix(uint32_t a, uint32_t b, int num, int den) {
    auto m = [&](int shift) { return uint32_t((Ch(a, shift) * (den - num) + Ch(b, shift) * num) / den) << shift; };
    return m(16) | m(8) | m(0);
}

Canvas::Canvas(int width, int height, uint32_t fill) : w(width), h(height), px(size_t(width) * height, fill) {}

void Canvas::Set(int x, int y, uint32_t c) {
    if (x >= 0 && y >= 0 && x < w && y < h) px[size_t(y) * w + x] = c;
}

uint32_t Canvas::Get(int x, int y) const { return px[size_t(y) * w + x]; }

void Canvas::Rect(int x, int y, int rw, int rh, uint32_t c) {
    for (int j = y; j < y + rh; ++j)
        for (int i = x; i < x + rw; ++i) Set(i, j, c);
}

void Canvas::Frame(int x, int y, int rw, int rh, uint32_t c, int t) {
    Rect(x, y, rw, t, c);
    Rect(x, y + rh - t, rw, t, c);
    Rect(x, y, t, rh, c);
    Rect(x + rw - t, y, t, rh, c);
}

void Canvas::Gradient(int x, int y, int rw, int rh, uint32_t top, uint32_t bottom) {
    // Dividing by rh - 1 makes the last row reach `bottom` exactly. A single row would divide by
    // 0, so the divisor is at least 1 and that row gets `top`.
    for (int j = 0; j < rh; ++j) Rect(x, y + j, rw, 1, Mix(top, bottom, j, std::max(1, rh - 1)));
}

void Canvas::Ellipse(int cx, int cy, int rx, int ry, uint32_t c) {
    // The added 0.5 keeps a radius of 0 from dividing by zero and lets the outermost points pass,
    // so the shape is 2 * rx + 1 wide.
    for (int j = -ry; j <= ry; ++j)
        for (int i = -rx; i <= rx; ++i)
            if (double(i) * i / (double(rx) * rx + 0.5) + double(j) * j / (double(ry) * ry + 0.5) <= 1.0)
                Set(cx + i, cy + j, c);
}

void Canvas::Polygon(const std::vector<std::pair<int, int>>& pts, uint32_t c) {
    int top = h, bottom = 0;
    for (auto [x, y] : pts) {
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    for (int y = top; y <= bottom; ++y) {
        std::vector<double> xs;
        for (size_t i = 0; i < pts.size(); ++i) {
            auto [x0, y0] = pts[i];
            auto [x1, y1] = pts[(i + 1) % pts.size()];
            // Counting an edge's upper end but not its lower one makes a corner between two edges
            // count once. Level edges never match, so y1 - y0 is not 0 here. The polygon's lowest
            // row gets no crossings and stays unpainted.
            if ((y0 <= y && y < y1) || (y1 <= y && y < y0)) xs.push_back(x0 + double(y - y0) * (x1 - x0) / (y1 - y0));
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2)
            for (int x = int(std::lround(xs[i])); x < int(std::lround(xs[i + 1])); ++x) Set(x, y, c);
    }
}

void Canvas::Line(int x0, int y0, int x1, int y1, uint32_t c, int t) {
    const int steps = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    for (int s = 0; s <= steps; ++s) {
        const int x = x0 + (steps ? (x1 - x0) * s / steps : 0), y = y0 + (steps ? (y1 - y0) * s / steps : 0);
        Rect(x - t / 2, y - t / 2, t, t, c);
    }
}

void Canvas::Text(int x, int y, const std::string& text, uint32_t c, int scale) {
    for (unsigned char ch : text) {
        for (int g = 0; g < kConsoleGlyphCount; ++g) {
            if (kConsoleGlyphs[g].code != ch) continue;
            for (int row = 0; row < 8; ++row)
                for (int col = 0; col < 5; ++col)
                    if (kConsoleGlyphs[g].rows[row][col] == '#') Rect(x + col * scale, y + row * scale, scale, scale, c);
        }
        // Advances even when no glyph matched, so an unknown character leaves a gap and TextWidth
        // still holds.
        x += 6 * scale;
    }
}

void Canvas::Noise(int x, int y, int rw, int rh, int amount, uint32_t seed) {
    uint32_t s = seed * 2654435761u + 1;
    for (int j = y; j < y + rh; ++j)
        for (int i = x; i < x + rw; ++i) {
            if (i < 0 || j < 0 || i >= w || j >= h) continue;
            s = s * 1664525u + 1013904223u;
            // For amount 4 this is the top byte % 9 - 4, so -4 to 4. One d serves all three
            // channels, which shifts brightness more than hue.
            const int d = int(s >> 24) % (2 * amount + 1) - amount;
            const uint32_t c = Get(i, j);
            auto ch = [&](int shift) { return uint32_t(std::clamp(Ch(c, shift) + d, 0, 255)) << shift; };
            Set(i, j, ch(16) | ch(8) | ch(0));
        }
}

void Canvas::SavePpm(const std::string& path) const {
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fprintf(f, "P6 %d %d 255\n", w, h);
    for (uint32_t c : px) {
        const uint8_t rgb[3] = {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)};
        std::fwrite(rgb, 1, 3, f);
    }
    std::fclose(f);
}

void Canvas::SaveYccPpm(const std::string& path, uint32_t key) const {
    FILE* f = std::fopen(path.c_str(), "wb");
    std::fprintf(f, "P6 %d %d 255\n", w, h);
    for (uint32_t c : px) {
        uint8_t ycc[3];
        // By the usual JPEG conversion (105, 215, 240) gives red 262, green -5 and blue 259, which
        // clamp to magenta. The triple is fixed, so it suits no other key.
        if (c == key) {
            // For magenta: red and blue land above 255 and green below 0, with room to spare.
            ycc[0] = 105, ycc[1] = 215, ycc[2] = 240;
        } else {
            const double r = Ch(c, 16), g = Ch(c, 8), b = Ch(c, 0);
            ycc[0] = uint8_t(std::clamp(std::lround(0.299 * r + 0.587 * g + 0.114 * b), 0L, 255L));
            ycc[1] = uint8_t(std::clamp(std::lround(128 - 0.168736 * r - 0.331264 * g + 0.5 * b), 0L, 255L));
            ycc[2] = uint8_t(std::clamp(std::lround(128 + 0.5 * r - 0.418688 * g - 0.081312 * b), 0L, 255L));
        }
        std::fwrite(ycc, 1, 3, f);
    }
    std::fclose(f);
}
