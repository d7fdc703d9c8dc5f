/*
 * Holds the process-wide message queue and the table of window procedures, with the window
 * operations built on them. A class must be registered before a window of it can be made. Posted
 * messages wait in the queue for a dispatch, while a change of activation calls the procedure at
 * once.
 */
#include "platform/win/Queue.h"

#include <map>

namespace {

// Built on first use, so registering during another file's static initialisation works too.
std::map<std::string, WindowProcedure>& Classes() {
    static std::map<std::string, WindowProcedure> classes;
    return classes;
}

}  // namespace

std::deque<WinMessage>& WIN_Queue() {
    static std::deque<WinMessage> queue;
    return queue;
}

int32_t WIN_RegisterClass(const char* className, WindowProcedure procedure) {
    if (!className || !procedure) return 0;
    // Registering a name again replaces its procedure for later windows; existing windows keep the
    // one they were made with.
    Classes()[className] = procedure;
    return 1;
}

WindowProcedure WIN_FindClass(const char* className) {
    const auto it = Classes().find(className ? className : "");
    return it == Classes().end() ? nullptr : it->second;
}

WindowHandle WIN_NewWindow(const char* className, const char* caption, int32_t width, int32_t height) {
    const WindowProcedure procedure = WIN_FindClass(className);
    if (!procedure) return nullptr;
    return new WinWindow{procedure, caption ? caption : "", width, height, false, nullptr};
}

void WIN_SetActive(WindowHandle window, bool active) {
    if (!window || window->active == active) return;
    // Stored before the call, so a procedure that asks for the same state again does not recurse.
    window->active = active;
    window->procedure(window, WM_ACTIVATE, active ? 1 : 0, 0);
}

void WIN_PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    WIN_Queue().push_back({window, message, wParam, lParam});
}

void WIN_PostQuitMessage(int32_t exitCode) { WIN_PostMessage(nullptr, WM_QUIT, uintptr_t(exitCode), 0); }

void WIN_TranslateMessage(const WinMessage*) {}

intptr_t WIN_DispatchMessage(const WinMessage* m) {
    // WM_QUIT is posted with a null window and so ends here with 0.
    if (!m->window || !m->window->procedure) return 0;
    return m->window->procedure(m->window, m->message, m->wParam, m->lParam);
}

intptr_t WIN_DefWindowProc(WindowHandle window, uint32_t message, uintptr_t, intptr_t) {
    if (message == WM_CLOSE) WIN_DestroyWindow(window);
    return 0;
}

void WIN_DispatchPending(WindowHandle window) {
    std::deque<WinMessage> later;
    while (!WIN_Queue().empty()) {
        const WinMessage m = WIN_Queue().front();
        // Copied and removed before the call, since the procedure may post. What it posts to this
        // window is handled in this same loop.
        WIN_Queue().pop_front();
        if (m.message == WM_QUIT || m.window != window || !window)
            later.push_back(m);
        else
            WIN_DispatchMessage(&m);
    }
    // Messages set aside return in their old order, ready for the main loop.
    WIN_Queue().insert(WIN_Queue().begin(), later.begin(), later.end());
}

void WIN_ForgetWindow(WindowHandle window) {
    auto& q = WIN_Queue();
    for (auto it = q.begin(); it != q.end();) it = it->window == window ? q.erase(it) : it + 1;
}
