// The Qt view of the setup dialog on the offscreen platform: its controls show the
// form and hand the player's changes to it. The logic itself is tested in FormTest.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/Testing.h"
#include "platform/graph/GraphTesting.h"
#include "setup/ExpectedControls.h"
#include "setup/Main.h"
#include "support/CfgFile.h"
#include "support/TempDir.h"

namespace {

struct Box {
    QString caption, text;
};
// Filled by RecordBox and emptied in init, so each test counts only its own boxes.
std::vector<Box> boxes;

void RecordBox(void*, const char* caption, const char* text) {
    boxes.push_back({QString::fromLatin1(caption), QString::fromLatin1(text)});
}

// The form's control of that name.
QWidget* Control(TMainForm* f, const char* name) { return f->findChild<QWidget*>(QString::fromLatin1(name)); }

// Where the player sees the control: the group box framing it, and the mnemonic label
// just above it. "ScrollBar2 in Sound, Music && Speech under &Music volume".
QString Seen(TMainForm* f, const char* name) {
    // A missing control gives a text instead of a crash, so the comparison can name it.
    QWidget* w = Control(f, name);
    if (!w) return QString::fromLatin1(name) + QStringLiteral(" missing");
    // Control and labels are both mapped to the dialog's coordinates, since a widget's own
    // position is relative to its parent.
    const QRect place(w->mapTo(f, QPoint()), w->size());
    QString group = QStringLiteral("the dialog");
    // Walks every parent up to the dialog, so with nested groups the outermost one would be
    // reported. A control that sticks out of its group gets "(cut off)", which matches no expected
    // text.
    for (QWidget* p = w->parentWidget(); p && p != f; p = p->parentWidget())
        if (auto* box = qobject_cast<QGroupBox*>(p))
            group = QRect(QPoint(), box->size()).contains(QRect(w->mapTo(box, QPoint()), w->size()))
                        ? box->title()
                        : box->title() + QStringLiteral(" (cut off)");
    QString seen = QString::fromLatin1(name) + QStringLiteral(" in ") + group;
    for (QLabel* label : f->findChildren<QLabel*>()) {
        const QRect l(label->mapTo(f, QPoint()), label->size());
        // A label counts when it has a mnemonic, overlaps the control sideways and ends 1 to 8
        // pixels above it. QRect's bottom is the last row inside, so 1 means they touch: a label
        // with bottom 32 fits a control whose top is 33 to 40. Each match is appended, so a second
        // label shows as a difference.
        if (label != w && label->text().contains(QLatin1Char('&')) && place.top() - l.bottom() >= 1 &&
            place.top() - l.bottom() <= 8 && l.left() < place.right() && place.left() < l.right())
            seen += QStringLiteral(" under ") + label->text();
    }
    return seen;
}

// Must build the same wording as Seen, because the two texts are compared as they are.
QString Expected(const ExpectedControl& e) {
    QString seen = QString::fromLatin1(e.name) + QStringLiteral(" in ") +
                   (e.group ? QString::fromLatin1(e.group) : QStringLiteral("the dialog"));
    if (e.label) seen += QStringLiteral(" under ") + QString::fromLatin1(e.label);
    return seen;
}

// What the controls show of bix2.cfg, "name=value" each: a bar's position, 1 for a
// ticked box, the item chosen in the list.
QStringList Shown(TMainForm* f) {
    QStringList shown;
    for (const ExpectedControl& e : kExpectedControls) {
        QWidget* w = Control(f, e.name);
        // Stays -1 for labels, bevels and buttons, which are then left out. A list with no item
        // chosen also has index -1 and drops out, which shows as a missing entry.
        int value = -1;
        if (auto* bar = qobject_cast<QScrollBar*>(w)) value = bar->value();
        if (auto* box = qobject_cast<QCheckBox*>(w)) value = box->isChecked() ? 1 : 0;
        if (auto* list = qobject_cast<QComboBox*>(w)) value = list->currentIndex();
        if (value >= 0) shown << QString::fromLatin1(e.name) + QLatin1Char('=') + QString::number(value);
    }
    return shown;
}

// The twelve words of a bix2.cfg after its magic, as QtTest prints them.
QList<int32_t> Words(const std::string& bytes) {
    const std::vector<int32_t> words = CfgWordsOf(bytes);
    return QList<int32_t>(words.begin(), words.end());
}

// The player sets the control to `shown`: drags a bar, clicks a box that shows
// otherwise, picks an item.
void SetTo(TMainForm* f, const char* name, int shown) {
    QWidget* w = Control(f, name);
    if (auto* bar = qobject_cast<QScrollBar*>(w)) bar->setValue(shown);
    // A click toggles, so it is made only when the box differs from the wanted state. The value is
    // 1 for ticked whatever the flag's bit is: CheckBox6 has shown 1 but saves 16.
    if (auto* box = qobject_cast<QCheckBox*>(w); box && box->isChecked() != (shown == 1)) box->click();
    if (auto* list = qobject_cast<QComboBox*>(w)) {
        list->setCurrentIndex(shown);
        // Setting the index from code does not emit activated, which Qt keeps for the user's
        // choice, so it is emitted by hand to run the form's handler.
        list->activated(shown);
    }
}

}  // namespace

