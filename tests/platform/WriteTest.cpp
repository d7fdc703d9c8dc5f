// Whole writes on the system the tests run on: the order of their steps, what a failure
// leaves behind and tells, and two writers of one path.
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/System.h"
#include "platform/Testing.h"
#include "support/OnSystem.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

std::vector<uint8_t> Bytes(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// Every name in the folder, sorted.
std::set<std::string> Names(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class WholeWrite : public ::testing::Test {
protected:
    void TearDown() override {
        RecordWritesForTesting(nullptr);
        FailWritesForTesting(false);
    }
    TempDir dir;
};

}  // namespace

// The temporary file is whole and flushed before it replaces the old one, and the
// replacement reaches the disk before the write returns: a crash at any step leaves the
// old file or the new.
TEST_F(WholeWrite, StepsComeInAnOrderThatACrashCannotBreak) {
    const std::string path = "saves/slot1.sav";
    WriteFile(path, "the old save");
    std::vector<std::string> steps;
    std::string temporary, atRename, temporaryAtRename, atFolderFlush;
    RecordWritesForTesting([&](const std::string& step) {
        if (step.rfind("write ", 0) == 0) temporary = step.substr(6);
        if (step.rfind("rename", 0) == 0) {
            atRename = ReadFile(path);
            temporaryAtRename = ReadFile(temporary);
        }
        if (step == "flush folder") atFolderFlush = ReadFile(path);
        steps.push_back(step);
    });
    std::string why;
    ASSERT_TRUE(WriteFileWhole(path, Bytes("the new save, longer"), &why)) << why;
    const std::vector<std::string> expected =
        kOnWindows ? std::vector<std::string>{"write " + temporary, "flush file", "rename written through"}
                   : std::vector<std::string>{"write " + temporary, "flush file", "rename", "flush folder"};
    EXPECT_EQ(steps, expected);
    // Beside the save, under a name of its own.
    EXPECT_EQ(temporary.rfind(path + ".", 0), 0u) << temporary;
    EXPECT_TRUE(EndsWith(temporary, ".tmp")) << temporary;
    EXPECT_EQ(atRename, "the old save");
    EXPECT_EQ(temporaryAtRename, "the new save, longer");
    if (!kOnWindows) {
        EXPECT_EQ(atFolderFlush, "the new save, longer");
    }
    EXPECT_EQ(ReadFile(path), "the new save, longer");
    EXPECT_EQ(Names("saves"), std::set<std::string>{"slot1.sav"});

    // The next write of the same path takes another temporary name.
    const std::string first = temporary;
    ASSERT_TRUE(WriteFileWhole(path, Bytes("a third save"), &why)) << why;
    EXPECT_NE(temporary, first);
    EXPECT_EQ(ReadFile(path), "a third save");
}

// A failed write leaves the old file as it was and no temporary file, and tells the
// system's message with its code, and the player's words for it.
TEST_F(WholeWrite, AFailedWriteLeavesTheOldFileAndTellsWhy) {
    struct Case {
        const char* name;
        std::string path;
        void (*prepare)(const std::string& path);
        WriteFailure failure;
        const char* note;
    };
    const Case cases[] = {
        {"a full disk", "saves/full.sav", [](const std::string&) { FailWritesForTesting(true); }, WRITE_DISK_FULL,
         "disk full"},
        // Refused by its own mark even where the folder, or the superuser, could write it.
        {"a read-only save", "saves/kept.sav",
         [](const std::string& path) {
             fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         },
         WRITE_READ_ONLY, "read-only"},
        {"a missing folder", "gone/slot1.sav", nullptr, WRITE_FAILED, "failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::create_directories("saves");
        const bool existed = fs::path(c.path).parent_path() == "saves";
        if (existed) WriteFile(c.path, "the old save");
        if (c.prepare) c.prepare(c.path);
        std::vector<std::string> steps;
        RecordWritesForTesting([&](const std::string& step) { steps.push_back(step); });
        std::string why;
        WriteFailure failure = WRITE_IN_USE;
        EXPECT_FALSE(WriteFileWhole(c.path, Bytes("the new save"), &why, &failure));
        RecordWritesForTesting(nullptr);
        FailWritesForTesting(false);
        EXPECT_EQ(failure, c.failure);
        EXPECT_STREQ(WriteFailureText(failure), c.note);
        // "No space left on device (error 28)", or the system's own words and number.
        const size_t open = why.rfind(" (error ");
        ASSERT_NE(open, std::string::npos) << why;
        EXPECT_GT(open, 0u) << why;
        EXPECT_EQ(why.find("Unknown"), std::string::npos) << why;
        EXPECT_TRUE(EndsWith(why, ")")) << why;
        EXPECT_GT(std::stoi(why.substr(open + 8)), 0) << why;
        for (const std::string& step : steps) EXPECT_EQ(step.rfind("rename", 0), std::string::npos) << step;
        if (existed) {
            EXPECT_EQ(ReadFile(c.path), "the old save");
            EXPECT_EQ(Names("saves"), std::set<std::string>{fs::path(c.path).filename().string()});
            fs::permissions(c.path, fs::perms::owner_read | fs::perms::owner_write);
            fs::remove(c.path);
        }
        EXPECT_FALSE(fs::exists("gone"));
    }
    // Where the system's words are the C library's, they are told exactly.
    if (!kOnWindows) {
        FailWritesForTesting(true);
        std::string why;
        EXPECT_FALSE(WriteFileWhole("saves/full.sav", Bytes("0123456789"), &why));
        EXPECT_EQ(why, std::string(std::strerror(ENOSPC)) + " (error " + std::to_string(ENOSPC) + ")");
    }
}

// A reader keeps the old file on POSIX and the save goes through; Windows will not
// replace a file another program holds open, and the player hears that it is in use.
TEST_F(WholeWrite, ASaveHeldOpenIsReplacedOrToldInUse) {
    WriteFile("saves/slot1.sav", "the old save");
    std::ifstream held("saves/slot1.sav", std::ios::binary);
    ASSERT_TRUE(held.is_open());
    std::string why;
    WriteFailure failure = WRITE_FAILED;
    const bool saved = WriteFileWhole("saves/slot1.sav", Bytes("the new save"), &why, &failure);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(held), {}), "the old save");
    held.close();
    if (kOnWindows) {
        EXPECT_FALSE(saved);
        EXPECT_EQ(failure, WRITE_IN_USE) << why;
        EXPECT_EQ(ReadFile("saves/slot1.sav"), "the old save");
    } else {
        EXPECT_TRUE(saved) << why;
        EXPECT_EQ(ReadFile("saves/slot1.sav"), "the new save");
    }
    EXPECT_EQ(Names("saves"), std::set<std::string>{"slot1.sav"});
}

