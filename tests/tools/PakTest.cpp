// The pak tool, run as content authors run it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>

#include "archive/Archive.h"
#include "archive/PackageFile.h"
#include "support/TempDir.h"

namespace {

struct Result {
    int code;
    std::string out;
};

Result Pak(const std::string& args) {
    const std::string command = std::string(PAK_PATH) + " " + args + " 2>&1";
    FILE* p = popen(command.c_str(), "r");
    std::string out;
    char buf[256];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    const int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

void MakeTree() {
    WriteFile("art/scenes/office/bkg.jpg", std::string("\xff\xd8 jpeg \0 bytes", 15));
    WriteFile("art/menu.pcx", "PCX");
    WriteFile("art/icons/book.pcx", "BOOK");
    WriteFile("art/empty.gif", "");
}

}  // namespace

TEST(Pak, BuildListExtractRoundTripsEveryByte) {
    TempDir dir;
    MakeTree();
    ASSERT_EQ(Pak("build art bix2.pak").code, 0);
    const Result list = Pak("list bix2.pak");
    ASSERT_EQ(list.code, 0) << list.out;
    // Names sorted bytewise, backslash-separated; offsets follow the 16 + 4 * 12 header.
    EXPECT_EQ(list.out,
              "empty.gif 73 0\n"
              "icons\\book.pcx 87 4\n"
              "menu.pcx 99 3\n"
              "scenes\\office\\bkg.jpg 123 15\n");
    ASSERT_EQ(Pak("extract bix2.pak out").code, 0);
    for (const char* file : {"scenes/office/bkg.jpg", "menu.pcx", "icons/book.pcx", "empty.gif"})
        EXPECT_EQ(ReadFile(std::filesystem::path("out") / file), ReadFile(std::filesystem::path("art") / file))
            << file;
}

TEST(Pak, OutputIsDeterministic) {
    TempDir dir;
    MakeTree();
    ASSERT_EQ(Pak("build art a.pak").code, 0);
    std::filesystem::last_write_time("art/menu.pcx", std::filesystem::file_time_type::clock::now() -
                                                         std::chrono::hours(48));
    ASSERT_EQ(Pak("build art b.pak").code, 0);
    EXPECT_EQ(ReadFile("a.pak"), ReadFile("b.pak"));
}

TEST(Pak, BuiltPackageOpensWithTheArchiveAtTheRightOffsets) {
    TempDir dir;
    MakeTree();
    ASSERT_EQ(Pak("build art bix2.pak").code, 0);
    Archive* archive = CreateArchive(ARCHIVE_PACKAGE, "bix2.pak");
    const std::string pak = ReadFile("bix2.pak");
    for (const char* name : {"scenes\\office\\bkg.jpg", "MENU.PCX", "icons\\book.pcx"}) {
        ResourceLocation loc{};
        OpenResource(archive, name, &loc);
        ASSERT_EQ(loc.found, 1) << name;
        std::string file = name;
        for (char& c : file) c = c == '\\' ? '/' : char(std::tolower(c));
        EXPECT_EQ(pak.substr(size_t(loc.offset), size_t(loc.size)), ReadFile("art/" + file)) << name;
    }
    DestroyArchive(archive);
}

TEST(Pak, ExtractRefusesNamesThatLeaveTheDirectory) {
    for (const char* name : {"..\\evil.pcx", "a\\..\\..\\evil.pcx", "\\etc\\evil.pcx", "/etc/evil.pcx", "a/../b.pcx"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        std::string error;
        ASSERT_TRUE(WritePackage("bad.pak", {{"fine.pcx", "ok"}, {name, "evil"}}, &error));
        const Result r = Pak("extract bad.pak out");
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.out.find("refusing entry"), std::string::npos) << r.out;
        EXPECT_FALSE(std::filesystem::exists("evil.pcx"));
        EXPECT_FALSE(std::filesystem::exists("out/fine.pcx"));
    }
}

TEST(Pak, UsageAndUnreadableFilesGiveOneLineAndFailure) {
    TempDir dir;
    WriteFile("text.pak", "not a package");
    struct Case {
        const char* args;
        const char* says;
    } cases[] = {
        {"", "usage: pak"},
        {"frobnicate a b", "usage: pak"},
        {"list", "usage: pak"},
        {"list missing.pak", "cannot open missing.pak"},
        {"list text.pak", "not a package"},
        {"build missing-dir x.pak", "not a directory"},
        {"extract missing.pak out", "cannot open"},
    };
    for (const Case& c : cases) {
        const Result r = Pak(c.args);
        EXPECT_NE(r.code, 0) << c.args;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.args << ": " << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << c.args;
    }
}
