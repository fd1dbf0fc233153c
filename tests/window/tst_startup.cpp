// SPDX-License-Identifier: GPL-3.0-or-later
// The start: the command-line text, the splash window ending by its timer or
// by a click (the splash sound first, then the main window), and the start-up
// procedure that chains them.
#include <QtTest>

#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

#include "app/main_window.h"
#include "app/screen_placement.h"
#include "app/splash_window.h"
#include "app/startup.h"
#include "media-resources/resources.h"
#include "tests/support/control_ids.h"
#include "tests/support/controls.h"
#include "tests/support/fake_platform.h"

using namespace mimecraft;
using mimecraft::testing::control;

// Each test gets a new temporary folder and fake platform from init; the splash-recording fields
// are reset there too, so values from one test never carry into the next.
class TestStartup : public QObject {
    Q_OBJECT

private:
    // The fake platform works in this folder; the start-up test looks in it for the file written
    // during start.
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<FakePlatform> fake_;

    // Made by the splash's "show the main window": how many times it ran and
    // how many sounds had been played by then.
    int shown_ = 0;
    size_t soundsWhenShown_ = 0;
    bool splashHiddenWhenShown_ = false;
    // Time from the splash's load (which starts its timer) to the main window.
    QElapsedTimer splashClock_;
    // Stays -1 until the splash asks for the main window, so a callback that never ran cannot pass
    // the 1500 ms check.
    qint64 msWhenShown_ = -1;
    std::unique_ptr<SplashWindow> splash_;

    // Builds a splash whose "show the main window" callback records how many sounds had played,
    // whether the splash was hidden and how long since its load. The clock starts before load
    // because load starts the end timer. The wait for exposure lets later clicks reach the
    // portrait.
    void makeSplash()
    {
        splash_ = std::make_unique<SplashWindow>(fake_->platform(), [this] {
            ++shown_;
            soundsWhenShown_ = fake_->log.sounds().size();
            // splash_ is already assigned when this runs, because the callback can only fire after
            // load, which comes after make_unique returns.
            splashHiddenWhenShown_ = !splash_->isVisible();
            msWhenShown_ = splashClock_.elapsed();
        });
        splashClock_.start();
        splash_->load();
        splash_->show();
        QVERIFY(QTest::qWaitForWindowExposed(splash_.get()));
    }

