// The options file's text: values change in place, everything else stays.
#include <gtest/gtest.h>

#include <filesystem>

#include "settings/Ini.h"
#include "settings/IniCases.h"
#include "support/TempDir.h"

TEST(Ini, UpdatingKeepsCommentsUnknownKeysAndLineEnds) {
    struct Case {
        const char* name;
        std::string before, after;
    };
    const std::vector<IniEntry> set = {{"window", "mode", "window"}, {"window", "grab", "on"}};
    const Case cases[] = {
        {"values change in place, comments and other keys stay",
         "; mine\n[window]\nmode = fullscreen ; or window\nsize=big\n\n[other]\ngrab = off\n",
         "; mine\n[window]\nmode = window ; or window\nsize=big\ngrab = on\n\n[other]\ngrab = off\n"},
        {"names compare without case; every copy of a key changes",
         "[Window]\nMODE: fullscreen\nmode=fullscreen\ngrab=no\n",
         "[Window]\nMODE: window\nmode= window\ngrab= on\n"},
        {"a missing section goes at the end", "# nothing yet", "# nothing yet\n\n[window]\nmode = window\ngrab = on\n"},
        {"an empty file", "", "[window]\nmode = window\ngrab = on\n"},
        {"Windows line ends stay", "[window]\r\nmode=fullscreen\r\n", "[window]\r\nmode= window\r\ngrab = on\r\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(UpdateIniText(c.before, set), c.after) << c.name;
    // An empty section takes the key under its header, not above it, and only once.
    const std::vector<IniEntry> mode = {{"window", "mode", "window"}};
    const std::string once = UpdateIniText("[window]\n[other]\nx = 1\n", mode);
    EXPECT_EQ(once, "[window]\nmode = window\n[other]\nx = 1\n");
    EXPECT_EQ(UpdateIniText(once, mode), once);
}

TEST(Ini, WhatIsWrittenReadsBackAndReadOnlyFilesStayUntouched) {
    TempDir dir;
    std::vector<IniEntry> entries;
    EXPECT_EQ(ReadIniFile("missing.ini", &entries), -1);
    ASSERT_TRUE(WriteIniFile("a.ini", {{"window", "scaling", "fit"}}, "; fresh\n[window]\nscaling = integer\n"));
    EXPECT_EQ(ReadFile("a.ini"), "; fresh\n[window]\nscaling = fit\n");
    ASSERT_TRUE(WriteIniFile("a.ini", {{"window", "grab", "on"}, {"extra", "x", "1"}}, ""));
    ASSERT_EQ(ReadIniFile("a.ini", &entries), 0);
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].value, "fit");
    EXPECT_EQ(entries[1].key, "grab");
    EXPECT_EQ(entries[2].section, "extra");
    EXPECT_FALSE(std::filesystem::exists("a.ini.new"));

    // Read-only for everybody, root included: the player said so.
    WriteFile("ro.ini", "[window]\nscaling = fit\n");
    std::filesystem::permissions("ro.ini", std::filesystem::perms::owner_read | std::filesystem::perms::group_read);
    EXPECT_FALSE(WriteIniFile("ro.ini", {{"window", "scaling", "stretch"}}, ""));
    EXPECT_EQ(ReadFile("ro.ini"), "[window]\nscaling = fit\n");

    // A line inih cannot read is reported; the entries around it still count.
    WriteFile("bad.ini", "[window]\nscaling = fit\nthis is not an entry\ngrab = on\n");
    entries.clear();
    EXPECT_EQ(ReadIniFile("bad.ini", &entries), 3);
    EXPECT_EQ(entries.size(), 2u);
}

// Each system's own reader; on Linux, IniRulesTest also runs the cases through the
// reader of Windows and the browser.
TEST(Ini, ReadingFollowsTheSameRulesOnEverySystem) {
    for (const IniCase& c : IniCases()) {
        int result = 0;
        EXPECT_EQ(ReadIniText(ReadIniFile, c.text, &result), c.entries) << c.name;
        EXPECT_EQ(result, c.result) << c.name;
    }
}
