// The whole game with the keyboard and a gamepad only, on the null platform with the
// real package; and the opening screen's texts, which must not run into each other.
#include <algorithm>

#include "archive/Archive.h"
#include "command/Kinds.h"
#include "content/Game.h"
#include "content/Tables.h"
#include "frame/Pointer.h"
#include "frame/Targets.h"
#include "platform/graph/Present.h"
#include "support/GameFixture.h"
#include "ui/CommandLine.h"
#include "ui/Font.h"

namespace {

class PlayWithoutMouse : public GameFixture {
protected:
    std::pair<int32_t, int32_t> At() const { return {e->mousePointer->x, e->mousePointer->y}; }
    // A key pressed and let go.
    void Tap(uint32_t key) {
        Key(key);
        Post(WM_KEYUP, key);
    }
    void Tab(int times = 1, bool back = false) {
        if (back) Key(VK_SHIFT);
        for (int i = 0; i < times; ++i) Tap(VK_TAB);
        if (back) Post(WM_KEYUP, VK_SHIFT);
    }
    // Clicks every target with the game's and the scene's handlers stilled, so that
    // nothing changes between clicks: each raises the notification of what it names.
    void ExpectEveryTargetRaisesWhatItNames(const char* where) {
        SCOPED_TRACE(where);
        const std::vector<Target> targets = CollectTargets(e);
        ASSERT_GT(targets.size(), 10u);
        Scene* scene = e->activeScene;
        const auto sceneHandler = scene->handler;
        const auto gameHandler = onGame;
        scene->handler = nullptr;
        onGame = nullptr;
        for (const Target& t : targets) {
            notes.clear();
            Press(t.x, t.y);
            Post(WM_LBUTTONUP, 0, intptr_t(t.x + t.y * 65536));
            const bool raised = std::any_of(notes.begin(), notes.end(), [&](const Note& n) {
                switch (t.kind) {
                    case KIND_SCENE_OBJECT: return n.code == NOTIFY_OBJECT_CLICKED && n.p1 == t.id;
                    case KIND_ICON:
                        return n.code == CODE_INVENTORY && n.p1 == INVENTORY_ICON_CLICKED && n.p2 == t.id;
                    default: return n.id == t.id && n.code != NOTIFY_MOUSE_BUTTON && n.p1 == BUTTON_LEFT;
                }
            });
            EXPECT_TRUE(raised) << "kind " << t.kind << ", id " << t.id << " at " << t.x << "," << t.y;
        }
        scene->handler = sceneHandler;
        onGame = gameHandler;
    }
};

}  // namespace

TEST_F(PlayWithoutMouse, EveryTargetInTheOfficeAndAtTheAirportRaisesWhatItNames) {
    StartGame();
    Tap(VK_RETURN);
    ASSERT_EQ(ActiveSceneId(e), ID_OFFICE);
    ExpectEveryTargetRaisesWhatItNames("office, door closed");
    EngineCommand(e, ID_OPEN_DOOR_PICTURE, CMD_SET_SHOWN, 1, 0);
    ExpectEveryTargetRaisesWhatItNames("office, door open");
    EngineCommand(e, ID_SFO, CMD_SET_SHOWN, 1, 0);
    ASSERT_EQ(ActiveSceneId(e), ID_SFO);
    ExpectEveryTargetRaisesWhatItNames("airport");
}

