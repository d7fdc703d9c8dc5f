/*
 * Keeps a list of the open SDL game controllers and turns controller events into calls of a post
 * function that the caller supplies. The start-up scan and attach events share one opening step,
 * which keeps each pad in the list once. Detach events and the stop step close pads and drop them
 * from the list. The list has no lock, so all calls belong on one thread.
 */
#include "platform/win/Controller_sdl.h"

#include <vector>

#include "platform/win/Win.h"

static_assert(uint32_t(SDL_CONTROLLER_BUTTON_A) == PAD_A && uint32_t(SDL_CONTROLLER_BUTTON_B) == PAD_B &&
                  uint32_t(SDL_CONTROLLER_BUTTON_START) == PAD_START &&
                  uint32_t(SDL_CONTROLLER_BUTTON_LEFTSHOULDER) == PAD_LEFT_SHOULDER &&
                  uint32_t(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER) == PAD_RIGHT_SHOULDER &&
                  uint32_t(SDL_CONTROLLER_BUTTON_DPAD_UP) == PAD_UP &&
                  uint32_t(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) == PAD_RIGHT,
              "the pad's button numbers are SDL's");

namespace {

std::vector<SDL_GameController*> pads;

void Open(int index) {
    if (!SDL_IsGameController(index)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(index);
    if (!pad) return;
    // SDL may announce a pad that the start-up scan has already opened. One entry per pad means
    // one close lets it go.
    for (SDL_GameController* p : pads)
        if (p == pad) {
            SDL_GameControllerClose(pad);  // opening again only added a reference
            return;
        }
    pads.push_back(pad);
}

// A detach event carries the joystick's instance id, while an attach event carries a device index,
// so the pad is found by asking each open one for its id.
void Close(SDL_JoystickID id) {
    for (auto it = pads.begin(); it != pads.end(); ++it) {
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == id) {
            SDL_GameControllerClose(*it);
            // Erasing invalidates the iterator, so the loop ends here.
            pads.erase(it);
            return;
        }
    }
}

}  // namespace

void ControllersStart() {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER) && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) Open(i);
}

void ControllersStop() {
    for (SDL_GameController* pad : pads) SDL_GameControllerClose(pad);
    pads.clear();
}

bool ControllerEvent(const SDL_Event& e, void (*post)(uint32_t, uintptr_t, intptr_t)) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: Open(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: Close(e.cdevice.which); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // The pad's button numbers are SDL's.
            post(e.type == SDL_CONTROLLERBUTTONDOWN ? WM_PAD_BUTTONDOWN : WM_PAD_BUTTONUP, e.cbutton.button, 0);
            return true;
        case SDL_CONTROLLERAXISMOTION:
            // Motion of the other axes is taken as handled but posts nothing.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                post(WM_PAD_STICK, e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX ? 0 : 1, e.caxis.value);
            return true;
        default: return false;
    }
}
