// The window and the main loop.
#pragma once
#include <cstdint>

#include "platform/win/Win.h"

struct Engine;

// Runs the game until its window closes: 1 after a normal end (also when the devices
// could not start), 0 when it could not start (already running, platform below 7.0,
// no window).
int32_t Run(Engine* engine, void* instance, int32_t showCommand, int32_t icon, int32_t quitKey);

// Registers the class, creates the full-screen popup window and shows it (which
// activates it, and may start the devices). 1 on success.
int32_t CreateGameWindow(Engine* engine, void* instance, int32_t showCommand, int32_t icon);

// The window procedure: input routing first, then destroy, activation and cursor.
intptr_t WindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
