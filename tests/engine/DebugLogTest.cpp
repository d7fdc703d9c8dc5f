/*
 * Compares the exact text that the debug log writes for each mode, through session starts, mode
 * changes and endings. A mode sets which levels get through, BeginLine collects text for the next
 * Log call, and SetLogMode can open or end a session. The dated header is stripped before most
 * comparisons, since the other lines are the same on every run.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <regex>

#include "engine/DebugLog.h"
#include "support/TempDir.h"

namespace {

// Everything after the session header.
std::string Body() {
    const std::string all = ReadFile(DEBUG_LOG_FILE_NAME);
    // The header ends at the first line break. A file without one is returned whole, so a failed
    // comparison shows what was there.
    const size_t end = all.find("\r\n");
    return end == std::string::npos ? all : all.substr(end + 2);
}

void WriteOneOfEach(DebugLog* log) {
    Log(log, Info, "info");
    Log(log, Warning, "warning");
    Log(log, Error, "error");
    Log(log, Session, "session");
    // A level outside the named ones used above; its line gets through in each mode of the table
    // below, with no prefix.
    Log(log, 7, "other");
}

}  // namespace

// The line about changing the mode is itself an info line, so it appears for 4 and -1 but not for
// 2 or 3. Mode -1 lets through the same levels as 4.
TEST(DebugLog, ModeDecidesWhichLevelsReachTheFile) {
    struct Case {
        int32_t mode;
        const char* body;
    } cases[] = {
        {2, "E  error\r\n+  session\r\nother\r\n"},
        {3, "w  warning\r\nE  error\r\n+  session\r\nother\r\n"},
        {4, "   Changing debug mode to 4.\r\n   info\r\nw  warning\r\nE  error\r\n+  session\r\nother\r\n"},
        {-1, "   Changing debug mode to -1.\r\n   info\r\nw  warning\r\nE  error\r\n+  session\r\nother\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        TempDir dir;
        DebugLog* log = CreateDebugLog("Bix Dunhollow 2", c.mode, nullptr);
        WriteOneOfEach(log);
        // Read while the log is still open, so each line must reach the file as it is logged and
        // not wait for the close.
        EXPECT_EQ(Body(), c.body);
        DestroyDebugLog(log);
        EXPECT_EQ(Body(), std::string(c.body) + "+  Terminating debug session.\r\n");
    }
}

TEST(DebugLog, ModesZeroAndOneWriteNoFile) {
    for (int32_t mode : {0, 1}) {
        TempDir dir;
        DebugLog* log = CreateDebugLog("t", mode, nullptr);
        // Mode 1 is stored as 0, so both count as off.
        EXPECT_EQ(log->mode, 0);
        WriteOneOfEach(log);
        DestroyDebugLog(log);
        EXPECT_FALSE(std::filesystem::exists(DEBUG_LOG_FILE_NAME));
    }
}

TEST(DebugLog, SessionHeaderCarriesTitleAndTodaysDateInUtc) {
    TempDir dir;
    DebugLog* log = CreateDebugLog("Bix Dunhollow 2", 4, nullptr);
    const std::string all = ReadFile(DEBUG_LOG_FILE_NAME);
    DestroyDebugLog(log);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(all, m,
                                  std::regex("^\\*  Opening Bix Dunhollow 2 debug session on "
                                             "([A-Za-z]+), ([A-Za-z]+) (\\d\\d) (\\d{4}) at (\\d\\d):(\\d\\d)\\.\r\n")))
        << all;
    // The header is in UTC, hence gmtime and not localtime. The weekday and month are matched just
    // as words.
    const time_t now = std::time(nullptr);
    const struct tm utc = *std::gmtime(&now);
    EXPECT_EQ(std::stoi(m[4]), utc.tm_year + 1900);
    EXPECT_EQ(std::stoi(m[3]), utc.tm_mday);
    EXPECT_LT(std::stoi(m[5]), 24);
}

TEST(DebugLog, PendingPrefixJoinsTheNextWrittenLineOrDiesWithAFilteredOne) {
    TempDir dir;
    DebugLog* log = CreateDebugLog("t", 4, nullptr);
    BeginLine(log, "Initializing graphics...");
    Log(log, Info, "success.");
    BeginLine(log, "Creating icon: ");
    BeginLine(log, "book");
    // Null adds nothing and keeps what is pending: the pieces still join to "Creating icon:
    // book...", and the level of the closing Log call gives the prefix "E".
    BeginLine(log, nullptr);
    BeginLine(log, "...");
    Log(log, Error, "failed.");
    // The new mode already filters the line announcing it, so no change to 2 is expected in the
    // file. The filtered "success." then takes its pending text with it, and "later." starts
    // clean.
    SetLogMode(log, 2);
    BeginLine(log, "Initializing graphics...");
    Log(log, Info, "success.");
    Log(log, Error, "later.");
    DestroyDebugLog(log);
    EXPECT_EQ(Body(),
              "   Changing debug mode to 4.\r\n"
              "   Initializing graphics...success.\r\n"
              "E  Creating icon: book...failed.\r\n"
              "E  later.\r\n"
              "+  Terminating debug session.\r\n");
}

TEST(DebugLog, ModeChangesEndAndRestartSessions) {
    TempDir dir;
    DebugLog* log = CreateDebugLog("t", 0, nullptr);
    SetLogMode(log, 1);
    EXPECT_FALSE(std::filesystem::exists(DEBUG_LOG_FILE_NAME));

    SetLogMode(log, 3);
    Log(log, Warning, "first session");
    // A restart here would truncate the file and lose "first session".
    SetLogMode(log, 3);  // same mode: nothing
    SetLogMode(log, 1);  // ends the session
    // The change and the ending share one line at session level, which is why it is written
    // although mode 3 filters info lines. The requested 1 shows up as 0.
    EXPECT_EQ(Body(), "w  first session\r\n+  Changing debug mode to 0 -> Terminating debug session.\r\n");
    EXPECT_EQ(log->file, nullptr);
    Log(log, Error, "lost");

    SetLogMode(log, 5);  // a new session truncates the file
    DestroyDebugLog(log);
    EXPECT_EQ(Body(), "   Changing debug mode to 5.\r\n+  Terminating debug session.\r\n");
}

// Passing means that no call crashed; there is no log to examine.
TEST(DebugLog, ANullLogIgnoresEverything) {
    Log(nullptr, Error, "x");
    BeginLine(nullptr, "x");
    SetLogMode(nullptr, 4);
    DestroyDebugLog(nullptr);
    SUCCEED();
}
