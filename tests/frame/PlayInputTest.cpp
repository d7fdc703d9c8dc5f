// Playing without a mouse on the null platform: keys and gamepad messages become the
// window's own mouse messages, move the pointer by ticks, and keep out of the console.
#include "content/Game.h"
#include "frame/Input.h"
#include "frame/Pointer.h"
#include "frame/PointerKeys.h"
#include "platform/win/Queue.h"
#include "scene/SceneObject.h"
#include "support/EngineFixture.h"

namespace {

// Tests drive the pointer in two ways. Key, Post and Tick let every message through and read the
// resulting position or notes, while Queue and Queued stop after one message to show what it
// posted.
class PlayInput : public EngineFixture {
protected:
    // Gives each test the pointer at (320, 240) and a door covering x 35 to 134 and y 60 to 199.
    // The notes raised by setting this up are dropped last, so tests see only what their own input
    // causes.
    void Begin(int32_t width = 640, int32_t height = 480) {
        Start(width, height);
        PointerSetup p{.id = ID_POINTER, .shown = 1, .frameFiles = "", .x = 320, .y = 240, .width = 32, .height = 32,
            .firstFrame = 0, .lastFrame = 0, .hotX = 0, .hotY = 0, .frameDelay = -1, .keyRed = 255, .keyGreen = 0,
            .keyBlue = 255};
        CreateMousePointer(e, &p);
        SceneSetup s{.id = 3001, .reserved = 0, .name = "Room", .backgroundFile = "", .x = 0, .y = 0, .width = 640,
            .height = 368, .viewX = 0, .viewY = 0, .handler = SceneHandler};
        CreateScene(e, &s);
        SceneObjectSetup door{.id = ID_DOOR, .shown = 1, .name = "door", .frameFiles = "", .x = 35, .y = 60,
            .width = 100, .height = 140, .depth = 0, .passive = 0, .hasImage = 0, .frameDelay = -1, .holdFrame = 0,
            .holdDelay = 0, .keyRed = 255, .keyGreen = 0, .keyBlue = 255, .twoObjects = 0};
        AddSceneObject(e, 3001, &door);
        EngineCommand(e, 3001, CMD_SET_SHOWN, 1, 0);
        notes.clear();
    }
    int32_t X() const { return e->mousePointer->x; }
    int32_t Y() const { return e->mousePointer->y; }
    // One game tick, then whatever it posted.
    void Tick() {
        Frame(48);
        // The step a tick makes waits in the queue as a message until this runs, so reading X() or
        // Y() before it would give the old position.
        Pump();
    }
    void KeyUp(uint32_t key) { Post(WM_KEYUP, key); }
    // The messages waiting in the queue, not dispatched.
    std::vector<uint32_t> Queued() const {
        std::vector<uint32_t> out;
        for (const WinMessage& m : WIN_Queue()) out.push_back(m.message);
        return out;
    }
    // The queue must be empty beforehand, because the message fetched is the oldest one and not
    // necessarily the one just posted. Each call adds one message and takes one, so after several
    // calls the queue has grown by exactly what the handlers posted.
    void Queue(uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) {
        WIN_PostMessage(e->window, message, wParam, lParam);
        // Only the first message goes through the procedure; what it posts stays queued.
        WinMessage m;
        WIN_GetMessage(&m);
        WIN_DispatchMessage(&m);
    }
};

}  // namespace

TEST_F(PlayInput, AHeldArrowStartsAtTwoPixelsATickAndReachesTwelveAfterHalfASecond) {
    Begin();
    Key(VK_RIGHT);
    std::vector<int32_t> steps;
    for (int i = 0; i < 14; ++i) {
        const int32_t before = X();
        Tick();
        steps.push_back(X() - before);
    }
    // The steps add up to 103, which ends at x 423, so the screen edge never shortens one.
    EXPECT_EQ(steps, (std::vector<int32_t>{2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 12, 12}));
    EXPECT_EQ(Y(), 240);
    // Every step is an ordinary pointer move.
    EXPECT_EQ(NotesWith(NOTIFY_POINTER_MOVED).back(), (Note{0, 12, NOTIFY_POINTER_MOVED, X(), 240}));
    KeyUp(VK_RIGHT);
    const int32_t stopped = X();
    Tick();
    EXPECT_EQ(X(), stopped);
    // A new hold starts slow again; two directions move diagonally.
    Key(VK_UP);
    Key(VK_LEFT);
    Tick();
    // Each axis takes the full starting step of 2; a diagonal is not shortened.
    EXPECT_EQ(X(), stopped - 2);
    EXPECT_EQ(Y(), 238);
}

