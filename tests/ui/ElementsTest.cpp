// The verb menu, the inventory, icons, fonts and timed texts.
#include <algorithm>

#include "command/Kinds.h"
#include "content/Game.h"
#include "frame/Button.h"
#include "frame/Pointer.h"
#include "frame/Targets.h"
#include "scene/SceneObject.h"
#include "support/EngineFixture.h"
#include "ui/CommandLine.h"
#include "ui/CommandMenu.h"
#include "ui/Font.h"
#include "ui/Icon.h"
#include "ui/Inventory.h"

namespace {

// Builds interface elements from setup structures, drives them with commands and window messages,
// and checks their fields, the notifications they raise and the pixels they draw. ElementsTest
// writes the pictures to disk and offers one helper for each kind of element; a test usually calls
// Start, adds what it needs, then sends input and lets frames pass. Notifications gather in the
// fixture's notes, so a test clears them just before the step it wants to judge. TargetsTest
// builds on this to compare the points that keyboard jumps choose with what a click at each point
// raises. The names listed here are in slot order, three to a row of the menu.
const char* const kVerbs[VERB_COUNT] = {"give", "pickup", "use", "open", "talkto", "push", "close", "lookat", "pull"};

class ElementsTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        WriteSolidBmp("menu.bmp", 288, 94, 0x303030);
        WriteSolidBmp("inventory.bmp", 318, 94, 0x404040);
        // The normal, disabled and highlighted pictures have different colours, so one pixel tells
        // which of them is drawn. Their size is that of a verb's rectangle.
        WriteSolidBmp("m.bmp", 92, 28, 0x0000C0);
        WriteSolidBmp("d.bmp", 92, 28, 0x606060);
        WriteSolidBmp("h.bmp", 92, 28, 0xF0F000);
        // The two top rows and two left columns are in the key colour the icons use, so the panel
        // must show through there.
        WriteBmp("item.bmp", 64, 48, [](int32_t x, int32_t y) { return x < 2 || y < 2 ? 0xFF00FFu : 0x00C000u; });
        WriteFont("font1.bmp");
    }

    // A 16 x 16 cell font of 8 x 8 cells, 8 bits, every glyph a 4-pixel bar in entry 9.
    static void WriteFont(const char* name) {
        std::string b = "BM";
        // Appends the low n bytes of a value, lowest first, as BMP headers store them.
        auto le = [&](uint32_t v, int n) {
            for (int i = 0; i < n; ++i) b.push_back(char(uint8_t(v >> (8 * i))));
        };
        // The size of the whole file: 54 bytes of headers, 256 palette entries of 4 bytes and 128
        // x 128 pixels, 17462 in all.
        le(54 + 1024 + 128 * 128, 4);
        le(0, 4);
        // The pixels start after the headers and the palette, at 1078.
        le(54 + 1024, 4);
        le(40, 4);
        le(128, 4);
        le(128, 4);
        le(1, 2);
        le(8, 2);
        le(0, 4);
        le(128 * 128, 4);
        le(0, 4);
        le(0, 4);
        le(256, 4);
        le(0, 4);
        // Entry 9 is white and the rest are black, so a drawn glyph stands out against a black
        // frame.
        for (int i = 0; i < 256; ++i) le(i == 9 ? 0x00FFFFFFu : 0, 4);
        // A BMP of positive height stores its bottom row first, hence the loop downwards. In each
        // cell the bar is 4 wide and 6 high; the rest is entry 15, which the tests' fonts name as
        // their key.
        for (int y = 127; y >= 0; --y)
            for (int x = 0; x < 128; ++x) b.push_back(char(x % 8 < 4 && y % 8 < 6 ? 9 : 15));
        WriteFile(name, b);
    }

    // The pointer names no frame files, so no cursor picture has to exist on disk.
    void AddPointer() {
        PointerSetup p{.id = ID_POINTER, .shown = 1, .frameFiles = "", .x = 0, .y = 0, .width = 32, .height = 32,
            .firstFrame = 0, .lastFrame = 0, .hotX = 0, .hotY = 0, .frameDelay = -1, .keyRed = 255, .keyGreen = 0,
            .keyBlue = 255};
        CreateMousePointer(e, &p);
    }
    // Fills all nine slots. The default of -1 matches no slot and leaves every verb enabled.
    // Offsets count from the menu's corner: slot 4 is in column 1 and row 1, so its offset is (98,
    // 34) and it stands at (98, 420) on the screen.
    void AddMenu(int32_t disabledSlot = -1) {
        CommandMenuSetup menu{};
        menu.id = 1;
        menu.x = 0;
        menu.y = 386;
        menu.height = 94;
        menu.width = 288;
        menu.background = "menu.bmp";
        menu.shown = 1;
        menu.defaultFormat = "walk~to~";
        for (int32_t i = 0; i < VERB_COUNT; ++i)
            menu.verbs[i] = VerbSetup{.id = ID_VERB_GIVE + i, .enabled = i == disabledSlot ? 0 : 1,
                .code = CODE_FIRST_VERB + i, .offsetX = 6 + 92 * (i % 3), .offsetY = 6 + 28 * (i / 3), .height = 28,
                .width = 92, .format = kVerbs[i], .normalImage = "m.bmp", .disabledImage = "d.bmp",
                .highlightedImage = "h.bmp", .shown = 1};
        SetupCommandMenu(e, &menu);
    }
    // Two rows of five cells, ten items to a page. Cell (column, row) starts at (322 + 64 *
    // column, 386 + 48 * row), which is where the positions in the tests below come from.
    void AddInventory() {
        InventorySetup inv{.id = ID_INVENTORY, .shown = 1, .code = CODE_INVENTORY, .x = 322, .y = 386, .height = 94,
            .width = 318, .background = "inventory.bmp", .rows = 2, .columns = 5, .gridX = 0, .gridY = 0,
            .cellWidth = 64, .cellHeight = 48};
        SetupInventory(e, &inv);
    }
    // Creates the icons with ids from 1000 upwards but puts none in the inventory; CMD_ADD_ICON
    // does that.
    void AddIcons(int32_t count) {
        for (int32_t i = 0; i < count; ++i) {
            const std::string name = "item " + std::to_string(i);
            IconSetup icon{.id = 1000 + i, .name = name.c_str(), .frameFiles = "item.bmp", .frameDelay = 1,
                .holdFrame = 0, .holdDelay = 1, .keyRed = 255, .keyGreen = 0, .keyBlue = 255, .twoObjects = i % 2};
            CreateIcon(e, &icon);
        }
    }
    // The scroll states reported since the notes were last cleared, oldest first. In each, 1 means
    // there are rows above the view and 2 means items below it; 3 is both and 0 neither.
    std::vector<int32_t> ScrollReports() {
        std::vector<int32_t> out;
        for (const Note& n : NotesWith(CODE_INVENTORY))
            if (n.p1 == INVENTORY_SCROLL_STATE) out.push_back(n.p2);
        return out;
    }
    // Reads the back buffer and widens the pixel to 24 bits. In a 16-bit mode the colour loses its
    // low bits on the way, so an expected value can differ slightly from the one written to the
    // picture.
    uint32_t Rgb(int32_t x, int32_t y) { return GRAPH_ColorToRgb(GRAPH_ReadPixel(x, y), GRAPH_BackBuffer().depth); }
    // A verb's sprite has frame 0 for the normal picture, 1 for the disabled and 2 for the
    // highlighted one. The sprite is null while the window is away.
    Verb* VerbAt(int32_t slot) { return e->commandMenu->verbs[slot]; }
};

}  // namespace

