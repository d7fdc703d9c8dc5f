// The game's start-up and frames, each against SDL doing the same work, and the peak
// memory of a run through the walkthrough.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "tests/bench/BenchGame.h"
#include "archive/Archive.h"
#include "command/Command.h"
#include "command/Notify.h"
#include "content/Game.h"
#include "engine/Devices.h"
#include "engine/Engine.h"
#include "engine/Window.h"
#include "frame/Elements.h"
#include "frame/Frame.h"
#include "platform/Testing.h"
#include "platform/graph/GraphTesting.h"
#include "platform/win/WinNull.h"
#include "save/Autosave.h"
#include "save/SaveFile.h"
#include "save/SaveState.h"
#include "save/SlotScreen.h"
#include "scene/Scene.h"
#include "ui/CommandMenu.h"
#include "ui/Font.h"
#include "ui/Inventory.h"

namespace {

void BM_StartDevices(benchmark::State& state) {
    Engine* e = StartGame(640, 480, 16, ID_OFFICE);
    for (auto _ : state) {
        state.PauseTiming();
        StopDevices(e);
        state.ResumeTiming();
        StartDevices(e);
    }
    StopGame(e);
}

// A save in the office without the write to disk: the picture, the state, the file's
// bytes. Compare with BM_StartDevices: the goal is at most twice one start.
void BM_Save(benchmark::State& state) {
    Engine* e = StartGame(640, 480, 16, ID_OFFICE);
    for (auto _ : state) {
        SaveFile file;
        file.formatVersion = SAVE_FORMAT_VERSION;
        file.picture = GamePicture(e);
        file.state = CaptureState(e, 0);
        benchmark::DoNotOptimize(EncodeSaveFile(file));
    }
    StopGame(e);
}

// The autosave as a loss of activation takes it in the office, before the devices stop:
// the picture and the state, and the file's bytes, without the write to disk, which
// waits until they are down. Compare with BM_StartDevices: at most twice one start.
void BM_CaptureAutosave(benchmark::State& state) {
    Engine* e = StartGame(640, 480, 16, ID_OFFICE);
    for (auto _ : state) {
        NoteActed(e);
        const AutosaveCapture capture = CaptureAutosave(e, AUTOSAVE_AT_HIDE);
        if (!capture.taken) state.SkipWithError("no autosave was taken");
        benchmark::DoNotOptimize(EncodeSaveFile(capture.file));
    }
    StopGame(e);
}

// A load of that save in the office, from its bytes: checking them, putting the state
// back and reloading the images, as a load does.
void BM_Load(benchmark::State& state) {
    Engine* e = StartGame(640, 480, 16, ID_OFFICE);
    SaveFile saved;
    saved.formatVersion = SAVE_FORMAT_VERSION;
    saved.picture = GamePicture(e);
    saved.state = CaptureState(e, 0);
    const std::vector<uint8_t> bytes = EncodeSaveFile(saved);
    std::string why;
    for (auto _ : state) {
        SaveFile file;
        if (DecodeSaveFile(bytes.data(), bytes.size(), &file) != SAVE_READ ||
            !RestoreState(e, file.state.data(), file.state.size(), &why))
            state.SkipWithError("the save does not load");
    }
    StopGame(e);
}

// Decoding the same images alone: every global image and the office's, from the package.
void BM_DecodeSameImagesWithSdlImage(benchmark::State& state) {
    std::ifstream in(GAME_PACKAGE_PATH, std::ios::binary);
    const std::string pak((std::istreambuf_iterator<char>(in)), {});
    Archive* archive = CreateArchive(ARCHIVE_PACKAGE, GAME_PACKAGE_PATH);
    std::vector<ResourceLocation> images;
    for (const PackageEntry* entry = archive->entries; entry; entry = entry->next) {
        const std::string name = entry->name;
        const bool scene = name.rfind("SCENES\\", 0) == 0, opening = name == "OPENING.JPG";
        if ((scene && name.rfind("SCENES\\OFFICE\\", 0) != 0) || opening) continue;
        ResourceLocation loc{};
        OpenResource(archive, entry->name, &loc);
        images.push_back(loc);
    }
    const char* const types[] = {"BMP", "BMP", "PCX", "GIF", "JPG"};
    for (auto _ : state) {
        for (const ResourceLocation& loc : images) {
            SDL_RWops* rw = SDL_RWFromConstMem(pak.data() + loc.offset, loc.size);
            SDL_Surface* s = IMG_LoadTyped_RW(rw, 1, types[loc.imageType]);
            benchmark::DoNotOptimize(s);
            SDL_FreeSurface(s);
        }
    }
    state.counters["images"] = double(images.size());
    DestroyArchive(archive);
}

// Frames: args are width, depth and the scene.
void BM_ComposeFrame(benchmark::State& state) {
    const int32_t width = int32_t(state.range(0));
    Engine* e = StartGame(width, width * 3 / 4, int32_t(state.range(1)), int32_t(state.range(2)));
    for (auto _ : state) {
        WIN_NullAdvanceTime(48);  // a tick every frame: the cloud moves
        ComposeFrame(e, 0);
    }
    StopGame(e);
}

// The same layers through SDL_BlitSurface: background, panels, every visible sprite in
// depth order (keyed), and the sentence's glyph cells.
void BM_ComposeFrameSdlReference(benchmark::State& state) {
    const int32_t width = int32_t(state.range(0)), depth = int32_t(state.range(1));
    Engine* e = StartGame(width, width * 3 / 4, depth, int32_t(state.range(2)));
    const Uint32 format = depth == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, width * 3 / 4, depth, format);
    auto surfaceOf = [&](const Bitplane* bp) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, bp->width, bp->height, depth, format);
        for (int32_t y = 0; y < bp->height; ++y)
            std::memcpy(static_cast<uint8_t*>(s->pixels) + y * s->pitch, bp->pixels + y * bp->pitch, size_t(bp->pitch));
        return s;
    };
    struct Layer {
        SDL_Surface* surface;
        SDL_Rect at;
    };
    std::vector<Layer> layers;
    if (e->activeScene && e->activeScene->backgroundImage)
        layers.push_back({surfaceOf(e->activeScene->backgroundImage), {0, 0, 0, 0}});
    for (const Bitplane* panel : {e->commandMenu->backgroundImage, e->inventory->backgroundImage}) {
        const int32_t y = e->displayMode.height * 386 / 480;
        layers.push_back({surfaceOf(panel), {panel == e->inventory->backgroundImage ? width * 322 / 640 : 0, y, 0, 0}});
    }
    std::vector<const Sprite*> sprites;
    for (const SpriteSet* set : {&e->mainSprites, &e->overlaySprites})
        for (const Sprite* s = set->first; s; s = s->next)
            if (s->visible && GRAPH_SpriteFrame(s, s->frame)) sprites.push_back(s);
    std::stable_sort(sprites.begin(), sprites.end(), [](const Sprite* a, const Sprite* b) { return a->depth < b->depth; });
    for (const Sprite* s : sprites) {
        SDL_Surface* surface = surfaceOf(GRAPH_SpriteFrame(s, s->frame));
        SDL_SetColorKey(surface, SDL_TRUE, s->colorKey);
        SDL_SetSurfaceRLE(surface, 1);
        layers.push_back({surface, {s->x, s->y, 0, 0}});
    }
    for (auto _ : state) {
        for (Layer& l : layers) {
            SDL_Rect at = l.at;
            SDL_BlitSurface(l.surface, nullptr, target, &at);
        }
        benchmark::ClobberMemory();
    }
    for (Layer& l : layers) SDL_FreeSurface(l.surface);
    SDL_FreeSurface(target);
    StopGame(e);
}

