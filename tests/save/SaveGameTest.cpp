// Saved games in the whole game on the null platform: what a load puts back,
// what it refuses, and the screens that save and load.
#include <filesystem>
#include <fstream>
#include <random>

#include "command/Codes.h"
#include "console/Console.h"
#include "content/Tables.h"
#include "frame/Input.h"
#include "engine/Coordinates.h"
#include "frame/Layers.h"
#include "platform/System.h"
#include "platform/Testing.h"
#include "save/SaveFile.h"
#include "save/SlotScreen.h"
#include "save/Slots.h"
#include "support/SaveGameFixture.h"
#include "support/OnSystem.h"
#include "support/StateDump.h"
#include "ui/Font.h"

namespace fs = std::filesystem;

namespace {

TEST_F(SaveGame, RandomPlaySavedAndLoadedIntoAFreshGameGoesOnAlike) {
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        StartFresh();
        std::mt19937 random(seed);
        Play(random, 120);
        const uint64_t picture = GamePictureDigest();
        ASSERT_TRUE(SaveGameToSlot(e, 3, GamePicture(e), uint32_t(TimeSince(WIN_GetTime(), e->lastTickTime))));
        const std::string saved = DumpState(e);
        const uint32_t savedAt = WIN_GetTime();
        const auto before = Continue(seed * 7);

        StartFresh();
        WIN_NullSetTime(savedAt);
        notes.clear();
        ASSERT_TRUE(LoadGameFromSlot(e, 3));
        EXPECT_EQ(notes, (std::vector<Note>{{0, TARGET_ENGINE, NOTIFY_GAME_LOADED, 3, 0}}));
        EXPECT_EQ(DumpState(e), saved);
        EXPECT_EQ(GamePictureDigest(), picture);
        const auto after = Continue(seed * 7);
        EXPECT_EQ(after.first, before.first);
        EXPECT_EQ(after.second, before.second);
    }
}

// Each kind of bad file is listed as what it is, none loads, and the game and the other
// slots are untouched.
TEST_F(SaveGame, BadFilesAreListedAsSuchAndNeverLoad) {
    StartFresh();
    ASSERT_TRUE(SaveGameToSlot(e, 1, GamePicture(e), 0));
    const std::string good = ReadFile(SlotPath(1));
    SaveFile decoded;
    ASSERT_EQ(DecodeSaveFile(reinterpret_cast<const uint8_t*>(good.data()), good.size(), &decoded), SAVE_READ);
    EXPECT_EQ(decoded.info.title, "Test");
    EXPECT_EQ(decoded.info.sceneName, "Bix2 Opening Screen");
    auto rewritten = [&](void (*change)(SaveFile&)) {
        SaveFile f = decoded;
        change(f);
        const std::vector<uint8_t> bytes = EncodeSaveFile(f);
        return std::string(bytes.begin(), bytes.end());
    };
    struct Case {
        const char* what;
        std::string bytes;
        int32_t state;
    };
    std::string flipped = good;
    flipped[flipped.size() / 2] = char(flipped[flipped.size() / 2] ^ 0x10);
    const Case cases[] = {
        {"empty", "", SLOT_DAMAGED},
        {"cut", good.substr(0, good.size() / 2), SLOT_DAMAGED},
        {"one byte changed", flipped, SLOT_DAMAGED},
        {"no save at all", std::string(4000, 'x'), SLOT_DAMAGED},
        {"a newer format", rewritten([](SaveFile& f) { f.formatVersion = SAVE_FORMAT_VERSION + 1; }), SLOT_NEWER},
        {"another content version", rewritten([](SaveFile& f) { ++f.info.contentVersion; }), SLOT_OTHER_CONTENT},
        {"another game", rewritten([](SaveFile& f) { f.info.title = "Another"; }), SLOT_OTHER_CONTENT},
        {"a state cut short", rewritten([](SaveFile& f) { f.state.resize(f.state.size() / 2); }), SLOT_DAMAGED},
    };
    const std::string before = DumpState(e);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(SlotPath(2), c.bytes);
        EXPECT_EQ(ReadSlot(e, 2).state, c.state);
        notes.clear();
        EXPECT_FALSE(LoadGameFromSlot(e, 2));
        EXPECT_TRUE(notes.empty());
        EXPECT_EQ(DumpState(e), before);
    }
    EXPECT_TRUE(Logged("Loading slot 2 failed: newer version."));
    EXPECT_TRUE(Logged("Loading slot 2 failed: the state is damaged."));
    EXPECT_EQ(ReadFile(SlotPath(1)), good);
    EXPECT_TRUE(LoadGameFromSlot(e, 1));
    // A newer format still tells what it is.
    WriteFile(SlotPath(2), cases[4].bytes);
    EXPECT_EQ(ReadSlot(e, 2).file.info.sceneName, "Bix2 Opening Screen");
    // Another package is shown, not enforced: a fixed picture must not break every save.
    WriteFile(SlotPath(2), rewritten([](SaveFile& f) { f.info.package = "12 resources, 00C0FFEE"; }));
    Key(VK_F7);
    Key(VK_RIGHT);
    notes.clear();
    EXPECT_STREQ(ShownSlotScreen(e)->entries[0].package, "this package");
    EXPECT_STREQ(ShownSlotScreen(e)->entries[1].package, "12 resources, 00C0FFEE");
    Key(VK_RETURN);
    EXPECT_EQ(NotesWith(NOTIFY_GAME_LOADED), (std::vector<Note>{{0, TARGET_ENGINE, NOTIFY_GAME_LOADED, 2, 0}}));
}

