// Arbitrary bytes as an image of each type, through everything a loader does with
// it: decode, convert to the display (both ways, which must agree), stretch, blit, and
// draw as a keyed sprite.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/graph/Graph.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3) return 0;
    static int fd = memfd_create("fuzz-image", 0);
    static const std::string path = "/proc/self/fd/" + std::to_string(fd);
    const int32_t type = data[0] % 6 - 1;  // -1 .. 4
    const int32_t depth = (data[1] & 1) ? 32 : 16;
    const int32_t factor = 153600 + (data[2] % 8) * 76800;  // x0.5 .. x2.25
    data += 3;
    size -= 3;
    if (ftruncate(fd, 0) != 0 || pwrite(fd, data, size, 0) != ssize_t(size)) return 0;

    const DisplayMode mode{48, 64, depth, 0};
    GRAPH_Init(nullptr, &mode);
    static SpriteSet set;
    GRAPH_InitSpriteHandler(&set);
    GRAPH_SetSprites(&set);
    Bitplane bp{}, direct{};
    const int32_t loaded = GRAPH_LoadBitplane(path.c_str(), 0, int32_t(size), &bp, type);
    // Loading straight into the display format must give the pixels of load-then-convert.
    if (GRAPH_LoadDisplayBitplane(path.c_str(), 0, int32_t(size), &direct, type, depth) != loaded) std::abort();
    if (loaded) {
        GRAPH_ConvertColorType(&bp, depth);
        if (direct.pitch != bp.pitch || direct.height != bp.height ||
            std::memcmp(direct.pixels, bp.pixels, size_t(bp.pitch) * size_t(bp.height)) != 0)
            std::abort();
        GRAPH_StretchBitplane(&bp, factor, factor, 307200);
        GRAPH_BltBitplane(&bp, -3, -2);
        Sprite* s = GRAPH_CreateSprite();
        GRAPH_NewFrame(s, &bp, 0, 0);
        s->visible = 1;
        s->x = 10;
        s->y = 40;
        s->colorKey = s->colorKey2 = GRAPH_MakeColor(255, 0, 255);
        GRAPH_DrawSprites();
        GRAPH_Update();
    }
    GRAPH_FreeBitplane(&bp);
    GRAPH_FreeBitplane(&direct);
    GRAPH_FreeSprites();
    GRAPH_Free();
    return 0;
}
