// The browser: the page's files are laid out as an install tree, message boxes are the
// page's own dialogs, and nothing can be watched. Files, folders and time are POSIX
// (SystemPosix.cpp) over emscripten's file system, whose player folders the page keeps
// in the browser's storage (tools/web/page/storage.js): a whole write also waits for
// the storage's commit. The options file is read by inih's rules (IniRules.cpp).
#include <emscripten.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/PosixWrite.h"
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

// While the page is hidden the game may never run again, so nothing done then waits.
bool hiding = false;

// The page keeps the player's folders (tools/web/page/storage.js); not under node.
EM_JS(int, PageKeepsFiles, (), { return Module.storage ? 1 : 0; });

EM_JS(void, StartStoring, (), { Module.storage.startCommit(); });

// What the page's storage answered a commit of every change: null once stored, else
// why not, as the browser's error name and message.
EM_ASYNC_JS(char*, StoreChanges, (), {
    const why = await Module.storage.commit().then(() => "", (error) => Module.storage.reason(error));
    return why ? allocateUTF8(why) : 0;
});

bool ReadOldBytes(const std::string& path, std::vector<uint8_t>* bytes) {
    FileState state;
    const char* reason = nullptr;
    if (!LookUpFile(path.c_str(), &state) || !state.regular) return false;
    FileAccess* file = OpenFileAccess(path.c_str(), &state, &reason);
    if (!file) return false;
    bytes->resize(size_t(state.size));
    const bool read = ReadFileAt(file, 0, bytes->data(), state.size);
    CloseFileAccess(file);
    return read;
}

}  // namespace

// A write is said done only once the browser has stored it; when it refuses, the file
// in memory goes back to its old bytes, so that the game, this visit and the next, sees
// what the storage holds.
bool WriteFileWhole(const std::string& path, const std::vector<uint8_t>& bytes, std::string* why,
                    WriteFailure* failure) {
    std::vector<uint8_t> old;
    const bool existed = PageKeepsFiles() && !hiding && ReadOldBytes(path, &old);
    if (!WritePosixFileWhole(path, bytes, why, failure)) return false;
    if (!PageKeepsFiles()) return true;
    if (hiding) {
        StartStoring();
        return true;
    }
    char* refused = StoreChanges();
    if (!refused) return true;
    *why = std::string("the browser did not store it: ") + refused;
    if (failure) *failure = std::strncmp(refused, "QuotaExceededError", 18) == 0 ? WRITE_DISK_FULL : WRITE_FAILED;
    std::free(refused);
    std::string ignored;
    if (existed)
        WritePosixFileWhole(path, old, &ignored, nullptr);
    else
        unlink(path.c_str());
    return false;
}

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

// The page calls this when it is hidden: the game may never run again, so the handler's
// writes only start their storing.
extern "C" EMSCRIPTEN_KEEPALIVE void bix2_page_hidden() {
    if (!hiddenHandler) return;
    hiding = true;
    hiddenHandler();
    hiding = false;
}
