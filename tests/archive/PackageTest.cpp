// Broken and hostile packages: the reader keeps what is sound, drops what is not,
// and never reads outside the file.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "archive/Archive.h"
#include "archive/PackageFile.h"
#include "support/TempDir.h"

namespace {

// Builds small packages with WritePackage, damages chosen bytes in memory, and checks what the
// reader still reports. ValidPackage returns the written file as a string, Put32 and Dir patch
// single directory fields in it, and the bytes then go straight to ParsePackageDirectory or
// through a file to ReadPackageDirectory and CreateArchive. The tests compare the status, the
// surviving names in their order, and the place of the data.
std::string ValidPackage(const std::vector<PackageInput>& inputs) {
    TempDir dir;
    std::string error;
    EXPECT_TRUE(WritePackage("p.pak", inputs, &error)) << error;
    return ReadFile("p.pak");
}

// Overwrites four bytes in place, lowest byte first: 100000 is 0x000186A0 and is stored as A0 86
// 01 00. The string does not grow, so at + 3 must lie inside it.
void Put32(std::string& bytes, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = char(uint8_t(v >> (8 * i)));
}

// Directory entry i starts at 16 + 12 i: record offset, size, name length.
size_t Dir(int entry, int field) { return 16 + 12 * size_t(entry) + 4 * size_t(field); }

// The damage cases refer to these entries by index. The first name has 14 characters, which is the
// distance the read-back test steps back from the data to reach the name's first byte.
const std::vector<PackageInput> kThree = {
    {"icons\\book.pcx", "BOOKDATA"},
    {"scenes\\office\\bkg.jpg", std::string(40, '\0')},
    {"menu.pcx", "MENU"},
};

// Keeps the order of the records, so comparing the result with a list checks order as well as
// membership.
std::vector<std::string> Names(const std::vector<PackageRecord>& records) {
    std::vector<std::string> names;
    for (const auto& r : records) names.push_back(r.name);
    return names;
}

}  // namespace

TEST(Package, WrittenPackageReadsBackWithOffsetsAtTheData) {
    const std::string bytes = ValidPackage(kThree);
    std::vector<PackageRecord> records;
    ASSERT_EQ(ParsePackageDirectory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), records),
              PACKAGE_OK);
    // Stops the test here on a wrong count, because the loop below indexes three records.
    ASSERT_EQ(records.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(records[i].name, kThree[i].name);
        // Offsets count from the start of the file, so the same byte string can be cut with them
        // directly.
        EXPECT_EQ(bytes.substr(size_t(records[i].dataOffset), size_t(records[i].size)), kThree[i].content);
    }
    // Names are stored complemented, right before the data.
    EXPECT_EQ(uint8_t(bytes[size_t(records[0].dataOffset) - 14]), uint8_t(~'i'));
}

