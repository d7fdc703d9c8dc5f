// Input routing, the mouse pointer and the buttons, driven by posted messages.
#include "content/Game.h"
#include "frame/Button.h"
#include "frame/Input.h"
#include "frame/Pointer.h"
#include "scene/SceneObject.h"
#include "support/EngineFixture.h"

namespace {

// Feeds mouse and keyboard messages to the engine and checks the notes that reach the game,
// together with the pointer, button and scene state they change. SetUp writes the pictures, then a
// test calls Start and adds the pointer, buttons and scenes it needs. The fixture's notes list
// keeps growing, so tests clear it just before the input they examine. Where a test sets onGame,
// that function's answer or commands steer what the engine does next.
class InputTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        for (const char* name : {"c0.bmp", "c1.bmp", "c2.bmp", "c3.bmp"}) WriteSolidBmp(name, 32, 32, 0x808080);
        WriteSolidBmp("n.bmp", 32, 48, 0x00FF00);
        WriteSolidBmp("d.bmp", 32, 48, 0x808080);
        WriteSolidBmp("h.bmp", 32, 48, 0xFFFF00);
    }
    // The range runs from 1 to 3 although there are four pictures, so picture 0 shows whether the
    // range is respected. The hotspot is the middle of the 32 x 32 picture, which puts the sprite
    // 16 left of and 16 above the pointer's position.
    void AddPointer(int32_t shown = 1) {
        PointerSetup p{.id = ID_POINTER, .shown = shown, .frameFiles = "c0.bmp|c1.bmp|c2.bmp|c3.bmp", .x = 320,
            .y = 240, .width = 32, .height = 32, .firstFrame = 1, .lastFrame = 3, .hotX = 16, .hotY = 16,
            .frameDelay = 1, .keyRed = 255, .keyGreen = 0, .keyBlue = 255};
        CreateMousePointer(e, &p);
    }
    // The three pictures become sprite frames 0 normal, 1 disabled and 2 highlighted, the numbers
    // the tests compare with.
    void AddButton(int32_t id, int32_t enabled, int32_t code, int32_t x, int32_t y) {
        ButtonSetup b{.id = id, .enabled = enabled, .code = code, .x = x, .y = y, .height = 48, .width = 32,
            .name = "Arrow", .normalImage = "n.bmp", .disabledImage = "d.bmp", .highlightedImage = "h.bmp", .shown = 1};
        CreateButton(e, &b);
    }
    // Walks the engine's own list, so the result belongs to the engine and is valid only until
    // that button is deleted. Returns null for an unknown id.
    Button* FindButton(int32_t id) {
        for (Button* b = e->firstButton; b; b = b->next)
            if (b->id == id) return b;
        return nullptr;
    }
};

}  // namespace

TEST_F(InputTest, EscapeHidesAShownConsoleElseAsksTheGame) {
    SetDebugMode(e, 4);
    Start();
    e->consoleShown = 1;
    Key(VK_ESCAPE);
    EXPECT_EQ(e->consoleShown, 0);
    EXPECT_TRUE(NotesWith(NOTIFY_QUIT_REQUEST).empty());
    // Answering 0 to the quit request keeps the window open; the request itself is still sent.
    onGame = [](int32_t, int32_t code, int32_t, int32_t) { return code == NOTIFY_QUIT_REQUEST ? 0 : 1; };
    Key(VK_ESCAPE);
    EXPECT_EQ(NotesWith(NOTIFY_QUIT_REQUEST).size(), 1u);
    EXPECT_NE(WIN_NullWindow(), nullptr);
    onGame = nullptr;
    Key(VK_ESCAPE);
    EXPECT_EQ(WIN_NullWindow(), nullptr);  // closed
}

TEST_F(InputTest, F12TogglesTheConsoleOnlyInDebugMode) {
    SetDebugMode(e, 0);
    Start();
    Key(123);
    EXPECT_EQ(e->consoleShown, 0);
    // The debug mode is changed while the engine runs and counts from the next key press.
    SetDebugMode(e, 1);
    Key(123);
    EXPECT_EQ(e->consoleShown, 1);
    Key(123);  // a held key repeats as further key-downs
    Key(123);
    EXPECT_EQ(e->consoleShown, 1);
}

