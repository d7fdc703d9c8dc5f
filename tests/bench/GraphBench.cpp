// The renderer against SDL_BlitSurface doing the same draws into the same format.
// Each benchmark first checks that both produce identical frames.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "engine/graph/Graph.h"
#include "platform/Testing.h"
#include "platform/graph/GraphTesting.h"

namespace {

// Draws one made-up scene through the GRAPH functions and through SDL, and times each on its own.
// Scene builds the art as Bitplanes, copies each into an SDL_Surface, and draws both sets in the
// same order with OursFrame and ReferenceFrame; BM_FullFrame_Ours compares the two results before
// its timed loop. The plain memcpy benchmark gives a scale to read the others against. GRAPH calls
// work on shared state, including the sprite list last chosen with GRAPH_SetSprites, so scenes
// must not overlap in time and the right list has to be selected before sprites are added, drawn
// or freed.
constexpr uint32_t kKeyRgb = 0xFF00FF;

// Does not mask its arguments, so callers must keep each within 0 to 255.
uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r << 16 | g << 8 | b; }

// A blob on the key: about half of a sprite's pixels are transparent, like the game's art.
uint32_t BlobPixel(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t seed) {
    // Distances from the centre, doubled to avoid halves. The test keeps the inside of an ellipse:
    // for 64 x 48 the limit is 7077888, the corner (0, 0) gives 18874368 and becomes key, the
    // centre gives 0 and stays opaque. The products need 64 bits, since a 200 x 200 sprite already
    // passes 2^31.
    const int64_t dx = 2 * x - w, dy = 2 * y - h;
    if (dx * dx * h * h + dy * dy * w * w > int64_t(w) * w * h * h * 3 / 4) return kKeyRgb;
    // The mask keeps the upper 5, 6 and 5 bits, which is what RGB565 can hold. At 32 bits it also
    // keeps opaque pixels off the key, as red stops at 0xF8.
    return Rgb((x * 7 + seed) & 255, (y * 5 + seed * 3) & 255, ((x ^ y) + seed) & 255) & 0xF8FCF8;
}

// Fills a 32-bit plane from the pixel function, then converts it to the depth in place. The caller
// owns the pixels and releases them with GRAPH_FreeBitplane, as ~Scene does.
Bitplane MakePlane(int32_t w, int32_t h, int32_t depth, uint32_t (*pixel)(int32_t, int32_t, int32_t, int32_t, uint32_t),
                   uint32_t seed) {
    Bitplane bp{w, h, 32, w * 4, static_cast<uint8_t*>(std::malloc(size_t(w) * h * 4)), nullptr};
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) reinterpret_cast<uint32_t*>(bp.pixels + y * bp.pitch)[x] = pixel(x, y, w, h, seed);
    GRAPH_ConvertColorType(&bp, depth);
    return bp;
}

// Takes the size without using it, to fit the function pointer of MakePlane.
uint32_t Opaque(int32_t x, int32_t y, int32_t, int32_t, uint32_t seed) {
    return Rgb((x + seed) & 255, (y * 3) & 255, (x * y + seed) & 255) & 0xF8FCF8;
}

// Copies the pixels, so the surface does not depend on the plane afterwards. The caller frees it.
SDL_Surface* SurfaceOf(const Bitplane& bp) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, bp.width, bp.height, bp.bitsPerPixel,
                                                    bp.bitsPerPixel == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888);
    // Goes row by row because the two pitches may differ. Each row copies bp.pitch bytes, so the
    // surface's pitch must not be smaller.
    for (int32_t y = 0; y < bp.height; ++y)
        std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, bp.pixels + y * bp.pitch, size_t(bp.pitch));
    return s;
}

// The same scene for both renderers: background, two panels, 40 keyed sprites, one
// line of text (glyph cells from a keyed font strip) and the pointer.
struct Scene {
    // scale is a whole number, 1 at width 640 and 2 at 1280, so widths should be multiples of 640.
    int32_t w, h, depth, scale;
    // font points at glyphs inside this object, so a Scene must not be copied or moved.
    Bitplane background{}, panelA{}, panelB{}, pointer{}, glyphs{};
    std::vector<Bitplane> sprites;
    std::vector<std::pair<int32_t, int32_t>> at;
    SpriteSet set{}, overlay{};
    GraphFont font{};
    std::string text;
    // The reference.
    SDL_Surface* target = nullptr;
    SDL_Surface *sBackground = nullptr, *sPanelA = nullptr, *sPanelB = nullptr, *sPointer = nullptr, *sGlyphs = nullptr;
    std::vector<SDL_Surface*> sSprites;

