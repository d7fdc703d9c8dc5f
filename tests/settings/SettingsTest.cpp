#include <gtest/gtest.h>
#include <sys/stat.h>

#include "settings/Settings.h"
#include "support/TempDir.h"

namespace {

std::string Bytes(std::initializer_list<uint32_t> words) {
    std::string out = "QV20";
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i) out.push_back(char(uint8_t(w >> (8 * i))));
    return out;
}

}  // namespace

TEST(Settings, DefaultsSaveAsTheExact52Bytes) {
    TempDir dir;
    ASSERT_TRUE(SaveSettingsFile("bix2.cfg", DefaultSettings(), nullptr, 0));
    EXPECT_EQ(ReadFile("bix2.cfg"), Bytes({480, 640, 16, 0, 0, 0, 75, 75, 100, 1, 50, 0}));
}

TEST(Settings, FieldsAreLittleEndianWhateverTheirSign) {
    Settings s = DefaultSettings();
    s.height = -2;
    s.soundFlags = 0x01020304;
    uint8_t out[SETTINGS_FILE_SIZE];
    EncodeSettings(s, out);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 8), std::string("QV20\xfe\xff\xff\xff", 8));
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out + 48), 4), std::string("\x04\x03\x02\x01", 4));
    const Settings back = DecodeSettings(out, sizeof out);
    EXPECT_EQ(back.height, -2);
    EXPECT_EQ(back.soundFlags, 0x01020304);
}

TEST(Settings, DecodeTakesOnlyFullyCoveredFields) {
    struct Case {
        size_t size;
        int32_t width, textFlow, soundFlags;
        bool magic;
    } cases[] = {
        {0, 0, 0, 0, false},   {3, 0, 0, 0, false},  {4, 0, 0, 0, true},
        {11, 0, 0, 0, true},   {12, 640, 0, 0, true}, {47, 640, 0, 0, true},
        {48, 640, 50, 0, true}, {51, 640, 50, 0, true}, {52, 640, 50, 7, true},
    };
    Settings full = DefaultSettings();
    full.soundFlags = 7;
    uint8_t bytes[SETTINGS_FILE_SIZE];
    EncodeSettings(full, bytes);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const Settings s = DecodeSettings(bytes, c.size);
        EXPECT_EQ(HasSettingsMagic(s), c.magic);
        EXPECT_EQ(s.width, c.width);
        EXPECT_EQ(s.textFlow, c.textFlow);
        EXPECT_EQ(s.soundFlags, c.soundFlags);
    }
}

TEST(Settings, LoadIgnoresBytesBeyondThe52nd) {
    TempDir dir;
    WriteFile("bix2.cfg", Bytes({480, 640, 32, 0, 1, 3, 10, 20, 30, 0, 99, 3}) + "trailing garbage");
    Settings s{};
    ASSERT_TRUE(LoadSettingsFile("bix2.cfg", s));
    EXPECT_EQ(s.depth, 32);
    EXPECT_EQ(s.fadingDisabled, 1);
    EXPECT_EQ(s.modeIndex, 3);
    EXPECT_EQ(s.speechVolume, 30);
    EXPECT_EQ(s.textFlow, 99);
    EXPECT_EQ(s.soundFlags, 3);
}

TEST(Settings, MissingFileAndUnwritableFileReportFailure) {
    TempDir dir;
    Settings s{};
    EXPECT_FALSE(LoadSettingsFile("bix2.cfg", s));

    char error[256] = "";
    EXPECT_FALSE(SaveSettingsFile("no-such-dir/bix2.cfg", DefaultSettings(), error, sizeof error));
    EXPECT_STREQ(error, "no-such-dir/bix2.cfg: No such file or directory");
}
