// Windows: the C runtime's 64-bit file calls, std::filesystem, the system's own message
// box and locale formats. Programs run from the folder they were unpacked to, which
// holds the package, so no install tree is looked for; no path is watched, and the
// options file is read by inih's rules (IniRules.cpp).
#include <sys/stat.h>
#include <io.h>
#include <sys/types.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/System.h"
#include "platform/win/Win.h"

// After the engine's headers: the system's message macros would rename its constants.
#include <SDL.h>
#include <SDL_syswm.h>
#include <windows.h>

static_assert(WIN_ICON_STOP == MB_ICONSTOP && WIN_ICON_INFORMATION == MB_ICONINFORMATION,
              "the engine's icon numbers are the system's");

namespace {

int64_t readLimit = 0;
bool failWrites = false;

}  // namespace

struct FileAccess {
    std::FILE* stream;
};

bool LookUpFile(const char* path, FileState* state) {
    struct _stat64 st;
    if (_stat64(path, &st) != 0) return false;
    *state = FileState{};
    state->regular = (st.st_mode & _S_IFMT) == _S_IFREG;
    state->folder = (st.st_mode & _S_IFMT) == _S_IFDIR;
    state->size = int64_t(st.st_size);
    state->modified = int64_t(st.st_mtime) * 1'000'000'000;
    state->changed = state->modified;
    return true;
}

// No drive and no inode here: the size and the last change stand in.
bool SameFile(const FileState& a, const FileState& b) { return a.size == b.size && a.modified == b.modified; }

// Times here are whole seconds, and the change time is no change of the file's status.
bool SameFileState(const FileState&, const FileState&) { return false; }
bool FileSettled(const FileState&) { return false; }

FileAccess* OpenFileAccess(const char* path, FileState* state, const char** reason) {
    if (!LookUpFile(path, state)) {
        *reason = std::strerror(ENOENT);
        return nullptr;
    }
    if (!state->regular) {
        *reason = state->folder ? "it is a directory" : "it is not a regular file";
        return nullptr;
    }
    std::FILE* stream = std::fopen(path, "rb");
    if (!stream) {
        *reason = std::strerror(errno);
        return nullptr;
    }
    if (_fseeki64(stream, 0, SEEK_END) != 0 || (state->size = _ftelli64(stream)) < 0) {
        *reason = std::strerror(errno);
        std::fclose(stream);
        return nullptr;
    }
    *reason = nullptr;
    return new FileAccess{stream};
}

bool ReadFileAt(FileAccess* file, int64_t offset, void* out, int64_t n) {
    if (_fseeki64(file->stream, offset, SEEK_SET) != 0) return false;
    auto* to = static_cast<uint8_t*>(out);
    while (n > 0) {
        const int64_t ask = readLimit > 0 ? std::min(n, readLimit) : n;
        const size_t got = std::fread(to, 1, size_t(ask), file->stream);
        if (got == 0) {
            if (std::ferror(file->stream) && errno == EINTR) {
                std::clearerr(file->stream);
                continue;
            }
            return false;
        }
        to += got;
        n -= int64_t(got);
    }
    return true;
}

void CloseFileAccess(FileAccess* file) {
    std::fclose(file->stream);
    delete file;
}

void LimitReadsForTesting(int64_t bytes) { readLimit = bytes; }

bool WriteFileWhole(const std::string& path, const std::vector<uint8_t>& bytes, std::string* why) {
    const std::string temporary = path + ".tmp";
    std::FILE* stream = std::fopen(temporary.c_str(), "wb");
    if (!stream) {
        *why = std::strerror(errno);
        return false;
    }
    const size_t ask = failWrites ? bytes.size() / 2 : bytes.size();
    bool ok = std::fwrite(bytes.data(), 1, ask, stream) == ask && !failWrites;
    int error = ok ? 0 : (failWrites ? ENOSPC : errno);
    if (ok && (std::fflush(stream) != 0 || _commit(_fileno(stream)) != 0)) {
        ok = false;
        error = errno;
    }
    if (std::fclose(stream) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && !MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        ok = false;
        error = EACCES;
    }
    if (ok) return true;
    std::remove(temporary.c_str());
    *why = std::strerror(error);
    return false;
}

void FailWritesForTesting(bool fail) { failWrites = fail; }

std::string ProgramFolder() { return ""; }

std::string HomeFolder() { return ""; }

bool MakeFolders(const std::string& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    return std::filesystem::is_directory(dir, error);
}

void ShowMessageBox(void* nativeWindow, const char* text, const char* caption, int32_t icon) {
    HWND parent = nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (nativeWindow && SDL_GetWindowWMInfo(static_cast<SDL_Window*>(nativeWindow), &info))
        parent = info.info.win.window;
    MessageBoxA(parent, text, caption, MB_OK | UINT(icon));
}

bool WatchPath(const char*) { return false; }
void EndPathWatch() {}
bool PathUnchanged(const char*) { return false; }

void KeepFreedPages() {}

void FormatSessionTime(char date[81], char clock[81]) {
    SYSTEMTIME utc;
    GetSystemTime(&utc);
    if (!GetDateFormatA(LOCALE_USER_DEFAULT, 0, &utc, "dddd',' MMMM dd yyyy", date, 81)) date[0] = 0;
    if (!GetTimeFormatA(LOCALE_USER_DEFAULT, TIME_FORCE24HOURFORMAT, &utc, "HH':'mm", clock, 81)) clock[0] = 0;
}

