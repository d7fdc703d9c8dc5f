// The browser: the page's files are laid out as an install tree, message boxes are the
// page's own dialogs, and nothing can be watched. Files, folders and time are POSIX
// (SystemPosix.cpp) over emscripten's file system, whose player folders the page keeps
// in the browser's storage; the options file is read by inih's rules (IniRules.cpp).
#include <emscripten.h>

#include <cstdio>

#include "platform/System.h"
#include "platform/win/Win.h"

namespace {

// The page's dialog, waited for as a desktop box is; false where the page has none
// (the tests under node).
EM_ASYNC_JS(int, PageMessageBox, (const char* text, const char* caption, int stop), {
    if (typeof Module.showMessageBox !== "function") return 0;
    await Module.showMessageBox(UTF8ToString(text), UTF8ToString(caption), stop !== 0);
    return 1;
});

}  // namespace

// The page's files hold the package where an install keeps it beside the programs
// (dist/Layout.cmake), so the player's files go to the per-user folders under $HOME,
// which the page keeps.
std::string ProgramFolder() { return "/bix2/games"; }

void ShowMessageBox(void*, const char* text, const char* caption, int32_t icon) {
    if (!PageMessageBox(text, caption, icon == WIN_ICON_STOP)) std::fprintf(stderr, "%s: %s\n", caption, text);
}

// The browser's allocator has no settings to keep pages.
void KeepFreedPages() {}

bool WatchPath(const char*) { return false; }

void EndPathWatch() {}

bool PathUnchanged(const char*) { return false; }

namespace {
void (*hiddenHandler)() = nullptr;
}  // namespace

void OnProgramHidden(void (*handler)()) { hiddenHandler = handler; }

// The page calls this when it is hidden: the game may never run again.
extern "C" EMSCRIPTEN_KEEPALIVE void bix2_page_hidden() {
    if (hiddenHandler) hiddenHandler();
}