// A full disk: the save fails, says so, and the old one stays, with no stray file.
TEST_F(SaveGame, AFullDiskLeavesTheOldSave) {
    StartFresh();
    ASSERT_TRUE(SaveGameToSlot(e, 1, GamePicture(e), 0));
    const std::string old = ReadFile(SlotPath(1));
    Steps(30);
    FailWritesForTesting(true);
    std::string note;
    EXPECT_FALSE(SaveGameToSlot(e, 1, GamePicture(e), 0, &note));
    FailWritesForTesting(false);
    EXPECT_EQ(note, "disk full");
    EXPECT_TRUE(LoggedStarting("Saving to slot 1 failed: "));
    EXPECT_EQ(ReadFile(SlotPath(1)), old);
    for (const auto& entry : fs::directory_iterator(fs::path(SlotPath(1)).parent_path()))
        EXPECT_EQ(entry.path().filename(), "slot1.sav") << "a stray file stayed";
}

TEST_F(SaveGame, AReadOnlyFolderLeavesTheOldSave) {
    if (!ReadOnlyFoldersBind()) GTEST_SKIP() << "a read-only folder binds no administrator";
    StartFresh();
    ASSERT_TRUE(SaveGameToSlot(e, 1, GamePicture(e), 0));
    const std::string old = ReadFile(SlotPath(1));
    Steps(30);
    fs::permissions("saves", fs::perms(0555));
    EXPECT_FALSE(SaveGameToSlot(e, 1, GamePicture(e), 0));
    fs::permissions("saves", fs::perms(0755));
    EXPECT_TRUE(Logged("Saving to slot 1 failed: Permission denied (error 13)."));
    EXPECT_EQ(ReadFile(SlotPath(1)), old);
}

