// The game started for a benchmark as the program starts it, at a display mode, on the
// null window system, with one scene shown; and stopped again.
#pragma once
#include <cstdint>

#include "archive/Archive.h"
#include "command/Command.h"
#include "command/Notify.h"
#include "content/Game.h"
#include "engine/Devices.h"
#include "engine/Engine.h"
#include "engine/Window.h"
#include "frame/Elements.h"
#include "platform/win/WinNull.h"

inline Engine* StartGame(int32_t width, int32_t height, int32_t depth, int32_t scene) {
    WIN_NullReset();
    Engine* e = CreateEngine("Bix Dunhollow 2");
    InitArchive(e, ARCHIVE_PACKAGE, GAME_PACKAGE_PATH);
    SetDisplayMode(e, width, height, depth);
    SetVirtualResolution(e, 640, 480);
    SetFading(e, 0);
    e->gameCallback = HandleGameEvent;
    CreateGameWindow(e, nullptr, 0, 0);
    StartDevices(e);
    e->running = 1;
    SendNotification(e, TARGET_ENGINE, NOTIFY_ACTIVATE, 0, 0);
    EngineCommand(e, scene, CMD_SET_SHOWN, 1, 0);
    return e;
}

inline void StopGame(Engine* e) {
    StopDevices(e);
    FreeAllElements(e);
    e->running = 0;
    DestroyEngine(e);
    WIN_NullReset();
}
