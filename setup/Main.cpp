/*
 * Shows the setup form in Qt widgets built from the control table. The constructor makes one
 * widget per table entry, so an index in the table is also an index in controls, and the lookups
 * and casts rely on that. A change by the player goes from a Qt signal to the form, whose handlers
 * update the record; ShowForm then copies the form's state back to the widgets with their signals
 * blocked. FormCreate must run after construction to fill the mode list and load the saved
 * settings.
 */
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

#include <cstring>

TMainForm* MainForm = nullptr;

namespace {

// The bytes are read as Latin-1, one character each. The call returns when the player has
// dismissed the box.
void RealMessageBox(void* owner, const char* caption, const char* text) {
    QMessageBox::critical(static_cast<QWidget*>(owner), QString::fromLatin1(caption), QString::fromLatin1(text));
}

// The size is in pixels like the table's coordinates, so the text keeps its proportion to the
// fixed layout whatever the screen's DPI.
QFont SansFont(int pixels, bool bold) {
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setStyleHint(QFont::SansSerif);  // the nearest sans font where it is missing
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The parent owns the new widget. Name and geometry are left to the constructor, which sets them
// alike for every kind.
QWidget* MakeControl(const SetupControl& c, QWidget* parent, SetupForm& form) {
    const QString caption = QString::fromLatin1(c.caption);
    switch (c.kind) {
        case SETUP_TITLE: {
            QLabel* title = new QLabel(caption, parent);
            title->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
            QFont f(QStringLiteral("Verdana"));
            f.setStyleHint(QFont::SansSerif);
            f.setPixelSize(29);
            f.setBold(true);
            title->setFont(f);
            return title;
        }
        case SETUP_IMAGE: {
            QLabel* image = new QLabel(parent);
            image->setPixmap(QPixmap(QStringLiteral(":/banner.png")));
            return image;
        }
        case SETUP_GROUP: return new QGroupBox(caption, parent);
        case SETUP_LABEL: return new QLabel(caption, parent);
        case SETUP_VALUE: {
            // Right-aligned: the text ends where the bar ends.
            QLabel* value = new QLabel(parent);
            value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            return value;
        }
        case SETUP_COMBO: return new QComboBox(parent);
        case SETUP_BAR: {
            // The lookup is used without a null test, so a new SETUP_BAR entry also needs its name
            // in FormScrollBar.
            const SetupScrollBar& model = *FormScrollBar(form, c.name);
            QScrollBar* bar = new QScrollBar(Qt::Horizontal, parent);
            // The range comes before the value, because setValue clamps to the range in force and
            // Qt's own default ends at 99.
            bar->setRange(model.min, model.max);
            bar->setPageStep(model.largeChange);
            bar->setValue(model.position);
            bar->setFocusPolicy(Qt::StrongFocus);  // labels hand their mnemonic's focus to it
            return bar;
        }
        case SETUP_CHECK: return new QCheckBox(caption, parent);
        case SETUP_HLINE:
        case SETUP_VLINE: {
            QFrame* line = new QFrame(parent);
            line->setFrameShape(c.kind == SETUP_HLINE ? QFrame::HLine : QFrame::VLine);
            return line;
        }
        case SETUP_BUTTON: {
            QPushButton* button = new QPushButton(caption, parent);
            button->setFont(SansFont(11, true));
            // Push buttons in a QDialog are auto-default otherwise, and Enter could then press
            // one, saving or leaving unasked.
            button->setAutoDefault(false);
            return button;
        }
    }
    return nullptr;
}

}  // namespace

// Read when a TMainForm is constructed and copied into its form; a later change does not reach a
// dialog that already exists.
SetupMessageBox ShowSetupMessage = RealMessageBox;

// The cast is unchecked: the member's type must fit the widget MakeControl creates for that name's
// kind. Works once the constructor's loop has filled controls.
template <typename T>
void TMainForm::Bind(T*& member, const char* name) {
    member = static_cast<T*>(controls.at(FindSetupControl(name)));
}

TMainForm::TMainForm(QWidget* parent) : QDialog(parent), form(CreateSetupForm(ShowSetupMessage, this)) {
    // Registers the compiled-in resources before the loop below loads the banner from them.
    Q_INIT_RESOURCE(setup);
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QString::fromLatin1(kSetupCaption));
    setFixedSize(kSetupWidth, kSetupHeight);
    setFont(SansFont(11, false));
    setStyleSheet(QStringLiteral("QDialog { background: black; } QLabel, QCheckBox { color: #e0e0e0; }"
                                 "QGroupBox { color: white; font-weight: bold; border: 1px solid #606060;"
                                 " margin-top: 6px; } QGroupBox::title { subcontrol-origin: margin; left: 8px; }"));

