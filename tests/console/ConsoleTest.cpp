// The console's screen editor, commands and drawing.
#include <algorithm>
#include <filesystem>

#include "console/Console.h"
#include "content/Game.h"
#include "frame/Input.h"
#include "save/Slots.h"
#include "support/EngineFixture.h"
#include "ui/Icon.h"
#include "ui/Inventory.h"

namespace {

// Drives the console through key and character messages and judges it by the engine's screen,
// scrollback and cursor fields, and by the notes and log lines that result. Each test starts with
// the console already shown. Commands are typed on row 0 after Tab, so an answer is read from row
// 1 down to the cursor. The drawing test reads pixels of the composed frame instead, and a last
// test, which needs no engine, checks the image of the console font.
class ConsoleTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        SetDebugMode(e, 1);
        Start();
        // F12 toggles the console, so a test that presses it again hides it.
        Key(VK_F12);
        // A fatal failure here keeps the test body from running against a hidden console.
        ASSERT_EQ(e->consoleShown, 1);
    }
    std::string Row(int32_t r) const {
        std::string s(e->consoleScreen[r], CONSOLE_COLUMNS);
        // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is an
        // empty string.
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }
    // Unlike Row, this keeps trailing blanks.
    std::string Back(int32_t r) const { return std::string(e->consoleScrollback[r], CONSOLE_COLUMNS); }
    // Types a line at column 0 of a fresh row and presses Enter; answers the rows it printed.
    std::vector<std::string> Type(const std::string& line) {
        Key(VK_TAB);
        // The cast keeps a char above 127 from being sign-extended into a negative message
        // parameter.
        for (char c : line) Post(WM_CHAR, uint8_t(c));
        Key(VK_HOME);
        Key(VK_RETURN);
        std::vector<std::string> rows;
        // The cursor rests on the row after the last one printed, so that row is left out. With
        // "ready." alone the cursor is on row 2 and only row 1 is returned.
        for (int32_t r = 1; r < e->cursorRow; ++r) rows.push_back(Row(r));
        return rows;
    }
    void AddScene(int32_t id, const char* name) {
        SceneSetup s{.id = id, .reserved = 0, .name = name, .backgroundFile = "", .x = 0, .y = 0, .width = 640,
            .height = 480, .viewX = 0, .viewY = 0, .handler = nullptr};
        CreateScene(e, &s);
    }
};

}  // namespace

TEST_F(ConsoleTest, CommandsAnswerAsTheTableSays) {
    // The ids show that the console reads numbers as hexadecimal: decimal 3000 is bb8, while
    // "scene 3000" means 0x3000, which is 12288. "scenes" lists the scene created last first.
    AddScene(0x3000, "Twelve two eight eight");
    AddScene(3000, "Bix's Office");
    AddScene(3001, "SFO Airport");
    struct Case {
        const char* line;
        std::vector<std::string> answer;
    } cases[] = {
        {"scene bb8", {"ready."}},
        {"scene 3000", {"ready."}},  // 0x3000 exists too
        {"scene 3002", {"could not activate scene", "ready."}},
        {"scene", {"illegal parameter", "ready."}},
        {"scene 12345678", {"illegal parameter", "ready."}},
        {"scene xyz", {"illegal parameter", "ready."}},
        {"fpsx", {"unknown command", "ready."}},
        {"FPS", {"unknown command", "ready."}},
        {"  scenes  ", {"bb9 SFO Airport", "bb8 Bix's Office", "3000 Twelve two eight eight", "ready."}},
        {"ready.", {"unknown command", "ready."}},
        {"help", {"type ? for a command list", "ready."}},
        {"help me", {"type ? for a command list", "ready."}},
        {"icons", {"ready."}},
        {"addicon 3e8", {"could not add icon", "ready."}},
        {"removeicon", {"illegal parameter", "ready."}},
        {"fps", {"0", "ready."}},
        {"updates average", {"0", "ready."}},
    };
    for (const Case& c : cases) EXPECT_EQ(Type(c.line), c.answer) << c.line;
    // The last scene command the table expects to succeed chose 0x3000, so this one has to switch
    // the active scene, not merely leave it.
    Type("scene bb8");
    EXPECT_EQ(ActiveSceneId(e), 3000);
}

