// The debug log: one session's lines in "debug.txt" (where DataFilePath puts it), each echoed
// on the engine's console. Mode 0 is off (a requested 1 is stored as 0), 2 writes
// errors only, 3 warnings and errors, any other nonzero value everything.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

struct Engine;

enum LogLevel : int32_t {
    Info = 0,
    Warning = 1,
    Error = 2,
    Session = 4096,
};

constexpr char DEBUG_LOG_FILE_NAME[] = "debug.txt";

struct DebugLog {
    Engine* console;     // where written lines are echoed; may be null
    int32_t mode;
    FILE* file;          // open while the mode is nonzero and the file could be made
    char line[513];      // composes the session header and the mode-change line
    char title[129];
    std::string pending; // text waiting to prefix the next written line
};

// Mode 0, the title (at most 128 characters), no file; then SetLogMode(mode).
// Null only when out of memory.
DebugLog* CreateDebugLog(const char* title, int32_t mode, Engine* console);

// Writes "Terminating debug session." at Session level and closes the file.
void DestroyDebugLog(DebugLog* log);

// Starts a session (truncating "debug.txt" and writing the header), ends one, or only
// changes the filter; then logs "Changing debug mode to %d." at Info.
void SetLogMode(DebugLog* log, int32_t mode);

// Writes one line: prefix by level, pending text, text, "\r\n"; echoes it on the
// console without the prefix. A line the mode filters out drops the pending text.
// A null log does nothing.
void Log(DebugLog* log, int32_t level, const char* text);

// Log with printf formatting.
void Logf(DebugLog* log, int32_t level, const char* format, ...) __attribute__((format(printf, 3, 4)));

// Appends to the pending prefix written in front of the next logged line.
void BeginLine(DebugLog* log, const char* text);

void ClearPending(DebugLog* log);
