// Random bytes as a saved game's file, and as the engine's state inside one, loaded into
// the game's elements as they are after set-up (no images: the package is not read);
// then 20 frames of play with input drawn from the same bytes, so that what a restored
// state does later is fuzzed too.
#include "content/Game.h"
#include "engine/Devices.h"
#include "engine/Engine.h"
#include "engine/Window.h"
#include "frame/Elements.h"
#include "frame/Frame.h"
#include "frame/Input.h"
#include "platform/win/Win.h"
#include "platform/win/WinNull.h"
#include "save/SaveFile.h"
#include "save/SaveState.h"

namespace {

Engine* StartEngine() {
    Engine* e = CreateEngine("Bix Dunhollow 2");
    SetVirtualResolution(e, 640, 480);
    e->quitKey = VK_ESCAPE;
    CreateGameWindow(e, nullptr, 0, 0);
    StartDevices(e);
    e->running = 1;
    // The null clock stands still: a fade would never end.
    e->fadingEnabled = 0;
    return e;
}

// The same bytes always give the same play.
uint32_t Mix(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    return h ^ (h >> 16);
}

void Play(Engine* e, uint32_t seed) {
    for (int32_t frame = 0; frame < 20; ++frame) {
        const uint32_t r = Mix(seed + uint32_t(frame));
        const intptr_t at = intptr_t((r >> 8) % 640 + ((r >> 18) % 480) * 65536);
        switch (r % 8) {
            case 0: HandleInput(e, WM_MOUSEMOVE, 0, at); break;
            case 1:
                HandleInput(e, WM_MOUSEMOVE, 0, at);
                HandleInput(e, WM_LBUTTONDOWN, 0, at);
                HandleInput(e, WM_LBUTTONUP, 0, at);
                break;
            case 2: HandleInput(e, WM_RBUTTONDOWN, 0, at); break;
            case 3: HandleInput(e, WM_KEYDOWN, VK_TAB, 0); break;
            case 4: HandleInput(e, WM_KEYDOWN, VK_RETURN, 0); break;
            // The inventory's arrows and the pad's shoulders scroll.
            case 5: HandleInput(e, WM_PAD_BUTTONDOWN, (r >> 3) % 2 ? PAD_LEFT_SHOULDER : PAD_RIGHT_SHOULDER, 0); break;
            default: break;
        }
        WIN_NullAdvanceTime(1 + (r >> 24) % 60);
        ComposeFrame(e, 0);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Engine* e = StartEngine();
    // Each input starts from the same moment, so that what one finds, it finds alone.
    WIN_NullSetTime(1000);
    FreeAllElements(e);
    SetUpGame(e);
    SaveFile file;
    std::string why;
    bool restored = false;
    if (size > 0 && data[0] == 'S') {
        restored = RestoreState(e, data + 1, size - 1, &why);
    } else {
        const SaveStatus status = DecodeSaveFile(data, size, &file);
        if (status == SAVE_READ || (status == SAVE_OLDER_FORMAT && MigrateState(file.formatVersion, &file.state)))
            restored = RestoreState(e, file.state.data(), file.state.size(), &why);
    }
    if (restored) {
        uint32_t seed = uint32_t(size);
        for (size_t i = 0; i < size; i += 61) seed = Mix(seed ^ data[i]);
        Play(e, seed);
    }
    return 0;
}