// Slots are 1 to 8, the first and the last taken like any other; nothing is written
// or loaded for a number outside.
TEST_F(ConsoleTest, SaveAndLoadTakeEverySlotFromOneToEight) {
    const std::vector<std::string> ready{"ready."}, refused{"illegal parameter", "ready."};
    struct Case {
        int32_t slot;
        bool taken;
    } cases[] = {{0, false}, {1, true}, {8, true}, {9, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        const std::string slot = std::to_string(c.slot);
        EXPECT_EQ(Type("save " + slot), c.taken ? ready : refused);
        // Drops what the save raised, so that only notes from the load are compared. A refused
        // slot must raise no loaded note at all.
        notes.clear();
        EXPECT_EQ(Type("load " + slot), c.taken ? ready : refused);
        const std::vector<Note> loaded{{0, TARGET_ENGINE, NOTIFY_GAME_LOADED, c.slot, 0}};
        EXPECT_EQ(NotesWith(NOTIFY_GAME_LOADED), c.taken ? loaded : std::vector<Note>{});
    }
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(SlotPath(1)).parent_path()))
        files.push_back(entry.path().filename().string());
    // A directory iterator gives names in no particular order. The exact list also shows that
    // slots 0 and 9 left no file behind.
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<std::string>{"slot1.sav", "slot8.sav"}));
}

TEST_F(ConsoleTest, StatisticsAndIconCommandsReadTheEngine) {
    // Four different values, so that a command reading the wrong field is noticed; the negative
    // one also checks that the sign is printed.
    e->frameStatistics.framesLastSecond = 61;
    e->frameStatistics.averageFrames = -7;
    e->frameStatistics.updatesLastSecond = 20;
    e->frameStatistics.averageUpdates = 21;
    EXPECT_EQ(Type("fps"), (std::vector<std::string>{"61", "ready."}));
    EXPECT_EQ(Type("fps average"), (std::vector<std::string>{"-7", "ready."}));
    EXPECT_EQ(Type("updates"), (std::vector<std::string>{"20", "ready."}));
    EXPECT_EQ(Type("updates average"), (std::vector<std::string>{"21", "ready."}));
    InventorySetup inv{.id = ID_INVENTORY, .shown = 1, .code = CODE_INVENTORY, .x = 322, .y = 386, .height = 94,
        .width = 318, .background = "", .rows = 2, .columns = 5, .gridX = 0, .gridY = 0, .cellWidth = 64,
        .cellHeight = 48};
    SetupInventory(e, &inv);
    IconSetup book{.id = 1000, .name = "book", .frameFiles = "", .frameDelay = 1, .holdFrame = 0, .holdDelay = 1,
        .keyRed = 255, .keyGreen = 0, .keyBlue = 255, .twoObjects = 0};
    CreateIcon(e, &book);
    // Setting up the inventory may have raised notes of its own; the count below is for addicon
    // alone.
    notes.clear();
    EXPECT_EQ(Type("addicon 3e8"), (std::vector<std::string>{"ready."}));
    EXPECT_EQ(e->inventory->items->icon->id, 1000);
    EXPECT_EQ(NotesWith(CODE_INVENTORY).size(), 1u);  // laid out
    // 3E8 and 3e8 are both 1000. The icon is already in the inventory, so it is refused a second
    // time, just as a second removal is refused below.
    EXPECT_EQ(Type("addicon 3E8"), (std::vector<std::string>{"could not add icon", "ready."}));
    EXPECT_EQ(Type("icons"), (std::vector<std::string>{"3e8 book", "ready."}));
    EXPECT_EQ(Type("removeicon 3e8"), (std::vector<std::string>{"ready."}));
    EXPECT_EQ(Type("removeicon 3e8"), (std::vector<std::string>{"could not remove icon", "ready."}));
}

// Thirteen rows, and the two of saved games in their alphabetical places.
TEST_F(ConsoleTest, QuestionMarkListsFifteenFullRows) {
    Key(VK_TAB);
    Post(WM_CHAR, '?');
    Key(VK_HOME);
    Key(VK_RETURN);
    // Compared over all 40 columns, since Row would trim the padding: the title takes 17
    // characters and 23 blanks fill the row. Two heading rows, twelve commands and a closing rule
    // make rows 1 to 15.
    EXPECT_EQ(std::string(e->consoleScreen[1], 40), " console commands" + std::string(23, ' '));
    EXPECT_EQ(std::string(e->consoleScreen[2], 40), std::string(40, '-'));
    EXPECT_EQ(Row(3), " ?");
    EXPECT_EQ(Row(7), " icons");
    EXPECT_EQ(Row(8), " load NUMBER");
    EXPECT_EQ(Row(9), " removeicon NUMBER");
    EXPECT_EQ(Row(10), " save NUMBER");
    EXPECT_EQ(Row(14), " updates <average>");
    // The last row wrapped the cursor to row 16; "ready." follows on the next.
    EXPECT_EQ(Row(15), std::string(40, '-'));
    EXPECT_EQ(Row(16), "");
    EXPECT_EQ(Row(17), "ready.");
}

