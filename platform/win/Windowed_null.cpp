// Window options without a display: kept, and system keys pressed by the test.
#include "platform/win/Display.h"
#include "platform/win/WinNull.h"

namespace {

WindowOptions options{};
SystemKeyHandler handler = nullptr;

}  // namespace

void WIN_SetWindowOptions(const WindowOptions& o) { options = o; }
WindowOptions WIN_GetWindowOptions() { return options; }
void WIN_SetSystemKeyHandler(SystemKeyHandler h) { handler = h; }

void WIN_NullSystemKey(int32_t key) {
    options = OptionsAfterSystemKey(options, key);
    if (handler) handler(key);
}

void WIN_NullResetWindowOptions() {
    options = WindowOptions{};
    handler = nullptr;
}
