// The whole game on the null platform: the real package, the real handlers, a hand-
// driven clock and posted mouse and key messages. Each step's frame is saved as a PNG.
#include "archive/Archive.h"
#include "content/Game.h"
#include "content/Tables.h"
#include "engine/Window.h"
#include "frame/Button.h"
#include "frame/Pointer.h"
#include "scene/SceneObject.h"
#include "platform/graph/Present.h"
#include "support/GameFixture.h"
#include "ui/CommandLine.h"
#include "ui/Font.h"
#include "ui/Inventory.h"

namespace {

class Playthrough : public GameFixture {
protected:
    void Snap(const std::string& step) {
        Frame(10);
        GRAPH_SaveBackBufferPng((::testing::TempDir() + "/play-" + step + ".png").c_str());
    }
    uint32_t Rgb(int32_t x, int32_t y) { return GRAPH_ColorToRgb(GRAPH_ReadPixel(x, y), GRAPH_BackBuffer().depth); }
    Button* Arrow(int32_t id) {
        for (Button* b = e->firstButton; b; b = b->next)
            if (b->id == id) return b;
        return nullptr;
    }
};

}  // namespace

TEST_F(Playthrough, FromTheOpeningScreenToTheAirportAndOut) {
    StartGame();
    EXPECT_FALSE(Logged("failed to load resource."));
    for (const auto& line : LogLines()) EXPECT_EQ(line.find("failed to load resource"), std::string::npos) << line;

    // The opening screen: interface hidden, two promotional texts.
    EXPECT_EQ(ActiveSceneId(e), ID_OPENING);
    EXPECT_EQ(e->commandLine->shown, 0);
    EXPECT_EQ(e->commandMenu->shown, 0);
    EXPECT_EQ(e->inventory->shown, 0);
    ASSERT_NE(e->firstText, nullptr);
    EXPECT_STREQ(e->firstText->text, PROMOTION_PROJECT);
    Snap("1-opening");
    EXPECT_NE(Rgb(320, 100), Rgb(320, 20));  // the title stands out of the sky

    // A click anywhere continues to the office, with the interface shown.
    Press(300, 200);
    EXPECT_EQ(ActiveSceneId(e), ID_OFFICE);
    EXPECT_EQ(e->commandLine->shown, 1);
    EXPECT_EQ(e->firstText, nullptr);
    EXPECT_EQ(Sentence(), "walk to");
    Snap("2-office");
    const uint32_t closedDoor = Rgb(85, 160);

    // Walking to the closed door does nothing.
    Move(80, 130);
    EXPECT_EQ(Sentence(), "walk to door");
    EXPECT_EQ(e->mousePointer->lastFrame, 6);  // the pulsing pointer over an object
    Press(80, 130);
    EXPECT_EQ(ActiveSceneId(e), ID_OFFICE);
    EXPECT_EQ(Sentence(), "walk to");  // the completed sentence starts again

    // Open door: the verb, then the hot spot; the open-door picture shows.
    Press(50, 434);
    EXPECT_EQ(Sentence(), "open");
    Press(80, 130);
    EXPECT_EQ(Command(ID_OPEN_DOOR_PICTURE, CMD_GET_SHOWN), 1);
    Snap("3-door-open");
    EXPECT_NE(Rgb(85, 160), closedDoor);

    // Close door, then open it again and walk through.
    Press(50, 462);
    Press(80, 130);
    EXPECT_EQ(Command(ID_OPEN_DOOR_PICTURE, CMD_GET_SHOWN), 0);
    Snap("4-door-closed");
    EXPECT_EQ(Rgb(85, 160), closedDoor);
    Press(50, 434);
    Press(80, 130);
    Press(80, 130);
    EXPECT_EQ(ActiveSceneId(e), ID_SFO);
    Snap("5-airport");

    // The cloud drifts one pixel a tick.
    const int32_t before = cloudX;
    for (int i = 0; i < 10; ++i) Frame(48);
    EXPECT_EQ(cloudX, before + 10);
    SceneObject* cloud = FindSceneObject(e->activeScene, ID_DRIFTING_CLOUD);
    EXPECT_EQ(cloud->x, cloudX);
    EXPECT_EQ(cloud->y, 85);

    // Escape fades out and closes the window.
    Key(VK_ESCAPE);
    EXPECT_EQ(WIN_NullWindow(), nullptr);
    EXPECT_TRUE(Logged("Fading out at 2000 msec."));
}

