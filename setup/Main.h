// The setup dialog in Qt Widgets: a thin view over the form's logic (setup/Form.h).
#pragma once
#include <QDialog>

#include <vector>

#include "setup/Form.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;

// The box the dialog shows; tests replace it to record the boxes instead.
extern SetupMessageBox ShowSetupMessage;

class TMainForm : public QDialog {
    Q_OBJECT

public:
    explicit TMainForm(QWidget* parent = nullptr);

    // Runs the form's creation and shows its state. False when the program must end.
    bool FormCreate();

    SetupForm form;

    QLabel* Image1;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10, *Label11;
    QGroupBox *GroupBox1, *GroupBox2;
    QComboBox* ComboBox1;
    QScrollBar *ScrollBar1, *ScrollBar2, *ScrollBar3, *ScrollBar4;
    QCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5, *CheckBox6, *CheckBox7;
    QFrame *Bevel1, *Bevel2;
    QPushButton *Button1, *Button2;

private:
    // The widgets in the table's order (setup/Controls.h).
    std::vector<QWidget*> controls;

    // Puts the form's state into the controls without running a handler twice.
    void ShowForm();
    // The member's widget, by the table's name.
    template <typename T>
    void Bind(T*& member, const char* name);
};

extern TMainForm* MainForm;
