// The save and load screens as a player meets them, over slot files of known dates and
// order: which slot each screen offers, what a date reads, that a filled slot is never
// written over unasked, and that every change of choice reaches the window.
#include <ctime>
#include <filesystem>

#include "frame/Pointer.h"
#include "save/SaveFile.h"
#include "save/SlotScreen.h"
#include "save/Slots.h"
#include "support/GameFixture.h"

namespace {

std::vector<uint64_t>* presented = nullptr;

uint64_t Digest(const uint8_t* bytes, size_t size) {
    uint64_t h = 1469598103934665603u;
    for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211u;
    return h;
}

// Keeps a digest of every presented frame; 40 ms pass with each, as on a display.
const GraphPresenter kRecordingPresenter = {
    [](WindowHandle, const DisplayMode&) { return int32_t(GRAPH_OK); },
    [](const uint8_t* pixels, int32_t pitch, const DisplayMode& mode) {
        presented->push_back(Digest(pixels, size_t(pitch) * size_t(mode.height)));
        WIN_NullAdvanceTime(40);
    },
    [] {}, [](int32_t* w, int32_t* h) { *w = 1024, *h = 768; }};

constexpr int64_t kSavedAt = 1700000000;  // a moment in November 2023

class SlotScreens : public GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        presented = &frames;
        GRAPH_SetPresenter(&kRecordingPresenter);
        WIN_NullSetTime(1000);
        StartGame();
        for (int32_t i = 0; i < 60; ++i) {
            Pump();
            Frame(20);
        }
        // A real save of this game, to copy into slots under other dates and serials.
        EXPECT_TRUE(SaveGameToSlot(e, 1, GamePicture(e), 0));
        const std::string bytes = ReadFile(SlotPath(1));
        ASSERT_EQ(DecodeSaveFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &saved), SAVE_READ);
        std::filesystem::remove(SlotPath(1));
    }
    void TearDown() override {
        GameFixture::TearDown();
        presented = nullptr;
    }

    // Slot n + 1 holds a save of serial serials[n], made kSavedAt + serial; 0 leaves it
    // empty, a negative serial is another game's.
    void Fill(const std::vector<int64_t>& serials) {
        for (int32_t slot = 1; slot <= SAVE_SLOT_COUNT; ++slot) {
            const int64_t serial = serials[size_t(slot - 1)];
            std::filesystem::remove(SlotPath(slot));
            const int64_t order = serial < 0 ? -serial : serial;
            if (serial) Put(slot, serial < 0 ? "Another game" : saved.info.title, kSavedAt + order, order);
        }
    }
    void Put(int32_t slot, const std::string& title, int64_t savedAt, int64_t serial) {
        SaveFile file = saved;
        file.info.title = title;
        file.info.savedAt = savedAt;
        file.info.serial = serial;
        const std::vector<uint8_t> bytes = EncodeSaveFile(file);
        WriteFile(SlotPath(slot), std::string(bytes.begin(), bytes.end()));
    }
    std::string Notice() const { return e->play.notice.shown ? e->play.notice.text[0] : ""; }

    SaveFile saved;
    std::vector<uint64_t> frames;
};

}  // namespace