TEST_F(ElementsTest, VerbsHighlightWithinTheirRectangleAndClick) {
    Start();
    AddPointer();
    AddMenu();
    Move(98, 392);  // the left and top edges belong to slot 1
    EXPECT_EQ(VerbAt(1)->sprite->frame, 2);
    EXPECT_EQ(VerbAt(0)->sprite->frame, 0);
    notes.clear();
    // The message packs the point into one number: x in the low 16 bits, y above them.
    Post(WM_LBUTTONDOWN, 0, 98 + 392 * 65536);
    EXPECT_EQ(NotesWith(CODE_FIRST_VERB + 1), (std::vector<Note>{{0, ID_VERB_GIVE + 1, CODE_FIRST_VERB + 1, 1, 0}}));
    Frame(10);
    EXPECT_EQ(Rgb(100, 395), GRAPH_ColorToRgb(GRAPH_MakeColor(0xF0, 0xF0, 0), 16));  // the highlighted image
    // Slot 0 shows its normal picture. Its blue 0xC0 keeps 5 bits, 24, which widen to 24 * 8 + 24
    // / 4 = 198, or 0xC6.
    EXPECT_EQ(Rgb(10, 395), 0x0000C6u);
    // 0x30 comes back as 0x31 in the 5-bit red and blue but stays 0x30 in the 6-bit green.
    EXPECT_EQ(Rgb(3, 388), 0x313031u);   // the menu's background around the verbs
    EXPECT_TRUE(GRAPH_SaveBackBufferPng((::testing::TempDir() + "/verbs.png").c_str()));
}

TEST_F(ElementsTest, EnablingAndHidingVerbsShowsInTheirFrames) {
    Start();
    AddPointer();
    AddMenu(2);
    EXPECT_EQ(VerbAt(2)->sprite->frame, 1);
    Move(200, 392);  // over slot 2, which is disabled
    // Being pointed at does not change a disabled verb's picture, and the press below raises no
    // notification.
    EXPECT_EQ(VerbAt(2)->sprite->frame, 1);
    notes.clear();
    Press(200, 392);
    EXPECT_TRUE(NotesWith(CODE_FIRST_VERB + 2).empty());
    // The verbs' ids start at 2, so 4 is slot 2. With 0 as the last value the command switches a
    // verb between enabled and disabled; with 1, as for slot 3 below, between visible and hidden.
    EXPECT_EQ(Command(4, CMD_SET_SHOWN, 1, 0), 1);
    // The pointer still rests on the verb, so enabling it highlights it at once, without another
    // move.
    EXPECT_EQ(VerbAt(2)->sprite->frame, 2);
    EXPECT_EQ(Command(4, CMD_GET_SHOWN, 0, 0), 1);
    Command(4, CMD_SET_SHOWN, 0, 0);
    EXPECT_EQ(VerbAt(2)->sprite->frame, 1);
    Command(5, CMD_SET_SHOWN, 0, 1);  // hide slot 3 only
    EXPECT_EQ(VerbAt(3)->sprite->visible, 0);
    EXPECT_EQ(VerbAt(4)->sprite->visible, 1);
    Command(1, CMD_SET_SHOWN, 0);
    for (int32_t i = 0; i < VERB_COUNT; ++i) EXPECT_EQ(VerbAt(i)->sprite->visible, 0) << i;
    Command(1, CMD_SET_SHOWN, 1);
    // The menu's own switch must not overwrite a verb's: slot 3 was hidden by itself and stays
    // hidden when the menu returns.
    for (int32_t i = 0; i < VERB_COUNT; ++i) EXPECT_EQ(VerbAt(i)->sprite->visible, i == 3 ? 0 : 1) << i;
    // An enabled but hidden verb is neither highlighted nor clickable.
    notes.clear();
    // The point (10, 420) is inside slot 3, whose top edge is at 386 + 6 + 28.
    Press(10 + 92 * 0, 392 + 28);
    EXPECT_TRUE(NotesWith(CODE_FIRST_VERB + 3).empty());
}

TEST_F(ElementsTest, MenuMovesItsVerbsAndPlacesThemScaled) {
    Start(800, 600, 16);
    AddPointer();
    AddMenu();
    // At 800 x 600 everything is 1.25 times as large, with fractions dropped: 98 becomes 122.5 and
    // so 122, and 392 becomes 490.
    EXPECT_EQ(VerbAt(1)->sprite->x, 122);
    EXPECT_EQ(VerbAt(1)->sprite->y, 490);
    EXPECT_EQ(Command(1, CMD_SET_POSITION, 10, 300), 1);
    // A position comes back packed as y * 65536 + x: 300 * 65536 + 10.
    EXPECT_EQ(Command(1, CMD_GET_POSITION), 19660810);
    // A verb answers with its offset inside the menu, which the menu's move leaves alone, while
    // its field x below is on the screen: 10 + 98 = 108.
    EXPECT_EQ(Command(3, CMD_GET_POSITION), 6 * 65536 + 98);
    EXPECT_EQ(VerbAt(1)->x, 108);
    EXPECT_EQ(Command(3, CMD_SET_POSITION, 0, 0), 1);
    // Offset 0 puts the verb at the menu's x of 10, which scales to 12.5 and is cut to 12.
    EXPECT_EQ(VerbAt(1)->sprite->x, 12);
    EXPECT_EQ(Command(1, CMD_DELETE), 1);
    EXPECT_EQ(e->commandMenu, nullptr);
}

