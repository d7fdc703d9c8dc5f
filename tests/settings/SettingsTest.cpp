/*
 * Checks the settings record against its file form: four bytes of magic, then twelve 32-bit words
 * with the low byte first, 52 bytes in all. Some tests call EncodeSettings and DecodeSettings on
 * buffers in memory; the others go through SaveSettingsFile and LoadSettingsFile in a temporary
 * folder. Expected files are built word by word with CfgBytes, apart from the encoder, so a
 * mistake shared by encoding and decoding still shows.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <vector>

#include "settings/Settings.h"
#include "support/CfgFile.h"
#include "support/TempDir.h"

TEST(Settings, DefaultsSaveAsTheExact52Bytes) {
    TempDir dir;
    // A caller that wants no error text passes a null buffer with size 0.
    ASSERT_TRUE(SaveSettingsFile("bix2.cfg", DefaultSettings(), nullptr, 0));
    EXPECT_EQ(ReadFile("bix2.cfg"), CfgBytes({480, 640, 16, 0, 0, 0, 75, 75, 100, 1, 50, 0}));
}

TEST(Settings, FieldsAreLittleEndianWhateverTheirSign) {
    Settings s = DefaultSettings();
    // -2 is 0xfffffffe in two's complement, so its bytes in the file are fe ff ff ff.
    s.height = -2;
    s.soundFlags = 0x01020304;
    uint8_t out[SETTINGS_FILE_SIZE];
    EncodeSettings(s, out);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 8), std::string("QV20\xfe\xff\xff\xff", 8));
    // soundFlags is the twelfth word: 4 bytes of magic plus 11 words of 4 bytes put it at offset
    // 48.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(out + 48), 4), std::string("\x04\x03\x02\x01", 4));
    const Settings back = DecodeSettings(out, sizeof out);
    EXPECT_EQ(back.height, -2);
    EXPECT_EQ(back.soundFlags, 0x01020304);
}

namespace {

// Every field different, and every byte of a field different, so that a field read
// from the wrong place or a byte from the wrong end cannot pass.
const uint32_t kDistinct[12] = {0x01020304, 0x11121314, 0x21222324, 0x31323334, 0x41424344, 0x51525354,
                                0x61626364, 0x71727374, 0x02030405, 0x12131415, 0x22232425, 0x32333435};

// Lists the fields in file order, so that entry i matches word i after the magic and whole records
// compare at once.
std::vector<int32_t> Fields(const Settings& s) {
    return {s.height,      s.width,         s.depth,        s.refresh,  s.fadingDisabled, s.modeIndex,
            s.soundVolume, s.musicVolume,   s.speechVolume, s.textsEnabled, s.textFlow,   s.soundFlags};
}

}  // namespace

TEST(Settings, EveryFieldDecodesFromItsOwnPlaceInTheFile) {
    const std::string file = CfgBytes({kDistinct[0], kDistinct[1], kDistinct[2], kDistinct[3], kDistinct[4],
                                       kDistinct[5], kDistinct[6], kDistinct[7], kDistinct[8], kDistinct[9],
                                       kDistinct[10], kDistinct[11]});
    const Settings s = DecodeSettings(reinterpret_cast<const uint8_t*>(file.data()), file.size());
    EXPECT_TRUE(HasSettingsMagic(s));
    // The expected values are written out instead of taken from kDistinct, which ties each field
    // name to one place in the file.
    EXPECT_EQ(s.height, 0x01020304);
    EXPECT_EQ(s.width, 0x11121314);
    EXPECT_EQ(s.depth, 0x21222324);
    EXPECT_EQ(s.refresh, 0x31323334);
    EXPECT_EQ(s.fadingDisabled, 0x41424344);
    EXPECT_EQ(s.modeIndex, 0x51525354);
    EXPECT_EQ(s.soundVolume, 0x61626364);
    EXPECT_EQ(s.musicVolume, 0x71727374);
    EXPECT_EQ(s.speechVolume, 0x02030405);
    EXPECT_EQ(s.textsEnabled, 0x12131415);
    EXPECT_EQ(s.textFlow, 0x22232425);
    EXPECT_EQ(s.soundFlags, 0x32333435);
    uint8_t again[SETTINGS_FILE_SIZE];
    // Encoding the decoded record must give the same 52 bytes, which checks the encoder's field
    // places too.
    EncodeSettings(s, again);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(again), sizeof again), file);
}

// A file cut inside a field is read as one raw read of 52 bytes would read it: the
// bytes present land in place and only what the file does not reach stays 0.
TEST(Settings, AFileCutInsideAFieldKeepsTheBytesItHas) {
    struct Case {
        // Bytes kept, magic included. With 11, the magic and height take 8 and three bytes of
        // width remain: 14 13 12, low byte first, which read as 0x121314.
        size_t size;
        // The magic counts from 4 bytes on; with 3 it is incomplete and must not match.
        bool magic;
        std::vector<int32_t> fields;
    } cases[] = {
        {0, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {3, false, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {4, true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {5, true, {0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {11, true, {0x01020304, 0x121314, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {14, true, {0x01020304, 0x11121314, 0x2324, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {51, true,
         {0x01020304, 0x11121314, 0x21222324, 0x31323334, 0x41424344, 0x51525354, 0x61626364, 0x71727374,
          0x02030405, 0x12131415, 0x22232425, 0x333435}},
    };
    const std::string file = CfgBytes({kDistinct[0], kDistinct[1], kDistinct[2], kDistinct[3], kDistinct[4],
                                       kDistinct[5], kDistinct[6], kDistinct[7], kDistinct[8], kDistinct[9],
                                       kDistinct[10], kDistinct[11]});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // Copied, so that a read past the cut shows under AddressSanitizer.
        std::vector<uint8_t> cut(file.begin(), file.begin() + std::ptrdiff_t(c.size));
        const Settings s = DecodeSettings(cut.data(), cut.size());
        EXPECT_EQ(HasSettingsMagic(s), c.magic);
        EXPECT_EQ(Fields(s), c.fields);
    }
}

TEST(Settings, AFourteenByteFileGivesTheDepthItsTwoBytes) {
    TempDir dir;
    uint8_t bytes[SETTINGS_FILE_SIZE];
    EncodeSettings(DefaultSettings(), bytes);
    // 14 bytes are the magic, height, width and the low half of depth. The default depth of 16
    // fits in that half, so it survives the cut, while refresh is not reached and reads 0.
    WriteFile("bix2.cfg", std::string(reinterpret_cast<char*>(bytes), 14));
    // Starts zeroed, not with the defaults, so the 480, 640 and 16 below can only have come from
    // the file.
    Settings s{};
    ASSERT_TRUE(LoadSettingsFile("bix2.cfg", s));
    EXPECT_EQ(s.height, 480);
    EXPECT_EQ(s.width, 640);
    EXPECT_EQ(s.depth, 16);
    EXPECT_EQ(s.refresh, 0);
}

TEST(Settings, LoadIgnoresBytesBeyondThe52nd) {
    TempDir dir;
    // These values differ from the defaults in most words, so a load that fell back to the
    // defaults would fail here.
    WriteFile("bix2.cfg", CfgBytes({480, 640, 32, 0, 1, 3, 10, 20, 30, 0, 99, 3}) + "trailing garbage");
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
    // The folder does not exist, so the save cannot open its file; it must not create the folder
    // either.
    EXPECT_FALSE(SaveSettingsFile("no-such-dir/bix2.cfg", DefaultSettings(), error, sizeof error));
    // The message is the path as given, then the system's text for the error.
    EXPECT_STREQ(error, "no-such-dir/bix2.cfg: No such file or directory");
}
