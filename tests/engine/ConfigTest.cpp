/*
 * Checks how ReadSettings turns the settings file into the global settings, and how the program
 * ends when that file is unusable. Each test writes a file or leaves it out, calls ReadSettings,
 * and looks at the exit code and message or at the fields. Failures end the process, so those
 * cases run in a child process and are judged by its exit code and its stderr text.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/Config.h"
#include "platform/win/Win.h"
#include "platform/win/WinNull.h"
#include "support/TempDir.h"

namespace {

// Built with an explicit length, because the encoded bytes include zeros that would cut a C string
// short.
std::string Encoded(const Settings& s) {
    uint8_t bytes[SETTINGS_FILE_SIZE];
    EncodeSettings(s, bytes);
    return std::string(reinterpret_cast<char*>(bytes), sizeof bytes);
}

class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        // In this style the child starts the test program afresh and repeats the test up to the
        // death statement, so SetUp and the file writes before it run again there.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // The settings are global, so values read by an earlier test would otherwise remain.
        settings = Settings{};
    }
    TempDir dir;
};

}  // namespace

// Where the tests can watch another process end (not in the browser, which has none).
#if GTEST_HAS_DEATH_TEST
TEST_F(ConfigTest, MissingOrForeignFilesEndTheProgramWithCodeZeroAndABox) {
    struct Case {
        const char* what;
        const char* file;  // null: no file at all
        // A regular expression, which is why the dots are escaped.
        const char* message;
    } cases[] = {
        {"missing", nullptr, "Please run the setup program before you start the game\\."},
        {"package magic", "QV21 and more bytes than four",
         "Corrupt configuration file \"bix2\\.cfg\"\\. Please run the setup program\\."},
        {"shorter than the magic", "QV", "Corrupt configuration file \"bix2\\.cfg\"\\. Please run the setup program\\."},
        {"empty", "", "Corrupt configuration file \"bix2\\.cfg\"\\. Please run the setup program\\."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what the previous case wrote, so that a null file really means no file, unlike
        // the empty one, which gets the other message.
        std::filesystem::remove(SETTINGS_FILE_NAME);
        if (c.file) WriteFile(SETTINGS_FILE_NAME, c.file);
        // The null window backend prints each box as "caption: text" on stderr.
        EXPECT_EXIT(ReadSettings(), ::testing::ExitedWithCode(0), std::string("Information: ") + c.message);
    }
}

TEST_F(ConfigTest, FatalMessageShowsAnInformationBox) {
    // The recorded boxes live in the child's memory and are lost to the parent. The exit handler
    // therefore inspects them as the child ends and reports a match on stderr, where the parent
    // can see it.
    EXPECT_EXIT(
        {
            WIN_NullMessageBoxes().clear();
            std::atexit([] {
                const auto& boxes = WIN_NullMessageBoxes();
                if (boxes.size() == 1 && boxes[0].caption == "Information" && boxes[0].icon == WIN_ICON_INFORMATION)
                    std::fputs("one information box\n", stderr);
            });
            FatalMessage("text");
        },
        ::testing::ExitedWithCode(0), "one information box");
}
#endif

TEST_F(ConfigTest, DefaultFileGivesTheDefaultSettings) {
    WriteFile(SETTINGS_FILE_NAME, Encoded(DefaultSettings()));
    ReadSettings();
    EXPECT_EQ(settings.width, 640);
    EXPECT_EQ(settings.height, 480);
    EXPECT_EQ(settings.depth, 16);
    EXPECT_EQ(settings.fadingDisabled, 0);
    EXPECT_EQ(settings.soundVolume, 75);
    EXPECT_EQ(settings.musicVolume, 75);
    EXPECT_EQ(settings.speechVolume, 100);
    EXPECT_EQ(settings.textsEnabled, 1);
    EXPECT_EQ(settings.textFlow, 50);
    EXPECT_EQ(settings.soundFlags, 0);
}

// Read as one raw read: the depth's two bytes that are present give 16; only what the
// file does not reach is zero.
TEST_F(ConfigTest, AShortFileWithTheMagicIsAcceptedWithWhatItHolds) {
    WriteFile(SETTINGS_FILE_NAME, Encoded(DefaultSettings()).substr(0, 14));
    ReadSettings();
    EXPECT_EQ(settings.height, 480);
    EXPECT_EQ(settings.width, 640);
    EXPECT_EQ(settings.depth, 16);
    EXPECT_EQ(settings.refresh, 0);
    // The defaults hold 50 here, so zero shows that fields beyond the end are not filled in from
    // the defaults.
    EXPECT_EQ(settings.textFlow, 0);
}
