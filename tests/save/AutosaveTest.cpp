// The autosave in the whole game on the null platform: when the run ends or the window
// loses activation it keeps the game for the next run, and only then; and the time
// played, which every save keeps.
#include <algorithm>
#include <filesystem>

#include "command/Codes.h"
#include "console/Console.h"
#include "content/Tables.h"
#include "engine/Options.h"
#include "frame/Input.h"
#include "frame/Pointer.h"
#include "platform/Testing.h"
#include "save/Autosave.h"
#include "save/Bytes.h"
#include "save/SaveFile.h"
#include "save/SlotScreen.h"
#include "save/Slots.h"
#include "support/SaveGameFixture.h"

namespace fs = std::filesystem;

namespace {

class Autosave : public SaveGame {
protected:
    // From the opening to the office, and the door opened: the verb, then the door.
    void OpenTheOfficeDoor() {
        Press(300, 200);
        ASSERT_EQ(ActiveSceneId(e), ID_OFFICE);
        Press(50, 434);
        Press(80, 130);
        ASSERT_EQ(Command(ID_OPEN_DOOR_PICTURE, CMD_GET_SHOWN), 1);
    }
    // The autosave's file in short: its size and digest, "" when there is none.
    std::string Autosaved() const {
        if (!HasAutosave()) return "";
        const std::string bytes = ReadFile(SlotPath(AUTOSAVE_SLOT));
        return std::to_string(bytes.size()) + " " +
               std::to_string(Digest(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    }
    bool HasAutosave() const { return fs::exists(SlotPath(AUTOSAVE_SLOT)); }
    void Deactivate() { WIN_NullSend(WM_ACTIVATE, 0, 0); }
    void Activate() { WIN_NullSend(WM_ACTIVATE, 1, 0); }
    // A new run finds the autosave first on the load screen, and Enter brings it back.
    void LoadTheAutosaveInANewRun() {
        StartFresh();
        Key(VK_F7);
        const SlotScreen* s = ShownSlotScreen(e);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(s->count, SAVE_SLOT_COUNT + 1);
        EXPECT_STREQ(s->entries[0].name, "Autosave");
        EXPECT_STREQ(s->entries[0].scene, "Bix's Office");
        EXPECT_EQ(s->chosen, 0);
        EXPECT_NE(s->entries[0].picture.pixels, nullptr);
        EXPECT_EQ(SlotChoiceText(e, 0).rfind("Autosave, Bix's Office, ", 0), 0u) << SlotChoiceText(e, 0);
        notes.clear();
        Key(VK_RETURN);
        EXPECT_EQ(NotesWith(NOTIFY_GAME_LOADED), (std::vector<Note>{{0, TARGET_ENGINE, NOTIFY_GAME_LOADED, 0, 0}}));
        EXPECT_EQ(ActiveSceneId(e), ID_OFFICE);
        EXPECT_EQ(Command(ID_OPEN_DOOR_PICTURE, CMD_GET_SHOWN), 1);
        EXPECT_STREQ(e->play.notice.text[0], "Loaded the autosave");
    }
};

// Escape, which this game answers with a fade to black: the picture is the one before.
TEST_F(Autosave, QuittingByEscapeKeepsTheGameForTheNextRun) {
    StartFresh();
    OpenTheOfficeDoor();
    const uint64_t picture = Digest(GamePicture(e).data(), GamePicture(e).size());
    Key(VK_ESCAPE);
    ASSERT_EQ(NotesWith(NOTIFY_QUIT_REQUEST).size(), 1u);
    EXPECT_EQ(e->window, nullptr);  // the run is over
    EXPECT_TRUE(Logged("Game autosaved."));
    const std::string bytes = ReadFile(SlotPath(AUTOSAVE_SLOT));
    SaveFile file;
    ASSERT_EQ(DecodeSaveFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &file), SAVE_READ);
    EXPECT_EQ(Digest(file.picture.data(), file.picture.size()), picture);
    // The close that followed found nothing new to keep.
    const std::vector<std::string> lines = LogLines();
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("Game autosaved.")), 1);
    LoadTheAutosaveInANewRun();
}