    // Checks that the main window was asked for exactly once, after exactly one sound: the splash
    // resource, not empty, played with waiting. The end timer must be stopped so it cannot end the
    // splash a second time.
    void verifySplashSoundThenMain()
    {
        QCOMPARE(shown_, 1);
        QCOMPARE(soundsWhenShown_, size_t(1));
        QVERIFY(splashHiddenWhenShown_);
        const std::vector<PlayedSound> sounds = fake_->log.sounds();
        QCOMPARE(sounds.size(), size_t(1));
        QCOMPARE(sounds[0].wav, loadResource(SoundSplash, QStringLiteral("SOUND")));
        QVERIFY(!sounds[0].wav.isEmpty());
        QVERIFY(sounds[0].wait);
        QVERIFY(!control<QTimer>(*splash_, ids::splash::EndTimer)->isActive());
    }

private slots:
    // Without this, hiding the splash, the only window, could quit the application in the middle
    // of a test.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }

    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
        fake_ = std::make_unique<FakePlatform>(folder_->path());
        shown_ = 0;
        soundsWhenShown_ = 0;
        splashHiddenWhenShown_ = false;
        msWhenShown_ = -1;
    }

    // The splash goes first, while the fake platform it was made with still exists; the folder
    // goes last, after the fake that uses it.
    void cleanup()
    {
        splash_.reset();
        startup::shutdown();
        fake_.reset();
        folder_.reset();
    }

    void commandLineText_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << QStringList{"mimecraft"} << "";
        QTest::newRow("one file") << QStringList{"mimecraft", "/tmp/a b.vpa"} << "/tmp/a b.vpa";
        // The arguments after the program name are joined by single spaces, with quotes and case
        // kept, so the empty last argument leaves a trailing space: "\"x.vpa\" /A ".
        QTest::newRow("several, kept as given")
            << QStringList{"mimecraft", "\"x.vpa\"", "/A", ""} << "\"x.vpa\" /A ";
        QTest::newRow("switch") << QStringList{"mimecraft", "/a"} << "/a";
    }

    void commandLineText()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, text);
        QCOMPARE(startup::commandLineText(arguments), text);
    }

    void splashLooks()
    {
        makeSplash();
        QVERIFY(splash_->windowTitle().isEmpty());
        const int dpi = splash_->logicalDpiY();
        // Twips per pixel. At 96 dpi this is 15, so 2400 by 3024 twips gives 160 by 202 pixels
        // (201.6 rounded).
        const double tpp = 1440.0 / dpi;
        QCOMPARE(splash_->size(), QSize(qRound(2400 / tpp), qRound(3024 / tpp)));
        // The portrait is a few twips larger than the window. At 96 dpi that is 2405/15 = 160.3,
        // rounded to 160, and 3025/15 = 201.7, rounded to 202.
        QCOMPARE(control<PictureBox>(*splash_, ids::splash::Portrait)->geometry(),
                 QRect(0, 0, qRound(2405 / tpp), qRound(3025 / tpp)));
        QVERIFY(control<PictureBox>(*splash_, ids::splash::Portrait)->stretch());
        QCOMPARE(control<QTimer>(*splash_, ids::splash::EndTimer)->interval(), 1500);
        QVERIFY(control<QTimer>(*splash_, ids::splash::EndTimer)->isActive());
        // Centred on its screen.
        const QRect screen = splash_->screen()->geometry();
        // A tolerance of one pixel allows for an odd difference between screen and frame that
        // cannot be halved exactly.
        QVERIFY(qAbs(splash_->frameGeometry().center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(splash_->frameGeometry().center().y() - screen.center().y()) <= 1);
    }

    void splashEndsByTimer()
    {
        makeSplash();
        QCOMPARE(shown_, 0);
        // Waits up to twice the timer's 1500 ms interval.
        QTRY_COMPARE_WITH_TIMEOUT(shown_, 1, 3000);
        // Never before its 1500 ms are up.
        QVERIFY2(msWhenShown_ >= 1500, qPrintable(QString::number(msWhenShown_)));
        verifySplashSoundThenMain();
    }

    void splashEndsByClickAndTimerStaysQuiet()
    {
        makeSplash();
        QTest::mouseClick(control<PictureBox>(*splash_, ids::splash::Portrait), Qt::LeftButton, {},
                          QPoint(50, 50));
        QCOMPARE(shown_, 1);
        verifySplashSoundThenMain();
        // A second click and a late tick of the timer (stopped by the first
        // click) change nothing.
        QTest::mouseClick(control<PictureBox>(*splash_, ids::splash::Portrait), Qt::LeftButton, {},
                          QPoint(50, 50));
        QVERIFY(!control<QTimer>(*splash_, ids::splash::EndTimer)->isActive());
        // Calling end directly stands for a timer tick that arrives late.
        splash_->end();
        QCOMPARE(shown_, 1);
        QCOMPARE(fake_->log.sounds().size(), size_t(1));
    }

    void startUpShowsSplashThenMainWindow()
    {
        Platform platform = fake_->platform();
        startup::start(platform, {QStringLiteral("mimecraft")});
        SplashWindow *splash = startup::splashWindow();
        QVERIFY(splash);
        QVERIFY(splash->isVisible());
        QVERIFY(!startup::mainWindow());

        QTest::mouseClick(control<PictureBox>(*splash, ids::splash::Portrait), Qt::LeftButton, {},
                          QPoint(10, 10));
        MainWindow *main = startup::mainWindow();
        QVERIFY(main);
        QVERIFY(main->isVisible());
        QCOMPARE(main->windowTitle(), QStringLiteral("Mimecraft"));
        QCOMPARE(control<QToolButton>(*main, ids::Make)->text(), QStringLiteral("Make\r\nGesture"));
        // The splash is gone once its handler has returned.
        QTRY_VERIFY(!startup::splashWindow());
        QCOMPARE(fake_->log.sounds().size(), size_t(1));
        QVERIFY(QFile::exists(folder_->filePath(QStringLiteral("Ruvazoz.mid"))));
    }

    // ---- placing windows ----

    void centerFormCentresTheOuterFrame_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("small window") << QSize(300, 200);
        QTest::newRow("odd sizes") << QSize(301, 199);
        QTest::newRow("larger than the screen") << QSize(3000, 2500);
    }

    void centerFormCentresTheOuterFrame()
    {
        QFETCH(QSize, size);
        QWidget window;
        // The window gets real geometry without appearing on a display.
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.resize(size);
        window.move(7, 9);
        window.show();
        const QRect screen = window.screen()->geometry();
        const QSize before = window.frameGeometry().size();

        centerOnScreen(&window);

        const QRect outer = window.frameGeometry();
        QCOMPARE(outer.size(), before); // only moved
        // Integer division: a 1920-pixel screen at x 0 and a 301-pixel frame give a left edge at
        // 809. A frame larger than the screen gives a negative offset.
        QCOMPARE(outer.left(), screen.x() + (screen.width() - outer.width()) / 2);
        QCOMPARE(outer.top(), screen.y() + (screen.height() - outer.height()) / 2);
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
