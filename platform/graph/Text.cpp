#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "platform/graph/Bitplane.h"
#include "platform/graph/Pixels.h"
#include "platform/graph/Runs.h"
#include "platform/graph/State.h"

namespace {

// The pitch table's block also holds, after the 256 pitches, every glyph's runs of
// non-key pixels, so drawing text copies runs instead of testing each pixel. The
// runs belong to one glyph image and key; anything else falls back to testing pixels.
struct GlyphRuns {
    const uint8_t* pixels;  // the image the runs were measured on, by place and serial
    uint64_t serial;
    uint32_t key;
    int32_t cellW, cellH;
    uint32_t runCount;
    // Followed by rowStart[256 * cellH + 1] (uint32) and runCount (start, length) byte pairs.
};

constexpr size_t kPitchBytes = 256 * sizeof(int32_t);

GlyphRuns* RunsOf(const GraphFont* font) {
    return font->pitchTable ? reinterpret_cast<GlyphRuns*>(reinterpret_cast<uint8_t*>(font->pitchTable) + kPitchBytes)
                            : nullptr;
}
uint32_t* RowStarts(GlyphRuns* r) { return reinterpret_cast<uint32_t*>(r + 1); }
uint8_t* RunBytes(GlyphRuns* r) { return reinterpret_cast<uint8_t*>(RowStarts(r) + 256 * size_t(r->cellH) + 1); }

struct GlyphPainter {
    const GraphFont* font;
    const Bitplane* bp;
    int32_t cellW, cellH, depth;
    bool indexed;
    GlyphRuns* runs = nullptr;
    uint32_t lut[256];

    explicit GlyphPainter(const GraphFont* f) : font(f), bp(f ? f->bitplane : nullptr) {
        depth = Graph().mode.depth;
        cellW = font ? font->cellWidth : 0;
        cellH = bp ? bp->height / 16 : 0;
        indexed = bp && bp->bitsPerPixel <= 8;
        if (indexed) PaletteToDisplay(bp, depth, lut);
        GlyphRuns* r = font ? RunsOf(font) : nullptr;
        if (r && Usable() && r->pixels == bp->pixels && r->serial == bp->serial && r->key == font->keyColor &&
            r->cellW == cellW && r->cellH == cellH)
            runs = r;
    }
    bool Usable() const { return bp && bp->pixels && cellW > 0 && cellH > 0 && cellW * 16 <= bp->width; }

    bool IsKey(int32_t gx, int32_t gy) const {
        if (indexed) return IndexAt(bp, gx, gy) == font->keyColor;
        return PixelAsDisplay(bp, gx, gy, depth, lut) == font->keyColor;
    }

    // Copies a run of glyph pixels [s, e) of glyph row gy to the back-buffer row.
    template <class P>
    void CopyRun(P* out, int32_t gy, int32_t gx0, int32_t s, int32_t e) const {
        const uint8_t* src = bp->pixels + size_t(gy) * size_t(bp->pitch);
        if (bp->bitsPerPixel == 8) {
            for (int32_t x = s; x < e; ++x) out[x] = P(lut[src[gx0 + x]]);
        } else if (bp->bitsPerPixel == int32_t(8 * sizeof(P))) {
            const P* in = reinterpret_cast<const P*>(src) + gx0;
            for (int32_t x = s; x < e; ++x) out[x] = in[x];  // glyph runs are a few pixels
        } else {
            for (int32_t x = s; x < e; ++x) out[x] = P(PixelAsDisplay(bp, gx0 + x, gy, depth, lut));
        }
    }

    template <class P>
    void Draw(int32_t x, int32_t y, uint8_t code) const {
        ClipRect c;
        if (!ClipToBackBuffer(x, y, cellW, cellH, c)) return;
        const int32_t gx0 = (code % 16) * cellW, gy0 = (code / 16) * cellH;
        const int32_t left = c.srcX, right = c.srcX + c.width;
        const size_t pitch = size_t(Graph().pitch);
        uint8_t* outRow = BackRow(c.dstY) + size_t(c.dstX - c.srcX) * sizeof(P);
        const uint32_t* rowStart = runs ? RowStarts(runs) + size_t(code) * size_t(cellH) + size_t(c.srcY) : nullptr;
        const uint8_t* runBytes = runs ? RunBytes(runs) : nullptr;
        for (int32_t row = 0; row < c.height; ++row, outRow += pitch) {
            P* out = reinterpret_cast<P*>(outRow);
            const int32_t gy = gy0 + c.srcY + row;
            if (runs) {
                const uint8_t* run = runBytes + 2 * size_t(rowStart[row]);
                const uint8_t* end = runBytes + 2 * size_t(rowStart[row + 1]);
                for (; run < end; run += 2) {
                    const int32_t s = std::max<int32_t>(run[0], left), e = std::min<int32_t>(run[0] + run[1], right);
                    if (s < e) CopyRun(out, gy, gx0, s, e);
                }
                continue;
            }
            for (int32_t col = left; col < right; ++col)
                if (!IsKey(gx0 + col, gy)) CopyRun(out, gy, gx0, col, col + 1);
        }
    }