// The loss of activation: taken before the devices stop, flushed after them and 261,
// logged after the window's own lines; the game is found again the same way.
TEST_F(Autosave, SwitchingAwayKeepsTheGameWrittenAfterTheDevicesStop) {
    StartFresh();
    OpenTheOfficeDoor();
    std::vector<std::string> order;
    onGame = [&](int32_t id, int32_t code, int32_t p1, int32_t p2) {
        if (code == NOTIFY_WINDOW_DEACTIVATED) order.push_back(e->devicesUp ? "261, devices up" : "261, devices down");
        return HandleGameEvent(e, id, code, p1, p2);
    };
    RecordWritesForTesting([&](const std::string& step) {
        order.push_back(step.rfind("write ", 0) == 0 ? std::string("write") : step);
        if (step == "flush file") order.back() += e->devicesUp ? ", devices up" : ", devices down";
    });
    const size_t before = LogLines().size();
    Deactivate();
    RecordWritesForTesting(nullptr);
    ASSERT_GE(order.size(), 3u);
    EXPECT_EQ(order[0], "261, devices up");
    EXPECT_EQ(order[1], "write");
    EXPECT_EQ(order[2], "flush file, devices down");
    const std::vector<std::string> lines = LogLines();
    const auto deactivated = std::find(lines.begin() + long(before), lines.end(), "...window deactivated.");
    ASSERT_NE(deactivated, lines.end());
    ASSERT_LT(deactivated + 2, lines.end());
    EXPECT_EQ(*(deactivated + 1), "Game autosaved.");
    EXPECT_EQ(*(deactivated + 2), "");
    // Nothing done since: switching away again writes nothing.
    const std::string kept = Autosaved();
    Activate();
    Steps(5);
    WIN_NullAdvanceTime(2000);
    Deactivate();
    EXPECT_EQ(Autosaved(), kept);
    Activate();
    LoadTheAutosaveInANewRun();
}

// An autosave that could not be written (here a folder stands in its file's place, as
// a full disk would refuse it) is still owed: the next loss of activation writes it,
// though nothing was pressed in between.
TEST_F(Autosave, AnAutosaveThatFailedIsWrittenAtTheNextChance) {
    StartFresh();
    OpenTheOfficeDoor();
    fs::create_directories(SlotPath(AUTOSAVE_SLOT));
    Deactivate();
    EXPECT_FALSE(fs::is_regular_file(SlotPath(AUTOSAVE_SLOT)));
    EXPECT_FALSE(Logged("Game autosaved."));
    Activate();
    fs::remove(SlotPath(AUTOSAVE_SLOT));
    Deactivate();
    EXPECT_TRUE(fs::is_regular_file(SlotPath(AUTOSAVE_SLOT)));
    EXPECT_TRUE(Logged("Game autosaved."));
    Activate();
    LoadTheAutosaveInANewRun();
}

// The console's shutdown and the system's close end the run as the quit key does.
TEST_F(Autosave, EveryEndOfTheRunKeepsTheGame) {
    for (const bool console : {true, false}) {
        SCOPED_TRACE(console ? "the console's shutdown" : "the system's close");
        fs::remove(SlotPath(AUTOSAVE_SLOT));
        StartFresh();
        OpenTheOfficeDoor();
        if (console) {
            Key(CONSOLE_KEY);
            for (const char c : std::string("shutdown")) Post(WM_CHAR, uintptr_t(uint8_t(c)));
            Key(VK_RETURN);
        } else {
            Post(WM_CLOSE);
        }
        EXPECT_EQ(e->window, nullptr);
        ASSERT_TRUE(HasAutosave());
        LoadTheAutosaveInANewRun();
    }
}

