// SPDX-License-Identifier: GPL-3.0-or-later
// The animation preview in the real main window: "Test !" / "Done", the
// button face replay, the frame slider and the two step timers, on the
// platform fakes with the timers on the simulated clock (200 ms forward,
// 250 ms reverse), so whole runs take no time. The shown frame is read from
// the frame view's pixels: the strips are painted in one colour per frame.
#include <QtTest>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

#include "tests/support/control_ids.h"
#include "tests/support/fixtures.h"
#include "tests/window/window_harness.h"

using namespace mimecraft;
using mimecraft::testing::forwardRun;
using mimecraft::testing::WindowHarness;
using Sound = mimecraft::testing::RunSound;

namespace {

// The first run and `replays` replays of `frames` frames each, 200 ms a frame.
QString loopRuns(int frames, int replays)
{
    QStringList runs;
    for (int r = 0; r <= replays; ++r)
        runs << forwardRun(frames, 200 * (frames - 1) * r,
                           r == 0 ? Sound::AtStart : Sound::AtReplay);
    return runs.join(QLatin1Char(' '));
}

QList<QWidget *> previewViews(const WindowHarness &h)
{
    return {h.control<QWidget>(ids::StripView), h.control<QWidget>(ids::FrameView),
            h.control<QWidget>(ids::FrameSlider), h.control<QWidget>(ids::ButtonFaceLabel),
            h.control<QWidget>(ids::ButtonFace)};
}

} // namespace

class TestPreviewWindow : public QObject {
    Q_OBJECT

private slots:
    void wholeTest_data();
    void wholeTest();
    void startShowsTheViewsAndStopHidesThem();
    void narrowFramesAreNotAnimated();
    void oneFrameStripStopsOnFirstTick();
    void frameWidthBetween12And13();
    void stoppedLoopingRun_data();
    void stoppedLoopingRun();
    void pageKeysStepOneFrame();
    void onlyAButton();
    void onlyASound_data();
    void onlyASound();
    void nothingNamed();
    void animationWithoutFrameWidth();
    void missingSoundFileIsNotPlayed();
    void replayRestartsSoundAndRun();
};

void TestPreviewWindow::wholeTest_data()
{
    QTest::addColumn<bool>("loop");
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<bool>("oneTimeOnly");
    QTest::addColumn<QString>("retyped");
    QTest::addColumn<QString>("trace");

    const QString once = forwardRun(5, 0, Sound::AtStart);
    QTest::newRow("plain: rest on the last frame") << false << false << false << "" << once;
    QTest::newRow("reverse: back to frame 0 at 250 ms")
        << false << true << false << "" << once + " 3@1050 2@1300 1@1550 0@1800";
    // Each end of a replayed run gives way to frame 0 within the same tick;
    // the last run rests on its last frame.
    QTest::newRow("loop: six runs, the sound with each")
        << true << false << false << "" << loopRuns(5, 5);
    // The frames are those the strip was fitted to when it was loaded; a
    // width typed afterwards counts only when the strip is loaded again.
    QTest::newRow("loop, frame width retyped after loading: still six runs")
        << true << false << false << "40" << loopRuns(5, 5);
    QTest::newRow("loop, one time only: a single run") << true << false << true << "" << once;
}

void TestPreviewWindow::wholeTest()
{
    QFETCH(bool, loop);
    QFETCH(bool, reverse);
    QFETCH(bool, oneTimeOnly);
    QFETCH(QString, retyped);
    QFETCH(QString, trace);

    WindowHarness h;
    h.chooseAnimation(h.strip(5 * 20, 20), QStringLiteral("20"));
    if (!retyped.isEmpty())
        h.control<QLineEdit>(ids::FrameWidth)->setText(retyped);
    h.control<QLineEdit>(ids::SoundPath)->setText(h.sound());
    h.control<QCheckBox>(ids::Loop)->setChecked(loop);
    h.control<QCheckBox>(ids::Reverse)->setChecked(reverse);
    h.control<QCheckBox>(ids::OneTimeOnly)->setChecked(oneTimeOnly);

    h.clickTest(0);
    h.runUntil(60000);

    QCOMPARE(h.traceText(), trace);
    QVERIFY(!h.forwardTimerOn());
    QVERIFY(!h.reverseTimerOn());
    QCOMPARE(h.control<QPushButton>(ids::Test)->text(), QStringLiteral("Done"));
    QCOMPARE(h.form.preview().loopCount(), 0);
    QCOMPARE(h.control<QScrollBar>(ids::FrameSlider)->value(), reverse ? 0 : 4 * 300);
    for (const PlayedSound &s : h.fake.log.sounds())
        QVERIFY(!s.wait);
    QVERIFY(h.fake.log.messages().empty());
}

