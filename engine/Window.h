// The window and the main loop.
#pragma once
#include <cstdint>

#include "platform/win/Win.h"

struct Engine;

// Runs the game until its window closes: 1 after a normal end (also when the devices
// could not start), 0 when it could not start (already running, platform below 7.0,
// no window).
int32_t Run(Engine* engine, void* instance, int32_t showCommand, int32_t icon, int32_t quitKey);

// Run's steps, for a host that drives the loop itself.
// Everything before the loop: the checks, the window, the devices, notification 256 and
// the frame clock. 1 when running (the devices may still be down), 0 as Run.
int32_t StartRun(Engine* engine, void* instance, int32_t showCommand, int32_t icon, int32_t quitKey);
// Takes one waiting message, translates and dispatches it; 0 when none waited. Sets
// *quit when it was the quit message.
int32_t DispatchOneMessage(int32_t* quit);
// Everything after the loop: stops the devices, frees every element, ends the run.
void EndRun(Engine* engine);

// Registers the class, creates the game's window (full screen, or a window as the
// options say) and shows it, which activates it and may start the devices. 1 on success.
int32_t CreateGameWindow(Engine* engine, void* instance, int32_t showCommand, int32_t icon);

// The window procedure: input routing first, then destroy, activation and cursor.
intptr_t WindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
