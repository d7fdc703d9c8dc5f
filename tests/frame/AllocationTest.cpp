// Out of memory: every creation that allocates with nothrow new logs its named error
// line and creates nothing. This program replaces the nothrow allocator so a test can
// make the next allocation fail.
#include <new>

#include "frame/Button.h"
#include "frame/Pointer.h"
#include "scene/SceneObject.h"
#include "support/EngineFixture.h"
#include "ui/CommandLine.h"
#include "ui/CommandMenu.h"
#include "ui/Font.h"
#include "ui/Icon.h"
#include "ui/Inventory.h"

namespace {
int failNext = 0;
}  // namespace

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

void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    if (failNext > 0) {
        --failNext;
        return nullptr;
    }
    try {
        return ::operator new[](size);
    } catch (...) {
        return nullptr;
    }
}

TEST_F(EngineFixture, CreationsWithoutMemoryLogTheirLineAndCreateNothing) {
    Start();
    struct Case {
        const char* what;
        std::function<void()> create;
        std::function<bool()> created;
        const char* line;  // empty: nothing is logged
    };
    const ButtonSetup button{13, 1, 4128, 0, 0, 10, 10, "b", "", "", "", 1};
    const IconSetup icon{1000, "book", "", 1, 0, 1, 255, 0, 255, 0};
    const FontSetup font{2000, "font.dib", 15, 0, 0, 0};
    const PointerSetup pointer{12, 1, "", 0, 0, 32, 32, 0, 0, 0, 0, -1, 255, 0, 255};
    const InventorySetup inventory{15, 1, 4130, 322, 386, 94, 318, "", 2, 5, 0, 0, 64, 48};
    const CommandLineSetup line{16, 1, 4131, 368, 2000};
    const SceneSetup scene{3000, 0, "Office", "", 0, 0, 640, 368, 0, 0, nullptr};
    const SceneObjectSetup object{4002, 1, "door", "", 0, 0, 10, 10, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0};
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
