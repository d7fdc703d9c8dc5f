// The setup dialog: the player's display, fading, volume, text and sound options,
// saved to "bix2.cfg" for the game.
#pragma once
#include <QDialog>
#include <QString>

#include "settings/Settings.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;

// Shows a modal message box; tests replace it to record the boxes instead.
using SetupMessageBox = void (*)(QWidget* owner, const QString& caption, const QString& text);
extern SetupMessageBox ShowSetupMessage;

class TMainForm : public QDialog {
    Q_OBJECT

public:
    explicit TMainForm(QWidget* parent = nullptr);

    // Defaults, the platform check, the mode list and the saved file. False when the
    // program must end (platform too old, corrupt file); the box has been shown.
    bool FormCreate();
    // False when the file is corrupt (the box has been shown).
    bool LoadSettings();
    // False when the file could not be written; the box names the file and the reason.
    bool SaveSettings();

    Settings settings;

    QLabel* Image1;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5, *Label6, *Label7, *Label8, *Label9, *Label10, *Label11;
    QGroupBox *GroupBox1, *GroupBox2;
    QComboBox* ComboBox1;
    QScrollBar *ScrollBar1, *ScrollBar2, *ScrollBar3, *ScrollBar4;
    QCheckBox *CheckBox1, *CheckBox2, *CheckBox3, *CheckBox4, *CheckBox5, *CheckBox6, *CheckBox7;
    QFrame *Bevel1, *Bevel2;
    QPushButton *Button1, *Button2;

public slots:
    void ComboBox1Change();
    void ScrollBar1Change();
    void ScrollBar2Change();
    void ScrollBar3Change();
    void ScrollBar4Change();
    void CheckBox1Click();
    void CheckBox2Click();
    void CheckBox3Click();
    void CheckBox4Click();
    void CheckBox5Click();
    void CheckBox6Click();
    void CheckBox7Click();
    void Button1Click();
    void Button2Click();

private:
    void SoundFlag(QCheckBox* box, int32_t bit);
};

extern TMainForm* MainForm;