TEST_F(SaveGame, TheConsoleSavesAndLoads) {
    StartFresh();
    SetDebugMode(e, 1);
    Key(VK_F12);
    ASSERT_EQ(e->consoleShown, 1);
    auto type = [&](const std::string& line) {
        Key(VK_TAB);
        for (char c : line) Post(WM_CHAR, uint8_t(c));
        Key(VK_HOME);
        Key(VK_RETURN);
        std::vector<std::string> rows;
        for (int32_t r = 1; r < e->cursorRow; ++r) {
            std::string row(e->consoleScreen[r], CONSOLE_COLUMNS);
            rows.push_back(row.substr(0, row.find_last_not_of(' ') + 1));
        }
        Key(VK_F12);
        Key(VK_F12);
        return rows;
    };
    // F5 and F7 do nothing while the console is shown.
    Key(VK_F5);
    Key(VK_F7);
    EXPECT_EQ(SlotScreenMode(e), SLOT_SCREEN_NONE);
    // The autosave (0) is not the console's: it keeps to the eight slots.
    for (const char* bad : {"save", "save 0", "save 9", "save x", "load 0", "load 10"})
        EXPECT_EQ(type(bad).front(), "illegal parameter") << bad;
    EXPECT_EQ(type("load 4").front(), "could not load game");
    FailWritesForTesting(true);
    EXPECT_EQ(type("save 4").front(), "could not save game");
    FailWritesForTesting(false);
    EXPECT_EQ(type("save 4").front(), "ready.");
    EXPECT_EQ(ReadSlot(e, 4).state, SLOT_READY);
    notes.clear();
    EXPECT_EQ(type("load 4").front(), "ready.");
    EXPECT_EQ(NotesWith(NOTIFY_GAME_LOADED), (std::vector<Note>{{0, TARGET_ENGINE, NOTIFY_GAME_LOADED, 4, 0}}));
}

// The loaded scene's handler hears of the load first, then the game's.
TEST_F(SaveGame, ALoadIsToldToTheSceneThenTheGame) {
    StartFresh();
    ASSERT_TRUE(SaveGameToSlot(e, 5, GamePicture(e), 0));
    e->activeScene->handler = EngineFixture::SceneHandler;
    notes.clear();
    ASSERT_TRUE(LoadGameFromSlot(e, 5));
    EXPECT_EQ(notes, (std::vector<Note>{{ID_OPENING, TARGET_ENGINE, NOTIFY_GAME_LOADED, 5, 0},
                                        {0, TARGET_ENGINE, NOTIFY_GAME_LOADED, 5, 0}}));
    StopDevices(e);
    EXPECT_FALSE(LoadGameFromSlot(e, 5));
    EXPECT_TRUE(Logged("Loading slot 5 failed: the devices are down."));
}

// The keyboard, the pad and the mouse choose and close; nothing reaches the game, and
// the game does not tick while a screen is shown.
TEST_F(SaveGame, TheScreensTakeEveryInputAndFreezeTheGame) {
    StartFresh();
    Press(300, 200);  // past the opening
    Steps(80);
    ASSERT_TRUE(SaveGameToSlot(e, 1, GamePicture(e), 0));
    notes.clear();
    Key(VK_F5);
    ASSERT_EQ(SlotScreenMode(e), SLOT_SCREEN_SAVE);
    EXPECT_EQ(ShownSlotScreen(e)->chosen, 1);  // the first empty slot
    Steps(20);
    Move(400, 460);  // off the slots: the screen's pointer moves, nothing is chosen
    Key(VK_RIGHT);
    EXPECT_EQ(ShownSlotScreen(e)->chosen, 2);
    Key(VK_DOWN);
    EXPECT_EQ(ShownSlotScreen(e)->chosen, 4);
    Key(VK_TAB);
    EXPECT_EQ(ShownSlotScreen(e)->chosen, 5);
    Post(WM_PAD_BUTTONDOWN, PAD_DOWN);
    EXPECT_EQ(ShownSlotScreen(e)->chosen, 7);
    Post(WM_PAD_BUTTONDOWN, PAD_RIGHT);
    EXPECT_EQ(ShownSlotScreen(e)->chosen, 0);
    // Over a filled slot, Enter asks first; Escape takes back the question, then the screen.
    Key(VK_RETURN);
    EXPECT_EQ(ShownSlotScreen(e)->asking, 1);
    Key(VK_ESCAPE);
    EXPECT_EQ(SlotScreenMode(e), SLOT_SCREEN_SAVE);
    Key(VK_ESCAPE);
    EXPECT_EQ(SlotScreenMode(e), SLOT_SCREEN_NONE);
    EXPECT_TRUE(notes.empty()) << notes.front();
    // The pad: Back saves, Back again loads, B closes.
    Post(WM_PAD_BUTTONDOWN, PAD_BACK);
    EXPECT_EQ(SlotScreenMode(e), SLOT_SCREEN_SAVE);
    Post(WM_PAD_BUTTONDOWN, PAD_BACK);
    EXPECT_EQ(SlotScreenMode(e), SLOT_SCREEN_LOAD);
    EXPECT_EQ(ShownSlotScreen(e)->chosen, 0);  // the newest save
    Post(WM_PAD_BUTTONDOWN, PAD_B);
    EXPECT_EQ(SlotScreenMode(e), SLOT_SCREEN_NONE);
    // The mouse: a click on the third slot saves there; a right click closes.
    Key(VK_F5);
    Press(72, 150);  // on the third slot's picture
    EXPECT_EQ(SlotScreenMode(e), SLOT_SCREEN_NONE);
    EXPECT_EQ(ReadSlot(e, 3).state, SLOT_READY);
    EXPECT_STREQ(e->play.notice.text[0], "Saved to slot 3");
    Key(VK_F7);
    EXPECT_EQ(ShownSlotScreen(e)->chosen, 2);  // the newest save
    Post(WM_RBUTTONDOWN, 0, intptr_t(100 + 100 * 65536));
    EXPECT_EQ(SlotScreenMode(e), SLOT_SCREEN_NONE);
    EXPECT_TRUE(NotesWith(NOTIFY_FRAME).empty());
    EXPECT_TRUE(NotesWith(NOTIFY_POINTER_MOVED).empty());
    EXPECT_TRUE(NotesWith(NOTIFY_MOUSE_BUTTON).empty());
    EXPECT_TRUE(NotesWith(NOTIFY_QUIT_REQUEST).empty());
    // Enter on the load screen loads.
    Key(VK_F7);
    Key(VK_RETURN);
    EXPECT_EQ(NotesWith(NOTIFY_GAME_LOADED), (std::vector<Note>{{0, TARGET_ENGINE, NOTIFY_GAME_LOADED, 3, 0}}));
    Steps(3);
    EXPECT_FALSE(NotesWith(NOTIFY_FRAME).empty());
}