    // In the table's order, which is the focus order; a label's mnemonic hands the
    // focus to the next control that takes it.
    QLabel* mnemonic = nullptr;
    for (int32_t i = 0; i < kSetupControlCount; ++i) {
        const SetupControl& c = kSetupControls[i];
        // The parent is looked up among the widgets made so far, which is why a group comes before
        // its members in the table.
        QWidget* widget = MakeControl(c, c.group ? controls.at(FindSetupControl(c.group)) : this, form);
        widget->setObjectName(QString::fromLatin1(c.name));
        widget->setGeometry(c.x, c.y, c.width, c.height);
        // Label2 "&Display mode" is remembered, and ComboBox1, the next widget that accepts focus,
        // becomes its buddy. Plain labels and bevels in between would be passed over. Clearing the
        // pointer keeps later controls from taking the mnemonic over.
        if (mnemonic && widget->focusPolicy() != Qt::NoFocus) {
            mnemonic->setBuddy(widget);
            mnemonic = nullptr;
        }
        if (c.kind == SETUP_LABEL && std::strchr(c.caption, '&')) mnemonic = static_cast<QLabel*>(widget);
        controls.push_back(widget);
    }
    // Binding waits until the loop is done, since the lookups need the finished list.
    Bind(Image1, "Image1");
    Bind(Label1, "Label1");
    Bind(Label2, "Label2");
    Bind(Label3, "Label3");
    Bind(Label4, "Label4");
    Bind(Label5, "Label5");
    Bind(Label6, "Label6");
    Bind(Label7, "Label7");
    Bind(Label8, "Label8");
    Bind(Label9, "Label9");
    Bind(Label10, "Label10");
    Bind(Label11, "Label11");
    Bind(GroupBox1, "GroupBox1");
    Bind(GroupBox2, "GroupBox2");
    Bind(ComboBox1, "ComboBox1");
    Bind(ScrollBar1, "ScrollBar1");
    Bind(ScrollBar2, "ScrollBar2");
    Bind(ScrollBar3, "ScrollBar3");
    Bind(ScrollBar4, "ScrollBar4");
    Bind(CheckBox1, "CheckBox1");
    Bind(CheckBox2, "CheckBox2");
    Bind(CheckBox3, "CheckBox3");
    Bind(CheckBox4, "CheckBox4");
    Bind(CheckBox5, "CheckBox5");
    Bind(CheckBox6, "CheckBox6");
    Bind(CheckBox7, "CheckBox7");
    Bind(Bevel1, "Bevel1");
    Bind(Bevel2, "Bevel2");
    Bind(Button1, "Button1");
    Bind(Button2, "Button2");
    // Created before the banner it overlaps, but shown over it.
    Label1->raise();

    // The player's changes go to the form, which runs the handlers; then the controls
    // show what the handlers did. The mode list reports the player's choice only.
    connect(ComboBox1, &QComboBox::activated, this, [this](int index) {
        // ChooseItem runs the handler even when the same mode is picked again.
        ChooseItem(form, index);
        ShowForm();
    });
    for (int32_t i = 0; i < kSetupControlCount; ++i) {
        // The lookups return null for other kinds, so labels, groups and buttons get no connection
        // here. The captured pointer leads into this dialog's own form and lives as long as the
        // dialog.
        if (SetupScrollBar* bar = FormScrollBar(form, kSetupControls[i].name))
            connect(static_cast<QScrollBar*>(controls[i]), &QScrollBar::valueChanged, this, [this, bar](int value) {
                SetPosition(form, *bar, value);
                ShowForm();
            });
        if (SetupCheckBox* box = FormCheckBox(form, kSetupControls[i].name))
            connect(static_cast<QCheckBox*>(controls[i]), &QCheckBox::toggled, this, [this, box](bool checked) {
                SetChecked(form, *box, checked);
                ShowForm();
            });
    }
    connect(Button1, &QPushButton::clicked, this, [this] {
        Button1Click(form);
        // A failed save leaves closed unset, so the dialog stays up for another try.
        if (form.closed) accept();
    });
    connect(Button2, &QPushButton::clicked, this, [this] {
        Button2Click(form);
        reject();
    });
    ShowForm();
}

bool TMainForm::FormCreate() {
    // The leading :: selects the free function; without it the method would call itself.
    const bool ok = ::FormCreate(form);
    // Runs on failure too, so the widgets match whatever state the form reached.
    ShowForm();
    return ok;
}

void TMainForm::ShowForm() {
    {
        const QSignalBlocker blocked(ComboBox1);
        // Refilled when the lengths differ, so the refresh after a scroll step does not rebuild
        // the list.
        if (ComboBox1->count() != int(form.ComboBox1.items.size())) {
            ComboBox1->clear();
            for (const std::string& item : form.ComboBox1.items) ComboBox1->addItem(QString::fromStdString(item));
        }
        // An index of -1 leaves the box with no selection.
        ComboBox1->setCurrentIndex(form.ComboBox1.itemIndex);
    }
    for (int32_t i = 0; i < kSetupControlCount; ++i) {
        const char* name = kSetupControls[i].name;
        if (const SetupScrollBar* bar = FormScrollBar(form, name)) {
            auto* widget = static_cast<QScrollBar*>(controls[i]);
            // Without the blocker setValue would emit valueChanged, and its slot would call
            // SetPosition and ShowForm again from inside this one. The blocker lifts itself at the
            // end of the scope.
            const QSignalBlocker blocked(widget);
            widget->setValue(bar->position);
            widget->setEnabled(bar->enabled);
        } else if (const SetupCheckBox* box = FormCheckBox(form, name)) {
            auto* widget = static_cast<QCheckBox*>(controls[i]);
            // Blocks toggled for the same reason.
            const QSignalBlocker blocked(widget);
            widget->setChecked(box->checked);
        } else if (const SetupLabel* label = FormLabel(form, name)) {
            // Reached for the three volume percentages; the other labels have no form state and
            // keep their table captions. Setting a label's text sends nothing back to the form, so
            // no blocker is needed.
            static_cast<QLabel*>(controls[i])->setText(QString::fromStdString(label->caption));
        }
    }
}
