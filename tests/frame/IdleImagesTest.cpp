// Idle skipping tells images apart by what they are, not by where they lie: an image
// freed and another loaded in its place, as the allocator likes to do, is a new picture.
#include "content/Game.h"
#include "frame/Pointer.h"
#include "support/EngineFixture.h"
#include "ui/Font.h"

namespace {

class IdleImages : public EngineFixture {
protected:
    // The 32-bit pixel at (x, y) of the frame presented last.
    static uint32_t Presented(int32_t x, int32_t y) {
        const std::vector<uint8_t>& frame = GRAPH_LastPresentedFrame();
        const size_t at = (size_t(y) * 640 + size_t(x)) * 4;
        return at + 4 <= frame.size() ? GRAPH_ColorToRgb(*reinterpret_cast<const uint32_t*>(&frame[at]), 32) : 0;
    }

    void Pointer(const char* files) {
        PointerSetup pointer{.id = ID_POINTER, .shown = 1, .frameFiles = files, .x = 120, .y = 120, .width = 8, .height = 8,
            .firstFrame = 0, .lastFrame = 0, .hotX = 0, .hotY = 0, .frameDelay = -1, .keyRed = 255, .keyGreen = 0,
            .keyBlue = 255};
        CreateMousePointer(e, &pointer);
    }
};

}  // namespace

// The same count of frames of the same size, at the same place with the same key: the
// new sprite, its frame list and its pixels may all take the memory the old ones left.
TEST_F(IdleImages, ThePointerRecreatedWithOtherImagesIsPresented) {
    WriteSolidBmp("red.bmp", 8, 8, 0xFF0000);
    WriteSolidBmp("green.bmp", 8, 8, 0x00FF00);
    WriteSolidBmp("blue.bmp", 8, 8, 0x0000FF);
    Start(640, 480, 32);
    const char* const looks[] = {"red.bmp|blue.bmp", "green.bmp|blue.bmp", "blue.bmp|red.bmp", "red.bmp|blue.bmp"};
    const uint32_t shown[] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFF0000};
    for (int i = 0; i < 4; ++i) {
        Pointer(looks[i]);
        const int32_t presents = GRAPH_PresentedFrameCount();
        EXPECT_EQ(ComposeFrame(e, 1), 1) << looks[i];
        EXPECT_EQ(GRAPH_PresentedFrameCount(), presents + 1) << looks[i];
        EXPECT_EQ(Presented(122, 122), shown[i]) << looks[i];
        // Nothing changed since: skipped.
        EXPECT_EQ(ComposeFrame(e, 1), 0) << looks[i];
        EXPECT_EQ(GRAPH_PresentedFrameCount(), presents + 1) << looks[i];
    }
}

// A font deleted and made again with the same id from glyphs of another shape: the text
// that names it is drawn anew.
TEST_F(IdleImages, AFontMadeAgainWithOtherGlyphsIsPresented) {
    // 16 x 16 cells of 8 x 8 on white, the key; every glyph a red bar `bar` columns wide.
    auto writeFont = [](const char* name, int32_t bar) {
        WriteBmp(name, 128, 128, [bar](int32_t x, int32_t y) { return x % 8 < bar && y % 8 < 6 ? 0xFF0000u : 0xFFFFFFu; });
    };
    writeFont("wide.bmp", 6);
    writeFont("narrow.bmp", 2);
    Start(640, 480, 32);
    AddTextOverlay(e, "i", 100, 100, 2000, -1);
    for (const auto& [image, at4] : {std::pair{"wide.bmp", 0xFF0000u}, {"narrow.bmp", 0u}, {"wide.bmp", 0xFF0000u}}) {
        if (FindFont(e, 2000)) Command(2000, CMD_DELETE);
        FontSetup font{.id = 2000, .image = image, .keyRed = 255, .keyGreen = 255, .keyBlue = 255, .pitchParameter = 0};
        CreateTextFont(e, &font);
        const int32_t presents = GRAPH_PresentedFrameCount();
        EXPECT_EQ(ComposeFrame(e, 1), 1) << image;
        EXPECT_EQ(GRAPH_PresentedFrameCount(), presents + 1) << image;
        EXPECT_EQ(Presented(101, 100), 0xFF0000u) << image;
        EXPECT_EQ(Presented(104, 100), at4) << image;
    }
}