TEST_F(InputTest, ThePointerFollowsTheMouseWhileTheConsoleIsHidden) {
    SetDebugMode(e, 4);
    Start();
    AddPointer();
    notes.clear();
    Move(100, 50);
    EXPECT_EQ(notes.front(), (Note{0, 12, NOTIFY_POINTER_MOVED, 100, 50}));
    // The position less the hotspot: 100 - 16 = 84, and 50 - 16 = 34 below.
    EXPECT_EQ(e->mousePointer->sprite->x, 84);
    EXPECT_EQ(e->mousePointer->sprite->y, 34);
    e->consoleShown = 1;
    notes.clear();
    Move(10, 10);
    Post(WM_CHAR, 'x');
    EXPECT_TRUE(notes.empty());
    // Positions come back packed as y * 65536 + x. The move to (10, 10) went unheeded under the
    // console, so this is still (100, 50).
    EXPECT_EQ(EngineCommand(e, 12, CMD_GET_POSITION, 0, 0), 50 * 65536 + 100);
    // The typed character went to the console, and the cursor has already stepped past it, hence
    // the column before.
    EXPECT_EQ(e->consoleScreen[e->cursorRow][e->cursorColumn - 1], 'x');
}

TEST_F(InputTest, PressesAnnounceTheButtonFirstAndReleasesNothingElse) {
    Start();
    AddPointer();
    SceneSetup scene{.id = 3000, .reserved = 0, .name = "s", .backgroundFile = "", .x = 0, .y = 0, .width = 640,
        .height = 480, .viewX = 0, .viewY = 0, .handler = nullptr};
    CreateScene(e, &scene);
    SceneObjectSetup door{.id = ID_DOOR, .shown = 1, .name = "door", .frameFiles = "", .x = 0, .y = 0, .width = 200,
        .height = 200, .depth = 0, .passive = 0, .hasImage = 0, .frameDelay = -1, .holdFrame = 0, .holdDelay = 0,
        .keyRed = 0, .keyGreen = 0, .keyBlue = 0, .twoObjects = 0};
    AddSceneObject(e, 3000, &door);
    ActivateScene(FindScene(e, 3000));
    // Moving onto the door first keeps the notes of that move out of the lists compared below.
    Move(50, 50);
    notes.clear();
    Post(WM_LBUTTONDOWN, 0, 50 + 50 * 65536);
    Post(WM_LBUTTONUP, 0, 50 + 50 * 65536);
    // Comparing the whole list checks the order and that nothing extra was sent: the button note
    // comes before the click on the door, and the release adds only its own note.
    EXPECT_EQ(notes, (std::vector<Note>{{0, 12, NOTIFY_MOUSE_BUTTON, 1, 1},
                                        {0, 3000, NOTIFY_OBJECT_CLICKED, 4002, 0},
                                        {0, 12, NOTIFY_MOUSE_BUTTON, 1, 0}}));
    notes.clear();
    Post(WM_RBUTTONDOWN, 0, 50 + 50 * 65536);
    // The right button, 2, does not click the door; the scene reports a hover with object 0
    // instead.
    EXPECT_EQ(notes, (std::vector<Note>{{0, 12, NOTIFY_MOUSE_BUTTON, 2, 1}, {0, 3000, NOTIFY_OBJECT_HOVER, 0, 0}}));
    // Double clicks are presses like any other; with the pointer hidden nothing is raised.
    EngineCommand(e, 12, CMD_SET_SHOWN, 0, 0);
    notes.clear();
    Post(WM_LBUTTONDOWN, 0, 0);
    Post(WM_MBUTTONDOWN, 0, 0);
    Move(5, 5);
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(e->mousePointer->sprite->visible, 0);
}

TEST_F(InputTest, MousePositionsBecomeVirtualAtOtherDisplaySizes) {
    Start(800, 600, 16);
    AddPointer();
    struct Case {
        // Scaled by 640 / 800 and 480 / 600 and rounded down: 799 gives 639.2 and so 639, 599
        // gives 479, and 1 gives 0.8 and so 0. The far corner thus stays inside the 640 x 480
        // space.
        int32_t x, y, vx, vy;
    } cases[] = {{400, 300, 320, 240}, {0, 0, 0, 0}, {799, 599, 639, 479}, {1, 1, 0, 0}};
    for (const Case& c : cases) {
        // The fields x and y hold the hotspot's position, so no 16 is taken off here as it would
        // be for the sprite.
        Move(c.x, c.y);
        EXPECT_EQ(e->mousePointer->x, c.vx) << c.x;
        EXPECT_EQ(e->mousePointer->y, c.vy) << c.y;
    }
}