void TestPreviewWindow::startShowsTheViewsAndStopHidesThem()
{
    WindowHarness h;
    QVERIFY(QTest::qWaitForWindowExposed(&h.form));
    QApplication::setActiveWindow(&h.form);
    h.chooseAnimation(h.strip(5 * 20, 20), QStringLiteral("20"));
    h.control<QLineEdit>(ids::ButtonPath)->setText(h.path(QStringLiteral("button.gif")));
    const double tpp = h.form.twipsPerPixel();
    QScrollBar *slider = h.control<QScrollBar>(ids::FrameSlider);
    QPushButton *test = h.control<QPushButton>(ids::Test);

    slider->setValue(600); // left over from an earlier test
    h.clickTest();
    QCOMPARE(test->text(), QStringLiteral("Done"));
    QCOMPARE(test->toolTip(), QStringLiteral("Use PageUp and PageDown to change frames."));
    for (QWidget *w : previewViews(h))
        QVERIFY2(!w->isHidden(), qPrintable(w->objectName()));
    QCOMPARE(slider->value(), 0);
    QCOMPARE(h.shownFrame(), 0);
    QVERIFY(h.forwardTimerOn());
    QVERIFY(!h.reverseTimerOn());
    QVERIFY(slider->hasFocus());

    // The window grows by the strip's height and the margins; the slider
    // sits 100 twips below the strip.
    PictureBox *stripView = h.control<PictureBox>(ids::StripView);
    const double stripH = stripView->innerHeight() * tpp;
    QCOMPARE(stripH, WindowHarness::StripHeight * tpp);
    QVERIFY2(qAbs(h.form.windowHeightTwips() - (stripH + 5700 + 150)) <= tpp,
             qPrintable(QString::number(h.form.windowHeightTwips())));
    QVERIFY(qAbs(slider->y() * tpp - (stripView->y() * tpp + stripH + 100)) <= tpp);

    // Stop: everything hides, the window shrinks back, the timer runs on.
    h.clickTest(100);
    QCOMPARE(test->text(), QStringLiteral("Test !"));
    QCOMPARE(test->toolTip(), QString());
    for (QWidget *w : previewViews(h))
        QVERIFY2(w->isHidden(), qPrintable(w->objectName()));
    QVERIFY(qAbs(h.form.windowHeightTwips() - 5700) <= tpp);
    QVERIFY(h.forwardTimerOn());

    // The hidden run goes on to its end; a new start begins at frame 0.
    h.runUntil(60000);
    QCOMPARE(slider->value(), 1200);
    h.clickTest(2000);
    QCOMPARE(slider->value(), 0);
    QCOMPARE(h.shownFrame(), 0);
    QVERIFY(h.forwardTimerOn());
}

void TestPreviewWindow::narrowFramesAreNotAnimated()
{
    // Frames of 12 pixels: the strip and frame 0 show, no timer starts, and
    // PageDown does nothing (the slider's maximum is 0).
    WindowHarness h;
    h.chooseAnimation(h.strip(5 * 12, 12), QStringLiteral("12"));
    h.clickTest();
    QScrollBar *slider = h.control<QScrollBar>(ids::FrameSlider);
    QVERIFY(!h.control<PictureBox>(ids::StripView)->isHidden());
    QCOMPARE(h.shownFrame(), 0);
    QVERIFY(!h.forwardTimerOn());
    QCOMPARE(slider->maximum(), 0);
    slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(slider->value(), 0);
    QCOMPARE(h.shownFrame(), 0);
}

void TestPreviewWindow::oneFrameStripStopsOnFirstTick()
{
    WindowHarness h;
    h.chooseAnimation(h.strip(20, 20), QStringLiteral("20"));
    h.clickTest();
    QVERIFY(h.forwardTimerOn());
    h.runUntil(60000);
    QCOMPARE(h.traceText(), QStringLiteral("0@0 0@200"));
    QVERIFY(!h.forwardTimerOn());
}

void TestPreviewWindow::frameWidthBetween12And13()
{
    // 12.5 pixels: the forward timer runs although the slider's maximum is
    // 0; its step stops on frame 0, where the end rules end the run (and the
    // reverse run at its first tick, which finds frame 0 and draws nothing).
    WindowHarness h;
    h.chooseAnimation(h.strip(63, 13), QStringLiteral("12.5"));
    h.control<QCheckBox>(ids::Reverse)->setChecked(true);
    QCOMPARE(h.control<QScrollBar>(ids::FrameSlider)->maximum(), 0);
    h.clickTest();
    QVERIFY(h.forwardTimerOn());
    h.runUntil(60000);
    QCOMPARE(h.traceText(), QStringLiteral("0@0 0@200"));
    QVERIFY(!h.forwardTimerOn() && !h.reverseTimerOn());
    QCOMPARE(h.control<QScrollBar>(ids::FrameSlider)->value(), 0);
}