    void Draw(int32_t x, int32_t y, uint8_t code) const {
        if (depth == 16)
            Draw<uint16_t>(x, y, code);
        else
            Draw<uint32_t>(x, y, code);
    }
};

int32_t Advance(const GraphFont* font, uint8_t code) {
    return font->pitchTable ? font->pitchTable[code] : font->cellWidth;
}

// Pens and lengths add advances of any int32 (the pitch parameter is the game's) in 64
// bits, held within a band far wider than any frame, so that no text can overflow them.
constexpr int64_t kFar = int64_t(1) << 40;

int64_t Forward(int64_t pen, int32_t advance) { return std::clamp<int64_t>(pen + advance, -kFar, kFar); }

int32_t ToInt32(int64_t v) { return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// The runs of every glyph row, measured once into these and then copied into the table.
std::vector<uint32_t> measuredStarts;
std::vector<uint8_t> measuredRuns;

void MeasureRuns(const GlyphPainter& g) {
    measuredStarts.assign(256 * size_t(g.cellH) + 1, 0);
    measuredRuns.clear();
    uint32_t count = 0;
    for (int32_t code = 0; code < 256; ++code)
        for (int32_t row = 0; row < g.cellH; ++row) {
            measuredStarts[size_t(code) * size_t(g.cellH) + size_t(row)] = count;
            const int32_t gx0 = (code % 16) * g.cellW, gy = (code / 16) * g.cellH + row;
            // 8-bit images, the usual fonts, are read straight from the row.
            const uint8_t* row8 = g.bp->bitsPerPixel == 8 ? g.bp->pixels + size_t(gy) * size_t(g.bp->pitch) + gx0 : nullptr;
            auto runEnd = [&](int32_t x, bool key) {
                if (row8) return RunEnd<uint8_t>(row8, x, g.cellW, g.font->keyColor, key);
                while (x < g.cellW && g.IsKey(gx0 + x, gy) == key) ++x;
                return x;
            };
            int32_t x = 0;
            while (x < g.cellW) {
                const int32_t start = runEnd(x, true);
                x = runEnd(start, false);
                if (x > start) {
                    measuredRuns.push_back(uint8_t(start));
                    measuredRuns.push_back(uint8_t(x - start));
                    ++count;
                }
            }
        }
    measuredStarts[256 * size_t(g.cellH)] = count;
}

}  // namespace

void GRAPH_InitFont(GraphFont* font) { *font = GraphFont{}; }

void GRAPH_CreatePitchTable(GraphFont* font, int32_t extra) {
    GRAPH_FreePitchTable(font);
    GlyphPainter g(font);
    if (!g.Usable()) return;
    // Runs are stored in bytes, which cells up to 255 pixels wide fit.
    const bool withRuns = g.cellW <= 255;
    try {
        if (withRuns) MeasureRuns(g);
    } catch (const std::bad_alloc&) {
        return;
    }
    const uint32_t runCount = withRuns ? uint32_t(measuredRuns.size() / 2) : 0;
    const size_t runBytes = sizeof(GlyphRuns) + (withRuns ? (256 * size_t(g.cellH) + 1) * 4 + 2 * size_t(runCount) : 0);
    int32_t* table = static_cast<int32_t*>(std::malloc(kPitchBytes + runBytes));
    if (!table) return;
    font->pitchTable = table;
    GlyphRuns* runs = RunsOf(font);
    *runs = GlyphRuns{withRuns ? g.bp->pixels : nullptr, g.bp->serial, font->keyColor, g.cellW, g.cellH, runCount};
    if (withRuns) {
        std::memcpy(RowStarts(runs), measuredStarts.data(), measuredStarts.size() * sizeof(uint32_t));
        std::memcpy(RunBytes(runs), measuredRuns.data(), measuredRuns.size());
    }
    for (int32_t code = 0; code < 256; ++code) {
        // Columns up to the rightmost non-key pixel: where the runs end, when there are runs.
        int32_t columns = 0;
        if (withRuns) {
            const uint32_t* rowStart = RowStarts(runs) + size_t(code) * size_t(g.cellH);
            const uint8_t* bytes = RunBytes(runs);
            for (uint32_t i = rowStart[0]; i < rowStart[g.cellH]; ++i)
                columns = std::max<int32_t>(columns, bytes[2 * i] + bytes[2 * i + 1]);
        } else {
            const int32_t gx0 = (code % 16) * g.cellW, gy0 = (code / 16) * g.cellH;
            for (int32_t col = g.cellW - 1; col >= 0 && columns == 0; --col)
                for (int32_t row = 0; row < g.cellH; ++row)
                    if (!g.IsKey(gx0 + col, gy0 + row)) {
                        columns = col + 1;
                        break;
                    }
        }
        table[code] = columns == 0 ? g.cellW / 2 : ToInt32(int64_t(columns) + extra);
    }
}

void GRAPH_FreePitchTable(GraphFont* font) {
    std::free(font->pitchTable);
    font->pitchTable = nullptr;
}

int32_t GRAPH_TextLength(const GraphFont* font, const char* text) {
    if (!font || !text) return 0;
    int64_t length = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        length = Forward(length, Advance(font, *p));
    return ToInt32(length);
}

void GRAPH_TextOut(const GraphFont* font, int32_t x, int32_t y, const char* text) {
    if (!text || !Graph().up) return;
    const GlyphPainter g(font);
    if (!g.Usable()) return;
    int64_t pen = x;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        // A pen outside int32 is farther from the frame than any glyph is wide.
        if (pen >= INT32_MIN && pen <= INT32_MAX) g.Draw(int32_t(pen), y, *p);
        pen = Forward(pen, Advance(font, *p));
    }
}

void GRAPH_CharOut(const GraphFont* font, int32_t x, int32_t y, int32_t code) {
    if (!Graph().up) return;
    const GlyphPainter g(font);
    if (g.Usable()) g.Draw(x, y, uint8_t(code & 255));
}