TEST_F(InputTest, PointerAnimatesFirstToLastAndTakesItsCommands) {
    Start();
    AddPointer();
    std::vector<int32_t> frames;
    for (int i = 0; i < 8; ++i) {
        Frame(48);
        frames.push_back(e->mousePointer->sprite->frame);
    }
    // With a frameDelay of 1 a picture stays for two ticks. The sprite shows picture 0 until the
    // second tick, which moves to 2, the one after firstFrame; past lastFrame 3 it returns to 1,
    // not to 0.
    EXPECT_EQ(frames, (std::vector<int32_t>{0, 2, 2, 3, 3, 1, 1, 2}));
    // The two parameters are the first and last frame. A range of one frame takes effect at once
    // and then stands still.
    EXPECT_EQ(EngineCommand(e, 12, CMD_SET_ANIMATION, 1, 1), 1);
    EXPECT_EQ(e->mousePointer->sprite->frame, 1);
    for (int i = 0; i < 4; ++i) Frame(48);
    EXPECT_EQ(e->mousePointer->sprite->frame, 1);
    EXPECT_EQ(EngineCommand(e, 12, CMD_SET_HOTSPOT, 0, 0), 1);
    // With the hotspot at the corner the sprite moves from (304, 224) to the pointer's position,
    // which itself does not change.
    EXPECT_EQ(e->mousePointer->sprite->x, 320);
    EXPECT_EQ(e->mousePointer->sprite->y, 240);
    EXPECT_EQ(EngineCommand(e, 12, CMD_GET_POSITION, 0, 0), 240 * 65536 + 320);
    EXPECT_EQ(EngineCommand(e, 12, 6, 0, 0), 0);
    // A hidden pointer does not animate.
    EngineCommand(e, 12, CMD_SET_ANIMATION, 1, 3);
    EngineCommand(e, 12, CMD_SET_SHOWN, 0, 0);
    for (int i = 0; i < 4; ++i) Frame(48);
    // Four ticks would have been enough for two changes of picture.
    EXPECT_EQ(e->mousePointer->frame, 1);
}

TEST_F(InputTest, ReplacingThePointerLogsAndLeavesOneSprite) {
    Start();
    AddPointer();
    const size_t before = LogLines().size();
    AddPointer();
    // The old pointer is freed inside the creation of the new one, after its first log line and
    // before its last.
    EXPECT_EQ(LogSince(before), (std::vector<std::string>{"Creating mouse pointer...", "Freeing mouse pointer...",
                                                         "...mouse pointer freed.", "...mouse pointer set up."}));
    int32_t sprites = 0;
    // A sprite left behind by the replaced pointer would still be in the overlay list and make the
    // count 2.
    for (Sprite* s = e->overlaySprites.first; s; s = s->next) ++sprites;
    EXPECT_EQ(sprites, 1);
    // And it comes back where it was after the window was away.
    Move(100, 100);
    // WM_ACTIVATE with 0 takes the window out of use and with 1 brings it back.
    WIN_NullSend(WM_ACTIVATE, 0, 0);
    WIN_NullSend(WM_ACTIVATE, 1, 0);
    EXPECT_EQ(e->mousePointer->sprite->x, 84);
}

