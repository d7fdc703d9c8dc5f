// Windows: the C runtime's 64-bit file calls for reading, the system's own for whole
// writes, std::filesystem, the system's message box and locale formats. Programs run
// from the folder they were unpacked to, which holds the package, so no install tree is
// looked for; no path is watched, and the options file is read by inih's rules
// (IniRules.cpp).
#include <sys/stat.h>
#include <sys/types.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <system_error>
#include <utility>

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
std::function<void(const std::string&)> writeRecorder;

// Costs a test of an empty function when no test records.
void Step(const char* step, const std::string& name = "") {
    if (writeRecorder) writeRecorder(name.empty() ? std::string(step) : std::string(step) + " " + name);
}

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

namespace {

// The system's own words for the code, without the closing stop the log adds itself.
std::string SystemMessage(DWORD code) {
    char* text = nullptr;
    const DWORD n = FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
        MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), reinterpret_cast<char*>(&text), 0, nullptr);
    std::string words = n && text ? std::string(text, n) : "Unknown error";
    LocalFree(text);
    while (!words.empty() && (words.back() == '.' || std::isspace(static_cast<unsigned char>(words.back()))))
        words.pop_back();
    return words + " (error " + std::to_string(code) + ")";
}

// `renaming`: the temporary file was made in the folder, so a denied rename is another
// program holding the old file open, not a folder closed to writing.
WriteFailure FailureOf(DWORD code, bool renaming) {
    switch (code) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return WRITE_DISK_FULL;
        case ERROR_ACCESS_DENIED:
            return renaming ? WRITE_IN_USE : WRITE_READ_ONLY;
        case ERROR_WRITE_PROTECT:
        case ERROR_FILE_READ_ONLY:
            return WRITE_READ_ONLY;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_USER_MAPPED_FILE:
            return WRITE_IN_USE;
        default:
            return WRITE_FAILED;
    }
}

bool Failed(DWORD code, bool renaming, std::string* why, WriteFailure* failure) {
    *why = SystemMessage(code);
    if (failure) *failure = FailureOf(code, renaming);
    return false;
}

// Created only where no file is: the process id keeps two programs apart, the count
// two writes of one program; a name left by a crashed program is passed over.
HANDLE CreateTemporary(const std::string& path, std::string* temporary) {
    static std::atomic<uint32_t> count{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        *temporary = path + "." + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++count) + ".tmp";
        const HANDLE file =
            CreateFileA(temporary->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS) return file;
    }
    return INVALID_HANDLE_VALUE;
}

// Each step is told to the recorder by the call that takes it, so that a step left out
// is missing from the record too.
BOOL FlushFile(HANDLE file) {
    Step("flush file");
    return FlushFileBuffers(file);
}

// Written through: the call returns once the rename is on the disk.
BOOL RenameWrittenThrough(const std::string& from, const std::string& to) {
    Step("rename written through");
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

}  // namespace

bool WriteFileWhole(const std::string& path, const std::vector<uint8_t>& bytes, std::string* why,
                    WriteFailure* failure) {
    // Refused as the system refuses to open a read-only file for writing: some renames
    // would replace it all the same.
    const DWORD attributes = GetFileAttributesA(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
        (attributes & FILE_ATTRIBUTE_READONLY))
        return Failed(ERROR_ACCESS_DENIED, false, why, failure);
    // A folder in the file's place would be denied at the rename, which is not "in use".
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return Failed(ERROR_DIRECTORY, false, why, failure);
    std::string temporary;
    const HANDLE file = CreateTemporary(path, &temporary);
    if (file == INVALID_HANDLE_VALUE) return Failed(GetLastError(), false, why, failure);
    size_t done = 0;
    DWORD error = 0;
    while (done < bytes.size() && !error) {
        const size_t left = failWrites ? std::min<size_t>(bytes.size() - done, bytes.size() / 2 + 1) : bytes.size() - done;
        const DWORD ask = DWORD(std::min<size_t>(left, 1u << 30));
        DWORD wrote = 0;
        if (!WriteFile(file, bytes.data() + done, ask, &wrote, nullptr)) error = GetLastError();
        else if (wrote == 0) error = ERROR_WRITE_FAULT;
        else done += wrote;
        if (failWrites && !error) error = ERROR_DISK_FULL;
    }
    if (!error) Step("write", temporary);
    if (!error && !FlushFile(file)) error = GetLastError();
    if (!CloseHandle(file) && !error) error = GetLastError();
    if (error) {
        DeleteFileA(temporary.c_str());
        return Failed(error, false, why, failure);
    }
    if (RenameWrittenThrough(temporary, path)) return true;
    error = GetLastError();
    DeleteFileA(temporary.c_str());
    return Failed(error, true, why, failure);
}

void FailWritesForTesting(bool fail) { failWrites = fail; }

void RecordWritesForTesting(std::function<void(const std::string& step)> recorder) {
    writeRecorder = std::move(recorder);
}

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

// The window tells of every loss of activation and close.
void OnProgramHidden(void (*)()) {}
