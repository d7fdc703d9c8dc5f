#include "platform/win/Queue.h"

std::deque<WinMessage>& WIN_Queue() {
    static std::deque<WinMessage> queue;
    return queue;
}

void WIN_PostMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    WIN_Queue().push_back({window, message, wParam, lParam});
}
