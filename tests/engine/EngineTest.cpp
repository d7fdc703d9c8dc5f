/*
 * Checks how an engine is set up, changed and torn down by reading its fields, its console rows,
 * the log file and the window queue. The fixture creates an engine before the test body and
 * destroys it afterwards, while the lifecycle tests create and destroy their own. Tests that
 * compare log text first switch to debug mode 4, because LoggedLines cuts the file after the line
 * which that switch writes. The running field is set by hand to stand for a game in progress, and
 * is put back to 0 before the engine is destroyed.
 */
#include <gtest/gtest.h>

#include <functional>

#include "archive/Archive.h"
#include "archive/PackageFile.h"
#include "engine/DebugLog.h"
#include "engine/Engine.h"
#include "platform/win/Queue.h"
#include "save/Autosave.h"
#include "save/SlotListing.h"
#include "support/TempDir.h"

namespace {

// The row is taken by its fixed width, not up to a terminator, so trailing blanks count in a
// comparison.
std::string Row(const Engine* e, int row) { return std::string(e->consoleScreen[row], CONSOLE_COLUMNS); }

// The text must not be longer than CONSOLE_COLUMNS: the subtraction is unsigned and would wrap to
// a huge count.
std::string Padded(const std::string& text) { return text + std::string(CONSOLE_COLUMNS - text.size(), ' '); }

// Log lines after the session header and the mode line.
std::string LoggedLines() {
    const std::string all = ReadFile(DEBUG_LOG_FILE_NAME);
    const std::string marker = "Changing debug mode to 4.\r\n";
    const size_t at = all.find(marker);
    // Without the marker the whole file comes back, so a test that forgot mode 4 fails with the
    // full log in its message.
    return at == std::string::npos ? all : all.substr(at + marker.size());
}

// The directory is a member, so it exists before SetUp creates the engine and is still there when
// TearDown destroys it.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = CreateEngine("Bix Dunhollow 2");
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can use the engine
        // without checking it.
        ASSERT_NE(engine, nullptr);
    }
    void TearDown() override { DestroyEngine(engine); }

    TempDir dir;
    Engine* engine = nullptr;
};

}  // namespace

TEST_F(EngineTest, ConstructionSetsTheDefaults) {
    EXPECT_EQ(currentEngine, engine);
    EXPECT_STREQ(engine->title, "Bix Dunhollow 2");
    EXPECT_EQ(engine->virtualWidth, 320);
    EXPECT_EQ(engine->virtualHeight, 200);
    EXPECT_EQ(engine->displayMode.height, 480);
    EXPECT_EQ(engine->displayMode.width, 640);
    EXPECT_EQ(engine->displayMode.depth, 16);
    EXPECT_EQ(engine->displayMode.refresh, 0);
    EXPECT_EQ(engine->musicVolume, 75);
    EXPECT_EQ(engine->soundVolume, 75);
    EXPECT_EQ(engine->speechVolume, 100);
    EXPECT_EQ(engine->soundFlags, 0);
    EXPECT_EQ(engine->textFlow, 50);
    EXPECT_EQ(engine->textsEnabled, 1);
    EXPECT_EQ(engine->fadingEnabled, 1);
    EXPECT_EQ(engine->debugFlag, 0);
    EXPECT_EQ(engine->running, 0);
    EXPECT_EQ(engine->devicesUp, 0);
    EXPECT_EQ(engine->gameCallback, nullptr);
    EXPECT_EQ(engine->firstScene, nullptr);
    EXPECT_NE(engine->log, nullptr);
    EXPECT_EQ(engine->log->mode, 0);
    ASSERT_NE(engine->archive, nullptr);
    EXPECT_EQ(engine->archive->mode, ARCHIVE_DIRECTORY);
    EXPECT_STREQ(engine->archive->address, "");
    EXPECT_EQ(engine->cursorOn, 1);
    EXPECT_EQ(engine->consoleShown, 0);
    EXPECT_EQ(engine->scrollbackPage, 0);
}