TEST_F(PlayWithoutMouse, TabVisitsObjectsVerbsArrowsAndFilledCellsInOrder) {
    StartGame();
    Key(VK_RETURN);  // "continue" fills the opening screen: any click goes on
    ASSERT_EQ(ActiveSceneId(e), ID_OFFICE);
    std::vector<std::pair<int32_t, int32_t>> visited;
    for (int i = 0; i < 22; ++i) {
        Tab();
        visited.push_back(At());
    }
    const std::vector<std::pair<int32_t, int32_t>> expected = {
        {85, 130},                                                    // the door
        {52, 406}, {144, 406}, {236, 406}, {52, 434}, {144, 434},     // the nine verbs
        {236, 434}, {52, 462}, {144, 462}, {236, 462},
        {304, 457},                                                   // the down arrow (up is disabled)
        {354, 410}, {418, 410}, {482, 410}, {546, 410}, {610, 410},   // ten filled cells
        {354, 458}, {418, 458}, {482, 458}, {546, 458}, {610, 458},
        {85, 130},                                                    // and round again
    };
    EXPECT_EQ(visited, expected);
    Tab(2, true);
    EXPECT_EQ(At(), (std::pair{546, 458}));
    // The shoulder buttons do the same.
    Post(WM_PAD_BUTTONDOWN, PAD_RIGHT_SHOULDER);
    EXPECT_EQ(At(), (std::pair{610, 458}));
    Post(WM_PAD_BUTTONDOWN, PAD_LEFT_SHOULDER);
    Post(WM_PAD_BUTTONDOWN, PAD_LEFT_SHOULDER);
    EXPECT_EQ(At(), (std::pair{482, 458}));
    // Scrolled to the end, the second visible row holds four items and only the up
    // arrow is enabled.
    EngineCommand(e, ID_INVENTORY, CMD_SCROLL, 1, 0);
    const std::vector<Target> targets = CollectTargets(e);
    ASSERT_EQ(targets.size(), 1u + 9 + 1 + 9);
    EXPECT_EQ(targets[10].x, 304);  // the up arrow
    EXPECT_EQ(targets[10].y, 410);
    EXPECT_EQ(targets[11].x, 354);
    EXPECT_EQ(targets.back().x, 546);
    EXPECT_EQ(targets.back().y, 458);
    // A hidden verb is no target.
    EngineCommand(e, ID_VERB_OPEN, CMD_SET_SHOWN, 0, 0);
    EXPECT_EQ(CollectTargets(e).size(), targets.size() - 1);
}

TEST_F(PlayWithoutMouse, TheWalkthroughWithKeysAndPadOnly) {
    StartGame();
    Tap(VK_RETURN);
    ASSERT_EQ(ActiveSceneId(e), ID_OFFICE);
    Tab();
    EXPECT_EQ(Sentence(), "walk to door");
    Tab(4);
    Tap(VK_SPACE);
    EXPECT_EQ(Sentence(), "open");
    // From the verb up to the door with the arrow held.
    Key(VK_UP);
    for (int i = 0; i < 60 && e->mousePointer->y >= 190; ++i) {
        Frame(48);
        Pump();
    }
    Post(WM_KEYUP, VK_UP);
    EXPECT_EQ(Sentence(), "open door");
    Tap(VK_RETURN);
    EXPECT_EQ(EngineCommand(e, ID_OPEN_DOOR_PICTURE, CMD_GET_SHOWN, 0, 0), 1);
    // Backspace cancels a sentence, as the right button does. From off every target Tab
    // starts at the first: the door, then three verbs on is "use".
    Tab(4);
    Tap(VK_RETURN);
    EXPECT_EQ(Sentence(), "use");
    Tap(VK_BACK);
    EXPECT_EQ(e->commandLine->verb, ID_MENU);
    Tab(3, true);
    Post(WM_PAD_BUTTONDOWN, PAD_A);
    EXPECT_EQ(ActiveSceneId(e), ID_SFO);
    Key(VK_ESCAPE);
    EXPECT_EQ(WIN_NullWindow(), nullptr);
}

TEST_F(PlayWithoutMouse, TheFirstPromotionalLineEndsBeforeTheSecondBegins) {
    for (auto [w, h] : {std::pair{640, 480}, {800, 600}, {1024, 768}}) {
        SCOPED_TRACE(w);
        if (e->running) Stop();
        WIN_NullReset();
        StartGame(w, h);
        const Font* font = FindFont(e, ID_FONT);
        ASSERT_NE(font, nullptr);
        ASSERT_NE(e->firstText, nullptr);
        ASSERT_NE(e->firstText->next, nullptr);
        ASSERT_STREQ(e->firstText->text, PROMOTION_PROJECT);
        const int32_t first = e->firstText->x * w / 640, second = e->firstText->next->x * w / 640;
        EXPECT_LT(first + GRAPH_TextLength(&font->glyphFont, PROMOTION_PROJECT), second) << PROMOTION_PROJECT;
    }
}
