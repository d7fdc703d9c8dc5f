// A long run of random input over the real game, with the window going away and coming
// back, run under the sanitizers by the test command: no crash, no leak, and the same
// images after every return.
#include <random>

#include "archive/Archive.h"
#include "content/Game.h"
#include "frame/Button.h"
#include "frame/Pointer.h"
#include "scene/SceneObject.h"
#include "support/EngineFixture.h"
#include "ui/CommandMenu.h"
#include "ui/Font.h"
#include "ui/Icon.h"
#include "ui/Inventory.h"

namespace {

// What is loaded: every sprite's frames and size, every bitplane's size.
std::vector<int32_t> LoadedImages(const Engine* e) {
    std::vector<int32_t> out;
    for (const SpriteSet* set : {&e->mainSprites, &e->overlaySprites})
        for (const Sprite* s = set->first; s; s = s->next) out.push_back(s->frameCount);
    if (e->activeScene && e->activeScene->backgroundImage) out.push_back(e->activeScene->backgroundImage->width);
    if (e->commandMenu && e->commandMenu->backgroundImage) out.push_back(e->commandMenu->backgroundImage->height);
    if (e->inventory && e->inventory->backgroundImage) out.push_back(e->inventory->backgroundImage->width);
    for (const Font* f = e->firstFont; f; f = f->next) out.push_back(f->bitplane.width);
    return out;
}

}  // namespace

TEST_F(EngineFixture, SoakRandomInputWithWindowCycles) {
    pointerY = previousPointerY = cloudX = pointerAnimated = 0;
    InitArchive(e, ARCHIVE_PACKAGE, GAME_PACKAGE_PATH);
    SetDebugMode(e, 1);
    SetFading(e, 0);  // fades would only spin the hand-driven clock
    onGame = [this](int32_t id, int32_t code, int32_t p1, int32_t p2) { return HandleGameEvent(e, id, code, p1, p2); };
    Start();  // the quit key is Escape, which the random keys leave out: the run must not end

    std::mt19937 random(20261214);
    const uint32_t messages[] = {WM_MOUSEMOVE, WM_MOUSEMOVE, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP,
                                 WM_RBUTTONDOWN, WM_RBUTTONUP, WM_MBUTTONDOWN, WM_KEYDOWN, WM_CHAR};
    int32_t cycles = 0;
    for (int32_t frame = 0; frame < 20000; ++frame) {
        const uint32_t m = messages[random() % std::size(messages)];
        const int32_t x = int32_t(random() % 640), y = int32_t(random() % 480);
        uintptr_t key = m == WM_KEYDOWN && random() % 3 == 0 ? 123 : random() % 128;
        if (key == VK_ESCAPE) key = VK_RETURN;
        WIN_PostMessage(e->window, m, key, intptr_t(x + y * 65536));
        Pump();
        if (frame % 400 == 399 && cycles < 50) {
            const std::vector<int32_t> before = LoadedImages(e);
            WIN_NullSend(WM_ACTIVATE, 0, 0);
            ASSERT_EQ(e->devicesUp, 0);
            WIN_NullSend(WM_ACTIVATE, 1, 0);
            ASSERT_EQ(e->devicesUp, 1);
            EXPECT_EQ(LoadedImages(e), before) << "cycle " << cycles;
            ++cycles;
        }
        Frame(1 + random() % 40);
        ASSERT_NE(WIN_NullWindow(), nullptr) << "frame " << frame;
    }
    EXPECT_EQ(cycles, 50);
}