class SetupTest : public QObject {
    Q_OBJECT

    std::filesystem::path old, dir;
    // Replaced by each Make, which destroys the form before it; pointers to the old form or its
    // controls must not be used afterwards.
    std::unique_ptr<TMainForm> form;

    // Kept out of the private slots, because QtTest runs each of those as a test. The address of
    // the list is passed on, so the list should outlive the form, as kModes does.
    TMainForm* Make(const std::vector<DisplayMode>& modes = kModes) {
        GRAPH_SetDisplayModesForTesting(&modes);
        form = std::make_unique<TMainForm>();
        return form.get();
    }

private slots:
    // QtTest calls this before every test and cleanup after it.
    void init() {
        ShowSetupMessage = RecordBox;
        boxes.clear();
        old = std::filesystem::current_path();
        // The random number keeps runs going on at the same time out of each other's folders.
        dir = std::filesystem::temp_directory_path() / ("setup-test-" + std::to_string(QRandomGenerator::global()->generate()));
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
        GRAPH_SetPlatformVersionForTesting(-1);
    }
    // A failed QVERIFY or QCOMPARE returns from the test at once, so the restoring is done here,
    // where QtTest still gets to it.
    void cleanup() {
        form.reset();
        // The process leaves the folder before it is removed, since some systems refuse to delete
        // the current directory.
        std::filesystem::current_path(old);
        std::filesystem::remove_all(dir);
        GRAPH_SetDisplayModesForTesting(nullptr);
    }

    void theControlsShowTheFormAndChangeIt() {
        WriteCfg(CfgBytes({480, 640, 16, 0, 1, 2, 10, 75, 100, 0, 60, 5}));
        TMainForm* f = Make();
        QVERIFY(f->FormCreate());
        QCOMPARE(f->ComboBox1->count(), 5);
        QCOMPARE(f->ComboBox1->currentIndex(), 2);
        QCOMPARE(f->ComboBox1->itemText(3), QStringLiteral("640x480x16x60"));
        QCOMPARE(f->Label6->text(), QStringLiteral("10%"));
        QCOMPARE(f->ScrollBar4->value(), 60);
        QVERIFY(f->CheckBox2->isChecked() && f->CheckBox4->isChecked() && f->CheckBox7->isChecked());
        QVERIFY(!f->CheckBox1->isChecked());
        QCOMPARE(f->ScrollBar4->minimum(), 1);
        QCOMPARE(f->ScrollBar1->pageStep(), 5);

        // Moving the bar must reach both the form's record and the percent label.
        f->ScrollBar1->setValue(35);
        QCOMPARE(f->form.settings.soundVolume, 35);
        QCOMPARE(f->Label6->text(), QStringLiteral("35%"));
        // Ticked, then unticked: the text flow bar is disabled by the change, not by the 0 in the
        // file.
        f->CheckBox1->click();
        f->CheckBox1->click();
        QVERIFY(!f->ScrollBar4->isEnabled());
        f->CheckBox4->click();
        // The file's 5 is 1 + 4; CheckBox4 takes away the 4.
        QCOMPARE(f->form.settings.soundFlags, 1);
        // The list's own index is still 2 here, so the form must go by the index the signal
        // carries.
        f->ComboBox1->activated(4);
        QCOMPARE(f->form.settings.width, 1024);
        QCOMPARE(f->form.settings.modeIndex, 4);
    }

    void eachControlSitsInItsGroupUnderItsLabel() {
        TMainForm* f = Make();
        QVERIFY(f->FormCreate());
        QStringList seen, expected;
        for (const ExpectedControl& e : kExpectedControls) {
            seen << Seen(f, e.name);
            expected << Expected(e);
        }
        // Comparing whole lists makes QtTest name the first control that differs.
        QCOMPARE(seen, expected);
    }

