#include "engine/Window.h"

#include <cstdio>

#include "command/Notify.h"
#include "engine/Devices.h"
#include "engine/Config.h"
#include "engine/Coordinates.h"
#include "engine/DebugLog.h"
#include "engine/Engine.h"
#include "engine/graph/Graph.h"
#include "frame/Elements.h"
#include "frame/Frame.h"
#include "frame/Input.h"
#include "frame/Ticks.h"
#include "platform/win/Pacing.h"
#include "save/Autosave.h"
#include "save/SlotScreen.h"

namespace {

// While no frame can be drawn, the loop sleeps until a message comes or this passes.
constexpr uint32_t kIdleWait = 100;

// Milliseconds until the next game tick is due; at least 1.
uint32_t UntilNextTick(const Engine* e, uint32_t now) {
    const int32_t left = TickInterval - TimeSince(now, e->lastTickTime);
    return left > 0 ? uint32_t(left) : 1;
}

// The platform's first message loop: take a message whenever one waits; compose a frame
// whenever nothing waits. Where presents do not wait for the display, changed frames are
// paced to its refresh. A frame that shows nothing new is not presented, and the loop
// then sleeps until the next tick is due or a message comes, instead of spinning.
void MessageLoop(Engine* e) {
    Pacing pacing = PacingFor(WIN_DisplayTiming());
    int32_t quit = 0;
    while (!quit) {
        if (DispatchOneMessage(&quit)) continue;
        if (e->devicesUp && !e->messageBoxShown) {
            const uint32_t now = WIN_GetTime();
            if (const uint32_t delay = PacingDelay(pacing, now)) {
                WIN_WaitMessage(delay);
            } else if (ComposeFrame(e, 1)) {
                PacingFrameBegun(pacing, now);
            } else {
                PacingFrameSkipped(pacing);
                WIN_WaitMessage(UntilNextTick(e, WIN_GetTime()));
            }
        } else {
            WIN_WaitMessage(kIdleWait);
        }
    }
}

}  // namespace

int32_t StartRun(Engine* e, void* instance, int32_t showCommand, int32_t icon, int32_t quitKey) {
    if (e->running) {
        Log(e->log, Error, "Attempt to run the engine while it is already active: failed.");
        return 0;
    }
    e->quitKey = quitKey;
    int32_t version = 0, unused = 0;
    GRAPH_GetPlatformVersion(&version, &unused);
    if (version < 0x0700) {
        char text[512];
        std::snprintf(text, sizeof text,
                      "You have DirectX Version %d.%d but you need Version 7.0 or above.\n"
                      "Please download the newest DirectX version from Microsoft\n(%s).",
                      (version >> 8) & 255, version & 255, PLATFORM_DOWNLOAD_ADDRESS);
        Log(e->log, Error, "DirectX 7.0 verification failed.");
        ShowError(e, text);
        return 0;
    }
    if (!CreateGameWindow(e, instance, showCommand, icon)) {
        Log(e->log, Error, "Could not create window.");
        ShowError(e, "Could not create window.");
        return 0;
    }
    StartDevices(e);
    e->running = 1;
    SendNotification(e, TARGET_ENGINE, NOTIFY_ACTIVATE, 0, 0);
    e->frameTime = e->lastTickTime = e->frameStatistics.lastStepTime = WIN_GetTime();
    return 1;
}

int32_t DispatchOneMessage(int32_t* quit) {
    WinMessage m;
    if (!WIN_PeekMessage(&m)) return 0;
    if (!WIN_GetMessage(&m)) *quit = 1;
    WIN_TranslateMessage(&m);
    WIN_DispatchMessage(&m);
    return 1;
}

void EndRun(Engine* e) {
    CloseSlotScreen(e);
    StopDevices(e);
    FreeAllElements(e);
    e->running = 0;
}

int32_t Run(Engine* e, void* instance, int32_t showCommand, int32_t icon, int32_t quitKey) {
    if (!StartRun(e, instance, showCommand, icon, quitKey)) return 0;
    // No loop without devices: the run is over at once, and what the game made on
    // activation is freed all the same.
    if (e->devicesUp) MessageLoop(e);
    EndRun(e);
    return 1;
}

int32_t CreateGameWindow(Engine* e, void*, int32_t showCommand, int32_t) {
    if (!WIN_RegisterClass(e->title, WindowProc)) return 0;
    int32_t width = 0, height = 0;
    WIN_ScreenSize(&width, &height);
    // The window must be known before showing it: activation arrives during the show.
    e->window = WIN_CreateWindow(e->title, e->title, 0, 0, width, height);
    if (!e->window) return 0;
    e->savedCursor = WIN_LoadCursor(WIN_ARROW_CURSOR);
    WIN_ShowWindow(e->window, showCommand);
    WIN_UpdateWindow(e->window);
    return 1;
}

intptr_t WindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    Engine* e = currentEngine;
    HandleInput(e, message, wParam, lParam);
    switch (message) {
        case WM_DESTROY:
            if (e->window == window) e->window = nullptr;
            WIN_PostQuitMessage(0);
            return WIN_DefWindowProc(window, message, wParam, lParam);
        case WM_ACTIVATE:
            if ((wParam & 0xFFFF) == 0) {
                if (!e->messageBoxShown && e->devicesUp) {
                    Log(e->log, Info, "Deactivating window...");
                    // Taken while the picture can still be drawn; written once the devices
                    // are down, so that the flush to disk keeps nobody waiting.
                    const AutosaveCapture autosave = CaptureAutosave(e, AUTOSAVE_AT_HIDE);
                    SendNotification(e, TARGET_ENGINE, NOTIFY_WINDOW_DEACTIVATED, 0, 0);
                    StopDevices(e);
                    Log(e->log, Info, "...window deactivated.");
                    WriteAutosave(e, autosave);
                    Log(e->log, Info, "");
                }
            } else if (!e->messageBoxShown && !e->devicesUp) {
                Log(e->log, Info, "");
                Log(e->log, Info, "Activating window...");
                StartDevices(e);
                SendNotification(e, TARGET_ENGINE, NOTIFY_WINDOW_ACTIVATED, 0, 0);
                Log(e->log, Info, "...window activated.");
            }
            return WIN_DefWindowProc(window, message, wParam, lParam);
        case WM_CLOSE:
            // The console's shutdown and the system's close; the quit key has written its own.
            if (e->running) WriteAutosave(e, CaptureAutosave(e, AUTOSAVE_AT_END));
            return WIN_DefWindowProc(window, message, wParam, lParam);
        case WM_SETCURSOR: return 1;
        default: return WIN_DefWindowProc(window, message, wParam, lParam);
    }
}
