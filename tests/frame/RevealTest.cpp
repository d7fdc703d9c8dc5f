// The hot-spot key in the office, at 640 x 480 and at a mode twice as large: the mark at
// the door's target point, scaled with the frame, its name beside it and inside the
// frame, and no trace once let go.
#include "content/Game.h"
#include "engine/Coordinates.h"
#include "frame/Reveal.h"
#include "frame/Targets.h"
#include "platform/graph/GraphTesting.h"
#include "scene/SceneObject.h"
#include "support/GameFixture.h"

namespace {

constexpr uint32_t kMarkRgb = 0xFFDC00;

class HotSpotKey : public GameFixture {
protected:
    void Office(int32_t width, int32_t height) {
        StartGame(width, height, 32);
        for (int i = 0; i < 20; ++i) {
            Pump();
            Frame(10);
        }
        Key(VK_RETURN);
        Post(WM_KEYUP, VK_RETURN);
        ASSERT_EQ(ActiveSceneId(e), ID_OFFICE);
        Move(ToDisplayX(e, 400), ToDisplayY(e, 300));
    }
    // The scene's area of the back buffer: the interface below it animates on its own.
    std::vector<uint32_t> Pixels() const {
        const GraphSurface s = GRAPH_BackBuffer();
        std::vector<uint32_t> out;
        for (int32_t y = 0; y < ToDisplayY(e, INTERFACE_Y); ++y)
            for (int32_t x = 0; x < s.width; ++x) out.push_back(GRAPH_ReadPixel(x, y));
        return out;
    }
    uint32_t Rgb(int32_t x, int32_t y) const { return GRAPH_ColorToRgb(GRAPH_ReadPixel(x, y), 32); }
    // The door's target point on the display.
    std::pair<int32_t, int32_t> Door() const {
        for (const Target& t : CollectTargets(e))
            if (t.id == ID_DOOR) return {ToDisplayX(e, t.x), ToDisplayY(e, t.y)};
        ADD_FAILURE() << "no door";
        return {0, 0};
    }
    // Pixels of the row through (x, y) that differ between two pictures, in [from, to).
    int32_t Changed(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int32_t y, int32_t from,
                    int32_t to) const {
        const int32_t width = e->displayMode.width;
        int32_t n = 0;
        for (int32_t x = std::max(from, 0); x < std::min(to, width); ++x)
            n += a[size_t(y) * size_t(width) + size_t(x)] != b[size_t(y) * size_t(width) + size_t(x)];
        return n;
    }
    void Check(int32_t width, int32_t height, const char* name) {
        SCOPED_TRACE(name);
        Office(width, height);
        const int32_t scale = width / 640;
        Frame(0);
        const std::vector<uint32_t> before = Pixels();
        EXPECT_EQ(ComposeFrame(e, 1), 1);
        EXPECT_EQ(ComposeFrame(e, 1), 0) << "an unchanged frame is not drawn again";
        Key(REVEAL_KEY_CODE);
        EXPECT_EQ(ComposeFrame(e, 1), 1) << "shown, the frame is drawn";
        Frame(0);
        GRAPH_SaveBackBufferPng((::testing::TempDir() + "/reveal-" + name + ".png").c_str());
        const std::vector<uint32_t> shown = Pixels();
        const auto [dx, dy] = Door();
        EXPECT_EQ(Rgb(dx, dy), kMarkRgb);
        // The mark's yellow runs across 6 virtual pixels of its 10, at every scale.
        int32_t run = 0;
        for (int32_t x = dx - 10 * scale; x < dx + 10 * scale; ++x) run += Rgb(x, dy) == kMarkRgb;
        EXPECT_EQ(run, 6 * scale);
        // The name "door" to the right of the mark, nothing to its left.
        EXPECT_GT(Changed(before, shown, dy, dx + 5 * scale, dx + 60 * scale), 10 * scale);
        EXPECT_EQ(Changed(before, shown, dy, 0, dx - 5 * scale), 0);

        Post(WM_KEYUP, REVEAL_KEY_CODE);
        EXPECT_EQ(ComposeFrame(e, 1), 1) << "let go, the frame is drawn again";
        Frame(0);
        EXPECT_TRUE(Pixels() == before) << "let go, the hot-spot key leaves nothing in the scene";

        // The door at the frame's right edge: its name goes left of the mark, inside.
        const SceneObject* door = e->activeScene->firstObject;
        while (door && door->id != ID_DOOR) door = door->next;
        ASSERT_TRUE(door);
        SceneObjectCommand(e->activeScene, ID_DOOR, CMD_SET_POSITION, 640 - door->width, 100);
        Frame(0);
        const std::vector<uint32_t> moved = Pixels();
        Post(WM_PAD_BUTTONDOWN, PAD_Y);
        Frame(0);
        GRAPH_SaveBackBufferPng((::testing::TempDir() + "/reveal-" + name + "-edge.png").c_str());
        const auto [ex, ey] = Door();
        EXPECT_EQ(Rgb(ex, ey), kMarkRgb);
        EXPECT_GT(Changed(moved, Pixels(), ey, ex - 60 * scale, ex - 5 * scale), 10 * scale);
        Post(WM_PAD_BUTTONUP, PAD_Y);
        Frame(0);
        EXPECT_TRUE(Pixels() == moved);
    }
};

}  // namespace

TEST_F(HotSpotKey, MarksAndNamesAt640x480) { Check(640, 480, "640x480"); }

TEST_F(HotSpotKey, MarksAndNamesScaleWithTheFrame) { Check(1280, 960, "1280x960"); }

TEST_F(HotSpotKey, NothingWhileTheConsoleIsShownAndLosingTheWindowLetsGo) {
    Office(640, 480);
    Frame(0);
    const std::vector<uint32_t> before = Pixels();
    Key(REVEAL_KEY_CODE);
    EXPECT_TRUE(RevealShown(e));
    WIN_NullSend(WM_ACTIVATE, 0, 0);
    EXPECT_FALSE(RevealShown(e));
    Key(VK_F12);
    Key(REVEAL_KEY_CODE);
    EXPECT_FALSE(RevealShown(e)) << "the console takes H as a character";
    Key(VK_F12);
    EXPECT_FALSE(RevealShown(e));
}
