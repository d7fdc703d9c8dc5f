// The setup dialog's logic, without a toolkit, with the display modes injected.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/Config.h"
#include "engine/DebugLog.h"
#include "engine/Engine.h"
#include "platform/Testing.h"
#include "platform/graph/GraphTesting.h"
#include "setup/Form.h"
#include "support/CfgFile.h"
#include "support/TempDir.h"

namespace {

struct Box {
    std::string caption, text;
};
// Boxes shown since the last clear. It is shared by the whole file, so SetUp empties it before
// each test.
std::vector<Box> boxes;

// Stands in for the message box. The text is copied into strings, so it stays readable after the
// caller's buffers are gone.
void RecordBox(void*, const char* caption, const char* text) { boxes.push_back({caption, text}); }

class SetupFormTest : public ::testing::Test {
protected:
    TempDir dir;
    // Holds the list whose address goes to the graphics layer, because the braced lists in the
    // tests are temporaries that end with the call.
    std::vector<DisplayMode> modes;
    SetupForm form;

    // Builds a new form over the given modes but does not run FormCreate, so a test can check its
    // result. Each call overwrites the same member: a reference from an earlier call then shows
    // the new form.
    SetupForm& Make(const std::vector<DisplayMode>& list = kModes) {
        modes = list;
        GRAPH_SetDisplayModesForTesting(&modes);
        form = CreateSetupForm(RecordBox, nullptr);
        return form;
    }

