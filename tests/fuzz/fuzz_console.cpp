// Random rows for the console's interpreter and random key streams for its editor,
// over a running engine with a scene, an inventory and an icon to act on.
#include <cstring>

#include "command/Notify.h"
#include "console/Console.h"
#include "content/Game.h"
#include "engine/Devices.h"
#include "engine/Engine.h"
#include "engine/Window.h"
#include "frame/Input.h"
#include "platform/win/Queue.h"
#include "scene/Scene.h"
#include "ui/Icon.h"
#include "ui/Inventory.h"

namespace {

// Quit requests are refused, so "shutdown" without "force" keeps the engine up.
int32_t Refuse(Engine*, int32_t, int32_t code, int32_t, int32_t) { return code == NOTIFY_QUIT_REQUEST ? 0 : 1; }

Engine* StartEngine() {
    Engine* e = CreateEngine("Fuzz");
    SetDebugMode(e, 1);
    SetVirtualResolution(e, 640, 480);
    e->gameCallback = Refuse;
    e->quitKey = VK_ESCAPE;
    CreateGameWindow(e, nullptr, 0, 0);
    StartDevices(e);
    e->running = 1;
    SceneSetup scene{.id = 0xbb8, .reserved = 0, .name = "Office", .backgroundFile = "", .x = 0, .y = 0, .width = 640,
        .height = 368, .viewX = 0, .viewY = 0, .handler = nullptr};
    CreateScene(e, &scene);
    InventorySetup inv{.id = ID_INVENTORY, .shown = 1, .code = CODE_INVENTORY, .x = 322, .y = 386, .height = 94,
        .width = 318, .background = "", .rows = 2, .columns = 5, .gridX = 0, .gridY = 0, .cellWidth = 64,
        .cellHeight = 48};
    SetupInventory(e, &inv);
    IconSetup icon{.id = 0x3e8, .name = "book", .frameFiles = "", .frameDelay = 1, .holdFrame = 0, .holdDelay = 1,
        .keyRed = 255, .keyGreen = 0, .keyBlue = 255, .twoObjects = 0};
    CreateIcon(e, &icon);
    return e;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Engine* e = StartEngine();
    // Nothing dispatches the queue here, so a "shutdown" only leaves a close request.
    WIN_Queue().clear();
    e->consoleShown = 1;
    if (size > 0 && data[0] & 1) {
        // A row of text, run as a command.
        const size_t n = size - 1 < size_t(CONSOLE_COLUMNS) ? size - 1 : size_t(CONSOLE_COLUMNS);
        const int32_t row = int32_t(data[0] >> 1) % 30 - 2;
        if (row >= 0 && row < CONSOLE_ROWS) {
            std::memset(e->consoleScreen[row], ' ', CONSOLE_COLUMNS);
            for (size_t i = 0; i < n; ++i) {
                const uint8_t c = data[1 + i];
                e->consoleScreen[row][i] = c >= 32 && c <= 127 ? char(c) : ' ';
            }
        }
        ExecuteConsoleLine(e, row);
    } else {
        // Keys and characters, two bytes each: a kind and a code.
        for (size_t i = 1; i + 1 < size; i += 2) {
            const uint32_t message = data[i] & 1 ? WM_CHAR : WM_KEYDOWN;
            HandleInput(e, message, data[i + 1], (data[i] & 2) ? CONSOLE_OUTPUT_MARK : 0);
        }
    }
    return 0;
}