TEST_F(PlayInput, ATapBetweenTwoTicksStillMovesAndTheEdgesHold) {
    Begin();
    Key(VK_DOWN);
    KeyUp(VK_DOWN);
    Tick();
    // The key is already up when the tick comes, yet the tap counts as one whole first step, 240 +
    // 2. The second tick adds nothing.
    EXPECT_EQ(Y(), 242);
    Tick();
    EXPECT_EQ(Y(), 242);
    EngineCommand(e, 12, CMD_SET_POSITION, 638, 1);
    Key(VK_RIGHT);
    Key(VK_UP);
    for (int i = 0; i < 5; ++i) Tick();
    // From (638, 1) the first step would reach (640, -1). It is held to 639 and 0, and the four
    // later ticks keep pushing without passing the edge.
    EXPECT_EQ(X(), 639);
    EXPECT_EQ(Y(), 0);
}

TEST_F(PlayInput, KeyMovesLandOnExactVirtualPixelsAtEveryDisplaySize) {
    for (auto [w, h] : {std::pair{640, 480}, {800, 600}, {1280, 960}, {1366, 768}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        // Each size needs a newly started engine, so one left from the size before is stopped
        // first.
        if (e->running) Stop();
        WIN_NullReset();
        Begin(w, h);
        EngineCommand(e, 12, CMD_SET_POSITION, 101, 77);
        Key(VK_RIGHT);
        Key(VK_DOWN);
        Tick();
        // Truncating both ways would lose a pixel. At 800 wide, virtual 103 is display 128.75; cut
        // to 128 it maps back to 102, so the move has to land on display 129, which gives 103.
        EXPECT_EQ(X(), 103);
        EXPECT_EQ(Y(), 79);
        KeyUp(VK_RIGHT);
        KeyUp(VK_DOWN);
    }
}

TEST_F(PlayInput, ClickKeysPostExactlyTheMouseClickAndRaiseWhatTheMouseRaises) {
    struct Case {
        uint32_t message, key, down, up;
    };
    const Case cases[] = {
        {WM_KEYDOWN, VK_RETURN, WM_LBUTTONDOWN, WM_LBUTTONUP},
        {WM_KEYDOWN, VK_SPACE, WM_LBUTTONDOWN, WM_LBUTTONUP},
        {WM_KEYDOWN, VK_BACK, WM_RBUTTONDOWN, WM_RBUTTONUP},
        {WM_PAD_BUTTONDOWN, PAD_A, WM_LBUTTONDOWN, WM_LBUTTONUP},
        {WM_PAD_BUTTONDOWN, PAD_B, WM_RBUTTONDOWN, WM_RBUTTONUP},
    };
    Begin();
    Move(80, 130);  // over the door
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Leftovers from the moves before would be dispatched in place of the key and would also
        // show up in Queued.
        WIN_Queue().clear();
        Queue(c.message, c.key);
        EXPECT_EQ(Queued(), (std::vector<uint32_t>{c.down, c.up}));
        notes.clear();
        Pump();
        const std::vector<Note> byKey = notes;
        Move(80, 130);  // the right button forgot the hovered door
        notes.clear();
        // The position is packed as in a real mouse message, x in the low 16 bits and y in the
        // high 16. At 640 x 480 display and virtual positions are the same.
        Post(c.down, 0, 80 + 130 * 65536);
        Post(c.up, 0, 80 + 130 * 65536);
        EXPECT_EQ(byKey, notes);
        // Held, the key repeats without clicking again; released, it clicks again.
        Queue(c.message, c.key);
        EXPECT_TRUE(Queued().empty());
        // The release must come from the same device as the press, or the next press would still
        // count as a repeat.
        Post(c.message == WM_KEYDOWN ? WM_KEYUP : WM_PAD_BUTTONUP, c.key);
        Move(80, 130);
    }
    notes.clear();
    Key(VK_RETURN);
    // The scene hears each note before the game does, and the door's click comes with the button
    // going down, ahead of the release.
    EXPECT_EQ(notes, (std::vector<Note>{{3001, 12, NOTIFY_MOUSE_BUTTON, BUTTON_LEFT, 1},
                                        {0, 12, NOTIFY_MOUSE_BUTTON, BUTTON_LEFT, 1},
                                        {3001, 3001, NOTIFY_OBJECT_CLICKED, 4002, 0},
                                        {0, 3001, NOTIFY_OBJECT_CLICKED, 4002, 0},
                                        {3001, 12, NOTIFY_MOUSE_BUTTON, BUTTON_LEFT, 0},
                                        {0, 12, NOTIFY_MOUSE_BUTTON, BUTTON_LEFT, 0}}));
}

