#include "setup/Main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QScrollBar>
#include <QStringList>

#include "engine/graph/Graph.h"
#include "settings/Paths.h"

TMainForm* MainForm = nullptr;

namespace {

void RealMessageBox(QWidget* owner, const QString& caption, const QString& text) {
    QMessageBox::critical(owner, caption, text);
}

QFont SansFont(int pixels, bool bold) {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);  // the nearest sans font where it is missing
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, int x, int y, int w = 200, int h = 13) {
    QLabel* label = new QLabel(text, parent);
    label->setGeometry(x, y, w, h);
    return label;
}

QScrollBar* MakeBar(QWidget* parent, int x, int y, int w, int minimum) {
    QScrollBar* bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setGeometry(x, y, w, 16);
    bar->setRange(minimum, 100);
    bar->setPageStep(5);
    bar->setValue(minimum);
    bar->setFocusPolicy(Qt::StrongFocus);  // labels hand their mnemonic's focus to it
    return bar;
}

QCheckBox* MakeBox(QWidget* parent, const QString& text, int x, int y) {
    QCheckBox* box = new QCheckBox(text, parent);
    box->setGeometry(x, y, 190, 17);
    return box;
}

}  // namespace

SetupMessageBox ShowSetupMessage = RealMessageBox;

TMainForm::TMainForm(QWidget* parent) : QDialog(parent), settings(DefaultSettings()) {
    Q_INIT_RESOURCE(setup);
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Bix Dunhollow 2 Setup"));
    setFixedSize(480, 411);
    setFont(SansFont(11, false));
    setStyleSheet(QStringLiteral("QDialog { background: black; } QLabel, QCheckBox { color: #e0e0e0; }"
                                 "QGroupBox { color: white; font-weight: bold; border: 1px solid #606060;"
                                 " margin-top: 6px; } QGroupBox::title { subcontrol-origin: margin; left: 8px; }"));

    Image1 = new QLabel(this);
    Image1->setGeometry(48, 0, 393, 97);
    Image1->setPixmap(QPixmap(QStringLiteral(":/banner.png")));
    Label1 = MakeLabel(this, QStringLiteral("Setup"), 195, 72, 120, 34);
    Label1->setFont(SansFont(29, true));
    Label1->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    Label1->setFont([] {
        QFont f(QStringLiteral("Verdana"));
        f.setStyleHint(QFont::SansSerif);
        f.setPixelSize(29);
        f.setBold(true);
        return f;
    }());

    GroupBox1 = new QGroupBox(QStringLiteral("Graphics"), this);
    GroupBox1->setGeometry(16, 112, 449, 65);
    Label2 = MakeLabel(GroupBox1, QStringLiteral("&Display mode"), 8, 16);
    ComboBox1 = new QComboBox(GroupBox1);
    ComboBox1->setGeometry(8, 32, 225, 21);
    Label2->setBuddy(ComboBox1);
    CheckBox7 = MakeBox(GroupBox1, QStringLiteral("Disable &fading"), 248, 32);

    GroupBox2 = new QGroupBox(QStringLiteral("Sound, Music && Speech"), this);
    GroupBox2->setGeometry(16, 184, 449, 185);
    Label3 = MakeLabel(GroupBox2, QStringLiteral("&Sound volume"), 8, 16);
    Label4 = MakeLabel(GroupBox2, QStringLiteral("&Music volume"), 8, 56);
    Label5 = MakeLabel(GroupBox2, QStringLiteral("S&peech volume"), 8, 104);
    ScrollBar1 = MakeBar(GroupBox2, 8, 32, 225, 0);
    ScrollBar2 = MakeBar(GroupBox2, 8, 72, 225, 0);
    ScrollBar3 = MakeBar(GroupBox2, 8, 120, 433, 0);
    Label3->setBuddy(ScrollBar1);
    Label4->setBuddy(ScrollBar2);
    Label5->setBuddy(ScrollBar3);
    // Right-aligned: the text ends where the bar ends.
    Label6 = MakeLabel(GroupBox2, QStringLiteral("0%"), 194, 16, 39);
    Label7 = MakeLabel(GroupBox2, QStringLiteral("0%"), 194, 56, 39);
    Label8 = MakeLabel(GroupBox2, QStringLiteral("0%"), 402, 104, 39);
    for (QLabel* l : {Label6, Label7, Label8}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label9 = MakeLabel(GroupBox2, QStringLiteral("Slow"), 8, 144, 30);
    Label10 = MakeLabel(GroupBox2, QStringLiteral("Fast"), 305, 144, 30);
    Label11 = MakeLabel(GroupBox2, QStringLiteral("&Textflow"), 40, 144, 100);
    ScrollBar4 = MakeBar(GroupBox2, 8, 160, 321, 1);
    Label11->setBuddy(ScrollBar4);
    CheckBox1 = MakeBox(GroupBox2, QStringLiteral("&Enable texts"), 344, 160);
    CheckBox1->setGeometry(344, 160, 100, 17);
    CheckBox2 = MakeBox(GroupBox2, QStringLiteral("&Low Quality"), 248, 16);
    CheckBox3 = MakeBox(GroupBox2, QStringLiteral("Mo&no"), 248, 32);
    CheckBox4 = MakeBox(GroupBox2, QStringLiteral("No &3D Sound"), 248, 48);
    CheckBox5 = MakeBox(GroupBox2, QStringLiteral("No MP3/M&OD music"), 248, 64);
    CheckBox6 = MakeBox(GroupBox2, QStringLiteral("No &CD Music"), 248, 80);
    Bevel1 = new QFrame(GroupBox2);
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setGeometry(8, 100, 433, 2);
    Bevel2 = new QFrame(GroupBox2);
    Bevel2->setFrameShape(QFrame::VLine);
    Bevel2->setGeometry(240, 16, 2, 80);

    Button1 = new QPushButton(QStringLiteral("S&ave settings && exit"), this);
    Button1->setGeometry(16, 376, 217, 25);
    Button2 = new QPushButton(QStringLiteral("E&xit without saving"), this);
    Button2->setGeometry(248, 376, 217, 25);
    for (QPushButton* b : {Button1, Button2}) {
        b->setFont(SansFont(11, true));
        b->setAutoDefault(false);
    }

    // Handlers run when a control's state changes, by the player or from the record.
    // The mode list's handler runs on the player's choice; loading calls it itself.
    connect(ComboBox1, &QComboBox::activated, this, &TMainForm::ComboBox1Change);
    connect(ScrollBar1, &QScrollBar::valueChanged, this, &TMainForm::ScrollBar1Change);
    connect(ScrollBar2, &QScrollBar::valueChanged, this, &TMainForm::ScrollBar2Change);
    connect(ScrollBar3, &QScrollBar::valueChanged, this, &TMainForm::ScrollBar3Change);
    connect(ScrollBar4, &QScrollBar::valueChanged, this, &TMainForm::ScrollBar4Change);
    connect(CheckBox1, &QCheckBox::toggled, this, &TMainForm::CheckBox1Click);
    connect(CheckBox2, &QCheckBox::toggled, this, &TMainForm::CheckBox2Click);
    connect(CheckBox3, &QCheckBox::toggled, this, &TMainForm::CheckBox3Click);
    connect(CheckBox4, &QCheckBox::toggled, this, &TMainForm::CheckBox4Click);
    connect(CheckBox5, &QCheckBox::toggled, this, &TMainForm::CheckBox5Click);
    connect(CheckBox6, &QCheckBox::toggled, this, &TMainForm::CheckBox6Click);
    connect(CheckBox7, &QCheckBox::toggled, this, &TMainForm::CheckBox7Click);
    connect(Button1, &QPushButton::clicked, this, &TMainForm::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TMainForm::Button2Click);
}

bool TMainForm::FormCreate() {
    settings = DefaultSettings();
    int32_t version = 0, unused = 0;
    GRAPH_GetPlatformVersion(&version, &unused);
    if (version < 0x700) {
        ShowSetupMessage(this, QStringLiteral("Error"),
                         QStringLiteral("Obsolete DirectX version\r\nYou have DX %1.%2 but you need at least DX 7.0\r\n"
                                        "Please download the newest DirectX driver from\r\n%3")
                             .arg((version >> 8) & 255)
                             .arg(version & 255)
                             .arg(QString::fromLatin1(PLATFORM_DOWNLOAD_ADDRESS)));
        return false;
    }
    const int32_t count = GRAPH_GetDisplayModes();
    int32_t bound = 128;
    for (int32_t i = 0; i < count; ++i) {
        const DisplayMode* m = GRAPH_DisplayMode(i);
        ComboBox1->addItem(QStringLiteral("%1x%2x%3x%4").arg(m->width).arg(m->height).arg(m->depth).arg(m->refresh));
        if (m->width == settings.width && m->height == settings.height && m->depth < bound) {
            ComboBox1->setCurrentIndex(i);
            ComboBox1Change();
            bound = m->depth;
        }
    }
    if (ComboBox1->currentIndex() < 0 && count > 0) ComboBox1->setCurrentIndex(0);
    GRAPH_ReleaseDisplayModes();
    return LoadSettings();
}

bool TMainForm::LoadSettings() {
    Settings loaded{};
    if (LoadSettingsFile(ConfigFilePath(SETTINGS_FILE_NAME).c_str(), loaded)) {
        if (!HasSettingsMagic(loaded)) {
            const QString path = QString::fromLocal8Bit(ConfigFilePath(SETTINGS_FILE_NAME).c_str());
            ShowSetupMessage(this, QStringLiteral("Error"),
                             QStringLiteral("Corrupted configuration file: \"%1\"").arg(path));
            return false;
        }
        settings = loaded;
        ComboBox1->setCurrentIndex(settings.modeIndex);
        ComboBox1Change();
    }
    ScrollBar1->setValue(settings.soundVolume);
    ScrollBar2->setValue(settings.musicVolume);
    ScrollBar3->setValue(settings.speechVolume);
    CheckBox1->setChecked(settings.textsEnabled == 1);
    ScrollBar4->setValue(settings.textFlow);
    QCheckBox* const boxes[] = {CheckBox2, CheckBox3, CheckBox4, CheckBox5, CheckBox6};
    for (int bit = 0; bit < 5; ++bit) boxes[bit]->setChecked(settings.soundFlags & (1 << bit));
    CheckBox7->setChecked(settings.fadingDisabled == 1);
    return true;
}

bool TMainForm::SaveSettings() {
    char error[512] = "";
    if (SaveSettingsFile(ConfigFilePath(SETTINGS_FILE_NAME).c_str(), settings, error, sizeof error)) return true;
    // The settings would be lost without a word: say so and let the player retry.
    ShowSetupMessage(this, QStringLiteral("Error"),
                     QStringLiteral("Could not save the settings.\r\n%1").arg(QString::fromLocal8Bit(error)));
    return false;
}

void TMainForm::ComboBox1Change() {
    settings.modeIndex = ComboBox1->currentIndex();
    const QString text = ComboBox1->currentText();
    if (text.isEmpty()) return;
    const QStringList parts = text.split(QLatin1Char('x'));
    int32_t* const fields[] = {&settings.width, &settings.height, &settings.depth};
    for (int i = 0; i < 3 && i < parts.size(); ++i) *fields[i] = parts[i].toInt();
    if (parts.size() > 3) settings.refresh = parts.mid(3).join(QLatin1Char('x')).toInt();
}

void TMainForm::ScrollBar1Change() {
    settings.soundVolume = ScrollBar1->value();
    Label6->setText(QStringLiteral("%1%").arg(settings.soundVolume));
}

void TMainForm::ScrollBar2Change() {
    settings.musicVolume = ScrollBar2->value();
    Label7->setText(QStringLiteral("%1%").arg(settings.musicVolume));
}

void TMainForm::ScrollBar3Change() {
    settings.speechVolume = ScrollBar3->value();
    Label8->setText(QStringLiteral("%1%").arg(settings.speechVolume));
}

void TMainForm::ScrollBar4Change() { settings.textFlow = ScrollBar4->value(); }

void TMainForm::CheckBox1Click() {
    settings.textsEnabled = CheckBox1->isChecked() ? 1 : 0;
    ScrollBar4->setEnabled(CheckBox1->isChecked());
}

void TMainForm::SoundFlag(QCheckBox* box, int32_t bit) {
    if (box->isChecked())
        settings.soundFlags |= bit;
    else
        settings.soundFlags &= ~bit;
}

void TMainForm::CheckBox2Click() { SoundFlag(CheckBox2, SOUND_LOW_QUALITY); }
void TMainForm::CheckBox3Click() { SoundFlag(CheckBox3, SOUND_MONO); }
void TMainForm::CheckBox4Click() { SoundFlag(CheckBox4, SOUND_NO_3D); }
void TMainForm::CheckBox5Click() { SoundFlag(CheckBox5, SOUND_NO_MUSIC_FILES); }
void TMainForm::CheckBox6Click() { SoundFlag(CheckBox6, SOUND_NO_CD_MUSIC); }

void TMainForm::CheckBox7Click() { settings.fadingDisabled = CheckBox7->isChecked() ? 1 : 0; }

void TMainForm::Button1Click() {
    if (SaveSettings()) accept();
}

void TMainForm::Button2Click() { reject(); }
