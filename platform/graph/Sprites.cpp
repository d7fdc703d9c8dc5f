#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "platform/graph/Bitplane.h"
#include "platform/graph/Pixels.h"
#include "platform/graph/Runs.h"
#include "platform/graph/GraphTesting.h"
#include "platform/graph/State.h"

// A frame keeps, per row, the runs of pixels that are not the key, and those pixels
// packed one after another, so drawing a keyed sprite is a few short copies from one
// compact buffer. The runs are built when the frame is added, so that drawing allocates
// nothing; they are rebuilt only if the key or the display depth changes afterwards.
struct SpriteFrame {
    Bitplane image{};
    bool runsBuilt = false;
    uint32_t runsKey = 0;
    int32_t runsDepth = 0;
    std::vector<uint32_t> rowStart;   // index of each row's first run; one past the end last
    std::vector<uint32_t> rowPacked;  // pixel index in `packed` where each row's runs begin
    std::vector<int32_t> runs;        // start, length pairs
    std::vector<uint8_t> packed;      // the opaque pixels in run order (frames of display depth)
};

namespace {

// The draw order of one set, kept with room for every live sprite so that drawing
// never has to grow it.
std::vector<Sprite*> drawOrder;
size_t liveSprites = 0;

// Runs are gathered here and copied once into a frame, which then holds just what it
// needs without growing piece by piece.
std::vector<int32_t> scratchRuns;
std::vector<uint8_t> scratchPacked;

// The runs of one frame; `runEnd` (row, y, x, equal) finds where a run ends, and `bpp`
// is the bytes per pixel packed, 0 when the frame is drawn converted.
template <class RunEndOf>
void FindRuns(SpriteFrame& f, size_t bpp, RunEndOf runEnd) {
    const Bitplane* bp = &f.image;
    scratchRuns.clear();
    scratchPacked.clear();
    f.rowStart.assign(size_t(bp->height) + 1, 0);
    f.rowPacked.assign(size_t(bp->height) + 1, 0);
    uint32_t packedPixels = 0;
    for (int32_t y = 0; y < bp->height; ++y) {
        f.rowStart[size_t(y)] = uint32_t(scratchRuns.size());
        f.rowPacked[size_t(y)] = packedPixels;
        const uint8_t* row = bp->pixels + size_t(y) * size_t(bp->pitch);
        int32_t x = 0;
        while (x < bp->width) {
            const int32_t start = runEnd(row, y, x, true);
            x = runEnd(row, y, start, false);
            if (x > start) {
                scratchRuns.push_back(start);
                scratchRuns.push_back(x - start);
                scratchPacked.insert(scratchPacked.end(), row + size_t(start) * bpp, row + size_t(x) * bpp);
                packedPixels += uint32_t(x - start);
            }
        }
    }
    f.rowStart[size_t(bp->height)] = uint32_t(scratchRuns.size());
    f.rowPacked[size_t(bp->height)] = packedPixels;
    f.runs.assign(scratchRuns.begin(), scratchRuns.end());
    f.packed.assign(scratchPacked.begin(), scratchPacked.end());
}

// Frames of the display's own format, the ones the engine loads, compare pixels
// directly; any other format goes through the conversion pixel by pixel.
void BuildRuns(SpriteFrame& f, uint32_t key, int32_t depth) {
    const Bitplane* bp = &f.image;
    if (bp->bitsPerPixel == depth && depth == 16) {
        FindRuns(f, 2, [key, bp](const uint8_t* row, int32_t, int32_t x, bool equal) {
            return RunEnd<uint16_t>(row, x, bp->width, key, equal);
        });
    } else if (bp->bitsPerPixel == depth && depth == 32) {
        FindRuns(f, 4, [key, bp](const uint8_t* row, int32_t, int32_t x, bool equal) {
            return RunEnd<uint32_t>(row, x, bp->width, key, equal);
        });
    } else {
        uint32_t lut[256];
        PaletteToDisplay(bp, depth, lut);
        const size_t bpp = bp->bitsPerPixel == depth ? size_t(BytesPerPixel(depth)) : 0;
        FindRuns(f, bpp, [&](const uint8_t*, int32_t y, int32_t x, bool equal) {
            while (x < bp->width && (PixelAsDisplay(bp, x, y, depth, lut) == key) == equal) ++x;
            return x;
        });
    }
    f.runsBuilt = true;
    f.runsKey = key;
    f.runsDepth = depth;
}

// Copies one row's opaque runs from the packed pixels; only a sprite cut by an edge
// needs the per-run clip.
template <class P>
inline void CopyRuns(P* out, const P* in, const int32_t* run, const int32_t* end, int32_t left, int32_t right,
                     bool whole) {
    if (whole) {
        for (; run < end; run += 2) {
            std::memcpy(out + run[0], in, size_t(run[1]) * sizeof(P));
            in += run[1];
        }
        return;
    }
    for (; run < end; run += 2) {
        const int32_t s = std::max(run[0], left), e = std::min(run[0] + run[1], right);
        if (s < e) std::memcpy(out + s, in + (s - run[0]), size_t(e - s) * sizeof(P));
        in += run[1];
    }
}

template <class P>
void DrawRuns(const SpriteFrame& f, const ClipRect& c) {
    const Bitplane* bp = &f.image;
    const bool whole = c.srcX == 0 && c.width == bp->width;
    const size_t backPitch = size_t(Graph().pitch);
    uint8_t* outRow = BackRow(c.dstY) + size_t(c.dstX - c.srcX) * sizeof(P);
    const P* packed = reinterpret_cast<const P*>(f.packed.data());
    const int32_t* runs = f.runs.data();
    const uint32_t* rowStart = f.rowStart.data() + c.srcY;
    const uint32_t* rowPacked = f.rowPacked.data() + c.srcY;
    for (int32_t row = 0; row < c.height; ++row) {
        CopyRuns(reinterpret_cast<P*>(outRow), packed + rowPacked[row], runs + rowStart[row], runs + rowStart[row + 1],
                 c.srcX, c.srcX + c.width, whole);
        outRow += backPitch;
    }
}

// A frame whose format differs from the display's (never loaded by the engine, which
// converts first) is drawn pixel by pixel through the conversion.
void DrawRunsConverted(const SpriteFrame& f, const ClipRect& c, int32_t depth) {
    const Bitplane* bp = &f.image;
    uint32_t lut[256];
    PaletteToDisplay(bp, depth, lut);
    for (int32_t row = 0; row < c.height; ++row) {
        const int32_t sy = c.srcY + row;
        uint8_t* out = BackRow(c.dstY + row);
        for (uint32_t r = f.rowStart[size_t(sy)]; r < f.rowStart[size_t(sy) + 1]; r += 2) {
            const int32_t s = std::max(f.runs[r], c.srcX), e = std::min(f.runs[r] + f.runs[r + 1], c.srcX + c.width);
            for (int32_t sx = s; sx < e; ++sx) {
                const uint32_t p = PixelAsDisplay(bp, sx, sy, depth, lut);
                const int32_t dx = c.dstX + sx - c.srcX;
                if (depth == 16)
                    reinterpret_cast<uint16_t*>(out)[dx] = uint16_t(p);
                else
                    reinterpret_cast<uint32_t*>(out)[dx] = p;
            }
        }
    }
}

void DrawFrame(SpriteFrame& f, int32_t x, int32_t y, uint32_t key) {
    const Bitplane* bp = &f.image;
    ClipRect c;
    if (!bp->pixels || !ClipToBackBuffer(x, y, bp->width, bp->height, c)) return;
    const int32_t depth = Graph().mode.depth;
    if (!f.runsBuilt || f.runsKey != key || f.runsDepth != depth) BuildRuns(f, key, depth);
    if (bp->bitsPerPixel != depth)
        DrawRunsConverted(f, c, depth);
    else if (depth == 16)
        DrawRuns<uint16_t>(f, c);
    else
        DrawRuns<uint32_t>(f, c);
}

void DestroySprite(Sprite* s) {
    for (int32_t i = 0; i < s->frameCount; ++i) GRAPH_FreeBitplane(&s->frames[i].image);
    delete[] s->frames;
    delete s;
    --liveSprites;
}

bool RoomToDraw(size_t sprites) {
    if (drawOrder.capacity() >= sprites) return true;
    try {
        drawOrder.reserve(std::max(sprites, 2 * drawOrder.capacity()));
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

}  // namespace

void GRAPH_InitSpriteHandler(SpriteSet* set) { *set = SpriteSet{}; }

void GRAPH_SetSprites(SpriteSet* set) { Graph().sprites = set; }

Sprite* GRAPH_CreateSprite() {
    SpriteSet* set = Graph().sprites;
    if (!set) return nullptr;
    if (!RoomToDraw(liveSprites + 1)) return nullptr;
    Sprite* s = new (std::nothrow) Sprite{};
    if (!s) return nullptr;
    ++liveSprites;
    s->set = set;
    if (set->last)
        set->last->next = s;
    else
        set->first = s;
    set->last = s;
    return s;
}

void GRAPH_NewFrame(Sprite* sprite, const Bitplane* bp, int32_t, int32_t) {
    if (!sprite || !bp || !bp->pixels) return;
    SpriteFrame* frames = new (std::nothrow) SpriteFrame[size_t(sprite->frameCount) + 1];
    if (!frames) return;
    SpriteFrame& added = frames[sprite->frameCount];
    if (!AllocateBitplane(&added.image, bp->width, bp->height, bp->bitsPerPixel, bp->palette != nullptr, false)) {
        delete[] frames;
        return;
    }
    std::memcpy(added.image.pixels, bp->pixels, size_t(bp->pitch) * size_t(bp->height));
    if (bp->palette) std::memcpy(added.image.palette, bp->palette, 256 * 3);
    try {
        BuildRuns(added, sprite->colorKey, Graph().mode.depth);
    } catch (const std::bad_alloc&) {
        added.runsBuilt = false;  // built when first drawn instead
    }
    for (int32_t i = 0; i < sprite->frameCount; ++i) frames[i] = std::move(sprite->frames[i]);
    delete[] sprite->frames;
    sprite->frames = frames;
    ++sprite->frameCount;
}

void GRAPH_DrawSprites() {
    SpriteSet* set = Graph().sprites;
    if (!set || !Graph().up) return;
    // Insertion sort: stable, allocation-free, and the list is nearly in depth order.
    std::vector<Sprite*>& order = drawOrder;
    order.clear();
    for (Sprite* s = set->first; s; s = s->next) {
        if (!s->visible || s->frame < 0 || s->frame >= s->frameCount) continue;
        order.push_back(s);
        for (size_t i = order.size() - 1; i > 0 && order[i - 1]->depth > s->depth; --i) std::swap(order[i - 1], order[i]);
    }
    for (Sprite* s : order) DrawFrame(s->frames[s->frame], s->x, s->y, s->colorKey);
}

void GRAPH_FreeSprites() {
    SpriteSet* set = Graph().sprites;
    if (!set) return;
    for (Sprite* s = set->first; s;) {
        Sprite* next = s->next;
        DestroySprite(s);
        s = next;
    }
    *set = SpriteSet{};
}

void GRAPH_ReleaseSprite(Sprite* sprite) {
    if (!sprite) return;
    SpriteSet* set = sprite->set;
    Sprite* prev = nullptr;
    for (Sprite* s = set->first; s; prev = s, s = s->next) {
        if (s != sprite) continue;
        (prev ? prev->next : set->first) = s->next;
        if (set->last == s) set->last = prev;
        break;
    }
    DestroySprite(sprite);
}

uint64_t GRAPH_SpriteImage(const Sprite* sprite) {
    if (!sprite || sprite->frame < 0 || sprite->frame >= sprite->frameCount) return 0;
    return sprite->frames[sprite->frame].image.serial;
}

const Bitplane* GRAPH_SpriteFrame(const Sprite* sprite, int32_t frame) {
    if (!sprite || frame < 0 || frame >= sprite->frameCount) return nullptr;
    return &sprite->frames[frame].image;
}
