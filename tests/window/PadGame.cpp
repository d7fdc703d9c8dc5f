// The game program with a gamepad the test plays: the game started as engine/Main.cpp
// starts it, in the current folder, with SDL's virtual joystick played from the lines
// appended to NOTES.pad:
//   attach | button N 0/1 | axis N VALUE
// A thread of its own plays them, since the save and load screens stop the game's
// ticks, each line only once the game's controller has reported the one before: a
// press and its release are never read as one state, however slow the machine. Once
// the game has opened the pad as a controller, NOTES gets "pad attached" (or SDL's
// reason); then every notification but the frame's ("code id p1 p2").
//   pad_game NOTES [game options]
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "command/Notify.h"
#include "content/Game.h"
#include "engine/Engine.h"
#include "engine/Start.h"
#include "engine/Window.h"

namespace {

FILE* notes = nullptr;
std::mutex lock;  // the notes, and the player's sleep; never held over a call into SDL
std::condition_variable changed;
std::atomic<bool> ending{false};
// The controller event the player waits for; 0 once it has come.
std::atomic<Uint32> awaitedType{0};
std::atomic<int> awaitedNumber{0};
std::atomic<SDL_JoystickID> instance{-1};

void Note(const std::string& line) {
    std::lock_guard<std::mutex> hold(lock);
    std::fprintf(notes, "%s\n", line.c_str());
    std::fflush(notes);
}

int Watch(void*, SDL_Event* e) {
    const Uint32 type = awaitedType;
    if (!type || e->type != type) return 0;
    const bool button = type != SDL_CONTROLLERAXISMOTION;
    if ((button ? e->cbutton.which : e->caxis.which) != instance) return 0;
    if ((button ? e->cbutton.button : e->caxis.axis) != awaitedNumber) return 0;
    awaitedType = 0;
    changed.notify_all();
    return 0;
}

// Waits for the condition, looked at again at least every 20 ms; false once the game
// ends.
template <typename Condition>
bool Await(Condition condition) {
    while (!ending && !condition()) {
        std::unique_lock<std::mutex> hold(lock);
        changed.wait_for(hold, std::chrono::milliseconds(20));
    }
    return !ending;
}

// The next whole line after `read`; false while there is none.
bool NextLine(const std::string& path, std::streamoff* read, std::string* line) {
    std::ifstream in(path, std::ios::binary);
    in.seekg(*read);
    if (!in || !std::getline(in, *line) || in.eof()) return false;  // at the end: a line still being written
    *read = in.tellg();
    return true;
}

void Play(const std::string& path) {
    SDL_Joystick* joystick = nullptr;
    std::map<std::string, int> values;  // what each button and axis holds now
    std::streamoff read = 0;
    std::string line;
    while (Await([&] { return NextLine(path, &read, &line); })) {
        char what[16] = {};
        int n = 0, value = 0;
        std::sscanf(line.c_str(), "%15s %d %d", what, &n, &value);
        const std::string kind = what;
        if (kind == "attach" && !joystick) {
            SDL_VirtualJoystickDesc desc{};
            desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
            desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
            desc.naxes = SDL_CONTROLLER_AXIS_MAX;
            desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
            desc.name = "Probe pad";
            const int index = SDL_JoystickAttachVirtualEx(&desc);
            joystick = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
            if (!joystick) {
                Note(std::string("pad ") + SDL_GetError());
                continue;
            }
            instance = SDL_JoystickInstanceID(joystick);
            if (Await([] { return SDL_GameControllerFromInstanceID(instance) != nullptr; })) Note("pad attached");
        } else if ((kind == "button" || kind == "axis") && joystick) {
            int& now = values[kind + " " + std::to_string(n)];
            if (now == value) continue;  // no change, no event
            now = value;
            awaitedNumber = n;
            awaitedType = kind == "axis" ? SDL_CONTROLLERAXISMOTION
                          : value        ? SDL_CONTROLLERBUTTONDOWN
                                         : SDL_CONTROLLERBUTTONUP;
            if (kind == "axis")
                SDL_JoystickSetVirtualAxis(joystick, n, Sint16(value));
            else
                SDL_JoystickSetVirtualButton(joystick, n, Uint8(value));
            Await([] { return awaitedType == 0; });
        }
    }
    if (joystick) SDL_JoystickClose(joystick);
}

int32_t Handle(Engine* e, int32_t id, int32_t code, int32_t p1, int32_t p2) {
    if (code != NOTIFY_FRAME) Note(std::to_string(code) + " " + std::to_string(id) + " " + std::to_string(p1) + " " +
                                   std::to_string(p2));
    return HandleGameEvent(e, id, code, p1, p2);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    notes = std::fopen(argv[1], "wb");  // lines end in \n on every system
    if (!notes) return 2;
    int32_t code = 0;
    Engine* engine = PrepareGame(argc - 1, argv + 1, &code);
    if (!engine) return 2;
    engine->gameCallback = Handle;
    // The game's window keeps SDL's joystick subsystem until the process ends, so the
    // player's last calls come before nothing is left of it.
    SDL_AddEventWatch(Watch, nullptr);
    std::thread player(Play, std::string(argv[1]) + ".pad");
    const int32_t result = Run(engine, nullptr, 0, 101, VK_ESCAPE);
    ending = true;
    changed.notify_all();
    player.join();
    SDL_DelEventWatch(Watch, nullptr);
    FinishGame(engine);
    std::fclose(notes);
    return result;
}
