// What differs from one operating system to another, one line of promise each. Each
// system implements the whole list: Linux in SystemLinux.cpp with what every POSIX
// system shares in SystemPosix.cpp, Windows in SystemWindows.cpp, the browser in
// SystemWeb.cpp with SystemPosix.cpp. Nothing outside platform/ asks which system it
// runs on.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// --- Files

// What a look-up tells of a file: enough to know it again and to see it change.
struct FileState {
    bool regular = false, folder = false;
    int64_t size = 0;
    uint64_t device = 0, inode = 0;      // 0 where the system gives no identity
    int64_t modified = 0, changed = 0;  // nanoseconds since the epoch
};

// The path looked up, following links; false when it names nothing.
bool LookUpFile(const char* path, FileState* state);

// Both name one file: the same device and inode; where the system reports none, the
// same size and last change stand in.
bool SameFile(const FileState& a, const FileState& b);

// One file, unchanged between the two looks: same size and times. Never where times are
// too coarse to show a change.
bool SameFileState(const FileState& a, const FileState& b);

// The last change lies far enough back that a later write would change the times.
bool FileSettled(const FileState& state);

struct FileAccess;

// The regular file opened for reading, with its state; null, with the reason in words,
// when it cannot be opened or is no regular file.
FileAccess* OpenFileAccess(const char* path, FileState* state, const char** reason);

// Exactly n bytes from offset, read again after short and interrupted reads; false when
// the file ends or fails first.
bool ReadFileAt(FileAccess* file, int64_t offset, void* out, int64_t n);

void CloseFileAccess(FileAccess* file);

// Why a whole write failed, as a player is told it.
enum WriteFailure : int32_t { WRITE_FAILED = 0, WRITE_DISK_FULL = 1, WRITE_READ_ONLY = 2, WRITE_IN_USE = 3 };

// "failed", "disk full", "read-only", "in use".
inline const char* WriteFailureText(WriteFailure failure) {
    switch (failure) {
        case WRITE_DISK_FULL: return "disk full";
        case WRITE_READ_ONLY: return "read-only";
        case WRITE_IN_USE: return "in use";
        default: return "failed";
    }
}

// Writes the bytes to a temporary file of its own beside `path` (two programs writing
// one path never share one), flushes it to the disk and renames it over `path`, so
// that the rename outlives a power cut: `path` holds the old bytes or the new, never a
// mix. A `path` marked read-only is never replaced. False when a step fails, with the
// system's message and code in `why` and the kind in `failure` (when given); `path`
// is then untouched, but for a failed flush of the folder after the rename, where the
// new bytes are in place but may not outlive a power cut.
bool WriteFileWhole(const std::string& path, const std::vector<uint8_t>& bytes, std::string* why,
                    WriteFailure* failure = nullptr);

// --- Places

// Folder of the running program when the system may hold an install tree; else empty.
std::string ProgramFolder();

// The account's home folder ($HOME first); empty where the system has none.
std::string HomeFolder();

// Makes the folder and its missing parents, private to the account where the system
// has such modes. False when it still is no folder.
bool MakeFolders(const std::string& dir);

// --- The options file

struct IniEntry {
    std::string section, key, value;
};

// Every entry in file order (sections and keys as written), by one set of rules on
// every system. 0 when read, -1 when the file cannot be opened, else the first line
// that could not be parsed (the entries before and after it are still read).
int ReadIniFile(const std::string& path, std::vector<IniEntry>* entries);

// --- Message boxes

// A modal box with one OK button, owned by the window (null: none), waiting for the
// player; icon is WIN_ICON_STOP or WIN_ICON_INFORMATION. Where none can be shown, the
// caption and text go to the error output.
void ShowMessageBox(void* nativeWindow, const char* text, const char* caption, int32_t icon);

// --- Watching a path

// Starts watching `path`, ending the previous watch. False where it cannot: a relative
// path or one through a link, a network file system, or a system that cannot watch.
bool WatchPath(const char* path);

// Ends the watch.
void EndPathWatch();

// True while the watch is of `path` and nothing on the way to the file, nor the file,
// has changed since it started; once false, false until the next WatchPath.
bool PathUnchanged(const char* path);

// --- Memory and time

// Freed pages stay in the process where the allocator allows, so that the device's
// next start does not fault them all in anew.
void KeepFreedPages();

// The log's session date and time: the system clock in UTC, written in the user's
// locale, as "Monday, December 14 2026" and "05:08"; an empty text where it fails.
void FormatSessionTime(char date[81], char clock[81]);

// --- Speech

// The system's voice, for players who cannot see the screen. Each system's voice is a
// library of its own that the game links (cmake/System.cmake's GAME_SPEECH): speech
// dispatcher on Linux, the page's on the web, SAPI on Windows; SpeechNull.cpp where
// there is none. The tests link a recording one. None of these calls waits for the
// voice: each hands the text on and returns.

// Starts the voice at a rate (-100 slowest to 100 fastest, 0 the voice's own) and a
// volume (0 to 100). False, with the reason in words, where there is no voice; speech
// then stays off. A started voice is started again with the new rate and volume.
bool StartSpeech(int32_t rate, int32_t volume, std::string* why);

// Says the text after what is being said, or instead of it and of all that waits when
// `interrupt`. Nothing while the voice is not started.
void Speak(const std::string& text, bool interrupt);

// Silences what is being said and all that waits.
void StopSpeaking();

// Ends the voice (its connection, its thread); StartSpeech may start it again.
void EndSpeech();

// --- Being hidden

// Names what to do when the system hides the program and may end it without any
// message the window would see (the browser's page hidden, its tab closed): it must
// finish at once and never wait. Systems whose windows tell of this never call it.
void OnProgramHidden(void (*handler)());