TEST(Package, BrokenPackagesKeepOnlyTheirSoundEntries) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        PackageStatus status;
        // Names in directory order, since the comparison below is between whole vectors.
        std::vector<std::string> kept;
    };
    const std::vector<std::string> all = {kThree[0].name, kThree[1].name, kThree[2].name};
    // Dir turns an entry and a field into a byte position: Dir(2, 1), the size of the third entry,
    // is 16 + 24 + 4 = 44. Cutting the file there leaves the directory itself incomplete, and then
    // nothing is kept, while one bad field costs just its own entry. A count that is too large
    // reports damage but keeps the three real entries; a negative one reads as an empty package.
    // The size 0x7ffffff0 plus an offset of 16 or more no longer fits a signed 32-bit integer, so
    // a check that adds the two in 32 bits would miss it.
    const std::vector<Case> cases = {
        {"intact", [](std::string&) {}, PACKAGE_OK, all},
        {"empty file", [](std::string& b) { b.clear(); }, PACKAGE_NOT_A_PACKAGE, {}},
        {"truncated header", [](std::string& b) { b.resize(10); }, PACKAGE_NOT_A_PACKAGE, {}},
        {"wrong magic", [](std::string& b) { b[3] = '0'; }, PACKAGE_NOT_A_PACKAGE, {}},
        {"text file", [](std::string& b) { b = "just some text, not a package at all"; }, PACKAGE_NOT_A_PACKAGE, {}},
        {"negative count", [](std::string& b) { Put32(b, 4, uint32_t(-3)); }, PACKAGE_OK, {}},
        {"count larger than the file", [](std::string& b) { Put32(b, 4, 100000); }, PACKAGE_DAMAGED, all},
        {"count of 2^31-1", [](std::string& b) { Put32(b, 4, 0x7fffffff); }, PACKAGE_DAMAGED, all},
        {"directory cut short", [](std::string& b) { b.resize(Dir(2, 1)); }, PACKAGE_DAMAGED, {}},
        {"negative name length", [](std::string& b) { Put32(b, Dir(1, 2), uint32_t(-5)); }, PACKAGE_DAMAGED,
         {all[0], all[2]}},
        {"zero name length", [](std::string& b) { Put32(b, Dir(1, 2), 0); }, PACKAGE_DAMAGED, {all[0], all[2]}},
        {"huge name length", [](std::string& b) { Put32(b, Dir(0, 2), 0x7fffffff); }, PACKAGE_DAMAGED,
         {all[1], all[2]}},
        {"negative data size", [](std::string& b) { Put32(b, Dir(2, 1), uint32_t(-1)); }, PACKAGE_DAMAGED,
         {all[0], all[1]}},
        {"data past the end", [](std::string& b) { Put32(b, Dir(2, 1), 1000); }, PACKAGE_DAMAGED, {all[0], all[1]}},
        {"size overflowing with the offset", [](std::string& b) { Put32(b, Dir(2, 1), 0x7ffffff0); },
         PACKAGE_DAMAGED, {all[0], all[1]}},
        {"record offset past the end", [](std::string& b) { Put32(b, Dir(0, 0), 0x7fffff00); }, PACKAGE_DAMAGED,
         {all[1], all[2]}},
        {"negative record offset", [](std::string& b) { Put32(b, Dir(0, 0), uint32_t(-16)); }, PACKAGE_DAMAGED,
         {all[1], all[2]}},
        {"record inside the header", [](std::string& b) { Put32(b, Dir(1, 0), 4); }, PACKAGE_DAMAGED,
         {all[0], all[2]}},
        {"last record cut short", [](std::string& b) { b.resize(b.size() - 1); }, PACKAGE_DAMAGED,
         {all[0], all[1]}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh package for each case, so that damage does not add up from one case to the next.
        std::string bytes = ValidPackage(kThree);
        c.damage(bytes);
        std::vector<PackageRecord> records;
        std::string problem;
        EXPECT_EQ(ParsePackageDirectory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), records,
                                        &problem),
                  c.status)
            << problem;
        EXPECT_EQ(Names(records), c.kept);

        // The archive over the same file answers for exactly the kept names.
        TempDir dir;
        WriteFile("bix2.pak", bytes);
        Archive* archive = CreateArchive(ARCHIVE_PACKAGE, "bix2.pak");
        // Expected even for the cases that are no package at all: such an archive exists but finds
        // none of the names.
        ASSERT_NE(archive, nullptr);
        for (const std::string& name : all) {
            // Zeroed for each name, so a hit from the previous lookup cannot pass for this one.
            ResourceLocation loc{};
            OpenResource(archive, name.c_str(), &loc);
            const bool kept = std::find(c.kept.begin(), c.kept.end(), name) != c.kept.end();
            EXPECT_EQ(loc.found, kept ? 1 : 0) << name;
            if (kept) {
                EXPECT_GE(loc.offset, 16);
                // Added in 64 bits, so that a bad offset and size cannot wrap round and seem to
                // fit.
                EXPECT_LE(int64_t(loc.offset) + loc.size, int64_t(bytes.size()));
            }
        }
        DestroyArchive(archive);
    }
}

TEST(Package, DuplicateNamesResolveToTheLaterEntry) {
    TempDir dir;
    std::string error;
    // The first and third names differ only in case, so the lookup has to treat them as the same
    // name.
    ASSERT_TRUE(WritePackage("bix2.pak", {{"a.pcx", "first"}, {"b.pcx", "bee"}, {"A.PCX", "second"}}, &error));
    std::vector<PackageRecord> records;
    ASSERT_EQ(ReadPackageDirectory("bix2.pak", records), PACKAGE_OK);
    // The directory reader still lists both duplicates; choosing between them shows only in the
    // archive lookup below.
    EXPECT_EQ(records.size(), 3u);

    Archive* archive = CreateArchive(ARCHIVE_PACKAGE, "bix2.pak");
    ResourceLocation loc{};
    OpenResource(archive, "a.pcx", &loc);
    ASSERT_EQ(loc.found, 1);
    EXPECT_EQ(ReadFile("bix2.pak").substr(size_t(loc.offset), size_t(loc.size)), "second");
    DestroyArchive(archive);
}