TEST_F(ConsoleTest, ShutdownAsksUnlessForced) {
    SetDebugMode(e, 4);
    // Answering 0 to the quit request refuses it, so the plain command must leave the window
    // standing.
    onGame = [](int32_t, int32_t code, int32_t, int32_t) { return code == NOTIFY_QUIT_REQUEST ? 0 : 1; };
    Type("shutdown");
    EXPECT_EQ(NotesWith(NOTIFY_QUIT_REQUEST).size(), 1u);
    EXPECT_NE(WIN_NullWindow(), nullptr);
    Type("shutdown force");
    // The notes were not cleared, so a count still at 1 means the forced shutdown did not ask.
    // Type reads the screen after the window has gone, so the engine must outlive its window.
    EXPECT_EQ(NotesWith(NOTIFY_QUIT_REQUEST).size(), 1u);
    EXPECT_EQ(WIN_NullWindow(), nullptr);
    EXPECT_TRUE(Logged("Shutdown() method called!"));
}

TEST_F(ConsoleTest, EnterOnAnEmptyRowOnlyMovesTheCursor) {
    Key(VK_TAB);
    Key(VK_RETURN);
    EXPECT_EQ(e->cursorRow, 1);
    EXPECT_EQ(Row(0), "");
    // No "ready." here: an empty row is not run as a command.
    EXPECT_EQ(Row(1), "");
}

TEST_F(ConsoleTest, TypingPastRow24ScrollsOnce) {
    Key(VK_TAB);
    Key(VK_END);
    // End puts the cursor on row 24. Forty characters fill that row and wrap, which scrolls them
    // up to row 23; the "b" then lands in column 0 of the new row 24 and leaves the cursor in
    // column 1.
    const std::string typed = std::string(40, 'a') + "b";
    for (char c : typed) Post(WM_CHAR, uint8_t(c));
    EXPECT_EQ(Row(23), std::string(40, 'a'));
    EXPECT_EQ(Row(24), "b");
    EXPECT_EQ(e->cursorRow, 24);
    EXPECT_EQ(e->cursorColumn, 1);
}

TEST_F(ConsoleTest, ScrolledRowsGoToTheScrollbackPages) {
    Key(VK_TAB);
    Post(WM_CHAR, 'z');
    Key(VK_END);
    Key(VK_DOWN);  // scrolls once: row 0 becomes the newest scrollback row
    // Row 74 is the newest of the 75 scrollback rows, which make three pages of 25.
    EXPECT_EQ(Back(74).substr(0, 1), "z");
    // One press more than there are pages; the page stops at 3.
    for (int i = 0; i < 4; ++i) Key(VK_PRIOR);
    EXPECT_EQ(e->scrollbackPage, 3);
    Key(VK_NEXT);
    Key(VK_NEXT);
    EXPECT_EQ(e->scrollbackPage, 1);
    Frame(10);
    // Page 1 shows the newest 25 scrollback rows: "z" is its last row.
    Post(WM_CHAR, 'q');
    // Typing returns to page 0, the live screen.
    EXPECT_EQ(e->scrollbackPage, 0);
}