// An earlier run's autosave stays when nothing was done; none is taken in a fade, on a
// slot screen or in the console, nor when it is off.
TEST_F(Autosave, NothingIsWrittenWhenThereIsNothingToKeepOrItIsOff) {
    StartFresh();
    OpenTheOfficeDoor();
    Key(VK_ESCAPE);
    const std::string earlier = Autosaved();
    ASSERT_FALSE(earlier.empty());

    // Started and quit at once; started and switched away at once.
    StartFresh();
    Key(VK_ESCAPE);
    EXPECT_EQ(Autosaved(), earlier);
    StartFresh();
    Deactivate();
    EXPECT_EQ(Autosaved(), earlier);
    EXPECT_FALSE(AutosaveOnHide(e));

    for (const uint32_t key : {uint32_t(VK_F5), CONSOLE_KEY}) {
        SCOPED_TRACE(key == VK_F5 ? "a slot screen" : "the console");
        StartFresh();
        Press(300, 200);
        Key(key);
        Deactivate();
        EXPECT_EQ(Autosaved(), earlier);
        // The log's lines, which the console echoes, press nothing on the screen.
        EXPECT_FALSE(fs::exists(SlotPath(1)));
        EXPECT_FALSE(AutosaveOnHide(e));
    }

    // Behind a message box, which the page's dialog keeps open while the tab is left:
    // the game waits inside a command, where a loss of activation keeps nothing either.
    StartFresh();
    OpenTheOfficeDoor();
    e->messageBoxShown = 1;
    EXPECT_FALSE(AutosaveOnHide(e));
    e->messageBoxShown = 0;
    EXPECT_EQ(Autosaved(), earlier);

    // In a fade of play: the opening's click fades to the office.
    StartFresh();
    bool tried = false;
    onGame = [&](int32_t id, int32_t code, int32_t p1, int32_t p2) {
        if (code == NOTIFY_FRAME && FadeRunning() && !tried) {
            tried = true;
            EXPECT_FALSE(AutosaveOnHide(e));
        }
        return HandleGameEvent(e, id, code, p1, p2);
    };
    Press(300, 200);
    Steps(5);
    ASSERT_TRUE(tried);
    EXPECT_EQ(Autosaved(), earlier);

    // Off in bix2.ini: nothing at the end either.
    WriteFile("bix2.ini", "[game]\nautosave = off\n");
    StartFresh();
    UseGameOptions(e, LoadGameOptions(e->log, "bix2.ini"));
    OpenTheOfficeDoor();
    Deactivate();
    Activate();
    Key(VK_ESCAPE);
    EXPECT_EQ(Autosaved(), earlier);
    EXPECT_FALSE(Logged("Game autosaved."));
}

// The browser's page hidden: the same autosave, with nothing on screen and no frame.
TEST_F(Autosave, APageHiddenKeepsTheGameAndShowsNothing) {
    StartFresh();
    OpenTheOfficeDoor();
    const int32_t presented = GRAPH_PresentedFrameCount();
    const std::vector<Note> heard = notes;
    EXPECT_TRUE(AutosaveOnHide(e));
    EXPECT_EQ(GRAPH_PresentedFrameCount(), presented);
    EXPECT_EQ(notes, heard);
    EXPECT_TRUE(HasAutosave());
    EXPECT_FALSE(AutosaveOnHide(e));  // nothing new since
    // F5 offers the eight slots only: the autosave is never written from there.
    Key(VK_F5);
    ASSERT_NE(ShownSlotScreen(e), nullptr);
    EXPECT_EQ(ShownSlotScreen(e)->count, SAVE_SLOT_COUNT);
    EXPECT_EQ(ShownSlotScreen(e)->entries[0].slot, 1);
    Key(VK_ESCAPE);
    LoadTheAutosaveInANewRun();
}

