// SPDX-License-Identifier: GPL-3.0-or-later
// Whole preview runs through the preview's tick rules, in the real window on
// the simulated clock: strips of various widths and frame widths, the loop,
// the reverse run and "one time only", a run stopped while it loops, and the
// button face's replay. Each trace lists the frames drawn and the sounds
// started, with their times, in the order they happen.
#include <QtTest>

#include <QCheckBox>
#include <QLineEdit>
#include <QScrollBar>

#include "tests/support/control_ids.h"
#include "tests/window/window_harness.h"

using namespace mimecraft;
using mimecraft::testing::forwardRun;
using mimecraft::testing::WindowHarness;
using Sound = mimecraft::testing::RunSound;

namespace {

struct Settings {
    bool loop = false;
    bool reverse = false;
    bool oneTimeOnly = false;
    bool sound = true;
};

// A window with a strip `pixels` wide cut into frames `frameWidth` wide
// (painted in stripes of `stripe` pixels) and a sound named.
void prepare(WindowHarness &h, int pixels, double frameWidth, int stripe, Settings s)
{
    h.chooseAnimation(h.strip(pixels, stripe), QString::number(frameWidth));
    if (s.sound)
        h.control<QLineEdit>(ids::SoundPath)->setText(h.sound());
    h.control<QCheckBox>(ids::Loop)->setChecked(s.loop);
    h.control<QCheckBox>(ids::Reverse)->setChecked(s.reverse);
    h.control<QCheckBox>(ids::OneTimeOnly)->setChecked(s.oneTimeOnly);
}

} // namespace

class TestPreviewRuns : public QObject {
    Q_OBJECT

private slots:
    void wholeTest_data();
    void wholeTest();
    void loopAndReverseTogether();
    void stoppedLoopingRun_data();
    void stoppedLoopingRun();
    void startAfterStoppedRunMakesFewerReplays();
    void replayNeedsSoundOrShownStrip_data();
    void replayNeedsSoundOrShownStrip();
};

void TestPreviewRuns::wholeTest_data()
{
    QTest::addColumn<int>("stripPixels");
    QTest::addColumn<double>("w");
    QTest::addColumn<int>("stripe");
    QTest::addColumn<bool>("loop");
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<bool>("oneTimeOnly");
    QTest::addColumn<QString>("trace");
    QTest::addColumn<int>("restsOn");

    const QString five = forwardRun(5, 0, Sound::AtStart);
    QTest::newRow("5 frames, plain: rest on the last")
        << 100 << 20.0 << 20 << false << false << false << five << 4;
    QTest::newRow("5 frames, reverse: back to 0 at 250 ms")
        << 100 << 20.0 << 20 << false << true << false << five + " 3@1050 2@1300 1@1550 0@1800"
        << 0;

    // Loop: the first run and N = 5 replays, each restarting the sound; the
    // last frame of a replayed run gives way to frame 0 within the same tick.
    QStringList loopRuns;
    for (int r = 0; r < 6; ++r)
        loopRuns << forwardRun(5, 800 * r, r == 0 ? Sound::AtStart : Sound::AtReplay);
    QTest::newRow("5 frames, loop: six runs")
        << 100 << 20.0 << 20 << true << false << false << loopRuns.join(' ') << 4;
    QTest::newRow("5 frames, loop with one time only: one run")
        << 100 << 20.0 << 20 << true << false << true << five << 4;

    QTest::newRow("frame width 12: frame 0, no timer")
        << 60 << 12.0 << 12 << false << false << false << "0@0 S@0" << 0;
    QTest::newRow("frame width 12 with loop: still no timer")
        << 60 << 12.0 << 12 << true << true << false << "0@0 S@0" << 0;
    QTest::newRow("one frame wide: no step, stops on the first tick")
        << 20 << 20.0 << 20 << false << false << false << "0@0 S@0 0@200" << 0;
    QTest::newRow("one frame and a part: no step")
        << 30 << 20.0 << 20 << false << false << false << "0@0 S@0 0@200" << 0;
    QTest::newRow("two frames: frame 1 follows")
        << 40 << 20.0 << 20 << false << false << false << "0@0 S@0 1@200" << 1;
    QTest::newRow("two frames, reverse: back to 0")
        << 40 << 20.0 << 20 << false << true << false << "0@0 S@0 1@200 0@450" << 0;
    // Between 12 and 13 pixels the forward timer runs while the maximum is 0:
    // the step stops on frame 0 and the end rules fire.
    QTest::newRow("frame width 12.5: stops at once on frame 0")
        << 63 << 12.5 << 13 << false << true << false << "0@0 S@0 0@200" << 0;
    QTest::newRow("frame width 12.5, loop: five replays in place")
        << 63 << 12.5 << 13 << true << false << false
        << "0@0 S@0 0@200 S@200 0@400 S@400 0@600 S@600 0@800 S@800 0@1000 S@1000" << 0;
    // A fractional frame width: the large change is 308 twips but the last
    // frame starts at 1230; the last step stops there.
    QTest::newRow("frame width 20.5: the last step stops on the maximum")
        << 103 << 20.5 << 20 << false << true << false << five + " 3@1050 2@1300 1@1550 0@1800"
        << 0;
}