TEST_F(ElementsTest, FourteenItemsScrollAsTheGameExpects) {
    Start();
    AddPointer();
    AddInventory();
    AddIcons(14);
    // 15 is the inventory's id. Each new item goes to the front of the list, so the last one
    // added, 1013, takes the first cell.
    for (int32_t id = 1000; id < 1014; ++id) Command(15, CMD_ADD_ICON, id);
    EXPECT_EQ(ScrollReports().back(), 2);
    EXPECT_EQ(e->inventory->items->icon->id, 1013);
    EXPECT_EQ(FindIcon(e, 1013)->sprite->x, 322);
    EXPECT_EQ(FindIcon(e, 1012)->sprite->x, 386);
    // 1008 is the sixth item from the front and so the first of the second row, at 386 + 48.
    EXPECT_EQ(FindIcon(e, 1008)->sprite->y, 434);
    // Ten items fit, 1013 down to 1004; 1003 is the eleventh and has to be hidden.
    EXPECT_EQ(FindIcon(e, 1003)->sprite->visible, 0);
    notes.clear();
    // 1 scrolls down. Fourteen items fill three rows, yet the view may go on to row 3. The fourth
    // step moves nothing but still returns 1 and still reports, so the return value does not tell
    // whether the view moved.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Command(15, CMD_SCROLL, 1), 1);
    EXPECT_EQ(ScrollReports(), (std::vector<int32_t>{1, 1, 1, 1}));
    EXPECT_EQ(e->inventory->scrollRow, 3);
    notes.clear();
    Command(15, CMD_SCROLL, 0);
    Command(15, CMD_SCROLL, 0);
    Command(15, CMD_SCROLL, 0);
    // 0 scrolls up. The view is already at the top, and again the command succeeds and repeats the
    // report.
    EXPECT_EQ(Command(15, CMD_SCROLL, 0), 1);
    EXPECT_EQ(e->inventory->scrollRow, 0);
    // A direction that is neither 0 nor 1 is refused and adds no report, as the list below shows.
    EXPECT_EQ(Command(15, CMD_SCROLL, 2), 0);
    EXPECT_EQ(ScrollReports(), (std::vector<int32_t>{1, 1, 2, 2}));
    EXPECT_EQ(Command(15, CMD_ADD_ICON, 1003), 0);  // already carried
    EXPECT_EQ(Command(15, CMD_ADD_ICON, 4242), 0);  // no such icon
}

// The down flag at the edges of a full page: 2 rows of 5 hold exactly 10 items.
TEST_F(ElementsTest, TheDownFlagAppearsOnlyWhenAnItemLiesBelowTheView) {
    // The number of items carried, the rows scrolled down, and the last report expected. With 16
    // items and one row down the view holds items 5 to 14 counted from 0, so item 15 lies below
    // and a row above: 2 + 1 = 3. With 15 items nothing lies below, which leaves 1.
    struct Case {
        int32_t items, scrolls, report;
    } cases[] = {
        {9, 0, 0},  {10, 0, 0}, {11, 0, 2}, {11, 1, 1},  // one page exactly, then one item more
        {15, 1, 1}, {16, 1, 3}, {20, 1, 3}, {20, 2, 1},  // the last page after scrolling
        {21, 2, 3}, {21, 3, 1},
    };
    Start();
    AddPointer();
    AddInventory();
    AddIcons(21);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.items) + " items, " + std::to_string(c.scrolls) + " rows down");
        while (e->inventory->scrollRow > 0) Command(15, CMD_SCROLL, 0);
        for (int32_t id = 1000; id < 1021; ++id) Command(15, CMD_REMOVE_ICON, id);
        for (int32_t id = 1000; id < 1000 + c.items; ++id) Command(15, CMD_ADD_ICON, id);
        for (int32_t i = 0; i < c.scrolls; ++i) Command(15, CMD_SCROLL, 1);
        // If the view stood at another row, the report would belong to another case, so the test
        // stops here.
        ASSERT_EQ(e->inventory->scrollRow, c.scrolls);
        EXPECT_EQ(ScrollReports().back(), c.report);
    }
}

TEST_F(ElementsTest, InventoryCellsHoverAndClick) {
    Start();
    AddPointer();
    AddInventory();
    AddIcons(7);
    for (int32_t id = 1000; id < 1007; ++id) Command(15, CMD_ADD_ICON, id);
    notes.clear();
    // The last pixel of the first cell, which covers x 322 to 385 and y 386 to 433. One step
    // further in both directions is the cell diagonally below.
    Move(385, 433);  // cell (0, 0): item 0, icon 1006
    Move(386, 434);  // cell (1, 1): item 6, icon 1000
    Move(387, 435);  // the same cell: nothing new
    Move(450, 434);  // cell (2, 1): empty
    Move(451, 434);
    Move(10, 10);    // off the grid
    std::vector<int32_t> hovers;
    for (const Note& n : NotesWith(CODE_INVENTORY))
        if (n.p1 == INVENTORY_ICON_HOVER) hovers.push_back(n.p2);
    // A hover is reported when the icon under the pointer changes, not on every move. The empty
    // cell gives a single 0, and leaving the grid from there gives nothing more.
    EXPECT_EQ(hovers, (std::vector<int32_t>{1006, 1000, 0}));
    notes.clear();
    Press(386, 434);
    Press(450, 434);  // an empty cell raises nothing
    std::vector<int32_t> clicks;
    for (const Note& n : NotesWith(CODE_INVENTORY))
        if (n.p1 == INVENTORY_ICON_CLICKED) clicks.push_back(n.p2);
    EXPECT_EQ(clicks, (std::vector<int32_t>{1000}));
    // Hidden, it reports nothing and hides every icon.
    notes.clear();
    Command(15, CMD_SET_SHOWN, 0);
    Move(386, 434);
    Press(386, 434);
    // Hiding the inventory raises no note of its own either, since the notes were cleared before
    // the command.
    EXPECT_TRUE(NotesWith(CODE_INVENTORY).empty());
    EXPECT_EQ(FindIcon(e, 1000)->sprite->visible, 0);
    Command(15, CMD_SET_SHOWN, 1);
    // Showing it again reports the scroll state afresh: seven items fit on one page, so 0.
    EXPECT_EQ(ScrollReports(), (std::vector<int32_t>{0}));
}

