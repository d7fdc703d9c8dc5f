// What the null window backend lets a test see and drive: the clock, the screen, the
// window, message boxes, and what happens while the loop finds no message.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/win/Win.h"

struct RecordedMessageBox {
    std::string text;
    std::string caption;
    int icon;
};

// Every message box shown since the last clear, oldest first.
std::vector<RecordedMessageBox>& WIN_NullMessageBoxes();
// Runs while a box with an owner is up, before the box's own loop dispatches the
// window's queued messages: a test posts what the user does meanwhile.
void WIN_NullOnMessageBox(std::function<void()> hook);

void WIN_NullSetTime(uint32_t milliseconds);
void WIN_NullAdvanceTime(uint32_t milliseconds);

// Called each time the loop peeks into an empty queue; a test advances the clock and
// posts messages here, and posts WM_CLOSE to end the run.
void WIN_NullOnIdle(std::function<void()> hook);

void WIN_NullSetScreenSize(int32_t width, int32_t height);
// What WIN_DisplayTiming answers; by default presents wait (the loop is not paced).
// WIN_WaitMessage passes in simulated time: the clock moves on by the wait.
void WIN_NullSetDisplayTiming(WinDisplayTiming timing);
void WIN_NullFailWindowCreation(bool fail);

// The window made last, or null once destroyed.
WindowHandle WIN_NullWindow();
// The cursor last set (null: hidden) and how often it was set.
CursorHandle WIN_NullCursor();
int32_t WIN_NullCursorSets();

// Sends a message to the window's procedure at once, as the system does for activation.
intptr_t WIN_NullSend(uint32_t message, uintptr_t wParam, intptr_t lParam);

// A system key as the window layer takes it: the options change, then the handler hears it.
void WIN_NullSystemKey(int32_t key);
// Window options back to full screen, integer scaling, no grab; no handler.
void WIN_NullResetWindowOptions();

// Back to a fresh state: no window, empty queue, clock 0, no hooks, no boxes.
void WIN_NullReset();