void TestPreviewRuns::wholeTest()
{
    QFETCH(int, stripPixels);
    QFETCH(double, w);
    QFETCH(int, stripe);
    QFETCH(bool, loop);
    QFETCH(bool, reverse);
    QFETCH(bool, oneTimeOnly);
    QFETCH(QString, trace);
    QFETCH(int, restsOn);

    WindowHarness h;
    prepare(h, stripPixels, w, stripe, {loop, reverse, oneTimeOnly, true});
    h.clickTest(0);
    h.runUntil(60000);

    QCOMPARE(h.traceText(), trace);
    QVERIFY2(!h.forwardTimerOn() && !h.reverseTimerOn(), "a timer is still on");
    QCOMPARE(h.shownFrame(), restsOn);
    QScrollBar *slider = h.control<QScrollBar>(ids::FrameSlider);
    QVERIFY(slider->value() >= 0 && slider->value() <= slider->maximum());
    QCOMPARE(h.form.preview().loopCount(), 0);
}

void TestPreviewRuns::loopAndReverseTogether()
{
    // At each end the reverse timer starts and the replay puts the position
    // back to 0 at once; the reverse timer stops at the first of its ticks
    // that finds frame 0, possibly after pulling the position one frame back.
    WindowHarness h;
    prepare(h, 100, 20.0, 20, {true, true, false, true});
    h.clickTest(0);
    h.runUntil(60000);
    QVERIFY(!h.forwardTimerOn() && !h.reverseTimerOn());
    QCOMPARE(h.form.preview().loopCount(), 0);
    const QString trace = h.traceText();
    QCOMPARE(trace.count(QStringLiteral("S@")), 6);
    // After the last run the reverse timer plays the strip back to frame 0.
    QVERIFY2(trace.endsWith(QStringLiteral("4@5800 3@6050 2@6300 1@6550 0@6800")),
             qPrintable(trace));
    QCOMPARE(h.shownFrame(), 0);
    // The first end at 800: the reverse tick at 1050 finds frame 1 and pulls
    // it back to 0; the forward timer then goes on from 0.
    QVERIFY2(trace.startsWith(forwardRun(5, 0, Sound::AtStart)
                              + QStringLiteral(" S@800 0@800 1@1000 0@1050 1@1200")),
             qPrintable(trace));
}