TEST_F(PlayInput, TheConsoleKeepsItsKeysAndAMessageBoxTakesThemAll) {
    SetDebugMode(e, 4);
    Begin();
    Key(VK_F12);
    ASSERT_EQ(e->consoleShown, 1);
    const int32_t row = e->cursorRow;
    notes.clear();
    for (uint32_t key : {VK_DOWN, VK_RIGHT, VK_RETURN, VK_SPACE, VK_TAB, VK_BACK}) Queue(WM_KEYDOWN, key);
    Queue(WM_PAD_BUTTONDOWN, PAD_A);
    Queue(WM_PAD_STICK, 0, 32767);
    // Nine messages went in and nine were taken out, so an empty queue proves that none of them
    // posted a click or a move.
    EXPECT_TRUE(Queued().empty());
    Tick();
    EXPECT_EQ(X(), 320);
    EXPECT_TRUE(NotesWith(NOTIFY_POINTER_MOVED).empty());
    EXPECT_TRUE(NotesWith(NOTIFY_MOUSE_BUTTON).empty());
    EXPECT_EQ(e->cursorRow, 0);  // Down, Enter: then Tab cleared the screen and went home
    // Without this the check for row 0 would prove nothing, since the cursor might have been there
    // from the start.
    EXPECT_NE(row, 0);
    // Keys let go while the console was up do not keep moving once it is gone.
    for (uint32_t key : {VK_DOWN, VK_RIGHT, VK_RETURN, VK_SPACE, VK_TAB, VK_BACK}) KeyUp(key);
    Post(WM_PAD_STICK, 0, 0);
    Key(VK_F12);
    Tick();
    EXPECT_EQ(X(), 320);

    e->messageBoxShown = 1;
    // Return was let go above, so its silence here is due to the message box and not to a repeat
    // being ignored.
    Queue(WM_KEYDOWN, VK_RETURN);
    Queue(WM_PAD_BUTTONDOWN, PAD_A);
    EXPECT_TRUE(Queued().empty());
    e->messageBoxShown = 0;
}

TEST_F(PlayInput, TheStickMovesInProportionAndTheDpadLikeTheArrows) {
    Begin();
    struct Case {
        int32_t value;
        std::vector<int32_t> steps;
    };
    // Past the dead zone of 8000 the speed grows to 12 pixels a tick; fractions carry.
    const Case cases[] = {
        {32767, {12, 12, 12}},
        {-32768, {-12, -12, -12}},
        {20384, {6, 6, 6}},
        {14192, {3, 3, 3}},
        {11096, {1, 2, 1}},
        {8000, {0, 0, 0}},
        {-5000, {0, 0, 0}},
    };
    // Speed is the distance past the dead zone times 12, over 32767 - 8000 = 24767. For 20384 that
    // is 12384 * 12 / 24767, about 6. For 11096 it is about 1.5, so the running totals 1.5, 3 and
    // 4.5 give whole steps of 1, 2 and 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EngineCommand(e, 12, CMD_SET_POSITION, 320, 240);
        // One message is enough for all three ticks, because the deflection holds until another
        // message changes it. That is why each case ends by centring the stick.
        Post(WM_PAD_STICK, 0, c.value);
        std::vector<int32_t> steps;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const int32_t before = X();
            Tick();
            steps.push_back(X() - before);
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(Y(), 240);
        Post(WM_PAD_STICK, 0, 0);
    }
    // Axis 1 is vertical and negative is up, so a full push takes y from 240 to 228. There is no
    // slow start as with the arrows.
    Post(WM_PAD_STICK, 1, -32767);
    Tick();
    EXPECT_EQ(Y(), 228);
    Post(WM_PAD_STICK, 1, 0);

    EngineCommand(e, 12, CMD_SET_POSITION, 320, 240);
    Post(WM_PAD_BUTTONDOWN, PAD_LEFT);
    Tick();
    Tick();
    Tick();
    EXPECT_EQ(X(), 320 - 2 - 2 - 3);
    // The arrow key and the d-pad are separate: letting go of one keeps the other.
    Key(VK_LEFT);
    Post(WM_PAD_BUTTONUP, PAD_LEFT);
    Tick();
    // The fourth step is 4, as if one direction had been held throughout. The arrow joining in
    // neither restarts the ramp nor adds a second step, and releasing the d-pad does not end the
    // hold.
    EXPECT_EQ(X(), 320 - 2 - 2 - 3 - 4);
}

