// The pak tool, run as content authors run it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <unistd.h>

#include <cstdio>

#include "archive/Archive.h"
#include "archive/PackageFile.h"
#include "support/OnSystem.h"
#include "support/TempDir.h"

namespace {

// Runs the pak tool through the shell as a separate process and checks its exit code, its output
// and the files it leaves. Each test first enters a TempDir, because the names it uses are
// relative to the current directory; MakeTree then writes a small source tree there where one is
// needed, and Pak runs one command and hands back a Result. What the tool writes is also read back
// through the archive code, and packages the tool must refuse are made with WritePackage or byte
// by byte.
struct Result {
    int code;
    std::string out;
};

// `limits` runs first in the same shell, e.g. "ulimit -v 1000000;".
Result Pak(const std::string& args, const std::string& limits = "") {
    // Standard error is joined to standard output, so the tests see error messages in the same
    // text as listings.
    const std::string command = limits + std::string(PAK_PATH) + " " + args + " 2>&1";
    FILE* p = popen(command.c_str(), "r");
    std::string out;
    char buf[256];
    while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    // pclose gives a wait status, not an exit code. A tool ended by a signal becomes -1, which
    // differs from both the 0 of success and the 1 expected for damage.
    const int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

void MakeTree() {
    // The explicit length of 15 keeps the zero byte and what follows it; without it the string
    // would end after "jpeg ".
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
    // The same bytes with a file time two days older: a package that recorded times would now
    // differ.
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
    // MENU.PCX is in capitals although the file was packed in small letters: the look-up must
    // ignore case.
    for (const char* name : {"scenes\\office\\bkg.jpg", "MENU.PCX", "icons\\book.pcx"}) {
        ResourceLocation loc{};
        OpenResource(archive, name, &loc);
        ASSERT_EQ(loc.found, 1) << name;
        std::string file = name;
        // Turns the package's name back into the path on disk, where separators are slashes and
        // MakeTree's names are in small letters.
        for (char& c : file) c = c == '\\' ? '/' : char(std::tolower(c));
        EXPECT_EQ(pak.substr(size_t(loc.offset), size_t(loc.size)), ReadFile("art/" + file)) << name;
    }
    DestroyArchive(archive);
}

TEST(Pak, ExtractRefusesNamesThatLeaveTheDirectory) {
    // The last name would resolve to a place inside the directory, yet it must be refused too: a
    // step upwards is enough.
    for (const char* name : {"..\\evil.pcx", "a\\..\\..\\evil.pcx", "\\etc\\evil.pcx", "/etc/evil.pcx", "a/../b.pcx"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        std::string error;
        // The writer accepts these names, so the refusal under test is the extraction's own.
        ASSERT_TRUE(WritePackage("bad.pak", {{"fine.pcx", "ok"}, {name, "evil"}}, &error));
        const Result r = Pak("extract bad.pak out");
        EXPECT_NE(r.code, 0);
        EXPECT_NE(r.out.find("refusing entry"), std::string::npos) << r.out;
        EXPECT_FALSE(std::filesystem::exists("evil.pcx"));
        // Not even the good entry may be left on disk when another entry is refused.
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
        // One newline in the whole output means one line of message, with no second complaint
        // after it.
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << c.args;
    }
}

// 600 MB claiming 2^31-1 entries, mostly zeros (a sparse file) with stretches of
// garbage. Reading it must neither allocate by the claimed count nor take long.
TEST(Pak, AHugeDamagedPackageIsOneLineOfErrorWithinBoundedMemory) {
    TempDir dir;
    {
        // The inner block closes the stream, so everything is written out before the file is
        // stretched to its full size.
        std::ofstream out("huge.pak", std::ios::binary);
        // The count is stored low byte first, so ff ff ff 7f is 2147483647. Eight zero bytes
        // complete the 16-byte header.
        out << std::string("QV21\xff\xff\xff\x7f", 8) << std::string(8, '\0');
        uint32_t x = 12345;
        for (int64_t at : {int64_t(1) << 20, int64_t(300) << 20, int64_t(599) << 20}) {
            out.seekp(at);
            for (int i = 0; i < 65536; ++i) {
                // Unsigned arithmetic wraps, and the start value is fixed, so the garbage is the
                // same in every run.
                x = x * 1664525u + 1013904223u;
                out.put(char(x >> 24));
            }
        }
    }
    // The last stretch ends 64 KB past 599 MB; this extends the file to 600 MB without writing the
    // rest.
    ASSERT_EQ(truncate("huge.pak", int64_t(600) << 20), 0);
    // AddressSanitizer reserves far more address space than any limit; it caps single
    // allocations through max_allocation_size_mb instead.
    const std::string limits = kUnderAddressSanitizer ? "" : "ulimit -v 1000000;";
    for (const char* args : {"list huge.pak", "extract huge.pak out"}) {
        SCOPED_TRACE(args);
        const Result r = Pak(args, limits);
        EXPECT_EQ(r.code, 1);
        // Searching backwards from position 0 can match at the start alone, which makes this a
        // prefix test.
        EXPECT_EQ(r.out.rfind("pak: huge.pak: damaged: directory of 2147483647 entries is cut short", 0), 0u)
            << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    }
}

// Names of 1 and 1024 characters are names; 1025 is damage.
TEST(Pak, NamesUpTo1024CharactersRoundTripAndLongerOnesAreDamage) {
    TempDir dir;
    // Five folders deep, as no single file name may be that long: 4 x 203 + 4 + 208 = 1024.
    const std::string folder(203, 'f');
    const std::string longName = folder + "\\" + folder + "\\" + folder + "\\" + folder + "\\" + std::string(204, 'n') + ".pcx";
    ASSERT_EQ(longName.size(), 1024u);
    std::string path = longName;
    std::replace(path.begin(), path.end(), '\\', '/');
    WriteFile("art/" + path, "LONG");
    WriteFile("art/a", "A");
    ASSERT_EQ(Pak("build art ok.pak").code, 0);
    // The directory ends at 40. Name "a" takes one byte, so its data is at 41; the long name
    // starts at 42, and its data at 42 + 1024 = 1066.
    const int32_t afterDirectory = 16 + 2 * 12;
    const Result list = Pak("list ok.pak");
    EXPECT_EQ(list.code, 0) << list.out;
    EXPECT_EQ(list.out, "a " + std::to_string(afterDirectory + 1) + " 1\n" + longName + " " +
                            std::to_string(afterDirectory + 2 + 1024) + " 4\n");
    ASSERT_EQ(Pak("extract ok.pak out").code, 0);
    EXPECT_EQ(ReadFile("out/" + path), "LONG");
    std::vector<PackageRecord> records;
    ASSERT_EQ(ReadPackageDirectory("ok.pak", records), PACKAGE_OK);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].name, longName);

    // One character more, written by hand since the writer refuses it.
    std::string error;
    EXPECT_FALSE(WritePackage("refused.pak", {{longName + "x", "LONG"}}, &error));
    std::string bytes("QV21\x01\0\0\0", 8);
    bytes.append(8, '\0');
    // One record, low byte first: 28 is 16 + 12, where the name starts, then 4 bytes of data and a
    // name of 1025.
    for (uint32_t v : {28u, 4u, 1025u})
        for (int i = 0; i < 4; ++i) bytes.push_back(char(uint8_t(v >> (8 * i))));
    // Names are stored with every bit inverted, so a name written by hand must be inverted too.
    for (char c : longName + "x") bytes.push_back(char(~uint8_t(c)));
    bytes += "LONG";
    WriteFile("long.pak", bytes);
    const Result damaged = Pak("list long.pak");
    EXPECT_EQ(damaged.code, 1);
    EXPECT_EQ(damaged.out, "pak: long.pak: damaged: entry 0: bad name length 1025\n");
    EXPECT_EQ(ReadPackageDirectory("long.pak", records), PACKAGE_DAMAGED);
    // The list still held the two records of ok.pak, so this also checks that a failed read
    // empties it.
    EXPECT_TRUE(records.empty());
}