void TestPreviewRuns::stoppedLoopingRun_data()
{
    QTest::addColumn<bool>("sound");
    QTest::addColumn<QString>("trace");
    QTest::addColumn<int>("loopCountAfter");

    // Stopped at 500 ms during the first run (frame 2 shown at 400).
    // With a sound the hidden run goes on: each replay restarts the sound
    // until the loop limit; the frames go on being drawn hidden.
    QStringList withSound;
    for (int r = 0; r < 6; ++r)
        withSound << forwardRun(5, 800 * r, r == 0 ? Sound::AtStart : Sound::AtReplay);
    QTest::newRow("with a sound: hidden replays to the limit") << true << withSound.join(' ') << 0;
    // Without a sound the replay does nothing: the run ends at the next end
    // of strip, having counted one replay.
    QTest::newRow("without a sound: ends at the next end")
        << false << forwardRun(5, 0, Sound::None) << 1;
}

void TestPreviewRuns::stoppedLoopingRun()
{
    QFETCH(bool, sound);
    QFETCH(QString, trace);
    QFETCH(int, loopCountAfter);

    WindowHarness h;
    prepare(h, 100, 20.0, 20, {true, false, false, sound});
    h.clickTest(0);
    h.runUntil(500);
    h.clickTest(500);
    h.runUntil(60000);
    QCOMPARE(h.traceText(), trace);
    QVERIFY(!h.forwardTimerOn() && !h.reverseTimerOn());
    QCOMPARE(h.form.preview().loopCount(), loopCountAfter);
    QCOMPARE(h.shownFrame(), 4);
}

void TestPreviewRuns::startAfterStoppedRunMakesFewerReplays()
{
    // The loop count is not reset by a start: a test started while it holds
    // j makes only N - j replays.
    WindowHarness h;
    prepare(h, 100, 20.0, 20, {true, false, false, true});
    h.form.preview().setLoopCount(2);
    h.clickTest(0);
    h.runUntil(60000);
    QCOMPARE(h.traceText().count(QStringLiteral("S@")), 1 + 3);
    QCOMPARE(h.form.preview().loopCount(), 0);
}

void TestPreviewRuns::replayNeedsSoundOrShownStrip_data()
{
    QTest::addColumn<bool>("sound");
    QTest::addColumn<bool>("animation");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("trace");
    QTest::addColumn<bool>("forwardTimer");

    QTest::newRow("button only: nothing") << false << false << true << "" << false;
    QTest::newRow("hidden strip, no sound: nothing") << false << true << false << "" << false;
    QTest::newRow("sound only: the sound") << true << false << true << "S@0" << false;
    QTest::newRow("hidden strip with sound: sound and run")
        << true << true << false << "S@0 0@0" << true;
    QTest::newRow("shown strip, no sound: run") << false << true << true << "0@0" << true;
}

void TestPreviewRuns::replayNeedsSoundOrShownStrip()
{
    QFETCH(bool, sound);
    QFETCH(bool, animation);
    QFETCH(bool, shown);
    QFETCH(QString, trace);
    QFETCH(bool, forwardTimer);

    WindowHarness h;
    h.control<QLineEdit>(ids::ButtonPath)->setText(h.button());
    if (animation)
        h.chooseAnimation(h.strip(100, 20), QStringLiteral("20"));
    if (shown) {
        // A test run to its end shows the strip (or the button face alone).
        h.clickTest(0);
        h.runUntil(60000);
    }
    if (sound)
        h.control<QLineEdit>(ids::SoundPath)->setText(h.sound());
    QScrollBar *slider = h.control<QScrollBar>(ids::FrameSlider);
    if (animation)
        slider->setValue(600);
    h.trace.clear();
    h.clickButtonFace(h.clock.now());
    QStringList expected;
    for (const QString &part : trace.split(' ', Qt::SkipEmptyParts))
        expected << part.section('@', 0, 0) + '@' + QString::number(h.clock.now());
    QCOMPARE(h.traceText(), expected.join(' '));
    QCOMPARE(h.forwardTimerOn(), forwardTimer);
    if (animation)
        QCOMPARE(slider->value(), sound || shown ? 0 : 600);
}

QTEST_MAIN(TestPreviewRuns)
#include "tst_preview_runs.moc"