TEST_F(ConsoleTest, EditingKeysAtTheEdges) {
    Key(VK_TAB);
    // Forty characters fill row 0 and wrap the cursor to column 0 of row 1, so one Up and 39
    // Rights reach the "y".
    for (char c : std::string(39, 'x') + "y") Post(WM_CHAR, uint8_t(c));
    // Delete on column 39 blanks only column 39.
    Key(VK_UP);
    for (int i = 0; i < 39; ++i) Key(VK_RIGHT);
    EXPECT_EQ(e->cursorColumn, 39);
    Key(VK_DELETE);
    EXPECT_EQ(Row(0), std::string(39, 'x'));
    // Insert does nothing while column 39 holds a character.
    Key(VK_HOME);
    // Typing overwrites: the "w" replaces the first "x" and the rest of the row does not move.
    Post(WM_CHAR, 'w');
    Key(VK_END);
    Key(VK_UP);
    // With the Up before it this makes 24, from row 24 to row 0.
    for (int i = 0; i < 23; ++i) Key(VK_UP);
    Key(VK_HOME);
    for (int i = 0; i < 39; ++i) Key(VK_RIGHT);
    Post(WM_CHAR, 'k');  // fills column 39, wraps to row 1
    Key(VK_HOME);
    Key(VK_INSERT);
    EXPECT_EQ(Row(0), "w" + std::string(38, 'x') + "k");
    // Backspace at column 0 of row 5 goes to column 39 of row 4 and blanks it.
    Key(VK_END);
    for (int i = 0; i < 19; ++i) Key(VK_UP);
    EXPECT_EQ(e->cursorRow, 5);
    // Written straight into the screen, so that the blank found later can only come from the
    // Backspace.
    e->consoleScreen[4][39] = '#';
    Key(VK_BACK);
    EXPECT_EQ(e->cursorRow, 4);
    EXPECT_EQ(e->cursorColumn, 39);
    EXPECT_EQ(e->consoleScreen[4][39], ' ');
    // Left at column 0 of row 0 stays.
    Key(VK_HOME);
    Key(VK_LEFT);
    EXPECT_EQ(e->cursorRow, 0);
    EXPECT_EQ(e->cursorColumn, 0);
}

TEST_F(ConsoleTest, OutputWhileHiddenShowsLaterAndOutputWhileABoxIsUpIsLost) {
    Key(VK_F12);
    ASSERT_EQ(e->consoleShown, 0);
    SetDebugMode(e, 4);
    Log(e->log, Info, "hidden line");
    Key(VK_F12);
    bool found = false;
    // Every row is searched, so the test does not depend on where earlier output left the cursor.
    for (int32_t r = 0; r < CONSOLE_ROWS; ++r) found |= Row(r) == "hidden line";
    EXPECT_TRUE(found);
    e->messageBoxShown = 1;
    // A new line would move the cursor down, so an unchanged row shows that the call had no
    // effect.
    const int32_t row = e->cursorRow;
    ConsolePrint(e, "lost");
    ConsoleNewLine(e);
    e->messageBoxShown = 0;
    EXPECT_EQ(e->cursorRow, row);
}

TEST_F(ConsoleTest, TheHelpersParseAndMatchExactly) {
    struct Hex {
        const char* text;
        bool ok;
        // At most seven digits are taken, so the largest value, 0xFFFFFFF, always fits a positive
        // int32_t. Signs and blanks are refused, so any trimming has to happen before ParseHex.
        int32_t value;
    } hex[] = {{"bb8", true, 3000}, {"BB8", true, 3000}, {"0", true, 0}, {"fffffff", true, 0xFFFFFFF},
               {"", false, 0},      {"12345678", false, 0}, {"12g", false, 0}, {"-1", false, 0}, {" 1", false, 0}};
    for (const Hex& h : hex) {
        int32_t v = -1;
        EXPECT_EQ(ParseHex(h.text, &v), h.ok) << h.text;
        // What the value holds after a refusal is not part of what is tested.
        if (h.ok) {
            EXPECT_EQ(v, h.value);
        }
    }
    EXPECT_TRUE(MatchWord("scene bb8", "scene"));
    EXPECT_TRUE(MatchWord("scene", "scene"));
    // The whole word must match, or "scenes" would be taken for "scene". Case counts here, though
    // not in hexadecimal digits.
    EXPECT_FALSE(MatchWord("scenes", "scene"));
    EXPECT_FALSE(MatchWord("Scene", "scene"));
    // Written as a subtraction because 2147483648 does not fit an int. This value has no positive
    // counterpart, so formatting cannot simply negate it.
    EXPECT_EQ(FormatDecimal(-2147483647 - 1), "-2147483648");
}

