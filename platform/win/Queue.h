// What both window backends share: the queue, the registered classes and windows.
#pragma once
#include <deque>
#include <string>

#include "platform/win/Win.h"

std::deque<WinMessage>& WIN_Queue();

struct WinWindow {
    WindowProcedure procedure;
    std::string caption;
    int32_t width, height;
    bool active;
    void* native;  // the backend's own window, if any
};

// The procedure registered under `className`, or null.
WindowProcedure WIN_FindClass(const char* className);

// Makes the window record; the backend adds its native part.
WindowHandle WIN_NewWindow(const char* className, const char* caption, int32_t width, int32_t height);

// Sends WM_ACTIVATE when the window's activation really changes.
void WIN_SetActive(WindowHandle window, bool active);

// Drops the queued messages of a window that is going away.
void WIN_ForgetWindow(WindowHandle window);

// Calls the procedure of every queued message for `window` except WM_QUIT, as a modal
// box's own loop does while it is up.
void WIN_DispatchPending(WindowHandle window);
