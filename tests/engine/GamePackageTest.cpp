// The game's package at start-up: when there is nothing to play, the player is told
// why in an "Error" box instead of facing a black screen.
#include "archive/Archive.h"
#include "archive/PackageFile.h"
#include "engine/GamePackage.h"
#include "support/EngineFixture.h"

TEST_F(EngineFixture, AnUnusablePackageIsNamedInAnErrorBoxWithItsReason) {
    // Three of the four cases need something on disk. missing.pak is never created, so there the
    // open itself fails.
    WriteFile("text.pak", "just some text, not a package");
    std::string error;
    ASSERT_TRUE(WritePackage("empty.pak", {}, &error)) << error;
    std::filesystem::create_directory("folder.pak");
    struct Case {
        const char* path;
        const char* reason;
    } cases[] = {
        {"missing.pak", "cannot open missing.pak: No such file or directory"},
        {"folder.pak", "cannot open folder.pak: it is a directory"},
        {"text.pak", "text.pak: not a package (no QV21 header)"},
        {"empty.pak", "empty.pak: the package holds no resources"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The null platform's boxes pile up from case to case, so the list is emptied for the size
        // check to count this case alone. The ASSERT on that size also guards the index [0] used
        // after it.
        WIN_NullMessageBoxes().clear();
        EXPECT_FALSE(OpenGamePackage(e, c.path));
        ASSERT_EQ(WIN_NullMessageBoxes().size(), 1u);
        EXPECT_EQ(WIN_NullMessageBoxes()[0].caption, "Error");
        EXPECT_EQ(WIN_NullMessageBoxes()[0].icon, WIN_ICON_STOP);
        // The same reason goes to two places: in the box it stands on a second line, in the log it
        // follows a colon on one line.
        EXPECT_EQ(WIN_NullMessageBoxes()[0].text, std::string("Could not use the game's package.\n") + c.reason);
        EXPECT_TRUE(Logged(std::string("Could not use the game's package: ") + c.reason));
    }
}

TEST_F(EngineFixture, APackageWithResourcesOpensSilently) {
    std::string error;
    ASSERT_TRUE(WritePackage("bix2.pak", {{"menu.pcx", "MENU"}}, &error)) << error;
    EXPECT_TRUE(OpenGamePackage(e, "bix2.pak"));
    EXPECT_TRUE(WIN_NullMessageBoxes().empty());
    ResourceLocation loc{};
    // The entry was written as "menu.pcx", so finding it under "MENU.PCX" shows that lookup
    // ignores case. The size of 4 is the byte length of its content, "MENU".
    OpenResource(e->archive, "MENU.PCX", &loc);
    EXPECT_EQ(loc.found, 1);
    EXPECT_EQ(loc.size, 4);
}
