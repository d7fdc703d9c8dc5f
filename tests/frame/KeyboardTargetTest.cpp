// Tab and Enter with a neighbour over part of an object: the jump lands where a click
// takes the object alone, never on the neighbour's edge, which the neighbour owns.
#include "content/Game.h"
#include "frame/Button.h"
#include "frame/Pointer.h"
#include "scene/SceneObject.h"
#include "support/EngineFixture.h"

namespace {

constexpr int32_t kButtonCode = 5001;

class KeyboardTarget : public EngineFixture {
protected:
    // A door at (35, 60), 100 x 140, and a button over part of it.
    void Begin(int32_t x, int32_t y, int32_t width, int32_t height) {
        WriteSolidBmp("m.bmp", width, height, 0x0000C0);
        Start();
        PointerSetup p{.id = ID_POINTER, .shown = 1, .frameFiles = "", .x = 600, .y = 20, .width = 32, .height = 32,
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
        ButtonSetup b{.id = 21, .enabled = 1, .code = kButtonCode, .x = x, .y = y, .height = height, .width = width,
            .name = "Button", .normalImage = "m.bmp", .disabledImage = "m.bmp", .highlightedImage = "m.bmp",
            .shown = 1};
        CreateButton(e, &b);
    }
    // Tab, then Enter: what the game's handler hears of the object and the button.
    std::vector<Note> TabAndEnter() {
        Key(VK_TAB);
        Post(WM_KEYUP, VK_TAB);
        notes.clear();
        Key(VK_RETURN);
        Post(WM_KEYUP, VK_RETURN);
        std::vector<Note> out;
        for (const Note& n : notes)
            if (n.receiver == 0 && (n.code == NOTIFY_OBJECT_CLICKED || n.code == kButtonCode)) out.push_back(n);
        return out;
    }
};

}  // namespace

// The door's centre (85, 130) lies on the button's edge when the button covers a half
// of it; a right or bottom edge is the button's, a left or top edge is not.
TEST_F(KeyboardTarget, EnterOnAnObjectHalfCoveredByAButtonClicksTheObjectAlone) {
    struct Case {
        const char* half;
        int32_t x, y, width, height;
    };
    const Case cases[] = {
        {"right", 85, 60, 50, 140},
        {"left", 35, 60, 50, 140},
        {"bottom", 35, 130, 100, 70},
        {"top", 35, 60, 100, 70},
    };
    const Note door{0, 3001, NOTIFY_OBJECT_CLICKED, ID_DOOR, 0}, button{0, 21, kButtonCode, BUTTON_LEFT, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.half);
        TearDown();
        SetUp();
        Begin(c.x, c.y, c.width, c.height);
        EXPECT_EQ(TabAndEnter(), std::vector<Note>{door});
        // The next Tab is the button's, wholly over the door: Enter presses both.
        EXPECT_EQ(TabAndEnter(), (std::vector<Note>{button, door}));
    }
}

// Keys faster than the loop: Tab, Tab and Enter all read before any move they posted is
// handled. Each acts from where the keys before it put the pointer, as if one loop had
// passed between them.
TEST_F(KeyboardTarget, KeysFasterThanTheLoopActWhereTheKeysBeforeThemPutThePointer) {
    Begin(85, 60, 50, 140);
    for (uint32_t key : {VK_TAB, VK_TAB, VK_RETURN}) {
        WIN_PostMessage(e->window, WM_KEYDOWN, key, 0);
        WIN_PostMessage(e->window, WM_KEYUP, key, 0);
    }
    notes.clear();
    Pump();
    std::vector<Note> heard;
    for (const Note& n : notes)
        if (n.receiver == 0 && (n.code == NOTIFY_OBJECT_CLICKED || n.code == kButtonCode)) heard.push_back(n);
    EXPECT_EQ(heard, (std::vector<Note>{{0, 21, kButtonCode, BUTTON_LEFT, 0}, {0, 3001, NOTIFY_OBJECT_CLICKED, ID_DOOR, 0}}));
}