TEST_F(ElementsTest, ReplaceListsAnIconTwiceAndRemoveTakesTheFirst) {
    Start();
    AddInventory();
    AddIcons(2);
    Command(15, CMD_ADD_ICON, 1000);
    Command(15, CMD_ADD_ICON, 1001);
    // The list is 1001, 1000 at this point. The replacement changes the second entry in place,
    // although 1001 is already carried and CMD_ADD_ICON would refuse it.
    EXPECT_EQ(Command(15, CMD_REPLACE_ICON, 1000, 1001), 1);
    EXPECT_EQ(e->inventory->items->icon->id, 1001);
    EXPECT_EQ(e->inventory->items->next->icon->id, 1001);
    // One removal takes one entry, so the second listing of the same icon stays.
    EXPECT_EQ(Command(15, CMD_REMOVE_ICON, 1001), 1);
    ASSERT_NE(e->inventory->items, nullptr);
    EXPECT_EQ(e->inventory->items->next, nullptr);
    EXPECT_EQ(Command(15, CMD_REPLACE_ICON, 1000, 1001), 0);  // 1000 is not carried
    EXPECT_EQ(Command(15, CMD_REMOVE_ICON, 1000), 0);
}

TEST_F(ElementsTest, IconsAreDrawnAtTheirCellsTopLeftOverThePanel) {
    Start();
    AddInventory();
    AddIcons(2);
    Command(15, CMD_ADD_ICON, 1000);
    Command(15, CMD_ADD_ICON, 1001);
    Frame(10);
    // Both points must show the panel: the first is in the icon's two-pixel key border, the second
    // in a cell of the lower row that holds no item.
    EXPECT_EQ(Rgb(322 + 1, 386 + 1), Rgb(322 + 100, 386 + 60));  // the key shows the panel
    EXPECT_EQ(Rgb(322 + 2, 386 + 2), 0x00C300u);                   // the icon's first opaque pixel
    EXPECT_EQ(Rgb(386 + 2, 386 + 2), 0x00C300u);                   // the second cell
    EXPECT_TRUE(GRAPH_SaveBackBufferPng((::testing::TempDir() + "/inventory.png").c_str()));
}

TEST_F(ElementsTest, DeletingACarriedIconUpdatesTheInventory) {
    Start();
    AddInventory();
    AddIcons(3);
    for (int32_t id = 1000; id < 1003; ++id) Command(15, CMD_ADD_ICON, id);
    notes.clear();
    // The number of log lines before the command, so that the check below reads only what the
    // deletion adds.
    const size_t before = LogLines().size();
    EXPECT_EQ(Command(1001, CMD_DELETE), 1);
    EXPECT_EQ(LogSince(before)[0], "Freeing a single icon: item 1...freed.");
    // The list was 1002, 1001, 1000; the neighbours must be joined when the middle icon goes, or
    // the inventory would keep pointing at a deleted one.
    EXPECT_EQ(e->inventory->items->icon->id, 1002);
    EXPECT_EQ(e->inventory->items->next->icon->id, 1000);
    EXPECT_EQ(ScrollReports().size(), 1u);
    // The id is gone after the first deletion, so a second one finds nothing.
    EXPECT_EQ(Command(1001, CMD_DELETE), 0);
}

TEST_F(ElementsTest, TwoIconsWithOneIdFindTheFirst) {
    Start();
    IconSetup a{.id = 1000, .name = "first", .frameFiles = "item.bmp", .frameDelay = 1, .holdFrame = 0, .holdDelay = 1,
        .keyRed = 255, .keyGreen = 0, .keyBlue = 255, .twoObjects = 0};
    IconSetup b{.id = 1000, .name = "second", .frameFiles = "item.bmp", .frameDelay = 1, .holdFrame = 0, .holdDelay = 1,
        .keyRed = 255, .keyGreen = 0, .keyBlue = 255, .twoObjects = 0};
    CreateIcon(e, &a);
    CreateIcon(e, &b);
    EXPECT_STREQ(FindIcon(e, 1000)->name, "first");
    // Deletes the icon that the look-up finds, so the second one becomes reachable under the same
    // id.
    Command(1000, CMD_DELETE);
    EXPECT_STREQ(FindIcon(e, 1000)->name, "second");
}

TEST_F(ElementsTest, CarriedIconsAnimateInInventoryOrder) {
    Start();
    AddInventory();
    // The three frames use the same picture, so the animation is followed through the frame number
    // and not through pixels.
    IconSetup sushi{.id = 1011, .name = "sushi", .frameFiles = "item.bmp|item.bmp|item.bmp", .frameDelay = 3,
        .holdFrame = 0, .holdDelay = 3, .keyRed = 255, .keyGreen = 0, .keyBlue = 255, .twoObjects = 1};
    CreateIcon(e, &sushi);
    IconSetup still{.id = 1012, .name = "still", .frameFiles = "item.bmp", .frameDelay = 1, .holdFrame = 0,
        .holdDelay = 1, .keyRed = 255, .keyGreen = 0, .keyBlue = 255, .twoObjects = 0};
    CreateIcon(e, &still);
    Command(15, CMD_ADD_ICON, 1011);
    std::vector<int32_t> frames;
    for (int i = 0; i < 12; ++i) {
        // Each step of 48 ms brings one tick.
        Frame(48);
        frames.push_back(FindIcon(e, 1011)->frame);
    }
    // With a delay of 3 the frame changes on every fourth tick: on the 4th, the 8th and the 12th,
    // where it returns to 0.
    EXPECT_EQ(frames, (std::vector<int32_t>{0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 0}));
    EXPECT_EQ(FindIcon(e, 1012)->tick, 0);  // not carried: no animation
}

TEST_F(ElementsTest, FontPaletteEntriesAndTheirRefusals) {
    Start();
    FontSetup font{.id = ID_FONT, .image = "font1.bmp", .keyRed = 15, .keyGreen = 0, .keyBlue = 0, .pitchParameter = 0};
    CreateTextFont(e, &font);
    Font* f = FindFont(e, 2000);
    ASSERT_NE(f->bitplane.palette, nullptr);
    // The colour is given as 0xRRGGBB, while the palette keeps blue, green and red in that order.
    // Entry 9 therefore occupies bytes 27 to 29.
    EXPECT_EQ(Command(2000, CMD_SET_PALETTE_ENTRY, 9, 0xE07400), 1);
    EXPECT_EQ(f->bitplane.palette[27], 0x00);
    EXPECT_EQ(f->bitplane.palette[28], 0x74);
    EXPECT_EQ(f->bitplane.palette[29], 0xE0);
    // Valid entries are 0 to 255; the values just outside either end must be refused.
    EXPECT_EQ(Command(2000, CMD_SET_PALETTE_ENTRY, 256, 0x123456), 0);
    EXPECT_EQ(Command(2000, CMD_SET_PALETTE_ENTRY, -1, 0x123456), 0);
    EXPECT_EQ(f->glyphFont.cellWidth, 8);
    // For a font of 8 bits the key is a palette index taken from keyRed, not a colour.
    EXPECT_EQ(f->glyphFont.keyColor, 15u);
    // The advance is 4, the width of the bar in the picture, and not the 8 of the cell.
    EXPECT_EQ(f->glyphFont.pitchTable[uint8_t{'A'}], 4);
}