TEST_F(WholeWrite, AReadOnlyFolderIsToldAsReadOnly) {
    if (!ReadOnlyFoldersBind()) GTEST_SKIP() << "a read-only folder binds no administrator";
    WriteFile("saves/slot1.sav", "the old save");
    fs::permissions("saves", fs::perms(0555));
    std::string why;
    WriteFailure failure = WRITE_FAILED;
    EXPECT_FALSE(WriteFileWhole("saves/slot1.sav", Bytes("the new save"), &why, &failure));
    fs::permissions("saves", fs::perms(0755));
    EXPECT_EQ(failure, WRITE_READ_ONLY) << why;
    EXPECT_EQ(ReadFile("saves/slot1.sav"), "the old save");
}

// Two games saving one slot at once: whichever rename comes last wins, whole; a reader
// never sees a mix, a short file or none.
TEST_F(WholeWrite, TwoWritersOfOnePathLeaveOneWholeFile) {
    if (!kThreadsRun) GTEST_SKIP() << "no threads here";
    const std::string path = "saves/slot1.sav";
    const std::vector<uint8_t> contents[] = {std::vector<uint8_t>(64 * 1024, 'a'), std::vector<uint8_t>(48 * 1024, 'b')};
    const std::string whole[] = {std::string(contents[0].begin(), contents[0].end()),
                                 std::string(contents[1].begin(), contents[1].end())};
    WriteFile(path, whole[0]);
    std::atomic<int> writing{2};
    std::atomic<int> saved{0};
    std::vector<std::string> refusals[2];
    auto writer = [&](int which) {
        for (int i = 0; i < 100; ++i) {
            std::string why;
            WriteFailure failure = WRITE_FAILED;
            if (WriteFileWhole(path, contents[which], &why, &failure))
                ++saved;
            // Windows refuses to replace a file another program has open: the old one stays.
            else if (!kOnWindows || failure != WRITE_IN_USE)
                refusals[which].push_back(why);
        }
        --writing;
    };
    std::thread a(writer, 0), b(writer, 1);
    std::vector<std::string> seen;
    while (writing > 0) {
        const std::string now = ReadFile(path);
        if (now != whole[0] && now != whole[1] && (!kOnWindows || !now.empty()) && seen.size() < 5)
            seen.push_back(now.substr(0, 8) + "... (" + std::to_string(now.size()) + " bytes)");
    }
    a.join();
    b.join();
    EXPECT_TRUE(refusals[0].empty()) << refusals[0].front();
    EXPECT_TRUE(refusals[1].empty()) << refusals[1].front();
    EXPECT_TRUE(seen.empty()) << seen.front();
    EXPECT_GT(saved.load(), 0);
    const std::string last = ReadFile(path);
    EXPECT_TRUE(last == whole[0] || last == whole[1]) << last.size() << " bytes";
    EXPECT_EQ(Names("saves"), std::set<std::string>{"slot1.sav"});
}
