// Gamepads through SDL's game controller interface: each one attached is opened, and
// its buttons and left stick become the window's gamepad messages.
#pragma once
#include <SDL.h>

// Opens the pads already attached (after the window exists).
void ControllersStart();
// Closes them (the window is going away).
void ControllersStop();

// A controller event: attach and detach open and close pads; buttons and the left
// stick post messages to the window. False for every other event.
bool ControllerEvent(const SDL_Event& event, void (*post)(uint32_t message, uintptr_t wParam, intptr_t lParam));
