// The window system for tests and headless runs: no display, a clock the caller
// drives, a queue the caller fills.
#include <cstdio>

#include "platform/win/Queue.h"
#include "platform/win/WinNull.h"

namespace {

// The backend's own state in one struct, so that a reset can replace it whole. The message queue
// is held separately and is cleared on its own.
struct NullState {
    uint32_t time = 0;
    int32_t screenW = 1024, screenH = 768;
    WinDisplayTiming timing{true, 0};
    bool failCreate = false;
    WindowHandle window = nullptr;
    CursorHandle cursor = nullptr;
    int32_t cursorSets = 0;
    std::function<void()> onIdle, onBox;
    std::vector<RecordedMessageBox> boxes;
};

NullState& S() {
    static NullState state;
    return state;
}

}  // namespace

std::vector<RecordedMessageBox>& WIN_NullMessageBoxes() { return S().boxes; }
void WIN_NullOnMessageBox(std::function<void()> hook) { S().onBox = std::move(hook); }
void WIN_NullSetTime(uint32_t ms) { S().time = ms; }
void WIN_NullAdvanceTime(uint32_t ms) { S().time += ms; }
void WIN_NullOnIdle(std::function<void()> hook) { S().onIdle = std::move(hook); }
void WIN_NullSetScreenSize(int32_t w, int32_t h) {
    S().screenW = w;
    S().screenH = h;
}
void WIN_NullSetDisplayTiming(WinDisplayTiming timing) { S().timing = timing; }
void WIN_NullFailWindowCreation(bool fail) { S().failCreate = fail; }
WindowHandle WIN_NullWindow() { return S().window; }
CursorHandle WIN_NullCursor() { return S().cursor; }
int32_t WIN_NullCursorSets() { return S().cursorSets; }

intptr_t WIN_NullSend(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    WindowHandle w = S().window;
    if (!w) return 0;
    // Activation goes through WIN_SetActive, which keeps the window's `active` field in step and
    // calls the procedure only on a change. The procedure's answer is not passed on.
    if (message == WM_ACTIVATE) {
        WIN_SetActive(w, wParam != 0);
        return 0;
    }
    return w->procedure(w, message, wParam, lParam);
}

// Deletes the window without sending WM_DESTROY, unlike WIN_DestroyWindow, so no procedure runs
// during a reset.
void WIN_NullReset() {
    if (S().window) {
        WIN_ForgetWindow(S().window);
        delete S().window;
    }
    // Must follow the delete, because it drops the only pointer kept here to the window.
    S() = NullState{};
    WIN_NullResetWindowOptions();
    WIN_Queue().clear();
}

WindowHandle WIN_CreateWindow(const char* className, const char* caption, int32_t, int32_t, int32_t width,
                              int32_t height) {
    if (S().failCreate) return nullptr;
    WindowHandle w = WIN_NewWindow(className, caption, width, height);
    // A failed creation, such as an unregistered class, leaves the window recorded earlier in
    // place.
    if (w) S().window = w;
    return w;
}

void WIN_ShowWindow(WindowHandle window, int32_t) { WIN_SetActive(window, true); }
void WIN_UpdateWindow(WindowHandle) {}

void WIN_DestroyWindow(WindowHandle window) {
    if (!window) return;
    // The procedure runs while the record is still valid. Messages it posts to this window are
    // then dropped with the rest, but a WM_QUIT it posts has a null window and stays queued.
    window->procedure(window, WM_DESTROY, 0, 0);
    WIN_ForgetWindow(window);
    if (S().window == window) S().window = nullptr;
    delete window;
}

void WIN_ScreenSize(int32_t* width, int32_t* height) {
    *width = S().screenW;
    *height = S().screenH;
}

CursorHandle WIN_LoadCursor(int32_t) { return nullptr; }

void WIN_SetCursor(CursorHandle cursor) {
    S().cursor = cursor;
    // Counts each call, even when the cursor is the same as before.
    ++S().cursorSets;
}

bool WIN_PeekMessage(WinMessage* message) {
    // The hook runs at most once per peek and may post, so the queue is tested again after it.
    if (WIN_Queue().empty() && S().onIdle) S().onIdle();
    if (WIN_Queue().empty()) return false;
    *message = WIN_Queue().front();
    return true;
}

bool WIN_GetMessage(WinMessage* message) {
    // Nothing waits here: an empty queue reads as WM_QUIT, so a loop built on this call ends
    // instead of hanging.
    if (WIN_Queue().empty()) {
        *message = WinMessage{nullptr, WM_QUIT, 0, 0};
        return false;
    }
    *message = WIN_Queue().front();
    WIN_Queue().pop_front();
    return message->message != WM_QUIT;
}

void WIN_MessageBox(WindowHandle owner, const char* text, const char* caption, int32_t icon) {
    S().boxes.push_back({text, caption, icon});
    std::fprintf(stderr, "%s: %s\n", caption, text);
    if (!owner) return;
    // The hook comes first so that the messages it posts to the owner are dispatched while the box
    // counts as up. A box without an owner is only recorded and printed.
    if (S().onBox) S().onBox();
    WIN_DispatchPending(owner);
}

uint32_t WIN_GetTime() { return S().time; }

WinDisplayTiming WIN_DisplayTiming() { return S().timing; }

void WIN_WaitMessage(uint32_t milliseconds) {
    // With a message queued the wait is over at once and the clock stands still. Otherwise the
    // full wait passes: at time 100, waiting 16 gives 116.
    if (WIN_Queue().empty()) S().time += milliseconds;
}