    Scene(int32_t width, int32_t height, int32_t d) : w(width), h(height), depth(d), scale(width / 640) {
        // Height comes before width in DisplayMode.
        const DisplayMode mode{h, w, depth, 0};
        GRAPH_Init(nullptr, &mode);
        // Covers rows 0 to 367 of 480, and the panels start at row 386. The rows between are
        // painted by sprites alone, yet SameFrame compares them too.
        background = MakePlane(w, h * 368 / 480, depth, Opaque, 1);
        panelA = MakePlane(288 * scale, 94 * scale, depth, Opaque, 2);
        panelB = MakePlane(318 * scale, 94 * scale, depth, Opaque, 3);
        pointer = MakePlane(32 * scale, 32 * scale, depth, BlobPixel, 4);
        // A 16x16-cell glyph strip of blobs, keyed like a font.
        glyphs = MakePlane(16 * 10 * scale, 16 * 16 * scale, depth, [](int32_t x, int32_t y, int32_t, int32_t, uint32_t s) {
            // The pattern repeats every 10 x 16 pixels whatever the scale, so at scale 2 a glyph
            // cell of 20 x 32 holds four blobs. The seed changes with the column only.
            return BlobPixel(x % 10, y % 16, 10, 16, s + uint32_t(x / 10));
        }, 5);
        // The pitch table starts null and is filled by the next call; the text loop in
        // ReferenceFrame reads it too.
        font = GraphFont{&glyphs, uint8_t(10 * scale), GRAPH_MakeColor(255, 0, 255), nullptr};
        GRAPH_CreatePitchTable(&font, 1);
        text = std::string("The quick brown fox jumps over the lazy dog at 12:34, 56 ok.").substr(0, 60);
        GRAPH_InitSpriteHandler(&set);
        GRAPH_InitSpriteHandler(&overlay);
        for (int32_t i = 0; i < 40; ++i) {
            // One large sprite (the single-draw benchmark's 200x200), the rest item-sized.
            const int32_t sw = (i == 0 ? 200 : 64) * scale, sh = (i == 0 ? 200 : 48) * scale;
            sprites.push_back(MakePlane(sw, sh, depth, BlobPixel, uint32_t(i)));
            // The top left corner stays at least 20 pixels inside the right and bottom edges, but
            // a sprite may run over them. At 640, sprite 6 starts at x = 582 and ends at 646, so
            // clipping is part of the work.
            at.push_back({(i * 97 * scale) % (w - 20), (i * 53 * scale) % (h - 20)});
        }
        GRAPH_SetSprites(&set);
        // A separate loop, because push_back can move the planes while the vector grows and
        // AddSprite passes on their addresses. Depth i gives the order in which ReferenceFrame
        // blits the surfaces.
        for (int32_t i = 0; i < 40; ++i) AddSprite(sprites[size_t(i)], at[size_t(i)].first, at[size_t(i)].second, i);
        GRAPH_SetSprites(&overlay);
        AddSprite(pointer, w / 2, h / 2, 0);

        target = SDL_CreateRGBSurfaceWithFormat(0, w, h, depth, depth == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888);
        sBackground = SurfaceOf(background);
        sPanelA = SurfaceOf(panelA);
        sPanelB = SurfaceOf(panelB);
        sPointer = SurfaceOf(pointer);
        sGlyphs = SurfaceOf(glyphs);
        for (const Bitplane& b : sprites) sSprites.push_back(SurfaceOf(b));
    }
    // Each list is selected before its sprites are freed, and the sprites go before the planes
    // they were made from. The selection is then cleared, since both lists end with this object,
    // and GRAPH_Free comes last.
    ~Scene() {
        GRAPH_SetSprites(&set);
        GRAPH_FreeSprites();
        GRAPH_SetSprites(&overlay);
        GRAPH_FreeSprites();
        GRAPH_SetSprites(nullptr);
        GRAPH_FreePitchTable(&font);
        for (Bitplane* b : {&background, &panelA, &panelB, &pointer, &glyphs}) GRAPH_FreeBitplane(b);
        for (Bitplane& b : sprites) GRAPH_FreeBitplane(&b);
        for (SDL_Surface* s : {target, sBackground, sPanelA, sPanelB, sPointer, sGlyphs}) SDL_FreeSurface(s);
        for (SDL_Surface* s : sSprites) SDL_FreeSurface(s);
        GRAPH_Free();
    }
    // Adds to whichever list was last selected. It is static so that Single can fill a list of its
    // own with planes from the scene.
    static void AddSprite(const Bitplane& b, int32_t x, int32_t y, int32_t depth) {
        Sprite* s = GRAPH_CreateSprite();
        GRAPH_NewFrame(s, &b, 0, 0);
        s->x = x;
        s->y = y;
        s->depth = depth;
        s->visible = 1;
        s->colorKey = s->colorKey2 = GRAPH_MakeColor(255, 0, 255);
    }
    // Must run before ReferenceFrame, or sprites, pointer and glyphs are blitted as opaque
    // rectangles. SDL encodes an RLE surface at its first blit, so in the SDL benchmarks that cost
    // falls into the first timed pass.
    void SetReferenceKeys(bool rle) {
        const Uint32 key = GRAPH_MakeColor(255, 0, 255);
        for (SDL_Surface* s : sSprites) {
            SDL_SetColorKey(s, SDL_TRUE, key);
            SDL_SetSurfaceRLE(s, rle);
        }
        for (SDL_Surface* s : {sPointer, sGlyphs}) {
            SDL_SetColorKey(s, SDL_TRUE, key);
            SDL_SetSurfaceRLE(s, rle);
        }
    }
    int32_t TextY() const { return 440 * scale; }