// A save may hold any counts: at the very top of 32 bits they go on stepping, wrapping
// as they would in 32 bits, and come back from a load as they were.
TEST_F(SaveGame, CountsAtTheTopOfTheirRangeStepOnAndComeBack) {
    StartFresh();
    constexpr int32_t kTop = 2147483647;
    e->mousePointer->tick = e->mousePointer->frame = kTop;
    e->mousePointer->frameDelay = kTop;
    EngineCommand(e, ID_POINTER, CMD_SET_ANIMATION, kTop, kTop);
    for (SceneObject* o = e->activeScene->firstObject; o; o = o->next) o->tick = o->frame = kTop;
    for (Icon* i = e->firstIcon; i; i = i->next) i->tick = i->frame = kTop;
    AddTextOverlay(e, "top", 10, 10, ID_FONT, kTop);
    e->lastText->age = kTop;
    Steps(5, 60);
    ASSERT_TRUE(SaveGameToSlot(e, 6, GamePicture(e), 0));
    const std::string saved = DumpState(e);
    StartFresh();
    ASSERT_TRUE(LoadGameFromSlot(e, 6));
    EXPECT_EQ(DumpState(e), saved);
    Steps(5, 60);
}

// A fade blocks the loop; a screen asked for from inside one is refused with a note.
TEST_F(SaveGame, NoScreenWhileTheScreenFades) {
    StartFresh();
    bool asked = false;
    onGame = [&](int32_t id, int32_t code, int32_t p1, int32_t p2) {
        if (code == NOTIFY_FRAME && FadeRunning() && !asked) {
            asked = true;
            HandleInput(e, WM_KEYDOWN, VK_F5, 0);
        }
        return HandleGameEvent(e, id, code, p1, p2);
    };
    Press(300, 200);  // past the opening: its fade out
    Steps(5);
    ASSERT_TRUE(asked);
    EXPECT_EQ(SlotScreenMode(e), SLOT_SCREEN_NONE);
    EXPECT_STREQ(e->play.notice.text[0], "Not while the picture fades");
}

}  // namespace