TEST_F(InputTest, ButtonsHighlightUnderThePointerAndRaiseTheirCode) {
    Start();
    AddPointer();
    // Both buttons cover x 288 to 319 and y 386 to 433, so (300, 400) hits the two of them.
    AddButton(13, 0, 4128, 288, 386);
    AddButton(14, 1, 4129, 288, 386);  // overlaps the first, created second
    Button* up = FindButton(13);
    Button* down = FindButton(14);
    EXPECT_EQ(up->sprite->frame, 1);  // disabled from the start
    Move(300, 400);
    EXPECT_EQ(up->sprite->frame, 1);
    EXPECT_EQ(down->sprite->frame, 2);
    notes.clear();
    Press(300, 400);
    // The disabled button lies under the pointer too, but is neither highlighted nor reported, and
    // does not block the enabled one.
    EXPECT_EQ(NotesWith(CODE_ARROW_UP).size(), 0u);
    ASSERT_EQ(NotesWith(CODE_ARROW_DOWN).size(), 1u);
    EXPECT_EQ(NotesWith(CODE_ARROW_DOWN)[0], (Note{0, ID_ARROW_DOWN, CODE_ARROW_DOWN, 1, 0}));
    // Enabling the first: only it is reported now, and both are highlighted.
    EXPECT_EQ(EngineCommand(e, 13, CMD_SET_SHOWN, 1, 0), 1);
    EXPECT_EQ(up->sprite->frame, 2);
    notes.clear();
    Press(300, 400, WM_RBUTTONDOWN);
    // When two enabled buttons overlap, the one created first gets the press. The 2 is the right
    // mouse button.
    EXPECT_EQ(NotesWith(CODE_ARROW_UP), (std::vector<Note>{{0, ID_ARROW_UP, CODE_ARROW_UP, 2, 0}}));
    EXPECT_TRUE(NotesWith(CODE_ARROW_DOWN).empty());
    Move(10, 10);
    EXPECT_EQ(up->sprite->frame, 0);
    // Hiding shows in the sprite and in the flag read back.
    EngineCommand(e, 13, CMD_SET_SHOWN, 0, 1);
    EXPECT_EQ(up->sprite->visible, 0);
    EXPECT_EQ(EngineCommand(e, 13, CMD_GET_SHOWN, 0, 1), 0);
    // Hiding left the enabled flag alone; the two flags are kept apart.
    EXPECT_EQ(EngineCommand(e, 13, CMD_GET_SHOWN, 0, 0), 1);
    EngineCommand(e, 13, CMD_SET_SHOWN, 0, 0);
    EXPECT_EQ(up->sprite->frame, 1);
    EXPECT_EQ(EngineCommand(e, 13, CMD_GET_POSITION, 0, 0), 386 * 65536 + 288);
    const size_t before = LogLines().size();
    // From here on `up` points to a freed button and must not be used; the list now starts with
    // the second one.
    EXPECT_EQ(EngineCommand(e, 13, CMD_DELETE, 0, 0), 1);
    EXPECT_EQ(LogSince(before), std::vector<std::string>{"Freeing a single button...freed."});
    EXPECT_EQ(e->firstButton, down);
}

TEST_F(InputTest, ADemoGameWalksFromSceneToSceneByMouse) {
    WriteSolidBmp("office.bmp", 640, 480, 0x804020);
    WriteSolidBmp("airport.bmp", 640, 480, 0x2080C0);
    Start();
    AddPointer();
    AddButton(13, 1, 4128, 600, 0);
    for (auto [id, background] : {std::pair{3000, "office.bmp"}, {3001, "airport.bmp"}}) {
        SceneSetup s{.id = id, .reserved = 0, .name = "demo", .backgroundFile = background, .x = 0, .y = 0,
            .width = 640, .height = 480, .viewX = 0, .viewY = 0, .handler = SceneHandler};
        CreateScene(e, &s);
    }
    SceneObjectSetup door{.id = ID_DOOR, .shown = 1, .name = "door", .frameFiles = "", .x = 35, .y = 60, .width = 100,
        .height = 140, .depth = 0, .passive = 0, .hasImage = 0, .frameDelay = -1, .holdFrame = 0, .holdDelay = 0,
        .keyRed = 0, .keyGreen = 0, .keyBlue = 0, .twoObjects = 0};
    AddSceneObject(e, 3000, &door);
    ActivateScene(FindScene(e, 3000));
    // Clicking the door leads to the airport; the button leads back.
    onGame = [&](int32_t id, int32_t code, int32_t p1, int32_t) {
        if (code == NOTIFY_OBJECT_CLICKED && p1 == 4002) EngineCommand(e, 3001, CMD_SET_SHOWN, 1, 0);
        if (code == 4128 && id == 13) EngineCommand(e, 3000, CMD_SET_SHOWN, 1, 0);
        return 1;
    };
    Frame(10);
    // At 16 bits a channel such as 0x80 loses its low bits, so the expected colour takes the same
    // way through GRAPH_MakeColor instead of being compared with 0x804020.
    EXPECT_EQ(GRAPH_ColorToRgb(GRAPH_ReadPixel(300, 300), 16), GRAPH_ColorToRgb(GRAPH_MakeColor(0x80, 0x40, 0x20), 16));
    Press(60, 100);
    EXPECT_EQ(ActiveSceneId(e), 3001);
    Frame(10);
    EXPECT_EQ(GRAPH_ColorToRgb(GRAPH_ReadPixel(300, 300), 16), GRAPH_ColorToRgb(GRAPH_MakeColor(0x20, 0x80, 0xC0), 16));
    // The button covers x 600 to 631 and y 0 to 47. It belongs to no scene, so it still answers
    // after the change to the airport.
    Press(610, 10);
    EXPECT_EQ(ActiveSceneId(e), 3000);
    Press(300, 300);  // empty space: nothing happens
    EXPECT_EQ(ActiveSceneId(e), 3000);
}