    void SetUp() override {
        boxes.clear();
        GRAPH_SetPlatformVersionForTesting(-1);
    }
    // Runs before the fixture's members are destroyed, so the graphics layer is off the list
    // before the list goes.
    void TearDown() override { GRAPH_SetDisplayModesForTesting(nullptr); }
};

TEST_F(SetupFormTest, SavingUntouchedWritesTheDefaultsWithThePreferredMode) {
    SetupForm& f = Make();
    ASSERT_TRUE(FormCreate(f));
    EXPECT_EQ(f.ComboBox1.itemIndex, 2);  // 640x480 at the smaller depth, listed first
    EXPECT_EQ(f.ComboBox1.items.size(), 5u);
    EXPECT_EQ(f.ComboBox1.items[3], "640x480x16x60");
    Button1Click(f);
    EXPECT_TRUE(f.closed);
    // 52 bytes less the magic leaves 48, twelve words of four bytes.
    EXPECT_EQ(ReadFile("bix2.cfg").substr(4).size(), 48u);
    EXPECT_EQ(ReadFile("bix2.cfg"), CfgBytes({480, 640, 16, 0, 0, 2, 75, 75, 100, 1, 50, 0}));
    EXPECT_TRUE(boxes.empty());
}

TEST_F(SetupFormTest, ModeListsPickTheFirstSmallest640x480) {
    // The smaller depth wins over the earlier place: entry 1 at 16 bits is taken before entry 0 at
    // 32.
    SetupForm* f = &Make({{480, 640, 32, 0}, {480, 640, 16, 0}});
    ASSERT_TRUE(FormCreate(*f));
    EXPECT_EQ(f->settings.depth, 16);
    EXPECT_EQ(f->settings.modeIndex, 1);
    // At equal size and depth the first entry wins, here the one with refresh 0.
    f = &Make({{480, 640, 16, 0}, {480, 640, 16, 60}});
    ASSERT_TRUE(FormCreate(*f));
    EXPECT_EQ(f->settings.modeIndex, 0);
    EXPECT_EQ(f->settings.refresh, 0);
    f = &Make({{600, 800, 16, 0}, {768, 1024, 32, 0}});
    ASSERT_TRUE(FormCreate(*f));
    EXPECT_EQ(f->ComboBox1.itemIndex, 0);  // shown, but the record keeps the defaults
    EXPECT_EQ(f->settings.width, 640);
    EXPECT_EQ(f->settings.height, 480);
    EXPECT_EQ(f->settings.depth, 16);
    EXPECT_EQ(f->settings.modeIndex, 0);
}

TEST_F(SetupFormTest, AFileFromAnotherMachineTakesItsListEntry) {
    // Index 4 exists in the list of five, so that entry's 1024x768 replaces the 800x600 in the
    // file. The flags 5 are 1 + 4, which tick CheckBox2 and CheckBox4.
    WriteCfg(CfgBytes({600, 800, 32, 85, 1, 4, 10, 20, 30, 0, 60, 5}));
    SetupForm* f = &Make();
    ASSERT_TRUE(FormCreate(*f));
    EXPECT_EQ(f->ComboBox1.itemIndex, 4);
    EXPECT_EQ(f->settings.width, 1024);
    EXPECT_EQ(f->settings.height, 768);
    EXPECT_EQ(f->settings.refresh, 0);
    EXPECT_EQ(f->CheckBox7.checked, true);
    EXPECT_EQ(f->CheckBox2.checked, true);
    EXPECT_EQ(f->CheckBox4.checked, true);
    EXPECT_EQ(f->Label6.caption, "10%");
    // Index 9 is past the end of the list, so no entry applies: the index becomes -1 and the
    // file's own 800x600x32 at 85 is kept.
    WriteCfg(CfgBytes({600, 800, 32, 85, 0, 9, 75, 75, 100, 1, 50, 0}));
    f = &Make();
    ASSERT_TRUE(FormCreate(*f));
    EXPECT_EQ(f->settings.modeIndex, -1);
    EXPECT_EQ(f->settings.width, 800);
    EXPECT_EQ(f->settings.depth, 32);
    EXPECT_EQ(f->settings.refresh, 85);
}

TEST_F(SetupFormTest, EachSavedSoundFlagTicksItsOwnBox) {
    // No flag, each flag alone, then all five, so that two swapped boxes show.
    for (int32_t flags : {0, 1, 2, 4, 8, 16, 31}) {
        SCOPED_TRACE(flags);
        WriteCfg(CfgBytes({480, 640, 16, 0, 0, 2, 75, 75, 100, 1, 50, flags}));
        SetupForm& f = Make();
        ASSERT_TRUE(FormCreate(f));
        const std::vector<bool> ticked = {f.CheckBox2.checked, f.CheckBox3.checked, f.CheckBox4.checked,
                                          f.CheckBox5.checked, f.CheckBox6.checked};
        std::vector<bool> expected;
        // CheckBox2 to CheckBox6 stand for bits 0 to 4; flags of 4 expect only the third,
        // CheckBox4.
        for (int bit = 0; bit < 5; ++bit) expected.push_back((flags & (1 << bit)) != 0);
        EXPECT_EQ(ticked, expected);
    }
}

TEST_F(SetupFormTest, UncheckingASoundOptionClearsOnlyItsBit) {
    WriteCfg(CfgBytes({480, 640, 16, 0, 0, 2, 75, 75, 100, 1, 50, 31}));
    SetupForm& f = Make();
    ASSERT_TRUE(FormCreate(f));
    Click(f, f.CheckBox4);
    // 31 without the 4 is 27; the other four bits must survive.
    EXPECT_EQ(f.settings.soundFlags, 31 & ~4);
    Click(f, f.CheckBox4);
    EXPECT_EQ(f.settings.soundFlags, 31);
}

TEST_F(SetupFormTest, ControlsRunTheirHandlersOnlyWhenTheirStateChanges) {
    WriteCfg(CfgBytes({480, 640, 16, 0, 0, 2, 0, 75, 100, 0, 50, 0}));
    SetupForm& f = Make();
    ASSERT_TRUE(FormCreate(f));
    EXPECT_EQ(f.Label6.caption, "0%");  // a volume of 0 changed nothing
    EXPECT_EQ(f.Label7.caption, "75%");
    EXPECT_FALSE(f.CheckBox1.checked);
    EXPECT_TRUE(f.ScrollBar4.enabled);  // texts off, but the box was never clicked
    // The first click ticks the box and the second unticks it. The setting ends at 0 as it began,
    // but now the handler has run and disabled the bar.
    Click(f, f.CheckBox1);
    Click(f, f.CheckBox1);
    EXPECT_FALSE(f.ScrollBar4.enabled);
    EXPECT_EQ(f.settings.textsEnabled, 0);
    EXPECT_EQ(f.ScrollBar4.min, 1);
    EXPECT_EQ(f.ScrollBar1.largeChange, 5);
}

TEST_F(SetupFormTest, ACorruptFileOrAnOldPlatformEndTheProgram) {
    // The magic is QV21 where a settings file has QV20, which is enough to reject it.
    WriteCfg("QV21 the package's magic");
    EXPECT_FALSE(FormCreate(Make()));
    // Make returned this same member, so it can be read although the result was not kept.
    EXPECT_TRUE(form.closed);
    ASSERT_EQ(boxes.size(), size_t(1));
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].text, "Corrupted configuration file: \"bix2.cfg\"");
    boxes.clear();
    // The high byte is the major version and the low byte the minor one: 0x0601 is shown as 6.1.
    // The corrupt file is still there, so the single box also shows that the version is checked
    // first.
    GRAPH_SetPlatformVersionForTesting(0x0601);
    EXPECT_FALSE(FormCreate(Make()));
    ASSERT_EQ(boxes.size(), size_t(1));
    // Searching backwards from position 0 can only match at the start, so this compares a prefix
    // and leaves the rest of the text open.
    EXPECT_EQ(boxes[0].text.rfind("Obsolete DirectX version\r\nYou have DX 6.1 but you need at least DX 7.0\r\n"
                                  "Please download the newest DirectX driver from\r\nhttps://www.example.com/",
                                  0),
              0u);
}

