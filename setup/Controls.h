// The dialog's controls as one table: kind, caption, place and size. Both views build
// from it, in its order, which is also the order the focus follows.
#pragma once
#include <cstdint>

enum SetupControlKind {
    SETUP_TITLE,    // the large "Setup" over the banner's lower edge
    SETUP_IMAGE,    // the banner
    SETUP_GROUP,    // a framed group with a bold heading
    SETUP_LABEL,    // text; a mnemonic hands the focus to the next control that takes it
    SETUP_VALUE,    // a right-aligned text the form sets (a volume's percentage)
    SETUP_COMBO,    // a drop-down list
    SETUP_BAR,      // a horizontal scroll bar
    SETUP_CHECK,    // a check box
    SETUP_HLINE,    // a horizontal bevel
    SETUP_VLINE,    // a vertical bevel
    SETUP_BUTTON,   // a push button with a bold caption
};

struct SetupControl {
    const char* name;     // the form's name of the control: "CheckBox7"
    SetupControlKind kind;
    const char* caption;  // '&' marks the mnemonic, "&&" is an ampersand
    const char* group;    // the name of its group; null: on the dialog itself
    int32_t x, y, width, height;  // in its group, else in the dialog
};

constexpr int32_t kSetupWidth = 480, kSetupHeight = 411;
extern const char kSetupCaption[];  // the dialog's title bar

extern const SetupControl kSetupControls[];
extern const int32_t kSetupControlCount;

// The control's place in the dialog (its group's place added).
void SetupControlOrigin(const SetupControl& control, int32_t* x, int32_t* y);

// The index of the control named `name`; -1 when there is none.
int32_t FindSetupControl(const char* name);