void TestPreviewWindow::stoppedLoopingRun_data()
{
    QTest::addColumn<bool>("sound");
    QTest::addColumn<int>("sounds");
    QTest::addColumn<int>("loopCount");

    // With a sound the hidden run replays to the loop limit, each replay
    // restarting the sound; without one the replay does nothing and the run
    // ends at the next end of the strip, one replay counted.
    QTest::newRow("with a sound") << true << 6 << 0;
    QTest::newRow("without a sound") << false << 0 << 1;
}

void TestPreviewWindow::stoppedLoopingRun()
{
    QFETCH(bool, sound);
    QFETCH(int, sounds);
    QFETCH(int, loopCount);

    WindowHarness h;
    h.chooseAnimation(h.strip(5 * 20, 20), QStringLiteral("20"));
    if (sound)
        h.control<QLineEdit>(ids::SoundPath)->setText(h.sound());
    h.control<QCheckBox>(ids::Loop)->setChecked(true);
    h.clickTest(0);
    h.runUntil(500);
    h.clickTest(500);
    QVERIFY(h.control<PictureBox>(ids::StripView)->isHidden());
    h.runUntil(60000);

    QCOMPARE(h.soundCount(), sounds);
    QCOMPARE(h.form.preview().loopCount(), loopCount);
    QVERIFY(!h.forwardTimerOn());
    QCOMPARE(h.control<QScrollBar>(ids::FrameSlider)->value(), 1200);
    QCOMPARE(h.control<QPushButton>(ids::Test)->text(), QStringLiteral("Test !"));

    // The next test makes only the replays that are left.
    if (!sound) {
        h.trace.clear();
        h.clickTest(60000);
        h.runUntil(120000);
        QCOMPARE(h.form.preview().loopCount(), 0);
        // The first run and N - 1 = 4 replays, resting on the last frame.
        QCOMPARE(h.trace.filter(QRegularExpression(QStringLiteral("^0@"))).size(), 5);
        QVERIFY(h.trace.last().startsWith(QStringLiteral("4@")));
    }
}

void TestPreviewWindow::pageKeysStepOneFrame()
{
    WindowHarness h;
    QVERIFY(QTest::qWaitForWindowExposed(&h.form));
    h.chooseAnimation(h.strip(5 * 20, 20), QStringLiteral("20"));
    h.clickTest();
    QCOMPARE(h.shownFrame(), 0);
    QScrollBar *slider = h.control<QScrollBar>(ids::FrameSlider);

    slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(slider->value(), 300);
    QCOMPARE(h.shownFrame(), 1);
    slider->triggerAction(QAbstractSlider::SliderPageStepSub);
    QCOMPARE(h.shownFrame(), 0);

    // The keys themselves, on the focused slider.
    QTest::keyClick(slider, Qt::Key_PageDown);
    QCOMPARE(h.shownFrame(), 1);
    QTest::keyClick(slider, Qt::Key_PageDown);
    QCOMPARE(h.shownFrame(), 2);
    QTest::keyClick(slider, Qt::Key_PageUp);
    QCOMPARE(h.shownFrame(), 1);
    QCOMPARE(slider->value(), 300);

    // The arrow keys move one twip only: Right on, Left back.
    QTest::keyClick(slider, Qt::Key_Right);
    QCOMPARE(slider->value(), 301);
    slider->setValue(300);
    QTest::keyClick(slider, Qt::Key_Left);
    QCOMPARE(slider->value(), 299);

    // Dragging the thumb draws as well.
    slider->setSliderDown(true);
    slider->setSliderPosition(900);
    slider->setSliderDown(false);
    QCOMPARE(h.shownFrame(), 3);
}

void TestPreviewWindow::onlyAButton()
{
    WindowHarness h;
    h.control<QLineEdit>(ids::ButtonPath)->setText(h.path(QStringLiteral("button.gif")));
    h.clickTest();
    QCOMPARE(h.control<QPushButton>(ids::Test)->text(), QStringLiteral("Done"));
    QVERIFY(!h.control<QLabel>(ids::ButtonFaceLabel)->isHidden());
    QVERIFY(!h.control<QToolButton>(ids::ButtonFace)->isHidden());
    QVERIFY(h.control<PictureBox>(ids::StripView)->isHidden());
    QCOMPARE(h.control<QPushButton>(ids::Test)->toolTip(), QString());
    QVERIFY(!h.forwardTimerOn());

    // The button face replays nothing: no sound is named, no strip shown.
    h.clickButtonFace(0);
    QCOMPARE(h.soundCount(), 0);
    QVERIFY(!h.forwardTimerOn());
    QVERIFY(h.fake.log.events().empty());
}

