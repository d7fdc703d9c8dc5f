#include <cstdlib>

#include "platform/graph/Bitplane.h"
#include "platform/graph/Pixels.h"
#include "platform/graph/State.h"

namespace {

struct GlyphPainter {
    const GraphFont* font;
    const Bitplane* bp;
    int32_t cellW, cellH, depth;
    bool indexed;
    uint32_t lut[256];

    // Null bitplane or one too small for its cells leaves the painter unusable.
    explicit GlyphPainter(const GraphFont* f) : font(f), bp(f ? f->bitplane : nullptr) {
        depth = Graph().mode.depth;
        cellW = font ? font->cellWidth : 0;
        cellH = bp ? bp->height / 16 : 0;
        indexed = bp && bp->bitsPerPixel <= 8;
        if (indexed) PaletteToDisplay(bp, depth, lut);
    }
    bool Usable() const { return bp && bp->pixels && cellW > 0 && cellH > 0 && cellW * 16 <= bp->width; }

    bool IsKey(int32_t gx, int32_t gy) const {
        if (indexed) return IndexAt(bp, gx, gy) == font->keyColor;
        return PixelAsDisplay(bp, gx, gy, depth, lut) == font->keyColor;
    }

    void Draw(int32_t x, int32_t y, uint8_t code) const {
        ClipRect c;
        if (!ClipToBackBuffer(x, y, cellW, cellH, c)) return;
        const int32_t gx0 = (code % 16) * cellW, gy0 = (code / 16) * cellH;
        for (int32_t row = 0; row < c.height; ++row) {
            uint8_t* out = BackRow(c.dstY + row);
            const int32_t gy = gy0 + c.srcY + row;
            for (int32_t col = 0; col < c.width; ++col) {
                const int32_t gx = gx0 + c.srcX + col;
                if (IsKey(gx, gy)) continue;
                const uint32_t p = PixelAsDisplay(bp, gx, gy, depth, lut);
                if (depth == 16)
                    reinterpret_cast<uint16_t*>(out)[c.dstX + col] = uint16_t(p);
                else
                    reinterpret_cast<uint32_t*>(out)[c.dstX + col] = p;
            }
        }
    }
};

int32_t Advance(const GraphFont* font, uint8_t code) {
    return font->pitchTable ? font->pitchTable[code] : font->cellWidth;
}

}  // namespace

void GRAPH_InitFont(GraphFont* font) { *font = GraphFont{}; }

void GRAPH_CreatePitchTable(GraphFont* font, int32_t extra) {
    GRAPH_FreePitchTable(font);
    const GlyphPainter g(font);
    if (!g.Usable()) return;
    int32_t* table = static_cast<int32_t*>(std::malloc(256 * sizeof(int32_t)));
    if (!table) return;
    for (int32_t code = 0; code < 256; ++code) {
        const int32_t gx0 = (code % 16) * g.cellW, gy0 = (code / 16) * g.cellH;
        int32_t rightmost = -1;
        for (int32_t col = g.cellW - 1; col >= 0 && rightmost < 0; --col)
            for (int32_t row = 0; row < g.cellH; ++row)
                if (!g.IsKey(gx0 + col, gy0 + row)) {
                    rightmost = col;
                    break;
                }
        table[code] = rightmost < 0 ? g.cellW / 2 : rightmost + 1 + extra;
    }
    font->pitchTable = table;
}

void GRAPH_FreePitchTable(GraphFont* font) {
    std::free(font->pitchTable);
    font->pitchTable = nullptr;
}

int32_t GRAPH_TextLength(const GraphFont* font, const char* text) {
    if (!font || !text) return 0;
    int32_t length = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) length += Advance(font, *p);
    return length;
}

void GRAPH_TextOut(const GraphFont* font, int32_t x, int32_t y, const char* text) {
    if (!text || !Graph().up) return;
    const GlyphPainter g(font);
    if (!g.Usable()) return;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        g.Draw(x, y, *p);
        x += Advance(font, *p);
    }
}

void GRAPH_CharOut(const GraphFont* font, int32_t x, int32_t y, int32_t code) {
    if (!Graph().up) return;
    const GlyphPainter g(font);
    if (g.Usable()) g.Draw(x, y, uint8_t(code & 255));
}
