// The setup dialog as a player finds it, whichever view shows it: where each control
// sits, the order Tab walks, the label whose mnemonic leads to a control, and the
// words of bix2.cfg a control shows and changes. Written out here, apart from the
// dialog's own table, so that a control moved, reordered or bound to another field
// shows as a difference.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/CfgFile.h"

// One word of bix2.cfg after the magic (0 height ... 11 soundFlags) and its value.
struct CfgWord {
    int32_t word = -1, value = 0;  // word -1: none
};

struct ExpectedControl {
    const char* name;    // the form's name
    const char* group;   // the caption of the group box it sits in; null: on the dialog
    bool tabStop;        // Tab stops here, in the order of this table
    const char* label;   // the label just above it whose mnemonic hands it the focus
    const char* percent; // the form's name of the label that shows its value with "%"
    // The words the control changes when the player sets it to `shown` (a bar's
    // position, a box ticked 1 or not 0, the list's item), and shows when read.
    CfgWord words[2];
    int32_t shown;
};

constexpr const char* kGraphics = "Graphics";
constexpr const char* kSound = "Sound, Music && Speech";

inline const ExpectedControl kExpectedControls[] = {
    {"Image1", nullptr, false, nullptr, nullptr, {}, 0},
    {"Label1", nullptr, false, nullptr, nullptr, {}, 0},
    {"Label2", kGraphics, false, nullptr, nullptr, {}, 0},
    {"ComboBox1", kGraphics, true, "&Display mode", nullptr, {{5, 3}, {3, 60}}, 3},
    {"CheckBox7", kGraphics, true, nullptr, nullptr, {{4, 1}}, 1},
    {"Label3", kSound, false, nullptr, nullptr, {}, 0},
    {"ScrollBar1", kSound, true, "&Sound volume", "Label6", {{6, 37}}, 37},
    {"Label6", kSound, false, nullptr, nullptr, {}, 0},
    {"Label4", kSound, false, nullptr, nullptr, {}, 0},
    {"ScrollBar2", kSound, true, "&Music volume", "Label7", {{7, 37}}, 37},
    {"Label7", kSound, false, nullptr, nullptr, {}, 0},
    {"Label5", kSound, false, nullptr, nullptr, {}, 0},
    {"ScrollBar3", kSound, true, "S&peech volume", "Label8", {{8, 37}}, 37},
    {"Label8", kSound, false, nullptr, nullptr, {}, 0},
    {"Label9", kSound, false, nullptr, nullptr, {}, 0},
    {"Label10", kSound, false, nullptr, nullptr, {}, 0},
    {"Label11", kSound, false, nullptr, nullptr, {}, 0},
    {"ScrollBar4", kSound, true, "&Textflow", nullptr, {{10, 37}}, 37},
    {"CheckBox1", kSound, true, nullptr, nullptr, {{9, 0}}, 0},
    {"CheckBox2", kSound, true, nullptr, nullptr, {{11, 1}}, 1},
    {"CheckBox3", kSound, true, nullptr, nullptr, {{11, 2}}, 1},
    {"CheckBox4", kSound, true, nullptr, nullptr, {{11, 4}}, 1},
    {"CheckBox5", kSound, true, nullptr, nullptr, {{11, 8}}, 1},
    {"CheckBox6", kSound, true, nullptr, nullptr, {{11, 16}}, 1},
    {"Bevel1", kSound, false, nullptr, nullptr, {}, 0},
    {"Bevel2", kSound, false, nullptr, nullptr, {}, 0},
    {"Button1", nullptr, true, nullptr, nullptr, {}, 0},
    {"Button2", nullptr, true, nullptr, nullptr, {}, 0},
};

// bix2.cfg as setup saves it untouched with kModes listed (the preferred mode is the
// third), with `control`'s words changed.
inline std::string SavedCfg(const ExpectedControl* control = nullptr) {
    int32_t words[12] = {480, 640, 16, 0, 0, 2, 75, 75, 100, 1, 50, 0};
    if (control)
        for (const CfgWord& w : control->words)
            if (w.word >= 0) words[w.word] = w.value;
    std::string out = "QV20";
    for (int32_t w : words)
        for (int i = 0; i < 4; ++i) out.push_back(char(uint8_t(uint32_t(w) >> (8 * i))));
    return out;
}

// The twelve words of a bix2.cfg after its magic.
inline std::vector<int32_t> CfgWordsOf(const std::string& bytes) {
    std::vector<int32_t> words;
    for (size_t at = 4; at + 4 <= bytes.size(); at += 4)
        words.push_back(int32_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8 | uint8_t(bytes[at + 2]) << 16 |
                                uint32_t(uint8_t(bytes[at + 3])) << 24));
    return words;
}

// The key that, with Alt, follows the caption's mnemonic ("S&peech volume": 'p').
inline char MnemonicOf(const char* caption) {
    for (const char* c = caption; *c; ++c)
        if (c[0] == '&' && c[1] != '&' && c[1]) return c[1];
    return 0;
}
