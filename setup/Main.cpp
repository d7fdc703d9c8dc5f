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
#include <QSignalBlocker>

TMainForm* MainForm = nullptr;

namespace {

void RealMessageBox(void* owner, const char* caption, const char* text) {
    QMessageBox::critical(static_cast<QWidget*>(owner), QString::fromLatin1(caption), QString::fromLatin1(text));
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

QScrollBar* MakeBar(QWidget* parent, int x, int y, int w, const SetupScrollBar& model) {
    QScrollBar* bar = new QScrollBar(Qt::Horizontal, parent);
    bar->setGeometry(x, y, w, 16);
    bar->setRange(model.min, model.max);
    bar->setPageStep(model.largeChange);
    bar->setValue(model.position);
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

TMainForm::TMainForm(QWidget* parent) : QDialog(parent), form(CreateSetupForm(ShowSetupMessage, this)) {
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
    ScrollBar1 = MakeBar(GroupBox2, 8, 32, 225, form.ScrollBar1);
    ScrollBar2 = MakeBar(GroupBox2, 8, 72, 225, form.ScrollBar2);
    ScrollBar3 = MakeBar(GroupBox2, 8, 120, 433, form.ScrollBar3);
    Label3->setBuddy(ScrollBar1);
    Label4->setBuddy(ScrollBar2);
    Label5->setBuddy(ScrollBar3);
    // Right-aligned: the text ends where the bar ends.
    Label6 = MakeLabel(GroupBox2, QString(), 194, 16, 39);
    Label7 = MakeLabel(GroupBox2, QString(), 194, 56, 39);
    Label8 = MakeLabel(GroupBox2, QString(), 402, 104, 39);
    for (QLabel* l : {Label6, Label7, Label8}) l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label9 = MakeLabel(GroupBox2, QStringLiteral("Slow"), 8, 144, 30);
    Label10 = MakeLabel(GroupBox2, QStringLiteral("Fast"), 305, 144, 30);
    Label11 = MakeLabel(GroupBox2, QStringLiteral("&Textflow"), 40, 144, 100);
    ScrollBar4 = MakeBar(GroupBox2, 8, 160, 321, form.ScrollBar4);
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

    // The player's changes go to the form, which runs the handlers; then the controls
    // show what the handlers did. The mode list reports the player's choice only.
    connect(ComboBox1, &QComboBox::activated, this, [this](int index) {
        ChooseItem(form, index);
        ShowForm();
    });
    Bar(ScrollBar1, form.ScrollBar1);
    Bar(ScrollBar2, form.ScrollBar2);
    Bar(ScrollBar3, form.ScrollBar3);
    Bar(ScrollBar4, form.ScrollBar4);
    Box(CheckBox1, form.CheckBox1);
    Box(CheckBox2, form.CheckBox2);
    Box(CheckBox3, form.CheckBox3);
    Box(CheckBox4, form.CheckBox4);
    Box(CheckBox5, form.CheckBox5);
    Box(CheckBox6, form.CheckBox6);
    Box(CheckBox7, form.CheckBox7);
    connect(Button1, &QPushButton::clicked, this, [this] {
        Button1Click(form);
        if (form.closed) accept();
    });
    connect(Button2, &QPushButton::clicked, this, [this] {
        Button2Click(form);
        reject();
    });
    ShowForm();
}

void TMainForm::Bar(QScrollBar* widget, SetupScrollBar& bar) {
    connect(widget, &QScrollBar::valueChanged, this, [this, &bar](int value) {
        SetPosition(form, bar, value);
        ShowForm();
    });
}

void TMainForm::Box(QCheckBox* widget, SetupCheckBox& box) {
    connect(widget, &QCheckBox::toggled, this, [this, &box](bool checked) {
        SetChecked(form, box, checked);
        ShowForm();
    });
}

bool TMainForm::FormCreate() {
    const bool ok = ::FormCreate(form);
    ShowForm();
    return ok;
}

void TMainForm::ShowForm() {
    {
        const QSignalBlocker blocked(ComboBox1);
        if (ComboBox1->count() != int(form.ComboBox1.items.size())) {
            ComboBox1->clear();
            for (const std::string& item : form.ComboBox1.items) ComboBox1->addItem(QString::fromStdString(item));
        }
        ComboBox1->setCurrentIndex(form.ComboBox1.itemIndex);
    }
    const std::pair<QScrollBar*, const SetupScrollBar*> bars[] = {
        {ScrollBar1, &form.ScrollBar1}, {ScrollBar2, &form.ScrollBar2},
        {ScrollBar3, &form.ScrollBar3}, {ScrollBar4, &form.ScrollBar4}};
    for (const auto& [widget, bar] : bars) {
        const QSignalBlocker blocked(widget);
        widget->setValue(bar->position);
        widget->setEnabled(bar->enabled);
    }
    const std::pair<QCheckBox*, const SetupCheckBox*> boxes[] = {
        {CheckBox1, &form.CheckBox1}, {CheckBox2, &form.CheckBox2}, {CheckBox3, &form.CheckBox3},
        {CheckBox4, &form.CheckBox4}, {CheckBox5, &form.CheckBox5}, {CheckBox6, &form.CheckBox6},
        {CheckBox7, &form.CheckBox7}};
    for (const auto& [widget, box] : boxes) {
        const QSignalBlocker blocked(widget);
        widget->setChecked(box->checked);
    }
    Label6->setText(QString::fromStdString(form.Label6.caption));
    Label7->setText(QString::fromStdString(form.Label7.caption));
    Label8->setText(QString::fromStdString(form.Label8.caption));
}
