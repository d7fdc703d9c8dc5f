// Runs the engine in a real window and writes every notification it hears to a file,
// one "code id p1 p2" line each, so a test driving the desktop can watch.
//   window_probe WIDTH HEIGHT OUTPUT
#include <cstdio>
#include <cstdlib>

#include "command/Notify.h"
#include "content/Game.h"
#include "engine/Engine.h"
#include "engine/Window.h"
#include "frame/Pointer.h"

namespace {

FILE* out = nullptr;

int32_t Record(Engine* e, int32_t id, int32_t code, int32_t p1, int32_t p2) {
    std::fprintf(out, "%d %d %d %d\n", code, id, p1, p2);
    std::fflush(out);
    if (code == NOTIFY_ACTIVATE && id == TARGET_ENGINE) {
        PointerSetup pointer{.id = ID_POINTER, .shown = 1, .frameFiles = "", .x = 0, .y = 0, .width = 32, .height = 32,
            .firstFrame = 0, .lastFrame = 0, .hotX = 0, .hotY = 0, .frameDelay = -1, .keyRed = 255, .keyGreen = 0,
            .keyBlue = 255};
        CreateMousePointer(e, &pointer);
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    out = std::fopen(argv[3], "w");
    if (!out) return 2;
    Engine* e = CreateEngine("Probe");
    SetDisplayMode(e, std::atoi(argv[1]), std::atoi(argv[2]), 32);
    SetVirtualResolution(e, std::atoi(argv[1]), std::atoi(argv[2]));
    e->gameCallback = Record;
    const int32_t result = Run(e, nullptr, 0, 101, VK_ESCAPE);
    DestroyEngine(e);
    std::fclose(out);
    return result;
}