TEST_F(ElementsTest, FontsStretchInQuarterSteps) {
    Start(1024, 768, 16);
    EXPECT_EQ(e->scaleX, 491520);
    FontSetup font{.id = ID_FONT, .image = "font1.bmp", .keyRed = 15, .keyGreen = 0, .keyBlue = 0, .pitchParameter = 0};
    CreateTextFont(e, &font);
    // 1.6 is cut down to the quarter step below it. At 1.5 the 8-pixel cells become exactly 12
    // pixels wide; at 1.6 they would not be a whole number.
    EXPECT_EQ(FindFont(e, 2000)->bitplane.width, 192);  // x1.5, not x1.6
    EXPECT_EQ(FindFont(e, 2000)->bitplane.bitsPerPixel, 8);
    EXPECT_EQ(FindFont(e, 2000)->glyphFont.cellWidth, 12);
}

TEST_F(ElementsTest, FontsWorkBeforeTheEngineRuns) {
    FontSetup font{.id = ID_FONT, .image = "font1.bmp", .keyRed = 15, .keyGreen = 0, .keyBlue = 0, .pitchParameter = 0};
    CreateTextFont(e, &font);
    // The font is registered at once even though no engine runs yet; its picture must be there
    // after Start.
    ASSERT_NE(FindFont(e, 2000), nullptr);
    Start();
    EXPECT_EQ(FindFont(e, 2000)->bitplane.width, 128);
}

TEST_F(ElementsTest, TimedTextsLiveTheirDurationPlusOneTick) {
    Start();
    FontSetup font{.id = ID_FONT, .image = "font1.bmp", .keyRed = 15, .keyGreen = 0, .keyBlue = 0, .pitchParameter = 0};
    CreateTextFont(e, &font);
    // Four lifetimes: 0 ticks, 100 ticks, -1 for a text that stays until it is cleared, and 3
    // ticks in a font that does not exist.
    AddTextOverlay(e, "hello", 50, 450, 2000, 0);
    AddTextOverlay(e, "world", 220, 462, 2000, 100);
    AddTextOverlay(e, "ever", 0, 0, 2000, -1);
    AddTextOverlay(e, "nofont", 0, 20, 1234, 3);
    Frame(10);
    EXPECT_EQ(Rgb(50, 450), 0xFFFFFFu);
    Frame(40);  // the first tick: "hello" was drawn for one tick and goes
    EXPECT_NE(e->firstText, nullptr);
    EXPECT_STRNE(e->firstText->text, "hello");
    // Starts at 1 because the 40 ms frame above already brought the first tick.
    int32_t ticks = 1;
    // The bound of 200 ends the loop if "world" should never go; the count below then fails.
    while (e->firstText && std::string(e->firstText->text) != "ever" && ticks < 200) {
        Frame(48);
        ++ticks;
    }
    // "nofont" went after 4 ticks unseen; "world" after 101.
    EXPECT_EQ(ticks, 101);
    EXPECT_STREQ(e->firstText->text, "ever");
    // A removed font makes its text invisible, but it still ages.
    AddTextOverlay(e, "orphan", 300, 300, 2000, 2);
    // Deletes the font while two texts still name it by its id.
    Command(2000, CMD_DELETE);
    Frame(48);
    EXPECT_EQ(Rgb(300, 300), 0u);
    Frame(48);
    Frame(48);
    // Three ticks have passed, the duration of 2 plus one, so "orphan" is gone and only "ever" is
    // left.
    EXPECT_EQ(e->firstText->next, nullptr);
    ClearTextOverlays(e);
    EXPECT_EQ(e->firstText, nullptr);
}

// Game code may place a text anywhere an int32 reaches, and a font's pitch parameter may
// be any int32 too: the pen then runs far past either edge. What lies inside the frame
// is drawn, nothing else, and the frame is the one the visible part alone gives.
TEST_F(ElementsTest, TextsAnywhereDrawOnlyWhatFallsInsideTheFrame) {
    Start();
    // One plain font to compare with, one for each end of the pitch parameter, and one with a
    // small negative pitch that makes the pen step back.
    for (const auto& [id, pitch] : {std::pair{2000, 0}, {2001, INT32_MAX}, {2002, INT32_MIN}, {2003, -8}}) {
        FontSetup font{.id = id, .image = "font1.bmp", .keyRed = 15, .keyGreen = 0, .keyBlue = 0, .pitchParameter = pitch};
        CreateTextFont(e, &font);
    }
    // The length stops at the ends of an int32. If it wrapped round, a text running far right
    // would appear to run left.
    EXPECT_EQ(GRAPH_TextLength(&FindFont(e, 2001)->glyphFont, "hello"), INT32_MAX);
    EXPECT_EQ(GRAPH_TextLength(&FindFont(e, 2002)->glyphFont, "hello"), INT32_MIN);
    struct Text {
        const char* text;
        int32_t x, y, font;
    };
    // Each case beside the text that draws the same pixels with the plain font (none: nothing).
    const struct {
        Text far, same;
    } cases[] = {
        {{"hello", INT32_MAX - 5, 100, 2000}, {}},
        {{"hello", INT32_MAX, 100, 2000}, {}},
        {{"hello", INT32_MIN, 100, 2000}, {}},
        {{"hello", 100, INT32_MAX - 5, 2000}, {}},
        {{"hello", 100, INT32_MIN, 2000}, {}},
        {{"hello", INT32_MIN, INT32_MAX, 2000}, {}},
        {{"hello", 638, 476, 2000}, {"h", 638, 476, 2000}},         // cut at the corner
        {{"hello", 10, 30, 2001}, {"h", 10, 30, 2000}},             // the rest beyond the right edge
        {{"hello", 600, 30, 2002}, {"h", 600, 30, 2000}},           // the rest beyond the left edge
        {{"hello", INT32_MIN + 9, 30, 2003}, {}},                   // stepping back from the far left
        {{"hello", INT32_MAX - 5, 30, 2001}, {}},
    };
    // Composes one frame with the given text and returns its pixels. The texts of the previous
    // call are cleared first, or they would be drawn again.
    auto frameWith = [&](const Text& t) {
        ClearTextOverlays(e);
        // The same text stands in each frame, so the compared frames are not blank and drawing
        // must have gone on as usual beside the far text.
        AddTextOverlay(e, "ref", 10, 10, 2000, -1);
        // A case without a counterpart has a null text here, and its expected frame holds the
        // reference text alone.
        if (t.text) AddTextOverlay(e, t.text, t.x, t.y, t.font, -1);
        EXPECT_EQ(ComposeFrame(e, 1), 1);
        return GRAPH_LastPresentedFrame();
    };
    for (const auto& c : cases) {
        const std::vector<uint8_t> expected = frameWith(c.same);
        EXPECT_EQ(frameWith(c.far), expected) << c.far.x << ", " << c.far.y << " in font " << c.far.font;
    }
}

