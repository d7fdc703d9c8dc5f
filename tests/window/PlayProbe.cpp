// The engine in a real window with one room and its door, for tests that drive the
// desktop: every notification goes to NOTES ("code id p1 p2"), every message the window
// procedure hears to NOTES.messages ("message wParam"). A gamepad can be plugged in:
// lines appended to NOTES.pad are played on SDL's virtual joystick, one line a tick, so
// that the joystick is read between any two changes:
//   attach | button N 0/1 | axis N VALUE
//   play_probe NOTES [--window] [--scaling=MODE] [--grab]
#include <SDL.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "archive/Archive.h"
#include "command/Notify.h"
#include "content/Game.h"
#include "engine/DebugLog.h"
#include "engine/Engine.h"
#include "engine/Options.h"
#include "engine/Window.h"
#include "frame/Pointer.h"
#include "platform/win/Queue.h"
#include "scene/Scene.h"
#include "scene/SceneObject.h"
#include "support/Bmp.h"

namespace {

FILE* notes = nullptr;
FILE* messages = nullptr;
std::string padPath;
std::streamoff padRead = 0;
SDL_Joystick* pad = nullptr;
WindowProcedure engineProcedure = nullptr;

intptr_t Recorder(WindowHandle w, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    std::fprintf(messages, "%u %lu\n", message, static_cast<unsigned long>(wParam));
    std::fflush(messages);
    return engineProcedure(w, message, wParam, lParam);
}

void PlayPad() {
    std::ifstream in(padPath);
    if (!in) return;
    in.seekg(padRead);
    std::string line;
    if (std::getline(in, line) && !in.eof()) {  // at the end: a line still being written
        padRead = in.tellg();
        char what[16] = {};
        int n = 0, value = 0;
        std::sscanf(line.c_str(), "%15s %d %d", what, &n, &value);
        if (std::string(what) == "attach" && !pad) {
            SDL_VirtualJoystickDesc desc{};
            desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
            desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
            desc.naxes = SDL_CONTROLLER_AXIS_MAX;
            desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
            desc.name = "Probe pad";
            const int index = SDL_JoystickAttachVirtualEx(&desc);
            pad = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
            std::fprintf(notes, "pad %s\n", pad ? "attached" : SDL_GetError());
        } else if (std::string(what) == "button" && pad) {
            SDL_JoystickSetVirtualButton(pad, n, Uint8(value));
        } else if (std::string(what) == "axis" && pad) {
            SDL_JoystickSetVirtualAxis(pad, n, Sint16(value));
        }
    }
    std::fflush(notes);
}

int32_t Record(Engine* e, int32_t id, int32_t code, int32_t p1, int32_t p2) {
    if (code != NOTIFY_FRAME) {
        std::fprintf(notes, "%d %d %d %d\n", code, id, p1, p2);
        std::fflush(notes);
    }
    if (code == NOTIFY_FRAME) PlayPad();
    if (code == NOTIFY_ACTIVATE && id == TARGET_ENGINE) {
        engineProcedure = e->window->procedure;
        e->window->procedure = Recorder;
        PointerSetup pointer{.id = ID_POINTER, .shown = 1, .frameFiles = "pointer.bmp", .x = 320, .y = 240, .width = 16,
            .height = 16, .firstFrame = 0, .lastFrame = 0, .hotX = 0, .hotY = 0, .frameDelay = -1, .keyRed = 255,
            .keyGreen = 0, .keyBlue = 255};
        CreateMousePointer(e, &pointer);
        SceneSetup room{.id = 3001, .reserved = 0, .name = "Room", .backgroundFile = "room.bmp", .x = 0, .y = 0,
            .width = 640, .height = 480, .viewX = 0, .viewY = 0, .handler = nullptr};
        CreateScene(e, &room);
        SceneObjectSetup door{.id = ID_DOOR, .shown = 1, .name = "door", .frameFiles = "", .x = 35, .y = 60,
            .width = 100, .height = 140, .depth = 0, .passive = 0, .hasImage = 0, .frameDelay = -1, .holdFrame = 0,
            .holdDelay = 0, .keyRed = 255, .keyGreen = 0, .keyBlue = 255, .twoObjects = 0};
        AddSceneObject(e, 3001, &door);
        Scene* scene = FindScene(e, 3001);
        if (scene) ActivateScene(scene);
    }
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const std::string base = argv[1];
    notes = std::fopen(base.c_str(), "w");
    messages = std::fopen((base + ".messages").c_str(), "w");
    padPath = base + ".pad";
    if (!notes || !messages) return 2;
    WindowOptions options{};
    std::string message;
    if (ParseArguments(argc - 1, argv + 1, &options, &message) != ARGUMENTS_RUN) return 2;
    // A picture with detail everywhere, so a screenshot is checked pixel by pixel.
    WriteBmp("room.bmp", 640, 480, [](int32_t x, int32_t y) {
        return uint32_t((x * 7 + y) & 255) << 16 | uint32_t((y * 3) & 255) << 8 | uint32_t((x ^ y) & 255);
    });
    WriteBmp("pointer.bmp", 16, 16, [](int32_t x, int32_t y) { return x == y || x + y == 15 ? 0xFFFFFFu : 0xFF00FFu; });
    Engine* e = CreateEngine("Probe");
    SetDebugMode(e, 4);
    SetDisplayMode(e, 640, 480, 32);
    SetVirtualResolution(e, 640, 480);
    e->gameCallback = Record;
    UseOptions(options, OPTIONS_FILE_NAME);
    const int32_t result = Run(e, nullptr, 0, 101, VK_ESCAPE);
    DestroyEngine(e);
    if (pad) SDL_JoystickClose(pad);
    std::fclose(notes);
    std::fclose(messages);
    return result;
}