// A fade step over the composed office at 640 x 480: args are depth and the inner loop
// (GRAPH_FADE_BEST or GRAPH_FADE_BASELINE); read against BM_FrameMemcpy of the depth.
void BM_FadeStepOffice(benchmark::State& state) {
    if (!GRAPH_UseFadeRoutineForTesting(int32_t(state.range(1)))) return state.SkipWithError("no such routine here");
    Engine* e = StartGame(640, 480, int32_t(state.range(0)), ID_OFFICE);
    ComposeFrame(e, 0);
    GRAPH_PrepareProjection();
    int32_t level = 0;
    for (auto _ : state) {
        GRAPH_ProjectScreen(level);
        level = (level + 17) & 255;
        benchmark::ClobberMemory();
    }
    StopGame(e);
    GRAPH_UseFadeRoutineForTesting(GRAPH_FADE_BEST);
}

// Copying the composed office frame once: what moving the frame through memory costs.
void BM_FrameMemcpy(benchmark::State& state) {
    Engine* e = StartGame(640, 480, int32_t(state.range(0)), ID_OFFICE);
    ComposeFrame(e, 0);
    const GraphSurface back = GRAPH_BackBuffer();
    const size_t bytes = size_t(back.pitch) * size_t(back.height);
    std::vector<uint8_t> copy(bytes);
    for (auto _ : state) {
        std::memcpy(copy.data(), back.pixels, bytes);
        benchmark::ClobberMemory();
    }
    StopGame(e);
}

// Peak memory after playing through the walkthrough at 640 x 480.
void BM_PeakMemory(benchmark::State& state) {
    for (auto _ : state) {
        Engine* e = StartGame(640, 480, 32, ID_OPENING);
        for (int32_t scene : {ID_OFFICE, ID_SFO, ID_LIMA, ID_BEDROOM, ID_OFFICE}) {
            EngineCommand(e, scene, CMD_SET_SHOWN, 1, 0);
            for (int i = 0; i < 20; ++i) {
                WIN_NullAdvanceTime(48);
                ComposeFrame(e, 1);
            }
        }
        StopGame(e);
    }
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) state.counters["peak_kB"] = std::stod(line.substr(6));
}

}  // namespace

// One start per repetition: the first repetition in the process is the cold start a
// player sees, the fastest the warm one. Compare each with the same figure of the
// decoding alone.
double Fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }
BENCHMARK(BM_StartDevices)
    ->Iterations(1)
    ->Repetitions(30)
    ->ComputeStatistics("fastest", Fastest)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureAutosave)->Repetitions(5)->ComputeStatistics("fastest", Fastest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Repetitions(5)->ComputeStatistics("fastest", Fastest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Load)->Repetitions(5)->ComputeStatistics("fastest", Fastest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeSameImagesWithSdlImage)
    ->Iterations(1)
    ->Repetitions(30)
    ->ComputeStatistics("fastest", Fastest)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ComposeFrame)
    ->ArgsProduct({{640}, {16, 32}, {ID_OFFICE, ID_SFO}})
    ->Args({1280, 32, ID_OFFICE})
    ->Args({1280, 32, ID_SFO})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ComposeFrameSdlReference)
    ->ArgsProduct({{640}, {16, 32}, {ID_OFFICE, ID_SFO}})
    ->Args({1280, 32, ID_OFFICE})
    ->Args({1280, 32, ID_SFO})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FadeStepOffice)
    ->ArgsProduct({{16, 32}, {GRAPH_FADE_BEST, GRAPH_FADE_BASELINE}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameMemcpy)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
