#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "platform/graph/Bitplane.h"
#include "platform/graph/Pixels.h"
#include "platform/graph/State.h"

// A frame keeps, per row, the runs of pixels that are not the key, so drawing a
// keyed sprite is a few row copies. The runs are rebuilt when the key changes.
struct SpriteFrame {
    Bitplane image{};
    bool runsBuilt = false;
    uint32_t runsKey = 0;
    int32_t runsDepth = 0;
    std::vector<uint32_t> rowStart;  // index of each row's first run; one past the end last
    std::vector<int32_t> runs;       // start, length pairs
};

namespace {

void BuildRuns(SpriteFrame& f, uint32_t key, int32_t depth) {
    const Bitplane* bp = &f.image;
    uint32_t lut[256];
    PaletteToDisplay(bp, depth, lut);
    f.runs.clear();
    f.rowStart.assign(size_t(bp->height) + 1, 0);
    for (int32_t y = 0; y < bp->height; ++y) {
        f.rowStart[size_t(y)] = uint32_t(f.runs.size());
        int32_t x = 0;
        while (x < bp->width) {
            while (x < bp->width && PixelAsDisplay(bp, x, y, depth, lut) == key) ++x;
            const int32_t start = x;
            while (x < bp->width && PixelAsDisplay(bp, x, y, depth, lut) != key) ++x;
            if (x > start) {
                f.runs.push_back(start);
                f.runs.push_back(x - start);
            }
        }
    }
    f.rowStart[size_t(bp->height)] = uint32_t(f.runs.size());
    f.runsBuilt = true;
    f.runsKey = key;
    f.runsDepth = depth;
}

void DrawFrame(SpriteFrame& f, int32_t x, int32_t y, uint32_t key) {
    const Bitplane* bp = &f.image;
    ClipRect c;
    if (!bp->pixels || !ClipToBackBuffer(x, y, bp->width, bp->height, c)) return;
    const int32_t depth = Graph().mode.depth;
    if (!f.runsBuilt || f.runsKey != key || f.runsDepth != depth) BuildRuns(f, key, depth);
    const bool direct = bp->bitsPerPixel == depth;
    const size_t bpp = size_t(BytesPerPixel(depth));
    uint32_t lut[256];
    if (!direct) PaletteToDisplay(bp, depth, lut);
    const int32_t left = c.srcX, right = c.srcX + c.width;
    for (int32_t row = 0; row < c.height; ++row) {
        const int32_t sy = c.srcY + row;
        uint8_t* out = BackRow(c.dstY + row) + size_t(c.dstX - c.srcX) * bpp;
        const uint8_t* in = bp->pixels + size_t(sy) * size_t(bp->pitch);
        for (uint32_t r = f.rowStart[size_t(sy)]; r < f.rowStart[size_t(sy) + 1]; r += 2) {
            const int32_t s = std::max(f.runs[r], left), e = std::min(f.runs[r] + f.runs[r + 1], right);
            if (s >= e) continue;
            if (direct) {
                std::memcpy(out + size_t(s) * bpp, in + size_t(s) * bpp, size_t(e - s) * bpp);
                continue;
            }
            for (int32_t sx = s; sx < e; ++sx) {
                const uint32_t p = PixelAsDisplay(bp, sx, sy, depth, lut);
                if (depth == 16)
                    reinterpret_cast<uint16_t*>(out)[sx] = uint16_t(p);
                else
                    reinterpret_cast<uint32_t*>(out)[sx] = p;
            }
        }
    }
}

void DestroySprite(Sprite* s) {
    for (int32_t i = 0; i < s->frameCount; ++i) GRAPH_FreeBitplane(&s->frames[i].image);
    delete[] s->frames;
    delete s;
}

}  // namespace

void GRAPH_InitSpriteHandler(SpriteSet* set) { *set = SpriteSet{}; }

void GRAPH_SetSprites(SpriteSet* set) { Graph().sprites = set; }

Sprite* GRAPH_CreateSprite() {
    SpriteSet* set = Graph().sprites;
    if (!set) return nullptr;
    Sprite* s = new (std::nothrow) Sprite{};
    if (!s) return nullptr;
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
    if (!AllocateBitplane(&added.image, bp->width, bp->height, bp->bitsPerPixel, bp->palette != nullptr)) {
        delete[] frames;
        return;
    }
    std::memcpy(added.image.pixels, bp->pixels, size_t(bp->pitch) * size_t(bp->height));
    if (bp->palette) std::memcpy(added.image.palette, bp->palette, 256 * 3);
    for (int32_t i = 0; i < sprite->frameCount; ++i) frames[i] = std::move(sprite->frames[i]);
    delete[] sprite->frames;
    sprite->frames = frames;
    ++sprite->frameCount;
}

void GRAPH_DrawSprites() {
    SpriteSet* set = Graph().sprites;
    if (!set || !Graph().up) return;
    static std::vector<Sprite*> order;
    order.clear();
    for (Sprite* s = set->first; s; s = s->next)
        if (s->visible && s->frame >= 0 && s->frame < s->frameCount) order.push_back(s);
    std::stable_sort(order.begin(), order.end(), [](const Sprite* a, const Sprite* b) { return a->depth < b->depth; });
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