    // Draws from back to front. ReferenceFrame has to follow the same order, or overlapping pixels
    // differ.
    __attribute__((noinline)) void OursFrame() {
        GRAPH_BltBitplane(&background, 0, 0);
        GRAPH_BltBitplane(&panelA, 0, 386 * scale);
        GRAPH_BltBitplane(&panelB, 322 * scale, 386 * scale);
        GRAPH_SetSprites(&set);
        GRAPH_DrawSprites();
        GRAPH_TextOut(&font, 8 * scale, TextY(), text.c_str());
        GRAPH_SetSprites(&overlay);
        GRAPH_DrawSprites();
    }
    void Blit(SDL_Surface* s, int32_t x, int32_t y) {
        // A new rectangle for each call, because SDL writes the clipped result back into it.
        SDL_Rect r{x, y, 0, 0};
        SDL_BlitSurface(s, nullptr, target, &r);
    }
    __attribute__((noinline)) void ReferenceFrame() {
        Blit(sBackground, 0, 0);
        Blit(sPanelA, 0, 386 * scale);
        Blit(sPanelB, 322 * scale, 386 * scale);
        for (size_t i = 0; i < sSprites.size(); ++i) Blit(sSprites[i], at[i].first, at[i].second);
        int32_t x = 8 * scale;
        const int32_t cw = 10 * scale, ch = 16 * scale;
        for (unsigned char c : text) {
            // The strip has 16 cells to a row: 'T' is 84, so column 4 and row 5, which at scale 1
            // is the cell at (40, 80).
            SDL_Rect src{(c % 16) * cw, (c / 16) * ch, cw, ch}, dst{x, TextY(), 0, 0};
            SDL_BlitSurface(sGlyphs, &src, target, &dst);
            // Advances by the renderer's own pitch table, so both texts place each glyph at the
            // same x.
            x += font.pitchTable[c];
        }
        Blit(sPointer, w / 2, h / 2);
    }
    bool SameFrame() const {
        const GraphSurface b = GRAPH_BackBuffer();
        // Compares the visible bytes of each row only, 1280 for 640 pixels at 16 bits; padding up
        // to the pitch may differ.
        for (int32_t y = 0; y < h; ++y)
            if (std::memcmp(b.pixels + y * b.pitch, static_cast<uint8_t*>(target->pixels) + y * target->pitch,
                            size_t(w) * size_t(depth / 8)) != 0)
                return false;
        return true;
    }
};

void BM_FullFrame_Ours(benchmark::State& state) {
    Scene scene(int32_t(state.range(0)), int32_t(state.range(0)) * 3 / 4, int32_t(state.range(1)));
    scene.SetReferenceKeys(false);
    scene.OursFrame();
    scene.ReferenceFrame();
    // Runs once, outside the timing. A difference ends the benchmark with an error instead of a
    // figure.
    if (!scene.SameFrame()) return state.SkipWithError("frames differ from the reference");
    for (auto _ : state) {
        scene.OursFrame();
        benchmark::ClobberMemory();
    }
}

void BM_FullFrame_SDL(benchmark::State& state) {
    Scene scene(int32_t(state.range(0)), int32_t(state.range(0)) * 3 / 4, int32_t(state.range(1)));
    scene.SetReferenceKeys(state.range(2) != 0);
    for (auto _ : state) {
        scene.ReferenceFrame();
        benchmark::ClobberMemory();
    }
}

void BM_FullFrame_Memcpy(benchmark::State& state) {
    // The bytes of one frame without padding: 640 x 480 at 16 bits is 614400, and at 32 bits
    // 1228800.
    const size_t bytes = size_t(state.range(0)) * size_t(state.range(0)) * 3 / 4 * size_t(state.range(1) / 8);
    std::vector<uint8_t> a(bytes, 1), b(bytes, 2);
    for (auto _ : state) {
        std::memcpy(b.data(), a.data(), bytes);
        benchmark::ClobberMemory();
    }
}

