// The setup dialog on the offscreen platform, with the display modes injected.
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

#include "engine/Config.h"
#include "engine/DebugLog.h"
#include "engine/Engine.h"
#include "platform/graph/GraphTesting.h"
#include "setup/Main.h"

namespace {

struct Box {
    QString caption, text;
};
std::vector<Box> boxes;

void RecordBox(QWidget*, const QString& caption, const QString& text) { boxes.push_back({caption, text}); }

std::string FileBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Le(std::initializer_list<int32_t> words) {
    std::string out = "QV20";
    for (int32_t w : words)
        for (int i = 0; i < 4; ++i) out.push_back(char(uint8_t(uint32_t(w) >> (8 * i))));
    return out;
}

void WriteCfg(const std::string& bytes) { std::ofstream("bix2.cfg", std::ios::binary) << bytes; }

const std::vector<DisplayMode> kModes = {
    {600, 800, 16, 0}, {480, 640, 32, 0}, {480, 640, 16, 0}, {480, 640, 16, 60}, {768, 1024, 32, 0}};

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

    void savingUntouchedWritesTheDefaultsWithThePreferredMode() {
        TMainForm* f = Make();
        QVERIFY(f->FormCreate());
        QCOMPARE(f->ComboBox1->currentIndex(), 2);  // 640x480 at the smaller depth, listed first
        QCOMPARE(f->ComboBox1->count(), 5);
        QCOMPARE(f->ComboBox1->itemText(3), QStringLiteral("640x480x16x60"));
        f->Button1->click();
        QCOMPARE(QString::fromStdString(FileBytes("bix2.cfg").substr(4)).size(), 48);
        QVERIFY(FileBytes("bix2.cfg") == Le({480, 640, 16, 0, 0, 2, 75, 75, 100, 1, 50, 0}));
        QVERIFY(boxes.empty());
    }

    void modeListsPickTheFirstSmallest640x480() {
        TMainForm* f = Make({{480, 640, 32, 0}, {480, 640, 16, 0}});
        QVERIFY(f->FormCreate());
        QCOMPARE(f->settings.depth, 16);
        QCOMPARE(f->settings.modeIndex, 1);
        f = Make({{480, 640, 16, 0}, {480, 640, 16, 60}});
        QVERIFY(f->FormCreate());
        QCOMPARE(f->settings.modeIndex, 0);
        QCOMPARE(f->settings.refresh, 0);
        f = Make({{600, 800, 16, 0}, {768, 1024, 32, 0}});
        QVERIFY(f->FormCreate());
        QCOMPARE(f->ComboBox1->currentIndex(), 0);  // shown, but the record keeps the defaults
        QCOMPARE(f->settings.width, 640);
        QCOMPARE(f->settings.height, 480);
        QCOMPARE(f->settings.depth, 16);
        QCOMPARE(f->settings.modeIndex, 0);
    }

    void aFileFromAnotherMachineTakesItsListEntry() {
        WriteCfg(Le({600, 800, 32, 85, 1, 4, 10, 20, 30, 0, 60, 5}));
        TMainForm* f = Make();
        QVERIFY(f->FormCreate());
        QCOMPARE(f->ComboBox1->currentIndex(), 4);
        QCOMPARE(f->settings.width, 1024);
        QCOMPARE(f->settings.height, 768);
        QCOMPARE(f->settings.refresh, 0);
        QCOMPARE(f->CheckBox7->isChecked(), true);
        QCOMPARE(f->CheckBox2->isChecked(), true);
        QCOMPARE(f->CheckBox4->isChecked(), true);
        QCOMPARE(f->Label6->text(), QStringLiteral("10%"));
        WriteCfg(Le({600, 800, 32, 85, 0, 9, 75, 75, 100, 1, 50, 0}));
        f = Make();
        QVERIFY(f->FormCreate());
        QCOMPARE(f->settings.modeIndex, -1);
        QCOMPARE(f->settings.width, 800);
        QCOMPARE(f->settings.depth, 32);
        QCOMPARE(f->settings.refresh, 85);
    }

    void uncheckingASoundOptionClearsOnlyItsBit() {
        WriteCfg(Le({480, 640, 16, 0, 0, 2, 75, 75, 100, 1, 50, 31}));
        TMainForm* f = Make();
        QVERIFY(f->FormCreate());
        f->CheckBox4->click();
        QCOMPARE(f->settings.soundFlags, 31 & ~4);
        f->CheckBox4->click();
        QCOMPARE(f->settings.soundFlags, 31);
    }

    void controlsRunTheirHandlersOnlyWhenTheirStateChanges() {
        WriteCfg(Le({480, 640, 16, 0, 0, 2, 0, 75, 100, 0, 50, 0}));
        TMainForm* f = Make();
        QVERIFY(f->FormCreate());
        QCOMPARE(f->Label6->text(), QStringLiteral("0%"));  // a volume of 0 changed nothing
        QCOMPARE(f->Label7->text(), QStringLiteral("75%"));
        QVERIFY(!f->CheckBox1->isChecked());
        QVERIFY(f->ScrollBar4->isEnabled());  // texts off, but the box was never clicked
        f->CheckBox1->click();
        f->CheckBox1->click();
        QVERIFY(!f->ScrollBar4->isEnabled());
        QCOMPARE(f->settings.textsEnabled, 0);
        QCOMPARE(f->ScrollBar4->minimum(), 1);
        QCOMPARE(f->ScrollBar1->pageStep(), 5);
    }

    void aCorruptFileOrAnOldPlatformEndTheProgram() {
        WriteCfg("QV21 the package's magic");
        QVERIFY(!Make()->FormCreate());
        QCOMPARE(boxes.size(), size_t(1));
        QCOMPARE(boxes[0].caption, QStringLiteral("Error"));
        QCOMPARE(boxes[0].text, QStringLiteral("Corrupted configuration file: \"bix2.cfg\""));
        boxes.clear();
        GRAPH_SetPlatformVersionForTesting(0x0601);
        QVERIFY(!Make()->FormCreate());
        QCOMPARE(boxes.size(), size_t(1));
        QVERIFY(boxes[0].text.startsWith(
            QStringLiteral("Obsolete DirectX version\r\nYou have DX 6.1 but you need at least DX 7.0\r\n"
                           "Please download the newest DirectX driver from\r\nhttps://www.example.com/")));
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

    void theGameReadsWhatSetupSaved() {
        TMainForm* f = Make();
        QVERIFY(f->FormCreate());
        f->ScrollBar2->setValue(40);
        f->CheckBox3->click();
        f->CheckBox7->click();
        f->Button1->click();
        ReadSettings();
        Engine* e = CreateEngine("Bix Dunhollow 2");
        SetDebugMode(e, 4);
        SetDisplayMode(e, settings.width, settings.height, settings.depth);
        SetFading(e, settings.fadingDisabled == 0 ? 1 : 0);
        SetMusicVolume(e, settings.musicVolume);
        SetSoundFlags(e, settings.soundFlags);
        DestroyEngine(e);
        const std::string log = FileBytes(DEBUG_LOG_FILE_NAME);
        QVERIFY(log.find("   Setting display mode to 640x480x16.\r\n") != std::string::npos);
        QVERIFY(log.find("   Setting fading state to DISABLED.\r\n") != std::string::npos);
        QVERIFY(log.find("   Setting music volume to 40.\r\n") != std::string::npos);
        QVERIFY(log.find("   Setting sound flags to 2.\r\n") != std::string::npos);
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
        QCOMPARE(Le({480, 640, 16, 0, 0, 2, 75, 75, 100, 1, 50, 2}), FileBytes("bix2.cfg"));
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