TEST_F(EngineTest, ConstructionWritesTheConsoleBanner) {
    EXPECT_EQ(Row(engine, 0), Padded(""));
    // The literal is 40 characters long and Row returns exactly CONSOLE_COLUMNS of them, so this
    // line also fixes the console's width at 40.
    EXPECT_EQ(Row(engine, 1), "   **** HALBERDINE V1.0  CONSOLE ****   ");
    EXPECT_EQ(Row(engine, 2), Padded(""));
    // This row has to hold something, but its text is left open.
    EXPECT_NE(Row(engine, 3), Padded(""));
    EXPECT_EQ(Row(engine, 4), Padded(""));
    EXPECT_EQ(Row(engine, 5), Padded("ready."));
    EXPECT_EQ(engine->cursorRow, 6);
    EXPECT_EQ(engine->cursorColumn, 0);
    for (int r = 6; r < CONSOLE_ROWS; ++r) EXPECT_EQ(Row(engine, r), Padded("")) << r;
    // The scrollback is compared as one flat block of bytes, so a zero byte left anywhere in it
    // would fail just as a stray letter would.
    EXPECT_EQ(std::string(&engine->consoleScrollback[0][0], sizeof engine->consoleScrollback),
              std::string(sizeof engine->consoleScrollback, ' '));
}