// 2,500 ticks, half of them behind the console: a minute played, kept by a save and
// given back by its load; a file from before the time was kept shows "--".
TEST_F(Autosave, TheTimePlayedIsCountedSavedAndLoaded) {
    StartFresh();
    // Counted from here, once the opening's fade has passed: each frame is one tick.
    e->play.playTicks = 0;
    for (int32_t tick = 0; tick < 2500; ++tick) {
        if (tick == 600) Key(CONSOLE_KEY);
        if (tick == 1850) Key(CONSOLE_KEY);
        ASSERT_EQ(e->consoleShown, tick >= 600 && tick < 1850 ? 1 : 0);
        Frame(TickInterval);
    }
    EXPECT_EQ(e->play.playTicks, 1250);
    ASSERT_TRUE(SaveGameToSlot(e, 2, GamePicture(e), 0));
    EXPECT_EQ(ReadSlot(e, 2).file.playMs, 60000);
    fs::copy_file(fs::path(SAVE_FIXTURES_DIR) / "office-door-open-v1.sav", SlotPath(5),
                  fs::copy_options::overwrite_existing);
    StartFresh();
    Key(VK_F7);
    ASSERT_NE(ShownSlotScreen(e), nullptr);
    EXPECT_STREQ(ShownSlotScreen(e)->entries[1].played, "1 min");
    EXPECT_STREQ(ShownSlotScreen(e)->entries[4].played, "--");
    EXPECT_EQ(SlotChoiceText(e, 2), "Slot 3, empty");
    Key(VK_ESCAPE);
    ASSERT_TRUE(LoadGameFromSlot(e, 2));
    EXPECT_EQ(e->play.playTicks, 1250);
    Steps(10, TickInterval);
    EXPECT_EQ(e->play.playTicks, 1260);
    // A file at the bound of what a file may say, as one brought from elsewhere may be:
    // it loads, and the game played on from it still saves, the time kept at the bound.
    SaveFile bound = ReadSlot(e, 2).file;
    bound.playMs = SAVE_MAX_PLAY_MS;
    const std::vector<uint8_t> boundBytes = EncodeSaveFile(bound);
    WriteFile(SlotPath(7), std::string(boundBytes.begin(), boundBytes.end()));
    ASSERT_TRUE(LoadGameFromSlot(e, 7));
    Steps(10, TickInterval);
    ASSERT_TRUE(SaveGameToSlot(e, 8, GamePicture(e), 0));
    EXPECT_EQ(ReadSlot(e, 8).file.playMs, SAVE_MAX_PLAY_MS);
    // Unknown stays unknown: a save after loading the old file keeps no time.
    ASSERT_TRUE(LoadGameFromSlot(e, 5));
    Steps(10, TickInterval);
    ASSERT_TRUE(SaveGameToSlot(e, 6, GamePicture(e), 0));
    EXPECT_EQ(ReadSlot(e, 6).file.playMs, -1);
}

// The time chunk beside the others: read back as written, optional, and checked.
TEST(PlayTime, TheFilesChunkIsReadAsWrittenAndChecked) {
    SaveFile file;
    file.formatVersion = SAVE_FORMAT_VERSION;
    file.info.title = "Test";
    file.picture = {1, 2, 3};
    file.state = {4, 5};
    auto decoded = [](const std::vector<uint8_t>& bytes, SaveFile* out) {
        return DecodeSaveFile(bytes.data(), bytes.size(), out);
    };
    for (const int64_t ms : {int64_t(-1), int64_t(0), int64_t(60000), SAVE_MAX_PLAY_MS}) {
        file.playMs = ms;
        SaveFile back;
        ASSERT_EQ(decoded(EncodeSaveFile(file), &back), SAVE_READ) << ms;
        EXPECT_EQ(back.playMs, ms);
        EXPECT_EQ(back.state, file.state);
    }
    file.playMs = SAVE_MAX_PLAY_MS + 1;
    EXPECT_TRUE(EncodeSaveFile(file).empty());  // never written past what is read
    // A chunk of another length, or past the bound, is damage, its checksum made right.
    file.playMs = 60000;
    const std::vector<uint8_t> good = EncodeSaveFile(file);
    const size_t at = size_t(std::search(good.begin(), good.end(), std::begin("TIME"), std::end("TIME") - 1) - good.begin());
    ASSERT_LT(at, good.size());
    auto resealed = [](std::vector<uint8_t> bytes) {
        const uint32_t crc = Crc32(bytes.data(), bytes.size() - 4);
        for (int32_t i = 0; i < 4; ++i) bytes[bytes.size() - 4 + size_t(i)] = uint8_t(crc >> (8 * i));
        return bytes;
    };
    std::vector<uint8_t> longer = good;
    longer[at + 4] = 9;
    longer.insert(longer.begin() + long(at + 16), 0);
    std::vector<uint8_t> huge = good;
    huge[at + 15] = 0x7F;
    std::vector<uint8_t> negative = good;
    negative[at + 15] = 0x80;
    for (const auto& bad : {longer, huge, negative}) {
        SaveFile back;
        EXPECT_EQ(decoded(resealed(bad), &back), SAVE_DAMAGED);
    }
}

TEST(PlayTime, ReadsAsThePlayerExpects) {
    const std::pair<int64_t, const char*> cases[] = {
        {-1, "--"}, {0, "0 min"}, {59999, "0 min"}, {60000, "1 min"}, {3599999, "59 min"},
        {3600000, "1 h 00 min"}, {3900000, "1 h 05 min"}, {SAVE_MAX_PLAY_MS, "8784000 h 00 min"}};
    for (const auto& [ms, text] : cases) EXPECT_EQ(PlayTimeText(ms), text) << ms;
}

}  // namespace