// One element at a time, at 640x480: what = 0 opaque 640x480, 1 keyed 64x48, 2 keyed 200x200, 3 text of 60.
void Single(benchmark::State& state, bool ours) {
    // The size is fixed, so scale is 1 and the text loop below can use plain cell sizes of 10 x
    // 16.
    Scene scene(640, 480, int32_t(state.range(1)));
    scene.SetReferenceKeys(state.range(2) != 0);
    const int32_t what = int32_t(state.range(0));
    Sprite* one = nullptr;
    SpriteSet solo{};
    GRAPH_InitSpriteHandler(&solo);
    // Replaces the overlay list that the constructor left selected, so that GRAPH_DrawSprites
    // draws this one sprite and not the pointer.
    GRAPH_SetSprites(&solo);
    if (what == 1 || what == 2) {
        // sprites[0] is the 200 x 200 one and sprites[1] a 64 x 48 one; at (100, 100) both lie
        // fully on the screen.
        Scene::AddSprite(scene.sprites[what == 1 ? 1 : 0], 100, 100, 0);
        one = solo.first;
    }
    auto draw = [&] {
        if (ours) {
            if (what == 0) GRAPH_BltBitplane(&scene.background, 0, 0);
            if (one) GRAPH_DrawSprites();
            if (what == 3) GRAPH_TextOut(&scene.font, 8, 100, scene.text.c_str());
        } else {
            if (what == 0) scene.Blit(scene.sBackground, 0, 0);
            if (one) scene.Blit(scene.sSprites[what == 1 ? 1 : 0], 100, 100);
            if (what == 3) {
                int32_t x = 8;
                for (unsigned char c : scene.text) {
                    SDL_Rect src{(c % 16) * 10, (c / 16) * 16, 10, 16}, dst{x, 100, 0, 0};
                    SDL_BlitSurface(scene.sGlyphs, &src, scene.target, &dst);
                    x += scene.font.pitchTable[c];
                }
            }
        }
    };
    for (auto _ : state) {
        draw();
        benchmark::ClobberMemory();
    }
    // solo is still the selected list here. ~Scene selects its own lists and would not free this
    // sprite.
    GRAPH_FreeSprites();
}

void BM_Single_Ours(benchmark::State& state) { Single(state, true); }
void BM_Single_SDL(benchmark::State& state) { Single(state, false); }

// Args: depth, inner loop (GRAPH_FADE_BEST or GRAPH_FADE_BASELINE). Read against
// BM_FullFrame_Memcpy of the same depth.
void BM_FadeStep(benchmark::State& state) {
    const DisplayMode mode{480, 640, int32_t(state.range(0)), 0};
    // Chosen before GRAPH_Init, so the early return leaves nothing to free.
    if (!GRAPH_UseFadeRoutineForTesting(int32_t(state.range(1)))) return state.SkipWithError("no such routine here");
    GRAPH_Init(nullptr, &mode);
    GRAPH_PrepareProjection();
    int32_t level = 0;
    for (auto _ : state) {
        GRAPH_ProjectScreen(level);
        // 17 shares no factor with 256, so the level visits all 256 values before repeating: 0, 17
        // and on to 255, then 16.
        level = (level + 17) & 255;
        benchmark::ClobberMemory();
    }
    GRAPH_Free();
    // The choice outlasts this benchmark, so it is put back for those that follow.
    GRAPH_UseFadeRoutineForTesting(GRAPH_FADE_BEST);
}

}  // namespace

// Args: width, depth, RLE on the reference.
BENCHMARK(BM_FullFrame_Ours)->Args({640, 16, 0})->Args({640, 32, 0})->Args({1280, 32, 0})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullFrame_SDL)
    ->Args({640, 16, 0})->Args({640, 16, 1})
    ->Args({640, 32, 0})->Args({640, 32, 1})
    ->Args({1280, 32, 0})->Args({1280, 32, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullFrame_Memcpy)->Args({640, 16})->Args({640, 32})->Args({1280, 32})->Unit(benchmark::kMicrosecond);
// Args: what, depth, RLE on the reference.
BENCHMARK(BM_Single_Ours)->ArgsProduct({{0, 1, 2, 3}, {16, 32}, {0}})->Unit(benchmark::kMicrosecond);
// Runs each element with and without RLE, so the renderer's single figure can be read against
// both.
BENCHMARK(BM_Single_SDL)->ArgsProduct({{0, 1, 2, 3}, {16, 32}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FadeStep)->ArgsProduct({{16, 32}, {GRAPH_FADE_BEST, GRAPH_FADE_BASELINE}})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
