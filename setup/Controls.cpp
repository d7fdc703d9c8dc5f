/*
 * Describes the setup dialog as a table and answers two questions about it: where a control sits,
 * and at which index a name is found. Groups are referred to by name, so placing a grouped control
 * goes through the name search to its group's entry. The index doubles as the position of the
 * matching widget in the Qt view.
 */
#include "setup/Controls.h"

#include <cstring>

const char kSetupCaption[] = "Bix Dunhollow 2 Setup";

// A group must stand before its members, since the view looks up the parent among the widgets
// already made. A label with a mnemonic must stand before the control it serves. Value texts end
// where their bars end: Label6 ends at 194 + 39 = 233, as ScrollBar1 does at 8 + 225.
const SetupControl kSetupControls[] = {
    {"Label1", SETUP_TITLE, "Setup", nullptr, 195, 72, 120, 34},
    {"Image1", SETUP_IMAGE, "", nullptr, 48, 0, 393, 97},
    {"GroupBox1", SETUP_GROUP, "Graphics", nullptr, 16, 112, 449, 65},
    {"Label2", SETUP_LABEL, "&Display mode", "GroupBox1", 8, 16, 200, 13},
    {"ComboBox1", SETUP_COMBO, "", "GroupBox1", 8, 32, 225, 21},
    {"CheckBox7", SETUP_CHECK, "Disable &fading", "GroupBox1", 248, 32, 190, 17},
    {"GroupBox2", SETUP_GROUP, "Sound, Music && Speech", nullptr, 16, 184, 449, 185},
    {"Label3", SETUP_LABEL, "&Sound volume", "GroupBox2", 8, 16, 200, 13},
    {"ScrollBar1", SETUP_BAR, "", "GroupBox2", 8, 32, 225, 16},
    {"Label6", SETUP_VALUE, "", "GroupBox2", 194, 16, 39, 13},
    {"Label4", SETUP_LABEL, "&Music volume", "GroupBox2", 8, 56, 200, 13},
    {"ScrollBar2", SETUP_BAR, "", "GroupBox2", 8, 72, 225, 16},
    {"Label7", SETUP_VALUE, "", "GroupBox2", 194, 56, 39, 13},
    {"Label5", SETUP_LABEL, "S&peech volume", "GroupBox2", 8, 104, 200, 13},
    {"ScrollBar3", SETUP_BAR, "", "GroupBox2", 8, 120, 433, 16},
    {"Label8", SETUP_VALUE, "", "GroupBox2", 402, 104, 39, 13},
    {"Label9", SETUP_LABEL, "Slow", "GroupBox2", 8, 144, 30, 13},
    {"Label10", SETUP_LABEL, "Fast", "GroupBox2", 305, 144, 30, 13},
    {"Label11", SETUP_LABEL, "&Textflow", "GroupBox2", 40, 144, 100, 13},
    {"ScrollBar4", SETUP_BAR, "", "GroupBox2", 8, 160, 321, 16},
    {"CheckBox1", SETUP_CHECK, "&Enable texts", "GroupBox2", 344, 160, 100, 17},
    {"CheckBox2", SETUP_CHECK, "&Low Quality", "GroupBox2", 248, 16, 190, 17},
    {"CheckBox3", SETUP_CHECK, "Mo&no", "GroupBox2", 248, 32, 190, 17},
    {"CheckBox4", SETUP_CHECK, "No &3D Sound", "GroupBox2", 248, 48, 190, 17},
    {"CheckBox5", SETUP_CHECK, "No MP3/M&OD music", "GroupBox2", 248, 64, 190, 17},
    {"CheckBox6", SETUP_CHECK, "No &CD Music", "GroupBox2", 248, 80, 190, 17},
    {"Bevel1", SETUP_HLINE, "", "GroupBox2", 8, 100, 433, 2},
    {"Bevel2", SETUP_VLINE, "", "GroupBox2", 240, 16, 2, 80},
    {"Button1", SETUP_BUTTON, "S&ave settings && exit", nullptr, 16, 376, 217, 25},
    {"Button2", SETUP_BUTTON, "E&xit without saving", nullptr, 248, 376, 217, 25},
};
const int32_t kSetupControlCount = int32_t(sizeof kSetupControls / sizeof kSetupControls[0]);

// ComboBox1 at 8,32 inside GroupBox1 at 16,112 gives 24,144. One level is added, which is enough
// because the groups in the table have no group of their own.
void SetupControlOrigin(const SetupControl& control, int32_t* x, int32_t* y) {
    *x = control.x;
    *y = control.y;
    if (control.group) {
        // The group's name must be in the table; the result is used as an index without a test for
        // -1.
        const SetupControl& group = kSetupControls[FindSetupControl(control.group)];
        *x += group.x;
        *y += group.y;
    }
}

int32_t FindSetupControl(const char* name) {
    // Names are compared exactly, with case, and the first match wins.
    for (int32_t i = 0; i < kSetupControlCount; ++i)
        if (std::strcmp(kSetupControls[i].name, name) == 0) return i;
    return -1;
}
