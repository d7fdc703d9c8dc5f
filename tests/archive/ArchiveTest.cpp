/*
 * Pins down how resource names are folded and typed, and what a lookup reports from a package and
 * from a plain directory. The name tests run small tables through functions that need no files.
 * The fixture writes a package of two entries and opens it afresh for each of its tests, while the
 * last tests create and destroy their own archives. Every test that touches files holds a TempDir
 * before it uses relative paths.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "archive/Archive.h"
#include "archive/PackageFile.h"
#include "support/TempDir.h"

TEST(ResourceNames, UpperCasingLowersBytes97To202By32) {
    // The range runs well past 'z' (122): '{' is 123 and becomes 91, '['. The neighbours 96 and
    // 203 show where it ends on both sides.
    struct Case {
        uint8_t in, out;
    } cases[] = {{'a', 'A'}, {'z', 'Z'}, {'{', '['}, {'|', '\\'}, {'}', ']'}, {'~', '^'},
                 {96, 96},   {127, 95},  {202, 170}, {203, 203}, {'A', 'A'}, {'\\', '\\'}};
    for (const Case& c : cases) EXPECT_EQ(UpperCaseByte(c.in), c.out) << int(c.in);
}

TEST(ResourceNames, ImageTypeComesFromTheLastFourCharacters) {
    // Exactly four characters are compared, dot included: ".JPG" is enough by itself, "bkg.jpeg"
    // ends in "jpeg" and has no type, and "jpg" is too short.
    struct Case {
        const char* name;
        int32_t type;
    } cases[] = {
        {"a.bmp", IMAGE_BMP},   {"font1.dib", IMAGE_DIB}, {"menu.PCX", IMAGE_PCX}, {"tv.Gif", IMAGE_GIF},
        {"bkg.jpg", IMAGE_JPG}, {".JPG", IMAGE_JPG},      {"bkg.jpeg", IMAGE_NONE}, {"jpg", IMAGE_NONE},
        {"", IMAGE_NONE},       {"bkg.png", IMAGE_NONE},  {"x.jp", IMAGE_NONE},
    };
    for (const Case& c : cases) EXPECT_EQ(ImageTypeOfName(c.name), c.type) << c.name;
}

class PackageArchive : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(WritePackage("bix2.pak", {{"icons\\book.pcx", "BOOK"}, {"scenes\\office\\bkg.jpg", "JPEGDATA"}},
                                 &error));
        archive = CreateArchive(ARCHIVE_PACKAGE, "bix2.pak");
        ASSERT_NE(archive, nullptr);
    }
    // Also runs after a test that has set archive to null, so DestroyArchive must accept null.
    void TearDown() override { DestroyArchive(archive); }

    ResourceLocation Open(const char* name) {
        ResourceLocation loc{};
        // A marker the lookup has to overwrite even on a miss, where the tests expect IMAGE_NONE.
        loc.imageType = 99;
        OpenResource(archive, name, &loc);
        return loc;
    }

    // Declared before the archive and destroyed after TearDown, so the package is closed before
    // its directory goes.
    TempDir dir;
    Archive* archive = nullptr;
};

TEST_F(PackageArchive, NamesMatchInAnyLetterCaseButNotWithOtherSeparators) {
    // "icons|book.pcx" matches because '|' (124) folds to 92, the backslash. A slash (47) lies
    // below the folded range and stays different, and a leading backslash is not dropped in
    // package mode.
    struct Case {
        const char* name;
        bool found;
    } cases[] = {
        {"icons\\book.pcx", true},   {"ICONS\\BOOK.PCX", true},  {"Icons\\Book.Pcx", true},
        {"icons|book.pcx", true},    {"\\icons\\book.pcx", false}, {"icons/book.pcx", false},
        {"icons\\book.pc", false},   {"book.pcx", false},
    };
    for (const Case& c : cases) {
        const ResourceLocation loc = Open(c.name);
        EXPECT_EQ(loc.found, c.found ? 1 : 0) << c.name;
        EXPECT_EQ(loc.imageType, c.found ? IMAGE_PCX : IMAGE_NONE) << c.name;
    }
}

TEST_F(PackageArchive, FoundLocationPointsAtTheDataInThePackage) {
    const ResourceLocation loc = Open("scenes\\office\\bkg.jpg");
    ASSERT_EQ(loc.found, 1);
    EXPECT_STREQ(loc.path, "bix2.pak");
    EXPECT_EQ(loc.size, 8);
    EXPECT_EQ(loc.imageType, IMAGE_JPG);
    EXPECT_EQ(loc.reserved, 0);
    EXPECT_STREQ(loc.name, "SCENES\\OFFICE\\BKG.JPG");
    // The offset counts from the start of the package file, so reading 8 bytes there must give the
    // entry's data.
    EXPECT_EQ(ReadFile("bix2.pak").substr(size_t(loc.offset), 8), "JPEGDATA");
}

TEST_F(PackageArchive, MissingNamesStayValidUntilTheArchiveDies) {
    // Compared as a difference, so that names counted earlier do not matter.
    const int32_t before = MissingNameCount();
    std::string requested = "icons\\nothing.pcx";
    const ResourceLocation loc = Open(requested.c_str());
    // Overwrites the caller's text: loc.name must not point into it.
    requested.assign(requested.size(), 'x');
    EXPECT_EQ(loc.found, 0);
    EXPECT_STREQ(loc.name, "icons\\nothing.pcx");
    EXPECT_EQ(MissingNameCount(), before + 1);
    // Destroyed here to see the count fall to zero; the null then keeps TearDown from destroying
    // it again.
    DestroyArchive(archive);
    archive = nullptr;
    EXPECT_EQ(MissingNameCount(), 0);
}

TEST(Archive, PackageModeWithoutAUsablePackageFindsNothing) {
    TempDir dir;
    WriteFile("foreign.pak", "QV20 this is a settings magic, not a package");
    for (const char* address : {"", "missing.pak", "foreign.pak"}) {
        Archive* archive = CreateArchive(ARCHIVE_PACKAGE, address);
        // Creation still yields an archive, only without entries, and lookups in it must miss in
        // the ordinary way.
        EXPECT_EQ(archive->entries, nullptr) << address;
        ResourceLocation loc{};
        OpenResource(archive, "menu.pcx", &loc);
        EXPECT_EQ(loc.found, 0);
        EXPECT_EQ(loc.imageType, IMAGE_NONE);
        EXPECT_STREQ(loc.name, "menu.pcx");
        DestroyArchive(archive);
    }
}

TEST(Archive, DirectoryModeMapsBackslashesToTheHostSeparator) {
    TempDir dir;
    WriteFile("scenes/office/bkg.jpg", "0123456789");
    WriteFile("data/menu.pcx", "PCX");
    // A leading backslash in the name is dropped and just one separator joins address and name,
    // whether or not the address ends in one.
    struct Case {
        const char* address;
        const char* name;
        const char* path;
        int32_t size;
    } cases[] = {
        {"", "scenes\\office\\bkg.jpg", "scenes/office/bkg.jpg", 10},
        {"", "\\scenes\\office\\bkg.jpg", "scenes/office/bkg.jpg", 10},
        {"data", "menu.pcx", "data/menu.pcx", 3},
        {"data\\", "\\menu.pcx", "data/menu.pcx", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Archive* archive = CreateArchive(ARCHIVE_DIRECTORY, c.address);
        ResourceLocation loc{};
        OpenResource(archive, c.name, &loc);
        EXPECT_EQ(loc.found, 1);
        EXPECT_STREQ(loc.path, c.path);
        EXPECT_EQ(loc.offset, 0);
        EXPECT_EQ(loc.size, c.size);
        EXPECT_EQ(loc.imageType, ImageTypeOfName(c.name));
        // The name is as long as the shorter of request and path: 22 and 21 characters give 21 for
        // the second case, 8 and 13 give 8 for the third.
        EXPECT_EQ(std::strlen(loc.name), std::min(std::strlen(c.name), std::strlen(c.path)));
        DestroyArchive(archive);
    }
}

TEST(Archive, DirectoryModeRefusesDirectoriesMissingFilesAndPathsThatDoNotFit) {
    TempDir dir;
    std::filesystem::create_directory("scenes");
    // The name has 134 characters and its file exists, so only the length can cause the miss.
    const std::string longName = std::string(130, 'n') + ".pcx";
    WriteFile(longName, "exists, but its path would not fit a location");
    Archive* archive = CreateArchive(ARCHIVE_DIRECTORY, "");
    for (const std::string& name : {std::string("scenes"), std::string("nothing.pcx"), longName}) {
        ResourceLocation loc{};
        OpenResource(archive, name.c_str(), &loc);
        EXPECT_EQ(loc.found, 0) << name;
        EXPECT_EQ(loc.imageType, IMAGE_NONE);
        // A refused name comes back whole, even the one too long for a path.
        EXPECT_EQ(std::string(loc.name), name);
    }
    DestroyArchive(archive);
}
