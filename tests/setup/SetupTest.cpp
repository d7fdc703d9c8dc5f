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
#include "setup/Main.h"
#include "support/CfgFile.h"
#include "support/TempDir.h"

namespace {

struct Box {
    QString caption, text;
};
std::vector<Box> boxes;

void RecordBox(void*, const char* caption, const char* text) {
    boxes.push_back({QString::fromLatin1(caption), QString::fromLatin1(text)});
}

}  // namespace

class SetupTest : public QObject {
    Q_OBJECT

    std::filesystem::path old, dir;
    std::unique_ptr<TMainForm> form;

    TMainForm* Make(const std::vector<DisplayMode>& modes = kModes) {
        GRAPH_SetDisplayModesForTesting(&modes);
        form = std::make_unique<TMainForm>();
        return form.get();
    }

private slots:
    void init() {
        ShowSetupMessage = RecordBox;
        boxes.clear();
        old = std::filesystem::current_path();
        dir = std::filesystem::temp_directory_path() / ("setup-test-" + std::to_string(QRandomGenerator::global()->generate()));
        std::filesystem::create_directories(dir);
        std::filesystem::current_path(dir);
        GRAPH_SetPlatformVersionForTesting(-1);
    }
    void cleanup() {
        form.reset();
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

        f->ScrollBar1->setValue(35);
        QCOMPARE(f->form.settings.soundVolume, 35);
        QCOMPARE(f->Label6->text(), QStringLiteral("35%"));
        f->CheckBox1->click();
        f->CheckBox1->click();
        QVERIFY(!f->ScrollBar4->isEnabled());
        f->CheckBox4->click();
        QCOMPARE(f->form.settings.soundFlags, 1);
        f->ComboBox1->activated(4);
        QCOMPARE(f->form.settings.width, 1024);
        QCOMPARE(f->form.settings.modeIndex, 4);
    }

    void anUnwritableFileSaysSoAndTheDialogStaysOpen() {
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
        QTest::keyClick(f, Qt::Key_D, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->ComboBox1));
        QTest::keyClick(f, Qt::Key_P, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(f->ScrollBar3));
        QTest::keyClick(f, Qt::Key_N, Qt::AltModifier);  // buttons click a moment later
        QTRY_VERIFY(f->CheckBox3->isChecked());
        QTest::keyClick(f, Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(!f->isVisible());
        QCOMPARE(CfgBytes({480, 640, 16, 0, 0, 2, 75, 75, 100, 1, 50, 2}), ReadFile("bix2.cfg"));
    }

    void aScreenshotShowsTheDialog() {
        TMainForm* f = Make();
        QVERIFY(f->FormCreate());
        QCOMPARE(f->size(), QSize(480, 411));
        QCOMPARE(f->windowTitle(), QStringLiteral("Bix Dunhollow 2 Setup"));
        QCOMPARE(f->GroupBox2->title(), QStringLiteral("Sound, Music && Speech"));
        QVERIFY(!f->Image1->pixmap().isNull());
        f->show();
        QVERIFY(QTest::qWaitForWindowExposed(f));
        const QString path = QDir::tempPath() + QStringLiteral("/setup-dialog.png");
        QVERIFY(f->grab().save(path));
    }
};

QTEST_MAIN(SetupTest)
#include "SetupTest.moc"