    void tabWalksTheControlsInOrderAndMnemonicsReachThem() {
        TMainForm* f = Make();
        QVERIFY(f->FormCreate());
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        // Key presses move the focus only in an active window, and activation arrives later, hence
        // the wait that follows.
        f->activateWindow();
        QTRY_VERIFY(f->isActiveWindow());
        QStringList walked, expected;
        for (const ExpectedControl& e : kExpectedControls)
            if (e.tabStop) expected << QString::fromLatin1(e.name);
        expected << expected.front();  // and round again
        Control(f, expected.front().toLatin1().constData())->setFocus();
        // The focus is noted before each Tab, so the first entry is the control set above and the
        // last one shows the walk coming back to it.
        for (qsizetype i = 0; i < expected.size(); ++i) {
            walked << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QStringLiteral("none"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(walked, expected);

        QStringList reached;
        expected.clear();
        for (const ExpectedControl& e : kExpectedControls) {
            if (!e.label) continue;
            // Qt's letter keys have the codes of the capital letters: "S&peech volume" gives 'p',
            // then 'P', which is Qt::Key_P.
            QTest::keyClick(f, Qt::Key(QChar::fromLatin1(MnemonicOf(e.label)).toUpper().unicode()), Qt::AltModifier);
            QWidget* focus = QApplication::focusWidget();
            reached << QString::fromLatin1(e.label) + QStringLiteral(" -> ") +
                           (focus ? focus->objectName() : QStringLiteral("none"));
            expected << QString::fromLatin1(e.label) + QStringLiteral(" -> ") + QString::fromLatin1(e.name);
        }
        QCOMPARE(reached, expected);
    }

    // Each control against a file where only its own words differ from the defaults:
    // it shows them and no other control moves; set by the player, it saves them and
    // no other word changes.
    void eachControlReadsAndWritesItsOwnWords() {
        WriteCfg(SavedCfg());
        TMainForm* f = Make();
        QVERIFY(f->FormCreate());
        // The baseline for each control below; it holds plain texts, so it stays valid when the
        // form is replaced.
        const QStringList untouched = Shown(f);
        for (const ExpectedControl& e : kExpectedControls) {
            // Labels, bevels, buttons and the picture have no words in the file.
            if (e.words[0].word < 0) continue;
            const QString name = QString::fromLatin1(e.name);
            const QString shown = name + QLatin1Char('=') + QString::number(e.shown);
            const QString percent = QString::number(e.shown) + QStringLiteral("%");

            WriteCfg(SavedCfg(&e));
            f = Make();
            QVERIFY(f->FormCreate());
            QStringList expected = untouched;
            // The "=" is part of the match, so a name that merely begins with this one is not
            // changed too.
            for (QString& control : expected)
                if (control.startsWith(name + QLatin1Char('='))) control = shown;
            QCOMPARE(Shown(f), expected);
            if (e.percent) QCOMPARE(static_cast<QLabel*>(Control(f, e.percent))->text(), percent);

            // Back to the defaults, so that the saved difference can only come from SetTo.
            WriteCfg(SavedCfg());
            f = Make();
            QVERIFY(f->FormCreate());
            SetTo(f, e.name, e.shown);
            if (e.percent) QCOMPARE(static_cast<QLabel*>(Control(f, e.percent))->text(), percent);
            f->Button1->click();
            // For ComboBox1, item 3 is 640x480x16x60: word 5, the index, becomes 3 and word 3, the
            // refresh, becomes 60, while the other ten keep their defaults.
            QCOMPARE(Words(ReadFile("bix2.cfg")), Words(SavedCfg(&e)));
        }
    }

    void anUnwritableFileSaysSoAndTheDialogStaysOpen() {
        // The folder takes the file's name, so the save behind Button1 must fail.
        std::filesystem::create_directory("bix2.cfg");
        TMainForm* f = Make();
        QVERIFY(f->FormCreate());
        f->show();
        f->Button1->click();
        QCOMPARE(boxes.size(), size_t(1));
        QVERIFY(boxes[0].text.contains(QStringLiteral("bix2.cfg")));
        QVERIFY(f->isVisible());
        f->Button2->click();
        QVERIFY(!f->isVisible());
    }

    void mnemonicsReachTheirControlsAndAltASaves() {
        TMainForm* f = Make();
        QVERIFY(f->FormCreate());
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        f->activateWindow();
        // Alt with a label's letter only moves the focus to the control below it; D belongs to
        // "&Display mode" and P to "S&peech volume".
        QTest::keyClick(f, Qt::Key_D, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->ComboBox1));
        QTest::keyClick(f, Qt::Key_P, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->ScrollBar3));
        QTest::keyClick(f, Qt::Key_N, Qt::AltModifier);  // buttons click a moment later
        QTRY_VERIFY(f->CheckBox3->isChecked());
        QTest::keyClick(f, Qt::Key_A, Qt::AltModifier);
        // A failed save leaves the dialog open, so once it is hidden the file can be read.
        QTRY_VERIFY(!f->isVisible());
        // The last word is 2 from CheckBox3, the only setting changed; the two focus moves before
        // it must leave no trace.
        QCOMPARE(CfgBytes({480, 640, 16, 0, 0, 2, 75, 75, 100, 1, 50, 2}), ReadFile("bix2.cfg"));
    }

    void aScreenshotShowsTheDialog() {
        TMainForm* f = Make();
        QVERIFY(f->FormCreate());
        QCOMPARE(f->size(), QSize(480, 411));
        QCOMPARE(f->windowTitle(), QStringLiteral("Bix Dunhollow 2 Setup"));
        QCOMPARE(f->GroupBox2->title(), QStringLiteral("Sound, Music && Speech"));
        // A null pixmap would mean that the picture was not loaded.
        QVERIFY(!f->Image1->pixmap().isNull());
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        // Saved outside the test's own folder, which cleanup deletes, so the picture is still
        // there to look at after the run. The fixed name means the next run overwrites it.
        const QString path = QDir::tempPath() + QStringLiteral("/setup-dialog.png");
        QVERIFY(f->grab().save(path));
    }
};

// Supplies main with a QApplication, which the widgets need. The include after it brings in the
// code moc generates for this class, needed because a Q_OBJECT class here sits in a .cpp file.
QTEST_MAIN(SetupTest)
#include "SetupTest.moc"