TEST_F(ElementsTest, TheSentenceIsDrawnCentredInTheFontsColours) {
    Start();
    FontSetup font{.id = ID_FONT, .image = "font1.bmp", .keyRed = 15, .keyGreen = 0, .keyBlue = 0, .pitchParameter = 0};
    CreateTextFont(e, &font);
    AddMenu();
    CommandLineSetup line{.id = ID_COMMAND_LINE, .shown = 1, .code = CODE_SENTENCE, .y = INTERFACE_Y, .font = ID_FONT};
    SetupCommandLine(e, &line);
    // 16 is the command line's id, and 1 is the menu's own id and not a verb's. The sentence is
    // then the menu's default format with its tildes as spaces and none at the end, which is why
    // the menu has to exist first.
    Command(16, CMD_SET_SENTENCE, SENTENCE_VERB, 1);
    ASSERT_STREQ(e->commandLine->text, "walk to");
    const int32_t width = GRAPH_TextLength(&FindFont(e, 2000)->glyphFont, "walk to");
    EXPECT_EQ(width, 6 * 4 + 4);  // six glyphs of 4, the space is a glyph of 4 too
    Frame(10);
    // (640 - 28) / 2 = 306. The pixel to its left must be black, which fixes the start of the text
    // exactly.
    const int32_t x = (640 - width) / 2;
    EXPECT_EQ(Rgb(x, 368), 0xFFFFFFu);
    EXPECT_EQ(Rgb(x - 1, 368), 0u);
    // The next frame must use the new palette entry without the font being loaded again by the
    // test.
    Command(2000, CMD_SET_PALETTE_ENTRY, 9, 0xE07400);
    Frame(10);
    EXPECT_EQ(Rgb(x, 368), GRAPH_ColorToRgb(GRAPH_MakeColor(0xE0, 0x74, 0x00), 16));
}

TEST_F(ElementsTest, ElementsComeBackAfterTheWindowWasAway) {
    Start();
    AddPointer();
    AddMenu();
    AddInventory();
    AddIcons(2);
    Command(15, CMD_ADD_ICON, 1000);
    FontSetup font{.id = ID_FONT, .image = "font1.bmp", .keyRed = 15, .keyGreen = 0, .keyBlue = 0, .pitchParameter = 0};
    CreateTextFont(e, &font);
    // Deactivating the window drops every sprite and picture but keeps the elements, so the
    // pointers to the elements stay while those to their images become null.
    WIN_NullSend(WM_ACTIVATE, 0, 0);
    EXPECT_EQ(VerbAt(0)->sprite, nullptr);
    EXPECT_EQ(e->inventory->backgroundImage, nullptr);
    EXPECT_EQ(FindIcon(e, 1000)->sprite, nullptr);
    EXPECT_EQ(FindFont(e, 2000)->bitplane.pixels, nullptr);
    WIN_NullSend(WM_ACTIVATE, 1, 0);
    EXPECT_NE(VerbAt(0)->sprite, nullptr);
    EXPECT_NE(e->inventory->backgroundImage, nullptr);
    // The icon has a new sprite, which must be placed and shown again because the icon is still
    // carried.
    EXPECT_EQ(FindIcon(e, 1000)->sprite->visible, 1);
    EXPECT_NE(FindFont(e, 2000)->bitplane.pixels, nullptr);
}

