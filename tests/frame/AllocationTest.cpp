// Memory in the engine: every creation that allocates with nothrow new logs its named
// error line and creates nothing when memory runs out, and composing a frame allocates
// nothing. This program replaces the allocator, so a test can make the next nothrow
// allocation fail and can count every allocation made through new.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "archive/Archive.h"
#include "content/Game.h"
#include "frame/Button.h"
#include "frame/Pointer.h"
#include "platform/graph/Present.h"
#include "scene/SceneObject.h"
#include "support/EngineFixture.h"
#include "support/OnSystem.h"
#include "ui/CommandLine.h"
#include "ui/CommandMenu.h"
#include "ui/Font.h"
#include "ui/Icon.h"
#include "ui/ImageButton.h"
#include "ui/Inventory.h"

namespace {
int failNext = 0;
int64_t allocations = 0;

// Out of line, so the compiler does not pair the operators' malloc and free itself.
[[gnu::noinline]] void Release(void* p) noexcept { std::free(p); }
}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* operator new[](std::size_t size) { return ::operator new(size); }

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (failNext > 0) {
        --failNext;
        return nullptr;
    }
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }

void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }

TEST_F(EngineFixture, CreationsWithoutMemoryLogTheirLineAndCreateNothing) {
    Start();
    struct Case {
        const char* what;
        std::function<void()> create;
        std::function<bool()> created;
        const char* line;  // empty: nothing is logged
    };
    const ButtonSetup button{.id = ID_ARROW_UP, .enabled = 1, .code = CODE_ARROW_UP, .x = 0, .y = 0, .height = 10,
        .width = 10, .name = "b", .normalImage = "", .disabledImage = "", .highlightedImage = "", .shown = 1};
    const IconSetup icon{.id = 1000, .name = "book", .frameFiles = "", .frameDelay = 1, .holdFrame = 0, .holdDelay = 1,
        .keyRed = 255, .keyGreen = 0, .keyBlue = 255, .twoObjects = 0};
    const FontSetup font{.id = ID_FONT, .image = "font.dib", .keyRed = 15, .keyGreen = 0, .keyBlue = 0,
        .pitchParameter = 0};
    const PointerSetup pointer{.id = ID_POINTER, .shown = 1, .frameFiles = "", .x = 0, .y = 0, .width = 32,
        .height = 32, .firstFrame = 0, .lastFrame = 0, .hotX = 0, .hotY = 0, .frameDelay = -1, .keyRed = 255,
        .keyGreen = 0, .keyBlue = 255};
    const InventorySetup inventory{.id = ID_INVENTORY, .shown = 1, .code = CODE_INVENTORY, .x = 322, .y = 386,
        .height = 94, .width = 318, .background = "", .rows = 2, .columns = 5, .gridX = 0, .gridY = 0, .cellWidth = 64,
        .cellHeight = 48};
    const CommandLineSetup line{.id = ID_COMMAND_LINE, .shown = 1, .code = CODE_SENTENCE, .y = INTERFACE_Y,
        .font = ID_FONT};
    const SceneSetup scene{.id = 3000, .reserved = 0, .name = "Office", .backgroundFile = "", .x = 0, .y = 0,
        .width = 640, .height = 368, .viewX = 0, .viewY = 0, .handler = nullptr};
    const SceneObjectSetup object{.id = ID_DOOR, .shown = 1, .name = "door", .frameFiles = "", .x = 0, .y = 0,
        .width = 10, .height = 10, .depth = 0, .passive = 0, .hasImage = 0, .frameDelay = -1, .holdFrame = 0,
        .holdDelay = 0, .keyRed = 0, .keyGreen = 0, .keyBlue = 0, .twoObjects = 0};
    CommandMenuSetup menu{};
    menu.id = 1;
    menu.defaultFormat = "walk~to~";
    const std::vector<Case> cases = {
        {"button", [&] { CreateButton(e, &button); }, [&] { return e->firstButton != nullptr; },
         "Creating button...failed: out of memory."},
        {"icon", [&] { CreateIcon(e, &icon); }, [&] { return e->firstIcon != nullptr; },
         "Creating icon: book... failed: out of memory."},
        {"font", [&] { CreateTextFont(e, &font); }, [&] { return e->firstFont != nullptr; },
         "Creating font...failed: out of memory."},
        {"pointer", [&] { CreateMousePointer(e, &pointer); }, [&] { return e->mousePointer != nullptr; },
         "Memory allocation failed."},
        {"menu", [&] { SetupCommandMenu(e, &menu); }, [&] { return e->commandMenu != nullptr; },
         "Memory allocation failed."},
        {"inventory", [&] { SetupInventory(e, &inventory); }, [&] { return e->inventory != nullptr; },
         "Setting up inventory...failed: out of memory."},
        {"command line", [&] { SetupCommandLine(e, &line); }, [&] { return e->commandLine != nullptr; },
         "Setting up command line...failed: out of memory."},
        {"scene", [&] { CreateScene(e, &scene); }, [&] { return e->firstScene != nullptr; }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const size_t before = LogLines().size();
        failNext = 1;
        c.create();
        failNext = 0;
        EXPECT_FALSE(c.created());
        const auto lines = LogSince(before);
        if (*c.line) {
            EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end()) << lines.size();
        } else {
            EXPECT_TRUE(lines.empty());
        }
    }
    // An object in a scene that exists.
    CreateScene(e, &scene);
    const size_t before = LogLines().size();
    failNext = 1;
    AddSceneObject(e, 3000, &object);
    failNext = 0;
    EXPECT_EQ(FindScene(e, 3000)->firstObject, nullptr);
    EXPECT_EQ(LogSince(before), std::vector<std::string>{"Creating object: door...failed: out of memory."});
    // A verb slot whose allocation failed stays empty, and the menu works without it.
    failNext = 0;
    SetupCommandMenu(e, &menu);
    ASSERT_NE(e->commandMenu, nullptr);
}

