// The setup dialog's logic, apart from any toolkit: the settings record, the state of
// the controls the handlers read and write, the handlers, loading and saving. A view
// shows this state in real controls and hands the player's changes back here.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "settings/Settings.h"
#include "setup/Controls.h"

struct SetupForm;
using SetupHandler = void (*)(SetupForm& form);

struct SetupComboBox {
    std::vector<std::string> items;
    int32_t itemIndex = -1;  // -1: nothing selected
    SetupHandler onChange = nullptr;
};

struct SetupScrollBar {
    int32_t min = 0, max = 100, position = 0;
    int32_t largeChange = 5;
    bool enabled = true;
    SetupHandler onChange = nullptr;
};

struct SetupCheckBox {
    bool checked = false;
    SetupHandler onClick = nullptr;
};

struct SetupLabel {
    std::string caption;
};

// Shows a modal message box owned by the dialog (`owner` is the view's window).
using SetupMessageBox = void (*)(void* owner, const char* caption, const char* text);

struct SetupForm {
    Settings settings;
    SetupComboBox ComboBox1;
    SetupScrollBar ScrollBar1, ScrollBar2, ScrollBar3, ScrollBar4;
    SetupCheckBox CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7;
    SetupLabel Label6, Label7, Label8;
    bool closed = false;  // closing the form ends the program
    SetupMessageBox showMessage = nullptr;
    void* owner = nullptr;
};

// The form's state of the control named as in the table (setup/Controls.h); null when
// the control has no such state.
SetupScrollBar* FormScrollBar(SetupForm& form, const char* name);
SetupCheckBox* FormCheckBox(SetupForm& form, const char* name);
SetupLabel* FormLabel(SetupForm& form, const char* name);

// The form as the dialog first shows it: defaults, handlers attached, nothing listed.
SetupForm CreateSetupForm(SetupMessageBox showMessage, void* owner);

// Defaults, the platform check, the mode list and the saved file. False when the
// program must end (platform too old, corrupt file); the box has been shown.
bool FormCreate(SetupForm& form);
// False when the file is corrupt (the box has been shown).
bool LoadSettings(SetupForm& form);
// False when the file could not be written; the box names the file and the reason.
bool SaveSettings(SetupForm& form);

// The player's changes. A control runs its handler only when its state changes;
// choosing a display mode always runs ComboBox1Change.
void ChooseItem(SetupForm& form, int32_t index);
void SetPosition(SetupForm& form, SetupScrollBar& bar, int32_t position);
void SetChecked(SetupForm& form, SetupCheckBox& box, bool checked);
void Click(SetupForm& form, SetupCheckBox& box);

// The handlers, as the form declares them.
void ComboBox1Change(SetupForm& form);
void ScrollBar1Change(SetupForm& form);
void ScrollBar2Change(SetupForm& form);
void ScrollBar3Change(SetupForm& form);
void ScrollBar4Change(SetupForm& form);
void CheckBox1Click(SetupForm& form);
void CheckBox2Click(SetupForm& form);
void CheckBox3Click(SetupForm& form);
void CheckBox4Click(SetupForm& form);
void CheckBox5Click(SetupForm& form);
void CheckBox6Click(SetupForm& form);
void CheckBox7Click(SetupForm& form);
void Button1Click(SetupForm& form);
void Button2Click(SetupForm& form);
