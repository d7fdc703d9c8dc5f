/*
 * Writes the session's lines to a file and echoes them on the console. BeginLine gathers text that
 * the next Log call either puts in front of its own or throws away, and Logf formats before
 * passing on to Log. SetLogMode opens and closes the file; a failed open leaves the mode set with
 * no file, and Log then drops each line.
 */
#include "engine/DebugLog.h"

#include <cstdarg>
#include <cstring>
#include <new>

#include "console/Console.h"
#include "engine/Text.h"
#include "platform/System.h"
#include "settings/Paths.h"

namespace {

const char* LevelPrefix(int32_t level) {
    switch (level) {
        case Info: return "   ";
        case Warning: return "w  ";
        case Error: return "E  ";
        case Session: return "+  ";
        default: return "";
    }
}

void WriteText(DebugLog* log, const char* text) {
    std::fwrite(text, 1, std::strlen(text), log->file);
}

// Writes prefix, pending text and text as one line, and echoes it without the prefix.
void WriteLine(DebugLog* log, int32_t level, const char* text) {
    WriteText(log, LevelPrefix(level));
    if (!log->pending.empty()) {
        WriteText(log, log->pending.c_str());
        if (log->console) ConsolePrint(log->console, log->pending.c_str());
    }
    WriteText(log, text);
    WriteText(log, "\r\n");
    // Flushed line by line, so what was logged survives if the process ends abruptly.
    std::fflush(log->file);
    if (log->console) {
        ConsolePrint(log->console, text);
        ConsoleNewLine(log->console);
    }
    log->pending.clear();
}

}  // namespace

DebugLog* CreateDebugLog(const char* title, int32_t mode, Engine* console) {
    DebugLog* log = new (std::nothrow) DebugLog{};
    if (!log) return nullptr;
    log->console = console;
    CopyText(log->title, title, 128);
    // The new record's mode is 0, so a request for 0 or 1 returns at once and opens no file.
    SetLogMode(log, mode);
    return log;
}

void DestroyDebugLog(DebugLog* log) {
    if (!log) return;
    // A half-built line must not prefix the closing message.
    ClearPending(log);
    Log(log, Session, "Terminating debug session.");
    if (log->file && log->mode != 0) std::fclose(log->file);
    delete log;
}

void SetLogMode(DebugLog* log, int32_t requested) {
    if (!log) return;
    const int32_t m = requested == 1 ? 0 : requested;
    if (m == log->mode) return;
    const int32_t old = log->mode;
    log->mode = m;
    ClearPending(log);
    if (old == 0) {
        char date[81], clock[81];
        FormatSessionTime(date, clock);
        std::snprintf(log->line, sizeof log->line, "*  Opening %s debug session on %s at %s.\r\n", log->title, date,
                      clock);
        log->file = std::fopen(DataFilePath(DEBUG_LOG_FILE_NAME).c_str(), "wb");
        if (log->file) {
            // The header goes to the file alone; the console gets no echo of it.
            WriteText(log, log->line);
            std::fflush(log->file);
        }
    } else if (m == 0 && log->file) {
        // The mode is already 0, so Log would drop this closing line: write it here.
        WriteLine(log, Session, "Changing debug mode to 0 -> Terminating debug session.");
        std::fclose(log->file);
        log->file = nullptr;
    }
    std::snprintf(log->line, sizeof log->line, "Changing debug mode to %d.", m);
    // Log applies the new mode to this line: modes 2 and 3 drop it, 4 writes it.
    Log(log, Info, log->line);
}

void Log(DebugLog* log, int32_t level, const char* text) {
    if (!log) return;
    // With a file open, mode 3 stops Info and mode 2 stops Warning as well; Error and Session pass
    // in both.
    if (!log->file || log->mode == 0 || ((level == Info || level == Warning) && log->mode == 2) ||
        (level == Info && log->mode == 3)) {
        log->pending.clear();
        return;
    }
    WriteLine(log, level, text);
}

void Logf(DebugLog* log, int32_t level, const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    // Longer text is cut to 1023 characters plus the terminator.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Log(log, level, text);
}

void BeginLine(DebugLog* log, const char* text) {
    if (log && text) log->pending += text;
}

void ClearPending(DebugLog* log) {
    if (log) log->pending.clear();
}