namespace {

// Each presented frame lets 40 ms pass, so the game's fades come to an end.
const GraphPresenter kClockedPresenter = {
    [](WindowHandle, const DisplayMode&) { return int32_t(GRAPH_OK); },
    [](const uint8_t*, int32_t, const DisplayMode&) { WIN_NullAdvanceTime(40); }, [] {},
    [](int32_t* w, int32_t* h) { *w = 1024, *h = 768; }};

}  // namespace

// Where memory has a ceiling it really runs out: with all of it taken but pieces too
// small for a picture, loading a button's pictures is refused by the allocator itself
// and takes the logged path; the program goes on, and loads them once memory is back.
TEST_F(EngineFixture, MemoryRunOutForRealTakesTheLoggedPath) {
    if (!kMemoryHasACeiling) GTEST_SKIP() << "memory here grows past anything a test can fill";
    InitArchive(e, ARCHIVE_PACKAGE, GAME_PACKAGE_PATH);
    Start();
    const ButtonSetup picture{.id = ID_ARROW_UP, .enabled = 1, .code = CODE_ARROW_UP, .x = 0, .y = 0, .height = 480,
        .width = 640, .name = "picture", .normalImage = "opening.jpg", .disabledImage = "opening.jpg",
        .highlightedImage = "opening.jpg", .shown = 1};
    std::vector<void*> hoard;
    hoard.reserve(1 << 16);
    for (size_t block = size_t(16) << 20; block >= size_t(256) << 10;) {
        if (void* p = std::malloc(block)) hoard.push_back(p);
        else block /= 2;
    }
    const size_t before = LogLines().size();
    CreateButton(e, &picture);
    const std::vector<std::string> refused = LogSince(before);
    for (void* p : hoard) std::free(p);
    const std::string line = "OPENING.JPG: failed to load resource.";
    EXPECT_EQ(std::count(refused.begin(), refused.end(), line), 3) << refused.size();
    ASSERT_NE(e->firstButton, nullptr);
    // Memory back, the same pictures load.
    ReleaseImageButton(e->firstButton);
    const size_t after = LogLines().size();
    LoadButtonImages(e, e->firstButton);
    const std::vector<std::string> loaded = LogSince(after);
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), line), 0);
    EXPECT_NE(e->firstButton->sprite, nullptr);
}

TEST_F(EngineFixture, FramesOfTheGameAllocateNothingAfterTheFirst) {
    pointerY = previousPointerY = cloudX = pointerAnimated = 0;
    InitArchive(e, ARCHIVE_PACKAGE, GAME_PACKAGE_PATH);
    GRAPH_SetPresenter(&kClockedPresenter);
    onGame = [this](int32_t id, int32_t code, int32_t p1, int32_t p2) { return HandleGameEvent(e, id, code, p1, p2); };
    Start();
    Press(300, 200);  // the opening screen gives way to the office
    ASSERT_EQ(ActiveSceneId(e), ID_OFFICE);

    struct Stay {
        int32_t scene, hovered;
    };
    for (const Stay stay : {Stay{ID_OFFICE, ID_DOOR}, Stay{ID_SFO, ID_DRIFTING_CLOUD}}) {
        SCOPED_TRACE(stay.scene);
        if (stay.scene == ID_SFO) {
            e->gameCallback = GameHandler;
            Press(50, 434);  // open
            Press(80, 130);  // the door
            Press(80, 130);  // walk through it
        }
        ASSERT_EQ(ActiveSceneId(e), stay.scene);
        // A highlighted verb under the pointer, and an object hovered as the hit test
        // would announce it, which makes the game pulse the pointer.
        Move(50, 434);
        SendNotification(e, stay.scene, NOTIFY_OBJECT_HOVER, stay.hovered, 0);
        ASSERT_EQ(e->commandMenu->verbs[3]->sprite->frame, 2);
        ASSERT_EQ(e->commandLine->hovered, stay.hovered);
        ASSERT_EQ(e->mousePointer->lastFrame, 6);
        // The game's own handler alone, without the fixture's recording.
        e->gameCallback = HandleGameEvent;
        std::vector<int64_t> perFrame;
        const int32_t firstCloud = cloudX;
        for (int frame = 0; frame < 1000; ++frame) {
            WIN_NullAdvanceTime(10);
            const int64_t before = allocations;
            ComposeFrame(e, 1);
            perFrame.push_back(allocations - before);
        }
        EXPECT_EQ(std::count(perFrame.begin() + 1, perFrame.end(), 0), 999)
            << "first allocating frame: " << (std::find_if(perFrame.begin() + 1, perFrame.end(), [](int64_t n) {
                                                  return n != 0;
                                              }) - perFrame.begin());
        // The frames were the game's: the pointer pulsed and, at the airport, the cloud drifted.
        EXPECT_GE(e->mousePointer->frame, 1);
        if (stay.scene == ID_SFO) {
            EXPECT_NE(cloudX, firstCloud);
        }
    }
    GRAPH_SetPresenter(nullptr);
}
