// What a saved game holds and what a hostile file can do: every state the game reaches
// saves and loads back, a state past the limits is refused when saving, and a damaged or
// hostile file is listed with its reason and costs the load screen nothing.
#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>

#include "console/Console.h"
#include "platform/LittleEndian.h"
#include "platform/graph/Present.h"
#include "save/Bytes.h"
#include "save/SaveFile.h"
#include "save/SaveState.h"
#include "save/SlotScreen.h"
#include "save/Slots.h"
#include "support/Png.h"
#include "support/SaveGameFixture.h"
#include "support/StateDump.h"

namespace fs = std::filesystem;

namespace {

// The state opens with each kind's field count, then the time since the last tick and
// the active scene's index.
constexpr size_t kSinceTickAt = 9, kActiveSceneAt = 13;

void PutLE32(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
}

class SaveLimits : public SaveGame {
protected:
    // The slot's file as the game's writer would make it, with the state given.
    SaveFile Made(std::vector<uint8_t> state) {
        SaveFile f;
        f.formatVersion = SAVE_FORMAT_VERSION;
        f.info.title = e->title;
        f.info.contentVersion = e->contentSaveVersion;
        f.info.package = PackageIdentity(e);
        f.info.savedAt = 1700000000;
        f.info.serial = 1;
        f.picture = GamePicture(e);
        f.state = std::move(state);
        return f;
    }
    void Put(int32_t slot, const SaveFile& f) {
        const std::vector<uint8_t> bytes = EncodeSaveFile(f);
        ASSERT_FALSE(bytes.empty());
        WriteFile(SlotPath(slot), std::string(bytes.begin(), bytes.end()));
    }
};

// Long texts, one or many, save and load back whole; past the limit the save is refused
// with its reason, and the slot keeps its old save.
TEST_F(SaveLimits, LongTextsSaveAndLoadAndTooLongOnesAreRefusedWhenSaving) {
    struct Case {
        const char* what;
        int32_t count;
        size_t length;
    };
    for (const Case c : {Case{"one text of 5,000 characters", 1, 5000}, Case{"300 texts of 4,000", 300, 4000},
                         Case{"a text at the limit", 1, SAVE_MAX_TEXT}}) {
        SCOPED_TRACE(c.what);
        StartFresh();
        for (int32_t i = 0; i < c.count; ++i)
            AddTextOverlay(e, std::string(c.length, char('a' + i % 26)).c_str(), i % 600, i % 460, ID_FONT, 5000);
        ASSERT_TRUE(SaveGameToSlot(e, 1, GamePicture(e), 0));
        EXPECT_EQ(ReadSlot(e, 1).state, SLOT_READY);
        const std::string saved = DumpState(e);
        StartFresh();
        ASSERT_TRUE(LoadGameFromSlot(e, 1));
        EXPECT_EQ(DumpState(e), saved);
    }
    const std::string old = ReadFile(SlotPath(1));
    AddTextOverlay(e, std::string(SAVE_MAX_TEXT + 1, 'x').c_str(), 10, 10, ID_FONT, 5000);
    std::string note;
    EXPECT_FALSE(SaveGameToSlot(e, 1, GamePicture(e), 0, &note));
    EXPECT_EQ(note, "too large");
    EXPECT_TRUE(Logged("Saving to slot 1 failed: a timed text is longer than 65536 characters."));
    EXPECT_EQ(ReadFile(SlotPath(1)), old);
    Key(VK_F5);  // the first empty slot
    Key(VK_RETURN);
    EXPECT_STREQ(e->play.notice.text[0], "The game could not be saved: too large");
    EXPECT_FALSE(fs::exists(SlotPath(2)));
    // More records than a reader keeps: refused the same way.
    ClearTextOverlays(e);
    for (uint32_t i = 0; i < SAVE_MAX_RECORDS; ++i) AddTextOverlay(e, "", 0, 0, ID_FONT, 5000);
    EXPECT_FALSE(SaveGameToSlot(e, 2, GamePicture(e), 0, &note));
    EXPECT_TRUE(Logged("Saving to slot 2 failed: the game has more than 16384 elements, texts and values."));
    EXPECT_FALSE(fs::exists(SlotPath(2)));
}

// A text at the far end of the coordinates, put back by a load, draws nothing off the
// frame and leaves the rest of it as it was.
TEST_F(SaveLimits, ATextAtTheEndOfTheCoordinatesLoadsAndDraws) {
    StartFresh();
    const uint64_t without = GamePictureDigest();
    AddTextOverlay(e, "far away", INT32_MAX - 5, 100, ID_FONT, 5000);
    AddTextOverlay(e, "far above", 100, INT32_MIN + 5, ID_FONT, 5000);
    ASSERT_TRUE(SaveGameToSlot(e, 2, GamePicture(e), 0));
    StartFresh();
    ASSERT_TRUE(LoadGameFromSlot(e, 2));
    EXPECT_EQ(GamePictureDigest(), without);
    Steps(3);
}

// A hostile time since the last tick is kept to one tick: the game goes on ticking.
TEST_F(SaveLimits, AHostileTimeSinceTheLastTickStillTicks) {
    StartFresh();
    Command(ID_SFO, CMD_SET_SHOWN, 1, 0);
    Steps(60);
    std::vector<uint8_t> state = CaptureState(e, 0);
    PutLE32(state, kSinceTickAt, 0x80000001u);
    Put(1, Made(state));
    StartFresh();
    ASSERT_TRUE(LoadGameFromSlot(e, 1));
    const int32_t cloud = e->activeScene->firstObject ? Command(ID_DRIFTING_CLOUD, CMD_GET_POSITION) : 0;
    notes.clear();
    Steps(20, 30);
    EXPECT_FALSE(NotesWith(NOTIFY_FRAME).empty());
    EXPECT_NE(Command(ID_DRIFTING_CLOUD, CMD_GET_POSITION), cloud);
    // Saved again, it carries a time within one tick.
    const std::vector<uint8_t> again = CaptureState(e, 0x80000001u);
    EXPECT_LE(LE32(again.data() + kSinceTickAt), 48u);
}

// Every count and index the state carries, at its bounds: within them the state loads,
// one past them it is refused and the game stays as it was.
TEST_F(SaveLimits, CountsAndIndicesAtTheirBounds) {
    StartFresh();
    int32_t scenes = 0;
    for (const Scene* s = e->firstScene; s; s = s->next) ++scenes;
    int32_t items = 0;
    for (const InventoryItem* i = e->inventory->items; i; i = i->next) ++items;
    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> change;
        bool loads;
    };
    auto scene = [](int32_t index) { return [index](std::vector<uint8_t>& s) { PutLE32(s, kActiveSceneAt, uint32_t(index)); }; };
    auto row = [this](int32_t value) {
        return [this, value](std::vector<uint8_t>& s) {
            const int32_t kept = e->inventory->scrollRow;
            e->inventory->scrollRow = value;
            s = CaptureState(e, 0);
            e->inventory->scrollRow = kept;
        };
    };
    auto fields = [](uint8_t count) { return [count](std::vector<uint8_t>& s) { s[0] = count; }; };
    const Case cases[] = {
        {"no active scene", scene(-1), true},
        {"the first scene", scene(0), true},
        {"the last scene", scene(scenes - 1), true},
        {"one scene past the end", scene(scenes), false},
        {"below no scene", scene(-2), false},
        {"a scroll row below the first", row(-1), false},
        {"the first scroll row", row(0), true},
        {"the scroll row of the last item", row(items), true},
        {"a scroll row past the items", row(items + 1), true},
        {"more fields than any kind has", fields(65), false},
        {"a byte more at the end", [](std::vector<uint8_t>& s) { s.push_back(0); }, false},
        {"a byte less", [](std::vector<uint8_t>& s) { s.pop_back(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> state = CaptureState(e, 0);
        c.change(state);
        Put(3, Made(state));
        EXPECT_EQ(ReadSlot(e, 3).state, c.loads ? SLOT_READY : SLOT_DAMAGED);
        const std::string before = DumpState(e);
        std::string why;
        EXPECT_EQ(RestoreState(e, state.data(), state.size(), &why), c.loads);
        if (c.loads) {
            Steps(2);
        } else {
            EXPECT_TRUE(DumpState(e) == before) << "a refused state changed the game";
        }
    }
}

// Scrolled down, then items given away: the view stands past what is carried, as the
// engine allows, and that state saves and loads like any other.
TEST_F(SaveLimits, AViewScrolledPastTheItemsSavesAndLoads) {
    StartFresh();
    while (Command(ID_INVENTORY, CMD_SCROLL, 1, 0) && e->inventory->scrollRow < 3) {
    }
    ASSERT_EQ(e->inventory->scrollRow, 3);
    while (e->inventory->items) Command(ID_INVENTORY, CMD_REMOVE_ICON, e->inventory->items->icon->id, 0);
    ASSERT_TRUE(SaveGameToSlot(e, 1, GamePicture(e), 0));
    EXPECT_EQ(ReadSlot(e, 1).state, SLOT_READY);
    const std::string saved = DumpState(e);
    StartFresh();
    ASSERT_TRUE(LoadGameFromSlot(e, 1));
    EXPECT_TRUE(DumpState(e) == saved);
}

// The file's version is read only after its checksum: a flipped bit there is damage,
// not a newer game. A newer file still shows what it holds; version 0 never was.
TEST_F(SaveLimits, TheVersionCountsOnlyUnderAGoodChecksum) {
    StartFresh();
    ASSERT_TRUE(SaveGameToSlot(e, 1, GamePicture(e), 0));
    std::string good = ReadFile(SlotPath(1));
    std::string flipped = good;
    flipped[8] = char(flipped[8] ^ 0x40);
    SaveFile decoded;
    ASSERT_EQ(DecodeSaveFile(reinterpret_cast<const uint8_t*>(good.data()), good.size(), &decoded), SAVE_READ);
    auto versioned = [&](uint32_t version) {
        SaveFile f = decoded;
        f.formatVersion = version;
        const std::vector<uint8_t> bytes = EncodeSaveFile(f);
        return std::string(bytes.begin(), bytes.end());
    };
    WriteFile(SlotPath(2), flipped);
    EXPECT_EQ(ReadSlot(e, 2).state, SLOT_DAMAGED);
    WriteFile(SlotPath(2), versioned(0));
    EXPECT_EQ(ReadSlot(e, 2).state, SLOT_DAMAGED);
    WriteFile(SlotPath(2), versioned(SAVE_FORMAT_VERSION + 1));
    const SlotEntry newer = ReadSlot(e, 2);
    EXPECT_EQ(newer.state, SLOT_NEWER);
    EXPECT_EQ(newer.file.info.sceneName, "Bix2 Opening Screen");
    EXPECT_TRUE(newer.file.state.empty());
}

// A save of the first format, made by the game before its state carried field counts:
// the office with the door open. It loads through the migration and shows its frame.
TEST_F(SaveLimits, AVersion1SaveLoadsWithItsFrame) {
    StartFresh();
    fs::copy_file(fs::path(SAVE_FIXTURES_DIR) / "office-door-open-v1.sav", SlotPath(4),
                  fs::copy_options::overwrite_existing);
    const SlotEntry entry = ReadSlot(e, 4);
    EXPECT_EQ(entry.file.formatVersion, 1u);
    ASSERT_EQ(entry.state, SLOT_READY) << entry.why;
    ASSERT_TRUE(LoadGameFromSlot(e, 4));
    EXPECT_EQ(ActiveSceneId(e), ID_OFFICE);
    EXPECT_EQ(Command(ID_OPEN_DOOR_PICTURE, CMD_GET_SHOWN), 1);
    ClearBackBuffer();
    DrawGameLayers(e);
    const GraphSurface b = GRAPH_BackBuffer();
    Bitplane expected{};
    const std::string png = ReadFile(fs::path(SAVE_FIXTURES_DIR) / "office-door-open-v1.png");
    ASSERT_TRUE(GRAPH_LoadPngBitplane(reinterpret_cast<const uint8_t*>(png.data()), png.size(), &expected, b.depth));
    ASSERT_EQ(expected.width, b.width);
    ASSERT_EQ(expected.height, b.height);
    int32_t differing = 0;
    const size_t row = size_t(b.width) * size_t(b.depth / 8);
    for (int32_t y = 0; y < b.height; ++y)
        differing += std::memcmp(b.pixels + size_t(y) * size_t(b.pitch), expected.pixels + size_t(y) * size_t(expected.pitch), row) != 0;
    GRAPH_FreeBitplane(&expected);
    EXPECT_EQ(differing, 0) << "rows differ from the frame the save was made from";
}

// Serials stop at the top of their range: the next save still succeeds, the two tie,
// and the dates tell the newest for the load screen.
TEST_F(SaveLimits, ASerialAtTheTopStillSavesAndTheNewestIsChosen) {
    StartFresh();
    SaveFile top = Made(CaptureState(e, 0));
    top.info.serial = INT64_MAX;
    top.info.savedAt = 1700000000;
    Put(2, top);
    ASSERT_TRUE(SaveGameToSlot(e, 5, GamePicture(e), 0));
    EXPECT_EQ(ReadSlot(e, 5).file.info.serial, INT64_MAX);
    Key(VK_F7);
    EXPECT_EQ(ShownSlotScreen(e)->chosen, 4);
    Key(VK_ESCAPE);
    Key(VK_F5);
    EXPECT_EQ(ShownSlotScreen(e)->chosen, 0);  // the first empty slot
}

// Sizes an SDL allocation asked for while the hook is in.
size_t largestAllocation = 0;
SDL_malloc_func realMalloc;
SDL_calloc_func realCalloc;
SDL_realloc_func realRealloc;
SDL_free_func realFree;
void* CountedMalloc(size_t size) {
    largestAllocation = std::max(largestAllocation, size);
    return realMalloc(size);
}
void* CountedCalloc(size_t n, size_t size) {
    largestAllocation = std::max(largestAllocation, n * size);
    return realCalloc(n, size);
}
void* CountedRealloc(void* p, size_t size) {
    largestAllocation = std::max(largestAllocation, size);
    return realRealloc(p, size);
}

// Pictures of any other size than a slot's are never decoded: the load screen over
// eight of them asks for no more memory than one slot's picture, and lists the saves.
TEST_F(SaveLimits, APictureOfAnotherSizeIsNeverDecoded) {
    StartFresh();
    const SaveFile good = Made(CaptureState(e, 0));
    const std::pair<uint32_t, uint32_t> sizes[] = {{16384, 16384}, {8192, 8192}, {161, 120},
                                                   {160, 121}, {0, 0},          {0xFFFFFFFF, 120}};
    int32_t slot = 1;
    for (const auto& [w, h] : sizes) {
        SaveFile f = good;
        f.picture = Png(w, h);
        Put(slot++, f);
    }
    SaveFile notPng = good;
    notPng.picture.assign(64, 0xAB);
    Put(slot++, notPng);
    SaveFile black = good;  // made as the huge ones are: it shows
    black.picture = Png(SAVE_PICTURE_WIDTH, SAVE_PICTURE_HEIGHT);
    Put(slot, black);
    SDL_GetMemoryFunctions(&realMalloc, &realCalloc, &realRealloc, &realFree);
    SDL_SetMemoryFunctions(CountedMalloc, CountedCalloc, CountedRealloc, realFree);
    largestAllocation = 0;
    Key(VK_F7);
    SDL_SetMemoryFunctions(realMalloc, realCalloc, realRealloc, realFree);
    EXPECT_LE(largestAllocation, size_t(SAVE_PICTURE_WIDTH * SAVE_PICTURE_HEIGHT * 4));
    for (int32_t i = 0; i < SAVE_SLOT_COUNT; ++i) {
        EXPECT_EQ(ShownSlotScreen(e)->entries[i].state, SLOT_READY) << i;
        EXPECT_EQ(ShownSlotScreen(e)->entries[i].picture.pixels != nullptr, i == SAVE_SLOT_COUNT - 1) << i;
    }
    Key(VK_ESCAPE);
}

}  // namespace