void TestPreviewWindow::onlyASound_data()
{
    QTest::addColumn<bool>("exists");
    QTest::newRow("the file exists: it plays") << true;
    QTest::newRow("no such file: silence, no message") << false;
}

void TestPreviewWindow::onlyASound()
{
    QFETCH(bool, exists);
    WindowHarness h;
    h.control<QLineEdit>(ids::FrameWidth)->setText(QStringLiteral("20"));
    const QString sound = exists ? h.sound() : h.path(QStringLiteral("missing.wav"));
    h.control<QLineEdit>(ids::SoundPath)->setText(sound);
    h.clickTest();
    QCOMPARE(h.control<QPushButton>(ids::Test)->text(), QStringLiteral("Test !"));
    QVERIFY(h.control<PictureBox>(ids::StripView)->isHidden());
    QVERIFY(h.control<QToolButton>(ids::ButtonFace)->isHidden());
    QVERIFY(!h.forwardTimerOn());
    QCOMPARE(h.control<QLineEdit>(ids::FrameWidth)->text(), QStringLiteral("20"));
    QVERIFY(h.fake.log.messages().empty());
    QCOMPARE(h.soundCount(), exists ? 1 : 0);
    if (exists) {
        QCOMPARE(h.fake.log.sounds().front().path, sound);
        QVERIFY(!h.fake.log.sounds().front().wait);
    }
}

void TestPreviewWindow::nothingNamed()
{
    WindowHarness h;
    h.control<QLineEdit>(ids::FrameWidth)->setText(QStringLiteral("20"));
    h.clickTest();
    QCOMPARE(h.fake.log.messageTexts(), QStringList{QStringLiteral("Enter filename(s).")});
    const Message m = h.fake.log.messages().front();
    QCOMPARE(m.icon, MsgIcon::Information);
    QCOMPARE(m.title, std::string("Mimecraft"));
    QCOMPARE(m.buttons, MsgButtons::Ok);
    QCOMPARE(h.control<QLineEdit>(ids::FrameWidth)->text(), QString());
    QCOMPARE(h.control<QPushButton>(ids::Test)->text(), QStringLiteral("Test !"));
}

void TestPreviewWindow::animationWithoutFrameWidth()
{
    WindowHarness h;
    h.control<QLineEdit>(ids::AnimationPath)->setText(h.strip(5 * 20, 20));
    h.control<QLineEdit>(ids::ButtonPath)->setText(h.path(QStringLiteral("button.gif")));
    h.clickTest();
    QCOMPARE(h.fake.log.messageTexts(),
             QStringList{QStringLiteral("Fill in the Animation Width first.")});
    QCOMPARE(h.fake.log.messages().front().icon, MsgIcon::Exclamation);
    QCOMPARE(h.control<QPushButton>(ids::Test)->text(), QStringLiteral("Test !"));
    QVERIFY(h.control<PictureBox>(ids::StripView)->isHidden());
    QVERIFY(!h.forwardTimerOn());
    // The button face shown before the check stays shown.
    QVERIFY(!h.control<QToolButton>(ids::ButtonFace)->isHidden());
}

void TestPreviewWindow::missingSoundFileIsNotPlayed()
{
    // A named sound whose file is gone: the run goes on without it, and the
    // loop still replays (a sound is named).
    WindowHarness h;
    h.chooseAnimation(h.strip(3 * 20, 20), QStringLiteral("20"));
    h.control<QLineEdit>(ids::SoundPath)->setText(h.path(QStringLiteral("gone.wav")));
    h.control<QCheckBox>(ids::Loop)->setChecked(true);
    h.clickTest();
    h.runUntil(60000);
    QCOMPARE(h.soundCount(), 0);
    QCOMPARE(h.form.preview().loopCount(), 0);
    // The first run and N = 3 replays, resting on the last frame.
    QCOMPARE(h.trace.filter(QRegularExpression(QStringLiteral("^0@"))).size(), 4);
    QCOMPARE(h.control<QScrollBar>(ids::FrameSlider)->value(), 600);
}

void TestPreviewWindow::replayRestartsSoundAndRun()
{
    WindowHarness h;
    h.chooseAnimation(h.strip(5 * 20, 20), QStringLiteral("20"));
    h.control<QLineEdit>(ids::SoundPath)->setText(h.sound());
    h.clickTest(0);
    h.runUntil(450);
    h.clickButtonFace(450);
    h.runUntil(60000);
    QCOMPARE(h.traceText(), forwardRun(3, 0, Sound::AtStart)
                                + QStringLiteral(" S@450 0@450 1@600 2@800 3@1000 4@1200"));
}

QTEST_MAIN(TestPreviewWindow)
#include "tst_preview.moc"