// F5 offers the first empty slot, else the oldest save; F7 the newest save this game
// can load. Enter (twice where the screen asks first) then saves or loads there.
TEST_F(SlotScreens, EachScreenOffersTheSlotAPlayerExpects) {
    constexpr int64_t kHigh = int64_t(1) << 32;  // a serial past 32 bits
    struct Case {
        const char* what;
        uint32_t key;
        std::vector<int64_t> serials;
        std::string result;
    };
    const Case cases[] = {
        {"save, all full", VK_F5, {5, 3, 8, 1, 7, 2, 6, 4}, "Saved to slot 4"},
        {"save, the oldest last", VK_F5, {2, 3, 4, 5, 6, 7, 8, 1}, "Saved to slot 8"},
        {"save, one empty", VK_F5, {1, 2, 3, 4, 5, 0, 7, 8}, "Saved to slot 6"},
        {"save, the newest past 32 bits", VK_F5, {kHigh, 2, 3, 4, 5, 6, 7, 8}, "Saved to slot 2"},
        {"load, the newest past 32 bits", VK_F7, {kHigh, 2, 3, 4, 5, 6, 7, 8}, "Loaded slot 1"},
        {"load, the newest in the middle", VK_F7, {1, 2, 3, 9, 5, 6, 7, 8}, "Loaded slot 4"},
        {"load, the newest another game's", VK_F7, {1, 2, 3, -9, 5, 0, 7, 6}, "Loaded slot 7"},
        {"load, nothing saved", VK_F7, {0, 0, 0, 0, 0, 0, 0, 0}, "Nothing to load in that slot"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Fill(c.serials);
        Key(c.key);
        ASSERT_NE(SlotScreenMode(e), SLOT_SCREEN_NONE);
        Key(VK_RETURN);
        if (c.key == VK_F5 && SlotScreenMode(e)) Key(VK_RETURN);  // yes, save over it
        EXPECT_EQ(Notice(), c.result);
        if (SlotScreenMode(e)) Key(VK_ESCAPE);
        ASSERT_EQ(SlotScreenMode(e), SLOT_SCREEN_NONE);
    }
}

// A save's date as the player's clock shows it, whatever half of its 64 bits it needs.
TEST_F(SlotScreens, TheLoadScreenShowsEachSavesDate) {
    const int64_t dates[] = {kSavedAt, 0, 4102444800 /* 2100 */, kSavedAt + 59, 86400};
    for (int32_t i = 0; i < int32_t(std::size(dates)); ++i)
        if (dates[i]) Put(i + 1, saved.info.title, dates[i], i + 1);
    Key(VK_F7);
    ASSERT_EQ(SlotScreenMode(e), SLOT_SCREEN_LOAD);
    for (int32_t i = 0; i < int32_t(std::size(dates)); ++i) {
        SCOPED_TRACE(i + 1);
        char expected[32] = "";
        const time_t at = time_t(dates[i]);
        if (dates[i]) std::strftime(expected, sizeof expected, "%Y-%m-%d %H:%M", std::localtime(&at));
        EXPECT_STREQ(ShownSlotScreen(e)->entries[i].when, expected);
    }
}

// A click on a filled slot asks; a second click asks again. Only Enter writes over it.
TEST_F(SlotScreens, ClicksOnAFilledSlotNeverWriteOverItUnasked) {
    Fill({0, 0, 1, 0, 0, 0, 0, 0});
    const std::string old = ReadFile(SlotPath(3));
    Key(VK_F5);
    for (int32_t click = 1; click <= 3; ++click) {
        SCOPED_TRACE(click);
        Press(72, 150);  // on the third slot's picture
        EXPECT_EQ(SlotScreenMode(e), SLOT_SCREEN_SAVE);
        EXPECT_EQ(ShownSlotScreen(e)->asking, 1);
        EXPECT_EQ(ReadFile(SlotPath(3)), old);
    }
    EXPECT_EQ(Notice(), "");
    Key(VK_RETURN);
    EXPECT_EQ(SlotScreenMode(e), SLOT_SCREEN_NONE);
    EXPECT_EQ(Notice(), "Saved to slot 3");
    EXPECT_NE(ReadFile(SlotPath(3)), old);
}

// The game is frozen behind the screen, so nothing else would draw a new frame: each
// move of the choice, and the question coming and going, must be presented by itself.
TEST_F(SlotScreens, EveryChangeOnTheScreenIsPresented) {
    Fill({1, 2, 3, 0, 0, 0, 0, 0});
    e->mousePointer->frameDelay = -1;  // a still pointer: only the steps change the screen
    Key(VK_F5);
    ASSERT_EQ(SlotScreenMode(e), SLOT_SCREEN_SAVE);
    for (int32_t i = 0; i < 3 && ComposeFrame(e, 1); ++i) {
    }
    ASSERT_EQ(ComposeFrame(e, 1), 0);  // settled: an unchanged screen is not presented again
    struct Step {
        const char* what;
        uint32_t message;
        uintptr_t wParam;
    };
    const Step steps[] = {
        {"Right", WM_KEYDOWN, VK_RIGHT},
        {"Down", WM_KEYDOWN, VK_DOWN},
        {"Left", WM_KEYDOWN, VK_LEFT},
        {"Up", WM_KEYDOWN, VK_UP},
        {"Tab", WM_KEYDOWN, VK_TAB},
        {"the pad's right", WM_PAD_BUTTONDOWN, PAD_RIGHT},
        {"the left shoulder", WM_PAD_BUTTONDOWN, PAD_LEFT_SHOULDER},
        {"the pad's up", WM_PAD_BUTTONDOWN, PAD_UP},
        {"Enter over a filled slot: the question", WM_KEYDOWN, VK_RETURN},
        {"Escape: the question gone", WM_KEYDOWN, VK_ESCAPE},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        const uint64_t before = frames.back();
        Post(s.message, s.wParam);
        ASSERT_EQ(SlotScreenMode(e), SLOT_SCREEN_SAVE);
        EXPECT_EQ(ComposeFrame(e, 1), 1);
        EXPECT_NE(frames.back(), before);
        EXPECT_EQ(ComposeFrame(e, 1), 0);
    }
}