TEST_F(Playthrough, TheInventoryScrollsWithItsArrows) {
    StartGame();
    Press(300, 200);
    EXPECT_EQ(Arrow(ID_ARROW_UP)->enabled, 0);
    EXPECT_EQ(Arrow(ID_ARROW_DOWN)->enabled, 1);
    EXPECT_EQ(Arrow(ID_ARROW_UP)->sprite->frame, 1);
    Press(300, 450);  // the down arrow
    EXPECT_EQ(e->inventory->scrollRow, 1);
    EXPECT_EQ(Arrow(ID_ARROW_UP)->enabled, 1);
    EXPECT_EQ(Arrow(ID_ARROW_DOWN)->enabled, 0);
    Press(300, 450);  // disabled now: nothing
    EXPECT_EQ(e->inventory->scrollRow, 1);
    Snap("6-inventory-scrolled");
    Press(300, 400);
    EXPECT_EQ(e->inventory->scrollRow, 0);
}

TEST_F(Playthrough, UseWithATwoObjectItemWaitsForTheSecond) {
    StartGame();
    Press(300, 200);
    Press(230, 400);  // use
    EXPECT_EQ(Sentence(), "use");
    Press(340, 400);  // the first cell: golf club, a two-object item
    EXPECT_EQ(Sentence(), "use golf club with");
    Move(80, 130);
    EXPECT_EQ(Sentence(), "use golf club with door");
    notes.clear();
    Press(80, 130);
    ASSERT_FALSE(NotesWith(CODE_SENTENCE).empty());
    EXPECT_EQ(NotesWith(CODE_SENTENCE).back(), (Note{0, 4, CODE_SENTENCE, 1013, ID_DOOR}));
    EXPECT_EQ(Sentence(), "walk to");
    // A right click cancels a sentence.
    Press(230, 400);
    Press(10, 10, WM_RBUTTONDOWN);
    EXPECT_EQ(e->commandLine->verb, ID_MENU);
}

TEST_F(Playthrough, PointerLooksAndSentenceColoursFollowThePointer) {
    StartGame();
    ASSERT_NE(e->mousePointer, nullptr);
    Move(300, 450);
    EXPECT_EQ(e->mousePointer->hotX, 0);  // the opening screen always shows the interface pointer
    Press(300, 200);
    Move(300, 367);
    Move(300, 368);
    EXPECT_EQ(e->mousePointer->lastFrame, 0);
    EXPECT_EQ(e->mousePointer->hotX, 0);
    Font* font = FindFont(e, ID_FONT);
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->bitplane.palette, nullptr);
    EXPECT_EQ(font->bitplane.palette[9 * 3 + 2], 0xFF);  // the band's yellow
    Move(300, 370);                                      // within the band: nothing changes
    Move(300, 367);
    EXPECT_EQ(e->mousePointer->lastFrame, 1);
    EXPECT_EQ(e->mousePointer->hotX, 16);
    EXPECT_EQ(font->bitplane.palette[9 * 3 + 2], 0xE0);  // normal again
    Move(300, 200);
    EXPECT_EQ(e->mousePointer->hotX, 16);
    // After the window comes back the colours are normal even inside the band.
    Move(300, 370);
    WIN_NullSend(WM_ACTIVATE, 0, 0);
    WIN_NullSend(WM_ACTIVATE, 1, 0);
    font = FindFont(e, ID_FONT);
    ASSERT_NE(font, nullptr);
    ASSERT_NE(font->bitplane.palette, nullptr);
    EXPECT_EQ(font->bitplane.palette[9 * 3 + 2], 0xE0);
}

TEST_F(Playthrough, TheSentenceIsReadableAndNotOverlapping) {
    StartGame();
    Press(300, 200);
    Move(80, 130);
    Snap("7-sentence");
    const GraphFont& glyphs = FindFont(e, ID_FONT)->glyphFont;
    EXPECT_EQ(GRAPH_TextLength(&glyphs, "walk to door"), 11 + 11 + 9 + 9 + 6 + 11 + 11 + 6 + 11 + 11 + 11 + 11);
}

TEST_F(Playthrough, OtherDisplayModesScaleTheGame) {
    StartGame(800, 600, 32);
    Press(400, 300);
    EXPECT_EQ(ActiveSceneId(e), ID_OFFICE);
    Snap("8-office-800x600x32");
    // The door picture's magenta surround is transparent at 32 bits too.
    Press(62, 542);  // open (50, 434) scaled
    Press(100, 162);
    EXPECT_EQ(Command(ID_OPEN_DOOR_PICTURE, CMD_GET_SHOWN), 1);
    Frame(10);
    const uint32_t wall = Rgb(170, 40);
    EXPECT_NE(wall, 0xFF00FFu);
    for (int32_t y = 60; y < 250; y += 10) EXPECT_NE(Rgb(176, y), 0xFF00FFu) << y;
}