TEST_F(SetupFormTest, AnUnwritableFileSaysSoAndTheFormStaysOpen) {
    // A folder with the file's name cannot be opened for writing. FormCreate still succeeds with
    // it there, so the failure comes only with the save.
    std::filesystem::create_directory("bix2.cfg");
    SetupForm& f = Make();
    ASSERT_TRUE(FormCreate(f));
    Button1Click(f);
    ASSERT_EQ(boxes.size(), size_t(1));
    EXPECT_NE(boxes[0].text.find("bix2.cfg"), std::string::npos);
    EXPECT_FALSE(f.closed);
    Button2Click(f);
    EXPECT_TRUE(f.closed);
}

TEST_F(SetupFormTest, TheGameReadsWhatSetupSaved) {
    SetupForm& f = Make();
    ASSERT_TRUE(FormCreate(f));
    // SetPosition and Click run the control's handler as a player's action would, so the changes
    // reach the settings that Button1Click saves.
    SetPosition(f, f.ScrollBar2, 40);
    Click(f, f.CheckBox3);
    Click(f, f.CheckBox7);
    Button1Click(f);
    // From here the game's side takes over: it reads bix2.cfg into its own settings and passes
    // them to the engine, whose log shows what arrived.
    ReadSettings();
    Engine* e = CreateEngine("Bix Dunhollow 2");
    SetDebugMode(e, 4);
    SetDisplayMode(e, settings.width, settings.height, settings.depth);
    // The file stores "fading disabled" while the engine takes "fading on", so the value is turned
    // round: the ticked CheckBox7 saves 1, which becomes 0 here.
    SetFading(e, settings.fadingDisabled == 0 ? 1 : 0);
    SetMusicVolume(e, settings.musicVolume);
    SetSoundFlags(e, settings.soundFlags);
    DestroyEngine(e);
    // Read only after the engine is destroyed.
    const std::string log = ReadFile(DEBUG_LOG_FILE_NAME);
    EXPECT_NE(log.find("   Setting display mode to 640x480x16.\r\n"), std::string::npos);
    EXPECT_NE(log.find("   Setting fading state to DISABLED.\r\n"), std::string::npos);
    EXPECT_NE(log.find("   Setting music volume to 40.\r\n"), std::string::npos);
    // CheckBox3 is the flag of value 2, and no other sound box was clicked.
    EXPECT_NE(log.find("   Setting sound flags to 2.\r\n"), std::string::npos);
}

}  // namespace