TEST_F(ConsoleTest, DrawnCentredOverTheFrameWithTheCursorInverse) {
    Frame(10);
    // The 320 by 200 console starts at (160, 140) in the 640 by 480 frame.
    const int32_t ox = (640 - 320) / 2, oy = (480 - 200) / 2;
    auto rgb = [](int32_t x, int32_t y) { return GRAPH_ColorToRgb(GRAPH_ReadPixel(x, y), 16); };
    // The expected colours go through the display's format and back, so they lose the same low
    // bits as the pixels read.
    const uint32_t background = GRAPH_ColorToRgb(GRAPH_MakeColor(0x60, 0x60, 0xC0), 16);
    const uint32_t ink = GRAPH_ColorToRgb(GRAPH_MakeColor(0xA0, 0xA0, 0xFF), 16);
    EXPECT_EQ(rgb(ox - 1, oy), 0u);
    EXPECT_EQ(rgb(ox, oy), background);
    EXPECT_EQ(rgb(ox + 319, oy + 199), background);
    // The cursor cell is inverse: its blank glyph is all ink.
    ASSERT_EQ(e->cursorColumn, 0);
    const int32_t cy = oy + 8 * e->cursorRow;
    EXPECT_EQ(rgb(ox + 3, cy + 3), ink);
    EXPECT_EQ(rgb(ox + 8 + 3, cy + 3), background);
    e->cursorOn = 0;
    Frame(10);
    EXPECT_EQ(rgb(ox + 3, cy + 3), background);
    // "ready." on row 5: the 'r' has ink somewhere in its cell.
    bool inked = false;
    // One inked pixel is enough, so the test does not depend on the glyph's shape. The cell covers
    // x 160 to 167 and y 180 to 187.
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x) inked |= rgb(ox + x, oy + 5 * 8 + y) == ink;
    EXPECT_TRUE(inked);
    EXPECT_TRUE(GRAPH_SaveBackBufferPng((::testing::TempDir() + "/console.png").c_str()));
}

TEST(ConsoleFont, ImageLayoutAndPalette) {
    const GraphFont* f = ConsoleFont();
    ASSERT_NE(f->bitplane, nullptr);
    EXPECT_EQ(f->bitplane->width, 128);
    EXPECT_EQ(f->bitplane->height, 128);
    EXPECT_EQ(f->bitplane->bitsPerPixel, 4);
    // Two pixels share a byte, so 128 pixels take 64 bytes and the whole image 8192. It holds 16
    // by 16 cells, one for each of 256 codes.
    EXPECT_EQ(f->bitplane->pitch, 64);
    EXPECT_EQ(f->cellWidth, 8);
    EXPECT_EQ(f->keyColor, 1u);
    EXPECT_EQ(f->pitchTable, nullptr);
    const uint8_t* p = f->bitplane->palette;
    EXPECT_EQ(std::vector<int>(p, p + 3), (std::vector<int>{0xC0, 0x60, 0x60}));
    // Entries are three bytes each, so entry 15, the ink, starts at byte 45. The bytes stand in
    // the reverse order of the arguments given to GRAPH_MakeColor in the drawing test.
    EXPECT_EQ(std::vector<int>(p + 45, p + 48), (std::vector<int>{0xFF, 0xA0, 0xA0}));
    for (int i = 3; i < 45; ++i) EXPECT_EQ(p[i], 0) << i;
    for (int i = 0; i < 8192; ++i) {
        const uint8_t hi = f->bitplane->pixels[i] >> 4, lo = f->bitplane->pixels[i] & 15;
        ASSERT_TRUE((hi == 0 || hi == 15) && (lo == 0 || lo == 15)) << i;
    }
    // Glyph 0 is blank, 128 + c inverts c, printable glyphs have ink.
    auto pixel = [&](int code, int x, int y) {
        // For 'A', code 65, the cell is column 1 of row 4, so its top left pixel is (8, 32), in
        // byte 32 * 64 + 4 = 2052. The high half of a byte is the left pixel.
        const int px = (code % 16) * 8 + x, py = (code / 16) * 8 + y;
        const uint8_t pair = f->bitplane->pixels[py * 64 + px / 2];
        return (px & 1) ? pair & 15 : pair >> 4;
    };
    for (int code = 0; code < 128; ++code) {
        int ink = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                ink += pixel(code, x, y) == 15;
                // Pixels are only 0 or 15, as checked above, so being different means being
                // inverse.
                ASSERT_NE(pixel(code, x, y), pixel(128 + code, x, y)) << code;
            }
        // Codes 1 to 31 may have ink or not; only their inversion is checked.
        if (code == 0 || code == ' ') {
            EXPECT_EQ(ink, 0) << code;
        } else if (code > ' ') {
            EXPECT_GT(ink, 0) << code;
        }
    }
}