// A case gives the call, the line it logs, a check that the value arrived and, where needed, a
// preparation. Fading and texts are already 1 by default, so their enabling cases first write 0
// straight into the field; otherwise the check would hold before the call. The volumes 250 and -1
// are expected back unchanged: the setters do not clamp.
TEST_F(EngineTest, SettersLogTheirLineBeforeRunAndNothingWhileRunning) {
    struct Case {
        std::function<void(Engine*)> set;
        const char* line;
        std::function<bool(const Engine*)> stored;
        std::function<void(Engine*)> prepare = [](Engine*) {};
    } cases[] = {
        {[](Engine* e) { SetDisplayMode(e, 800, 600, 32); }, "Setting display mode to 800x600x32.",
         [](const Engine* e) {
             return e->displayMode.width == 800 && e->displayMode.height == 600 && e->displayMode.depth == 32 &&
                    e->displayMode.refresh == 0;
         }},
        {[](Engine* e) { SetFading(e, 1); }, "Setting fading state to ENABLED.",
         [](const Engine* e) { return e->fadingEnabled == 1; }, [](Engine* e) { e->fadingEnabled = 0; }},
        {[](Engine* e) { SetFading(e, 0); }, "Setting fading state to DISABLED.",
         [](const Engine* e) { return e->fadingEnabled == 0; }},
        {[](Engine* e) { SetSoundVolume(e, 10); }, "Setting sound volume to 10.",
         [](const Engine* e) { return e->soundVolume == 10; }},
        {[](Engine* e) { SetMusicVolume(e, 250); }, "Setting music volume to 250.",
         [](const Engine* e) { return e->musicVolume == 250; }},
        {[](Engine* e) { SetSpeechVolume(e, -1); }, "Setting speech volume to -1.",
         [](const Engine* e) { return e->speechVolume == -1; }},
        {[](Engine* e) { SetSoundFlags(e, 3); }, "Setting sound flags to 3.",
         [](const Engine* e) { return e->soundFlags == 3; }},
        {[](Engine* e) { SetTexts(e, 1); }, "Activating texts.", [](const Engine* e) { return e->textsEnabled == 1; },
         [](Engine* e) { e->textsEnabled = 0; }},
        {[](Engine* e) { SetTexts(e, 0); }, "Deactivating texts.",
         [](const Engine* e) { return e->textsEnabled == 0; }},
        {[](Engine* e) { SetTextFlow(e, 77); }, "Setting text flow to 77.",
         [](const Engine* e) { return e->textFlow == 77; }},
        {[](Engine* e) { SetVirtualResolution(e, 640, 480); }, "Setting virtual resolution to 640x480.",
         [](const Engine* e) { return e->virtualWidth == 640 && e->virtualHeight == 480; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The log is compared as a whole, so a case must not find the lines of the one before it.
        TempDir caseDir;
        Engine* e = CreateEngine("t");
        SetDebugMode(e, 4);
        c.prepare(e);
        // The same call is made twice on one engine: while running it must neither store nor log,
        // and once stopped it must do both.
        e->running = 1;
        c.set(e);
        EXPECT_FALSE(c.stored(e));
        EXPECT_EQ(LoggedLines(), "");
        e->running = 0;
        c.set(e);
        EXPECT_TRUE(c.stored(e));
        // Ordinary lines carry three blanks in front; the session's own lines start with a plus
        // sign instead.
        EXPECT_EQ(LoggedLines(), std::string("   ") + c.line + "\r\n");
        DestroyEngine(e);
    }
}

TEST_F(EngineTest, DebugModeSetsTheFlagWhetherOrNotTheLogWrites) {
    SetDebugMode(engine, 1);
    EXPECT_EQ(engine->debugFlag, 1);
    EXPECT_EQ(engine->log->mode, 0);
    EXPECT_FALSE(std::filesystem::exists(DEBUG_LOG_FILE_NAME));
    // Unlike the setters in the table above, SetDebugMode still takes effect while the engine
    // runs.
    engine->running = 1;
    SetDebugMode(engine, 0);
    EXPECT_EQ(engine->debugFlag, 0);
    SetDebugMode(engine, 2);
    EXPECT_EQ(engine->debugFlag, 1);
    EXPECT_EQ(engine->log->mode, 2);
    engine->running = 0;
}

TEST_F(EngineTest, LoggedLinesAreEchoedOnTheConsoleWithoutPrefix) {
    SetDebugMode(engine, 4);
    BeginLine(engine->log, "Initializing graphics...");
    Log(engine->log, Error, "failed.");
    // BeginLine leaves the line open and Log completes it, so both parts share one row. The row is
    // found from the cursor, which has moved on to the next one, so the number of lines written
    // earlier does not matter.
    EXPECT_EQ(Row(engine, engine->cursorRow - 1), Padded("Initializing graphics...failed."));
    EXPECT_EQ(engine->cursorColumn, 0);
}

TEST_F(EngineTest, InitArchiveLogsItsAddressAndIsRefusedWhileRunning) {
    std::string error;
    ASSERT_TRUE(WritePackage("bix2.pak", {{"menu.pcx", "M"}}, &error));
    SetDebugMode(engine, 4);
    InitArchive(engine, ARCHIVE_PACKAGE, "bix2.pak");
    ASSERT_NE(engine->archive->entries, nullptr);
    InitArchive(engine, ARCHIVE_DIRECTORY, "data");
    // The second call replaces the package opened by the first, and a directory has no entry
    // table.
    EXPECT_EQ(engine->archive->entries, nullptr);
    engine->running = 1;
    InitArchive(engine, ARCHIVE_PACKAGE, "bix2.pak");
    EXPECT_EQ(engine->archive->mode, ARCHIVE_DIRECTORY);
    engine->running = 0;
    // Three calls but two lines: the refused one leaves no trace in the log.
    EXPECT_EQ(LoggedLines(),
              "   Initializing archive system with file \"bix2.pak\" as default reading address.\r\n"
              "   Initializing archive system with path \"data\" as default reading address.\r\n");
}

TEST_F(EngineTest, ShutdownAsksTheWindowToCloseOnlyWhileRunning) {
    SetDebugMode(engine, 4);
    // Messages already waiting would spoil the count below.
    WIN_Queue().clear();
    Shutdown(engine);
    EXPECT_TRUE(WIN_Queue().empty());
    engine->running = 1;
    Shutdown(engine);
    engine->running = 0;
    // This has to be fatal, because front() on an empty queue is undefined.
    ASSERT_EQ(WIN_Queue().size(), 1u);
    EXPECT_EQ(WIN_Queue().front().message, uint32_t(WM_CLOSE));
    EXPECT_EQ(LoggedLines(), "   Shutdown() method called!\r\n");
    WIN_Queue().clear();
}

TEST(EngineLifecycle, DestructionLogsArchiveThenEngineThenEndsTheSession) {
    TempDir dir;
    Engine* e = CreateEngine("t");
    SetDebugMode(e, 4);
    DestroyEngine(e);
    // The log is read after the engine is gone, so the closing lines are in the file by then.
    EXPECT_EQ(LoggedLines(),
              "   Shutting down archive system.\r\n"
              "   Shutting down game engine.\r\n"
              "+  Terminating debug session.\r\n");
}

// The page may still call the game after its end (the tab hidden, a save brought): it
// finds no game rather than the freed one.
TEST(EngineLifecycle, AGoneEngineIsNoLongerTheCurrentOne) {
    TempDir dir;
    Engine* e = CreateEngine("t");
    ASSERT_EQ(currentEngine, e);
    DestroyEngine(e);
    EXPECT_EQ(currentEngine, nullptr);
    // With no current engine the listing answers with a message instead of slots.
    EXPECT_STREQ(bix2_slot_listing(1), "the game is not running");
    EXPECT_FALSE(AutosaveOnHide(currentEngine));
}

TEST(EngineLifecycle, TitleIsCutAt128Characters) {
    TempDir dir;
    const std::string longTitle(200, 't');
    Engine* e = CreateEngine(longTitle.c_str());
    // The title is read up to its terminator, so this also needs a zero right after the 128th
    // character.
    EXPECT_EQ(std::string(e->title), longTitle.substr(0, 128));
    DestroyEngine(e);
}
