// Random bytes as a saved game's file, and as the engine's state inside one, loaded into
// the game's elements as they are after set-up (no images: the package is not read).
#include "content/Game.h"
#include "engine/Devices.h"
#include "engine/Engine.h"
#include "engine/Window.h"
#include "frame/Elements.h"
#include "platform/win/Win.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Engine* e = StartEngine();
    FreeAllElements(e);
    SetUpGame(e);
    SaveFile file;
    std::string why;
    if (size > 0 && data[0] == 'S') {
        RestoreState(e, data + 1, size - 1, &why);
    } else if (DecodeSaveFile(data, size, &file) == SAVE_READ) {
        RestoreState(e, file.state.data(), file.state.size(), &why);
    }
    return 0;
}