TEST_F(ElementsTest, ElementsMadeWhileTheWindowIsAwayLoadOncePerStartInTheirOwnSet) {
    WriteSolidBmp("cursor.bmp", 16, 16, 0xFFFFFF);
    WriteSolidBmp("scene.bmp", 640, 368, 0x204060);
    WriteSolidBmp("thing.bmp", 20, 20, 0xC00000);
    Start();
    SceneSetup office{.id = 3000, .reserved = 0, .name = "Office", .backgroundFile = "scene.bmp", .x = 0, .y = 0,
        .width = 640, .height = 368, .viewX = 0, .viewY = 0, .handler = nullptr};
    CreateScene(e, &office);
    WIN_NullSend(WM_ACTIVATE, 0, 0);
    ASSERT_EQ(e->devicesUp, 0);
    // Images are counted from here, after the scene's first load, so the totals below cover only
    // what happens later.
    const int32_t decodedBefore = GRAPH_DecodedImageCount();

    // Everything the running engine can make, made while the devices are stopped.
    PointerSetup pointer{.id = ID_POINTER, .shown = 1, .frameFiles = "cursor.bmp|cursor.bmp", .x = 0, .y = 0,
        .width = 16, .height = 16, .firstFrame = 0, .lastFrame = 1, .hotX = 0, .hotY = 0, .frameDelay = 1,
        .keyRed = 255, .keyGreen = 0, .keyBlue = 255};
    CreateMousePointer(e, &pointer);
    AddMenu();
    AddInventory();
    AddIcons(2);
    Command(15, CMD_ADD_ICON, 1000);
    ButtonSetup button{.id = ID_ARROW_UP, .enabled = 1, .code = CODE_ARROW_UP, .x = 600, .y = 400, .height = 32,
        .width = 48, .name = "Arrow", .normalImage = "m.bmp", .disabledImage = "d.bmp", .highlightedImage = "h.bmp",
        .shown = 1};
    CreateButton(e, &button);
    SceneObjectSetup thing{.id = ID_DOOR, .shown = 1, .name = "thing", .frameFiles = "thing.bmp", .x = 10, .y = 10,
        .width = 20, .height = 20, .depth = 0, .passive = 0, .hasImage = 1, .frameDelay = -1, .holdFrame = 0,
        .holdDelay = 0, .keyRed = 255, .keyGreen = 0, .keyBlue = 255, .twoObjects = 0};
    AddSceneObject(e, 3000, &thing);
    Command(3000, CMD_SET_SHOWN, 1);
    // Creating, carrying and showing elements while the devices are stopped must not decode a
    // picture; loading waits for the next start.
    EXPECT_EQ(GRAPH_DecodedImageCount(), decodedBefore);

    // Menu background, 9 verbs of 3 images, inventory background, 2 pointer frames,
    // 2 icons, 3 button images, scene background, 1 object frame.
    const int32_t perStart = 1 + 9 * 3 + 1 + 2 + 2 + 3 + 1 + 1;
    // Lists the sprites of a set in the order they are linked; a sprite linked twice would be
    // listed twice.
    auto spritesIn = [](const SpriteSet& set) {
        std::vector<const Sprite*> out;
        for (const Sprite* s = set.first; s; s = s->next) out.push_back(s);
        return out;
    };
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        WIN_NullSend(WM_ACTIVATE, 1, 0);
        ASSERT_EQ(e->devicesUp, 1);
        // One start decodes 38 images, so the totals are 38 and then 76. An element loaded twice
        // in a start would raise them.
        EXPECT_EQ(GRAPH_DecodedImageCount() - decodedBefore, start * perStart);
        EXPECT_NE(e->commandMenu->backgroundImage, nullptr);
        EXPECT_NE(e->inventory->backgroundImage, nullptr);
        // The pointer alone in the overlay set; every other sprite once in the main set.
        EXPECT_EQ(spritesIn(e->overlaySprites), std::vector<const Sprite*>{e->mousePointer->sprite});
        EXPECT_EQ(e->mousePointer->sprite->frameCount, 2);
        std::vector<const Sprite*> expected;
        // 9 verbs, 2 icons, a button and an object: 13 sprites. Icon 1001 is among them although
        // it is not carried.
        for (const Verb* v : e->commandMenu->verbs) expected.push_back(v->sprite);
        expected.push_back(FindIcon(e, 1000)->sprite);
        expected.push_back(FindIcon(e, 1001)->sprite);
        expected.push_back(e->firstButton->sprite);
        expected.push_back(FindSceneObject(e->activeScene, 4002)->sprite);
        auto main = spritesIn(e->mainSprites);
        // Both lists are sorted by address, as membership is tested here and not draw order. A
        // missing, doubled or foreign sprite still makes them differ.
        std::sort(main.begin(), main.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(main, expected);
        EXPECT_EQ(FindIcon(e, 1000)->sprite->visible, 1);  // carried, laid out in its cell
        // Stopping must empty both sets; a sprite left behind would be found again after the next
        // start.
        WIN_NullSend(WM_ACTIVATE, 0, 0);
        EXPECT_EQ(spritesIn(e->mainSprites).size(), 0u);
        EXPECT_EQ(spritesIn(e->overlaySprites).size(), 0u);
    }
    // Freed by the fixture; under LeakSanitizer nothing may be left.
}

namespace {

// Jumps by keyboard land where a mouse click takes the very element the target names.
class TargetsTest : public ElementsTest {
protected:
    // The scene has no background file, but it is given the game's handler, which the object
    // clicks expected below depend on. It must be active before objects are added and targets
    // collected.
    void Begin() {
        Start();
        AddPointer();
        SceneSetup room{.id = 3001, .reserved = 0, .name = "Room", .backgroundFile = "", .x = 0, .y = 0,
            .width = 640, .height = 368, .viewX = 0, .viewY = 0, .handler = SceneHandler};
        CreateScene(e, &room);
        Command(3001, CMD_SET_SHOWN, 1);
    }
    // An object without a picture: its rectangle alone decides what a click hits. It goes into
    // scene 3001, so Begin has to come first.
    void AddObject(int32_t id, int32_t shown, int32_t x, int32_t y, int32_t width, int32_t height) {
        SceneObjectSetup o{.id = id, .shown = shown, .name = "thing", .frameFiles = "", .x = x, .y = y,
            .width = width, .height = height, .depth = 0, .passive = 0, .hasImage = 0, .frameDelay = -1,
            .holdFrame = 0, .holdDelay = 0, .keyRed = 255, .keyGreen = 0, .keyBlue = 255, .twoObjects = 0};
        AddSceneObject(e, 3001, &o);
    }
    void AddButton(int32_t id, int32_t code, int32_t x, int32_t y, int32_t width, int32_t height) {
        ButtonSetup b{.id = id, .enabled = 1, .code = code, .x = x, .y = y, .height = height, .width = width,
            .name = "Button", .normalImage = "m.bmp", .disabledImage = "d.bmp", .highlightedImage = "h.bmp",
            .shown = 1};
        CreateButton(e, &b);
    }
    // What a left click at the point raises, less the pointer's own notes and hovers,
    // as heard by the game's handler.
    std::vector<Note> ClickAt(int32_t x, int32_t y) {
        // Clears the notes, so a list saved earlier in the fixture's notes does not survive a
        // call.
        notes.clear();
        Press(x, y);
        Post(WM_LBUTTONUP, 0, intptr_t(x + y * 65536));
        std::vector<Note> out;
        for (const Note& n : notes) {
            // What passes is addressed to receiver 0 and is a real result of the click; of the
            // inventory's notes, only a click on an icon counts.
            if (n.receiver != 0 || n.code == NOTIFY_POINTER_MOVED || n.code == NOTIFY_MOUSE_BUTTON ||
                n.code == NOTIFY_OBJECT_HOVER || (n.code == CODE_INVENTORY && n.p1 != INVENTORY_ICON_CLICKED))
                continue;
            out.push_back(n);
        }
        return out;
    }
    // A target's point, its kind and id, and the notes that a click at that point must raise, in
    // order.
    struct Expected {
        int32_t x, y, kind, id;
        std::vector<Note> click;
    };
    // The targets are collected once, before any click, and their order must match as well. The
    // assertion on the size stops here, so the loop cannot run past the expected list.
    void ExpectTargets(const std::vector<Expected>& expected) {
        const std::vector<Target> targets = CollectTargets(e);
        ASSERT_EQ(targets.size(), expected.size());
        for (size_t i = 0; i < targets.size(); ++i) {
            const Expected& x = expected[i];
            SCOPED_TRACE(testing::Message() << "target " << i << " at " << x.x << "," << x.y);
            EXPECT_EQ((std::vector<int32_t>{targets[i].x, targets[i].y, targets[i].kind, targets[i].id}),
                      (std::vector<int32_t>{x.x, x.y, x.kind, x.id}));
            EXPECT_EQ(ClickAt(targets[i].x, targets[i].y), x.click);
        }
    }
    // The note comes from scene 3001, and the object's id travels as its first value.
    static Note ObjectClick(int32_t id) { return {0, 3001, NOTIFY_OBJECT_CLICKED, id, 0}; }
};

}  // namespace