TEST_F(PlayInput, StartShowsTheControlsAndNothingQuits) {
    Begin();
    WIN_Queue().clear();
    Queue(WM_PAD_BUTTONDOWN, PAD_START);
    Queue(WM_PAD_BUTTONDOWN, PAD_X);
    Queue(WM_PAD_BUTTONDOWN, PAD_BACK);
    EXPECT_TRUE(Queued().empty());
    EXPECT_TRUE(NotesWith(NOTIFY_QUIT_REQUEST).empty());
    ASSERT_EQ(e->play.notice.shown, 1);
    EXPECT_STREQ(e->play.notice.text[0], "Arrows/stick: move the pointer");
    // Drawn over the frame in the console's colours while it lasts, then gone.
    ComposeFrame(e, 1);
    // This has to be a copy, since the next composed frame replaces the last presented one.
    const std::vector<uint8_t> withHint = GRAPH_LastPresentedFrame();
    // The null clock moves only when told to, so the notice's time is made to run out here.
    WIN_NullAdvanceTime(7000);
    ComposeFrame(e, 1);
    EXPECT_NE(withHint, GRAPH_LastPresentedFrame());
    EXPECT_EQ(e->play.notice.shown, 0);
    // Reads pixel (8, 8), two bytes per pixel with the low byte first, at offset 8 * 1280 + 16 =
    // 10256. The expected colour goes through the same 16-bit conversion, so rounding cannot make
    // the two differ.
    EXPECT_EQ(GRAPH_ColorToRgb(uint32_t(withHint[8 * 640 * 2 + 8 * 2] | withHint[8 * 640 * 2 + 8 * 2 + 1] << 8), 16),
              GRAPH_ColorToRgb(GRAPH_MakeColor(0x60, 0x60, 0xC0), 16));
}

TEST_F(PlayInput, LosingTheWindowLetsGoOfHeldKeys) {
    Begin();
    Key(VK_RIGHT);
    Post(WM_PAD_STICK, 1, 32767);
    // The window goes inactive and active again with no key-up or centred stick in between, so the
    // hold must be dropped by the activation change itself.
    WIN_NullSend(WM_ACTIVATE, 0, 0);
    WIN_NullSend(WM_ACTIVATE, 1, 0);
    const int32_t x = X(), y = Y();
    Tick();
    EXPECT_EQ(X(), x);
    EXPECT_EQ(Y(), y);
}

TEST_F(PlayInput, AStickLetGoWhereItsMotionDoesNotReachThePointerStopsIt) {
    SetDebugMode(e, 4);
    Begin();
    // Held in the game, let go while the console or a message box has the input.
    for (const char* where : {"console", "message box"}) {
        SCOPED_TRACE(where);
        Post(WM_PAD_STICK, 0, 32767);
        int32_t x = X();
        Tick();
        EXPECT_EQ(X(), x + 12);
        if (where[0] == 'c') {
            Key(VK_F12);
            ASSERT_EQ(e->consoleShown, 1);
            // The centring message arrives while the console has the input. It must still be
            // recorded, or the stick would go on moving the pointer once the console closes.
            Post(WM_PAD_STICK, 0, 0);
            Key(VK_F12);
            ASSERT_EQ(e->consoleShown, 0);
        } else {
            e->messageBoxShown = 1;
            Post(WM_PAD_STICK, 0, 0);
            e->messageBoxShown = 0;
        }
        // Read again because the tick above moved the pointer by 12; from here two ticks must
        // leave it alone.
        x = X();
        Tick();
        Tick();
        EXPECT_EQ(X(), x);
    }
}

TEST_F(PlayInput, AHiddenPointerIgnoresKeysAndPad) {
    Begin();
    EngineCommand(e, 12, CMD_SET_SHOWN, 0, 0);
    // Hiding the pointer may leave messages behind, and Queue would dispatch those in place of the
    // keys.
    WIN_Queue().clear();
    for (uint32_t key : {VK_RETURN, VK_TAB, VK_RIGHT}) Queue(WM_KEYDOWN, key);
    Queue(WM_PAD_BUTTONDOWN, PAD_A);
    EXPECT_TRUE(Queued().empty());
    // Right is still held here, so the tick shows that a hold begun while the pointer is hidden
    // does not move it either.
    Tick();
    EXPECT_EQ(X(), 320);
}
