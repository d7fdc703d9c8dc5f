// The setup program's body on Windows: the dialog titled "Bix Dunhollow 2 Setup", and
// the desktop's size for the display modes it offers.
#include "platform/graph/Present.h"

// After the engine's headers: the system's message macros would rename its constants.
#include "setup/win32/MainWin32.h"

namespace {

void DesktopSize(int32_t* width, int32_t* height) {
    *width = GetSystemMetrics(SM_CXSCREEN);
    *height = GetSystemMetrics(SM_CYSCREEN);
}

const GraphPresenter kDesktop = {[](WindowHandle, const DisplayMode&) { return int32_t(GRAPH_ERROR_PRESENTER); },
                                 [](const uint8_t*, int32_t, const DisplayMode&) {}, [] {}, DesktopSize};

}  // namespace

int main() {
    GRAPH_SetPresenter(&kDesktop);
    static TMainForm form;
    if (CreateMainForm(form, GetModuleHandleA(nullptr)) && FormCreate(form)) RunMainForm(form);
    DestroyMainForm(form);
    return 0;
}