TEST_F(TargetsTest, OfTwoOverlappingButtonsTheLowerOneIsJumpedToWhereItShows) {
    Begin();
    AddButton(21, 5001, 100, 100, 100, 60);
    // Its centre (180, 130) is under the first button, which a click there takes.
    AddButton(22, 5002, 140, 110, 80, 40);
    // The first button covers x 100 to 199, so its own centre (150, 130) is free. For the second,
    // x 200 is the first column beyond the first button at the height of its centre.
    ExpectTargets({{150, 130, KIND_BUTTON, 21, {{0, 21, 5001, BUTTON_LEFT, 0}}},
                   {200, 130, KIND_BUTTON, 22, {{0, 22, 5002, BUTTON_LEFT, 0}}}});
    EXPECT_EQ(ClickAt(180, 130), (std::vector<Note>{{0, 21, 5001, BUTTON_LEFT, 0}}));
}

TEST_F(TargetsTest, AVerbOverASceneObjectIsClickedWithItWhereBothAreHitAndAloneElsewhere) {
    Begin();
    AddMenu();
    // Under the first verb's centre (52, 406); its own centre (60, 395) is under the verb.
    AddObject(4003, 1, 40, 380, 40, 30);
    // The object covers y 380 to 409 and the verb y 392 to 419. From the object's centre the
    // nearest free point is straight up at 391; from the verb's centre it is straight down at 410.
    std::vector<Expected> expected = {{60, 391, KIND_SCENE_OBJECT, 4003, {ObjectClick(4003)}},
                                      {52, 410, KIND_VERB, ID_VERB_GIVE, {{0, ID_VERB_GIVE, CODE_FIRST_VERB, 1, 0}}}};
    for (int32_t i = 1; i < VERB_COUNT; ++i) {
        // The other verbs are uncovered, so their points are their centres, half of 92 and 28 from
        // the corner.
        const int32_t x = 6 + 92 * (i % 3) + 46, y = 386 + 6 + 28 * (i / 3) + 14;
        expected.push_back({x, y, KIND_VERB, ID_VERB_GIVE + i, {{0, ID_VERB_GIVE + i, CODE_FIRST_VERB + i, 1, 0}}});
    }
    ExpectTargets(expected);
    // Where both are hit, a click raises the verb's notification and the object's.
    EXPECT_EQ(ClickAt(52, 406), (std::vector<Note>{{0, ID_VERB_GIVE, CODE_FIRST_VERB, 1, 0}, ObjectClick(4003)}));
}

TEST_F(TargetsTest, AnObjectPartlyCoveredIsJumpedToWhereItShowsAndAHiddenOneIsNoTarget) {
    Begin();
    AddObject(4001, 0, 100, 100, 100, 100);  // hidden: the mouse still clicks it
    AddObject(4002, 1, 120, 120, 100, 60);   // centre (170, 150) under the first
    AddObject(4004, 1, 300, 100, 10, 10);
    AddObject(4005, 1, 300, 100, 10, 10);    // wholly under the one before: no point reaches it
    // The first object covers x up to 199, so the second is reached at 200, level with its centre.
    // Of four objects only two are targets.
    ExpectTargets({{200, 150, KIND_SCENE_OBJECT, 4002, {ObjectClick(4002)}},
                   {305, 105, KIND_SCENE_OBJECT, 4004, {ObjectClick(4004)}}});
    // The point lies in both rectangles, and the hidden object, added first, takes the click.
    EXPECT_EQ(ClickAt(150, 150), std::vector<Note>{ObjectClick(4001)});
}

TEST_F(TargetsTest, TabVisitsObjectsButtonsAndCellsInOrderAndWrapsBothWays) {
    Begin();
    AddObject(4002, 1, 35, 60, 100, 140);
    AddButton(ID_ARROW_UP, CODE_ARROW_UP, 288, 386, 32, 46);
    AddButton(ID_ARROW_DOWN, CODE_ARROW_DOWN, 288, 434, 32, 46);
    AddInventory();
    AddIcons(7);
    for (int32_t id = 1000; id < 1007; ++id) Command(ID_INVENTORY, CMD_ADD_ICON, id);
    // The newest item fills the first cell; five cells a row.
    std::vector<Expected> expected = {{85, 130, KIND_SCENE_OBJECT, 4002, {ObjectClick(4002)}},
                                      {304, 409, KIND_BUTTON, ID_ARROW_UP, {{0, ID_ARROW_UP, CODE_ARROW_UP, 1, 0}}},
                                      {304, 457, KIND_BUTTON, ID_ARROW_DOWN, {{0, ID_ARROW_DOWN, CODE_ARROW_DOWN, 1, 0}}}};
    for (int32_t cell = 0; cell < 7; ++cell) {
        // The icons run backwards from 1006. Cell 6, for example, is column 1 of row 1: icon 1000,
        // with its centre at (418, 458).
        const int32_t icon = 1006 - cell;
        expected.push_back({354 + 64 * (cell % 5), 410 + 48 * (cell / 5), KIND_ICON, icon,
                            {{0, ID_INVENTORY, CODE_INVENTORY, INVENTORY_ICON_CLICKED, icon}}});
    }
    ExpectTargets(expected);

    // Puts the pointer off every target, so that the first Tab has to go to the first one and not
    // to a neighbour.
    Move(600, 20);
    // Presses and releases Tab, with Shift held around it to go backwards, and returns where the
    // pointer landed. Without the release of Shift, later forward jumps would go backwards.
    auto tab = [&](bool back) {
        if (back) Key(VK_SHIFT);
        Key(VK_TAB);
        Post(WM_KEYUP, VK_TAB);
        if (back) Post(WM_KEYUP, VK_SHIFT);
        return std::vector<int32_t>{e->mousePointer->x, e->mousePointer->y};
    };
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(tab(false), (std::vector{expected[i].x, expected[i].y})) << i;
    EXPECT_EQ(tab(false), (std::vector{expected[0].x, expected[0].y}));  // round to the first
    EXPECT_EQ(tab(true), (std::vector{expected.back().x, expected.back().y}));  // and back to the last
    // Going back once more from the last target leads to the one before it, so backward steps do
    // not merely jump to the end.
    EXPECT_EQ(tab(true), (std::vector{expected[expected.size() - 2].x, expected[expected.size() - 2].y}));
    Move(600, 20);
    EXPECT_EQ(tab(true), (std::vector{expected.back().x, expected.back().y}));  // from off every target
}
