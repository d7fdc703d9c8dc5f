// F10 on the null platform: the composed frame, at the mode's size, as a PNG.
#include <SDL_image.h>

#include <filesystem>

#include "engine/Options.h"
#include "frame/Pointer.h"
#include "scene/Scene.h"
#include "support/EngineFixture.h"

namespace {

class Screenshot : public EngineFixture {
protected:
    void Begin(int32_t width, int32_t height) {
        WriteBmp("room.bmp", 640, 480, [](int32_t x, int32_t y) {
            return uint32_t((x * 5 + y) & 255) << 16 | uint32_t((y * 3) & 255) << 8 | uint32_t((x ^ y) & 255);
        });
        Start(width, height, 32);
        SceneSetup room{.id = 3001, .reserved = 0, .name = "Room", .backgroundFile = "room.bmp", .x = 0, .y = 0,
            .width = 640, .height = 480, .viewX = 0, .viewY = 0, .handler = nullptr};
        CreateScene(e, &room);
        EngineCommand(e, 3001, CMD_SET_SHOWN, 1, 0);
        UseOptions(WindowOptions{}, "bix2.ini");
    }
    // A file's name in the screenshot folder as the game writes it, in the system's own form.
    static std::string InFolder(const std::string& name) { return (std::filesystem::path("screenshots") / name).string(); }
    std::vector<std::filesystem::path> Shots() const {
        std::vector<std::filesystem::path> out;
        std::error_code ec;
        for (const auto& f : std::filesystem::directory_iterator("screenshots", ec)) out.push_back(f.path());
        std::sort(out.begin(), out.end());
        return out;
    }
};

}  // namespace

TEST_F(Screenshot, F10SavesTheNextComposedFrameAtItsOwnSize) {
    for (auto [w, h] : {std::pair{640, 480}, {800, 600}}) {
        SCOPED_TRACE(w);
        if (e->running) Stop();
        WIN_NullReset();
        std::filesystem::remove_all("screenshots");
        Begin(w, h);
        WIN_NullSystemKey(SYSTEM_KEY_SCREENSHOT);
        EXPECT_TRUE(Shots().empty());  // taken by the next frame
        ComposeFrame(e, 1);
        ASSERT_EQ(Shots().size(), 1u);
        const std::string name = Shots()[0].filename().string();
        EXPECT_EQ(name.rfind("bix2-", 0), 0u);
        EXPECT_EQ(name.size(), std::string("bix2-20250131-142501.png").size());
        EXPECT_STREQ(e->play.notice.text[0], "Screenshot saved:");
        EXPECT_EQ(e->play.notice.text[1], name);
        EXPECT_TRUE(Logged("Screenshot saved to " + InFolder(name) + "."));

        // The same frame without the note over it, as the presenter got it.
        e->play.notice.shown = 0;
        ComposeFrame(e, 1);
        const std::vector<uint8_t>& frame = GRAPH_LastPresentedFrame();
        SDL_Surface* loaded = IMG_Load(Shots()[0].string().c_str());
        ASSERT_NE(loaded, nullptr);
        SDL_Surface* png = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
        SDL_FreeSurface(loaded);
        ASSERT_EQ(png->w, w);
        ASSERT_EQ(png->h, h);
        // Colours only: the fourth byte of a back-buffer pixel is no part of the picture.
        int32_t differing = 0;
        for (int32_t y = 0; y < h; ++y) {
            const uint8_t* row = static_cast<const uint8_t*>(png->pixels) + ptrdiff_t(y) * png->pitch;
            for (int32_t x = 0; x < w; ++x) {
                const size_t at = (size_t(y) * size_t(w) + size_t(x)) * 4;
                differing += !std::equal(frame.begin() + ptrdiff_t(at), frame.begin() + ptrdiff_t(at) + 3, row + x * 4);
            }
        }
        EXPECT_EQ(differing, 0);
        SDL_FreeSurface(png);
    }
}

TEST_F(Screenshot, TwoInOneSecondGetTwoNamesAndOnlyLoggingModesKeepTheLine) {
    SetDebugMode(e, 2);  // errors and session lines only
    Begin(640, 480);
    WIN_NullSystemKey(SYSTEM_KEY_SCREENSHOT);
    ComposeFrame(e, 1);
    WIN_NullSystemKey(SYSTEM_KEY_SCREENSHOT);
    ComposeFrame(e, 1);
    const auto shots = Shots();
    ASSERT_EQ(shots.size(), 2u);
    // Within one second the second one is "...-2.png"; the log keeps both at mode 2.
    const std::string log = ReadFile(DEBUG_LOG_FILE_NAME);
    for (const auto& shot : shots)
        EXPECT_NE(log.find("+  Screenshot saved to " + InFolder(shot.filename().string()) + "."), std::string::npos);
    // Nothing requested, nothing written.
    ComposeFrame(e, 1);
    EXPECT_EQ(Shots().size(), 2u);
}

TEST_F(Screenshot, AFolderThatCannotBeMadeIsSaidAndTheGameGoesOn) {
    Begin(640, 480);
    WriteFile("screenshots", "a file where the folder should be");
    WIN_NullSystemKey(SYSTEM_KEY_SCREENSHOT);
    ComposeFrame(e, 1);
    EXPECT_STREQ(e->play.notice.text[0], "Could not save the screenshot.");
    bool logged = false;
    for (const auto& line : LogLines()) logged |= line.rfind("Could not save the screenshot " + InFolder("bix2-"), 0) == 0;
    EXPECT_TRUE(logged);
    EXPECT_EQ(e->running, 1);
}
