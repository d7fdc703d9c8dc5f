// The setup dialog as a native Win32 window: a thin view over the form's logic
// (setup/Form.h), with the form's controls, captions, mnemonics, places and sizes.
#pragma once
#include <windows.h>

#include <vector>

#include "setup/Form.h"

struct TMainForm {
    SetupForm form;
    HWND window = nullptr;
    std::vector<HWND> controls;  // in the table's order (setup/Controls.h)
    HWND Image1, Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9, Label10, Label11;
    HWND GroupBox1, GroupBox2, ComboBox1, ScrollBar1, ScrollBar2, ScrollBar3, ScrollBar4;
    HWND CheckBox1, CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6, CheckBox7;
    HWND Bevel1, Bevel2, Button1, Button2;
    HFONT font = nullptr, boldFont = nullptr, titleFont = nullptr;
    HBITMAP banner = nullptr;        // the picture of Image1, from the program's resources
    HBRUSH backdrop = nullptr;       // the dialog's background with the banner, behind "Setup"
};

// The box the dialog shows; tests replace it to record the boxes instead.
extern SetupMessageBox ShowSetupMessage;

// Creates the hidden dialog with every control. False when the system refused it.
bool CreateMainForm(TMainForm& view, HINSTANCE instance);
// Runs the form's creation and shows its state. False when the program must end.
bool FormCreate(TMainForm& view);
// Puts the form's state into the controls.
void ShowForm(TMainForm& view);
// Shows the dialog and runs its messages until it closes.
void RunMainForm(TMainForm& view);
// Frees the window, if still open, and the dialog's fonts and pictures.
void DestroyMainForm(TMainForm& view);