TEST(Package, ReadingAFileThatIsNoRegularFileFails) {
    TempDir dir;
    // A directory under the package's name: it exists, so a check for existence alone would not
    // reject it.
    std::filesystem::create_directory("bix2.pak");
    std::vector<PackageRecord> records;
    EXPECT_EQ(ReadPackageDirectory("bix2.pak", records), PACKAGE_CANNOT_OPEN);
    EXPECT_EQ(ReadPackageDirectory("missing.pak", records), PACKAGE_CANNOT_OPEN);
}

// Directories long enough to be read in groups of entries and in several blocks: every
// sound entry is kept wherever it stands, and a damaged one is dropped alone.
TEST(Package, LongDirectoriesKeepEverySoundEntry) {
    // The counts 63, 64 and 65 lie on both sides of a multiple of 64, and damaged index 64 is the
    // first entry after it. With 70000 entries the directory takes 840000 bytes, and index 65537
    // lies just past 65536.
    struct Case {
        int entries, damaged;  // -1: none
    } cases[] = {{63, -1}, {64, -1}, {65, 64}, {130, 0}, {130, 70}, {70000, 65537}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.entries) + " entries, damaged " + std::to_string(c.damaged));
        std::vector<PackageInput> inputs;
        // Content lengths run 0, 1, 2, 0 and so on, so entries without data are covered too and
        // must be kept.
        for (int i = 0; i < c.entries; ++i) inputs.push_back({"n" + std::to_string(i), std::string(size_t(i % 3), 'x')});
        std::string bytes = ValidPackage(inputs);
        if (c.damaged >= 0) Put32(bytes, Dir(c.damaged, 2), 1025);
        TempDir dir;
        WriteFile("p.pak", bytes);
        std::vector<PackageRecord> records;
        std::string problem;
        EXPECT_EQ(ReadPackageDirectory("p.pak", records, &problem), c.damaged < 0 ? PACKAGE_OK : PACKAGE_DAMAGED);
        // Has to hold before the loop, which indexes records up to this count.
        ASSERT_EQ(records.size(), size_t(c.entries - (c.damaged < 0 ? 0 : 1)));
        // i walks the inputs and kept the records. After the damaged entry kept trails by one:
        // with entry 70 dropped, input 71 is compared with records[70].
        for (size_t i = 0, kept = 0; i < size_t(c.entries); ++i) {
            if (int(i) == c.damaged) continue;
            EXPECT_EQ(records[kept].name, "n" + std::to_string(i));
            EXPECT_EQ(bytes.substr(size_t(records[kept].dataOffset), size_t(records[kept].size)), inputs[i].content);
            ++kept;
        }
        // The message gives the index counted from zero, and the length as it stands in the file.
        if (c.damaged >= 0) {
            EXPECT_EQ(problem, "entry " + std::to_string(c.damaged) + ": bad name length 1025");
        }
    }
    // A group with one sound entry, at either place of a pair of entries.
    for (int sound : {64, 65, 126, 127}) {
        SCOPED_TRACE(sound);
        std::vector<PackageInput> inputs;
        // Data large enough that no other field of these entries looks like a short length.
        for (int i = 0; i < 128; ++i) inputs.push_back({"n" + std::to_string(i), std::string(3000, 'x')});
        std::string bytes = ValidPackage(inputs);
        // Damages 127 of the 128 entries with a name length far beyond the size of the whole file,
        // about 384000 bytes of data plus names and directory.
        for (int i = 0; i < 128; ++i)
            if (i != sound) Put32(bytes, Dir(i, 2), 0x12345678);
        std::vector<PackageRecord> records;
        EXPECT_EQ(ParsePackageDirectory(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), records),
                  PACKAGE_DAMAGED);
        EXPECT_EQ(Names(records), std::vector<std::string>{"n" + std::to_string(sound)});
    }
}
