// The preview's tick rules, played through whole tests on a simulated clock:
// a small stand-in for the window holds the controls (scroll bar, timers,
// LoopCount, check boxes), builds the rules' state from them before every
// event and carries out the returned actions, recording each drawn frame and
// each sound start with its time.
#include <QtTest>

#include <string>
#include <vector>

#include "media/preview_rules.h"
#include "media/strip_geometry.h"

using namespace mimecraft;

namespace {

constexpr double Tpp = 15.0;

struct Options {
    bool loop = false;
    bool reverse = false;
    bool oneTimeOnly = false;
    bool sound = true;
    bool animation = true;
};

// The window, reduced to what the rules read and write.
class Bench {
public:
    Bench(double stripPixels, double w, Options o = {})
        : opt(o),
          w_(w)
    {
        const StripGeometry g = stripGeometry(stripPixels, Tpp, w);
        maximum = g.maximum.value();
        largeChange = g.largeChange.value();
        frameViewWidth = g.frameWidth;
        stripWidth = stripPixels * Tpp;
    }

    Options opt;
    std::int16_t value = 0;
    std::int16_t maximum = 0;
    std::int16_t largeChange = 0;
    float frameViewWidth = 0;
    double stripWidth = 0;
    std::int16_t loopCount = 0;
    bool visible = false;
    bool timer1 = false, timer2 = false;
    int due1 = 0, due2 = 0;
    int now = 0;
    int focusMoves = 0;
    std::vector<std::string> trace;

    PreviewState state() const
    {
        PreviewState s;
        s.position = value;
        s.maximum = maximum;
        s.largeChange = largeChange;
        s.stripWidth = stripWidth;
        s.frameViewWidth = frameViewWidth;
        s.frameWidth = w_;
        s.forwardTimer = timer1;
        s.reverseTimer = timer2;
        s.loopCount = loopCount;
        s.loop = opt.loop;
        s.reverse = opt.reverse;
        s.oneTimeOnly = opt.oneTimeOnly;
        s.animationNamed = opt.animation;
        s.soundNamed = opt.sound;
        s.stripVisible = visible && opt.animation;
        s.scrollVisible = visible && opt.animation;
        return s;
    }

    // Frame k when the position is k frames in or the end; else the raw twips.
    std::string shown() const
    {
        if (value == maximum && maximum >= 0 && largeChange > 0 && value % largeChange != 0)
            return std::to_string(previewFrameCount(state()) - 1);
        if (largeChange > 0 && value % largeChange == 0)
            return std::to_string(value / largeChange);
        return "p" + std::to_string(value);
    }

    void record(const std::string &what) { trace.push_back(what + "@" + std::to_string(now)); }

    // The scroll bar's own change event.
    void setValue(std::int16_t v)
    {
        if (v < 0)
            v = 0;
        if (v > maximum)
            v = maximum;
        if (v == value)
            return;
        value = v;
        record(shown());
    }

    void apply(const PreviewState &s, const PreviewActions &actions)
    {
        loopCount = s.loopCount;
        for (const PreviewAction &a : actions) {
            switch (a.step) {
            case PreviewStep::SetPosition: setValue(a.position); break;
            case PreviewStep::DrawFrame: record(shown()); break;
            case PreviewStep::StartForwardTimer:
                if (!timer1) {
                    timer1 = true;
                    due1 = now + 200;
                }
                break;
            case PreviewStep::StopForwardTimer: timer1 = false; break;
            case PreviewStep::StartReverseTimer:
                if (!timer2) {
                    timer2 = true;
                    due2 = now + 250;
                }
                break;
            case PreviewStep::StopReverseTimer: timer2 = false; break;
            case PreviewStep::PlaySound: record("S"); break;
            case PreviewStep::FocusScrollBar: ++focusMoves; break;
            }
        }
    }

    void start()
    {
        visible = true;
        PreviewState s = state();
        apply(s, previewStart(s));
    }
    void stop() { visible = false; }
    void replay()
    {
        PreviewState s = state();
        apply(s, previewReplay(s));
    }
    void tick1()
    {
        due1 += 200;
        PreviewState s = state();
        apply(s, previewForwardTick(s));
    }
    void tick2()
    {
        due2 += 250;
        PreviewState s = state();
        apply(s, previewReverseTick(s));
    }

    // Runs the timers until both are off or the time limit; the forward
    // timer goes first when both are due together.
    void runUntil(int limit)
    {
        while (timer1 || timer2) {
            const int next = timer1 && (!timer2 || due1 <= due2) ? due1 : due2;
            if (next > limit)
                return;
            now = next;
            if (timer1 && due1 == next)
                tick1();
            else
                tick2();
        }
    }

    QString text() const
    {
        QStringList parts;
        for (const std::string &t : trace)
            parts << QString::fromStdString(t);
        return parts.join(' ');
    }

private:
    double w_;
};

// How a run's sound starts: not at all, after frame 0 is shown (a test
// started with "Test !") or before the run goes back to frame 0 (a replay).
enum class Sound { None, AtStart, AtReplay };

// One forward run of `frames` frames starting at `t`: "0@t 1@t+200 ...".
QString run(int frames, int t, Sound sound)
{
    QStringList parts;
    if (sound == Sound::AtReplay)
        parts << QString("S@%1").arg(t);
    parts << QString("0@%1").arg(t);
    if (sound == Sound::AtStart)
        parts << QString("S@%1").arg(t);
    for (int k = 1; k < frames; ++k)
        parts << QString("%1@%2").arg(k).arg(t + 200 * k);
    return parts.join(' ');
}

} // namespace

class TestPreviewRules : public QObject {
    Q_OBJECT

private slots:
    void wholeTest_data();
    void wholeTest();
    void loopAndReverseTogether();
    void stepsStayOnFramesInRange_data();
    void stepsStayOnFramesInRange();
    void stoppedLoopingRun_data();
    void stoppedLoopingRun();
    void startAfterStoppedRunMakesFewerReplays();
    void replayNeedsSoundOrShownStrip_data();
    void replayNeedsSoundOrShownStrip();
    void replayRestartsFromFrameZero();
};

void TestPreviewRules::wholeTest_data()
{
    QTest::addColumn<double>("stripPixels");
    QTest::addColumn<double>("w");
    QTest::addColumn<bool>("loop");
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<bool>("oneTimeOnly");
    QTest::addColumn<QString>("trace");
    QTest::addColumn<QString>("restsOn");

    const QString five = run(5, 0, Sound::AtStart);
    QTest::newRow("5 frames, plain: rest on the last")
        << 100.0 << 20.0 << false << false << false << five << "4";
    QTest::newRow("5 frames, reverse: back to 0 at 250 ms")
        << 100.0 << 20.0 << false << true << false << five + " 3@1050 2@1300 1@1550 0@1800"
        << "0";

    // Loop: the first run and N = 5 replays, each restarting the sound; the
    // last frame of a replayed run gives way to frame 0 within the same tick.
    QStringList loopRuns;
    for (int r = 0; r < 6; ++r)
        loopRuns << run(5, 800 * r, r == 0 ? Sound::AtStart : Sound::AtReplay);
    QTest::newRow("5 frames, loop: six runs")
        << 100.0 << 20.0 << true << false << false << loopRuns.join(' ') << "4";
    QTest::newRow("5 frames, loop with one time only: one run")
        << 100.0 << 20.0 << true << false << true << five << "4";

    QTest::newRow("frame width 12: frame 0, no timer")
        << 60.0 << 12.0 << false << false << false << "0@0 S@0"
        << "0";
    QTest::newRow("frame width 12 with loop: still no timer")
        << 60.0 << 12.0 << true << true << false << "0@0 S@0"
        << "0";
    QTest::newRow("one frame wide: no step, stops on the first tick")
        << 20.0 << 20.0 << false << false << false << "0@0 S@0 0@200"
        << "0";
    QTest::newRow("one frame and a part: no step")
        << 30.0 << 20.0 << false << false << false << "0@0 S@0 0@200"
        << "0";
    QTest::newRow("two frames: frame 1 follows")
        << 40.0 << 20.0 << false << false << false << "0@0 S@0 1@200"
        << "1";
    QTest::newRow("two frames, reverse: back to 0")
        << 40.0 << 20.0 << false << true << false << "0@0 S@0 1@200 0@450"
        << "0";
    // Between 12 and 13 pixels the forward timer runs while the maximum is 0:
    // the step stops on frame 0 and the end rules fire.
    QTest::newRow("frame width 12.5: stops at once on frame 0")
        << 63.0 << 12.5 << false << true << false << "0@0 S@0 0@200"
        << "0";
    QTest::newRow("frame width 12.5, loop: five replays in place")
        << 63.0 << 12.5 << true << false << false
        << "0@0 S@0 0@200 S@200 0@400 S@400 0@600 S@600 0@800 S@800 0@1000 S@1000"
        << "0";
    // A fractional frame width: the large change is 308 twips but the last
    // frame starts at 1230; the last step stops there.
    QTest::newRow("frame width 20.5: the last step stops on the maximum")
        << 103.0 << 20.5 << false << true << false << five + " 3@1050 2@1300 1@1550 0@1800"
        << "0";
}

void TestPreviewRules::wholeTest()
{
    QFETCH(double, stripPixels);
    QFETCH(double, w);
    QFETCH(bool, loop);
    QFETCH(bool, reverse);
    QFETCH(bool, oneTimeOnly);
    QFETCH(QString, trace);
    QFETCH(QString, restsOn);

    Bench b(stripPixels, w, {loop, reverse, oneTimeOnly, true, true});
    b.value = 0;
    b.start();
    b.runUntil(60000);

    QCOMPARE(b.text(), trace);
    QVERIFY2(!b.timer1 && !b.timer2, "a timer is still on");
    QCOMPARE(QString::fromStdString(b.shown()), restsOn);
    QVERIFY(b.value >= 0 && b.value <= std::max<int>(b.maximum, 0));
    QCOMPARE(int(b.loopCount), 0);
}

void TestPreviewRules::loopAndReverseTogether()
{
    // At each end the reverse timer starts and the replay puts P back to 0
    // at once; the reverse timer stops at the first of its ticks that finds
    // P = 0, possibly after pulling the position one frame back first.
    Bench b(100.0, 20.0, {true, true, false, true, true});
    b.start();
    b.runUntil(60000);
    QVERIFY(!b.timer1 && !b.timer2);
    QCOMPARE(int(b.loopCount), 0);
    QCOMPARE(b.text().count("S@"), 6);
    // After the last run the reverse timer plays the strip back to frame 0.
    QVERIFY2(b.text().endsWith("4@5800 3@6050 2@6300 1@6550 0@6800"), qPrintable(b.text()));
    QCOMPARE(QString::fromStdString(b.shown()), QString("0"));
    // The first end at 800: the reverse tick at 1050 finds P at frame 1 and
    // pulls it back to 0; the forward timer then goes on from 0.
    QVERIFY2(b.text().startsWith(run(5, 0, Sound::AtStart) + " S@800 0@800 1@1000 0@1050 1@1200"),
             qPrintable(b.text()));
}

void TestPreviewRules::stepsStayOnFramesInRange_data()
{
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("timerStops");

    // 5 frames of 20 pixels: LC 300, M 1200.
    QTest::newRow("forward from a boundary") << true << 300 << 600 << false;
    QTest::newRow("forward from inside a frame goes to the next frame")
        << true << 450 << 600 << false;
    QTest::newRow("forward near the end stops on the end") << true << 1190 << 1200 << true;
    QTest::newRow("forward at the end stays") << true << 1200 << 1200 << true;
    QTest::newRow("forward from 1 twip") << true << 1 << 300 << false;
    QTest::newRow("reverse from a boundary") << false << 900 << 600 << false;
    QTest::newRow("reverse from inside a frame goes to its start") << false << 610 << 600 << false;
    QTest::newRow("reverse near the start stops on 0") << false << 10 << 0 << true;
    QTest::newRow("reverse from the end") << false << 1200 << 900 << false;
}

void TestPreviewRules::stepsStayOnFramesInRange()
{
    QFETCH(bool, forward);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, timerStops);

    Bench b(100.0, 20.0, {});
    b.value = std::int16_t(from);
    PreviewState s = b.state();
    s.forwardTimer = forward;
    s.reverseTimer = !forward;
    const PreviewActions actions = forward ? previewForwardTick(s) : previewReverseTick(s);
    QCOMPARE(int(s.position), to);
    QCOMPARE(forward ? !s.forwardTimer : !s.reverseTimer, timerStops);
    for (const PreviewAction &a : actions)
        if (a.step == PreviewStep::SetPosition)
            QVERIFY(a.position >= 0 && a.position <= 1200);
}

void TestPreviewRules::stoppedLoopingRun_data()
{
    QTest::addColumn<bool>("sound");
    QTest::addColumn<QString>("trace");
    QTest::addColumn<int>("loopCountAfter");

    // Stopped at 500 ms during the first run (frame 2 shown at 400).
    // With a sound the hidden run goes on: each replay restarts the sound
    // until the loop limit; the frames go on being drawn hidden.
    QStringList withSound;
    for (int r = 0; r < 6; ++r)
        withSound << run(5, 800 * r, r == 0 ? Sound::AtStart : Sound::AtReplay);
    QTest::newRow("with a sound: hidden replays to the limit") << true << withSound.join(' ') << 0;
    // Without a sound the replay does nothing: the run ends at the next end
    // of strip, having counted one replay.
    QTest::newRow("without a sound: ends at the next end") << false << run(5, 0, Sound::None) << 1;
}

void TestPreviewRules::stoppedLoopingRun()
{
    QFETCH(bool, sound);
    QFETCH(QString, trace);
    QFETCH(int, loopCountAfter);

    Bench b(100.0, 20.0, {true, false, false, sound, true});
    b.start();
    b.runUntil(500);
    b.stop();
    b.runUntil(60000);
    QCOMPARE(b.text(), trace);
    QVERIFY(!b.timer1 && !b.timer2);
    QCOMPARE(int(b.loopCount), loopCountAfter);
    QCOMPARE(QString::fromStdString(b.shown()), QString("4"));
}

void TestPreviewRules::startAfterStoppedRunMakesFewerReplays()
{
    // LoopCount is not reset by a start: a test started while it holds j
    // makes only N - j replays.
    Bench b(100.0, 20.0, {true, false, false, true, true});
    b.loopCount = 2;
    b.start();
    b.runUntil(60000);
    QCOMPARE(b.text().count("S@"), 1 + 3);
    QCOMPARE(int(b.loopCount), 0);
}

void TestPreviewRules::replayNeedsSoundOrShownStrip_data()
{
    QTest::addColumn<bool>("sound");
    QTest::addColumn<bool>("animation");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("trace");
    QTest::addColumn<bool>("timer1");

    QTest::newRow("button only: nothing") << false << false << true << "" << false;
    QTest::newRow("hidden strip, no sound: nothing") << false << true << false << "" << false;
    QTest::newRow("sound only: the sound") << true << false << true << "S@0" << false;
    QTest::newRow("hidden strip with sound: sound and run")
        << true << true << false << "S@0 0@0" << true;
    QTest::newRow("shown strip, no sound: run") << false << true << true << "0@0" << true;
}

void TestPreviewRules::replayNeedsSoundOrShownStrip()
{
    QFETCH(bool, sound);
    QFETCH(bool, animation);
    QFETCH(bool, shown);
    QFETCH(QString, trace);
    QFETCH(bool, timer1);

    Bench b(100.0, 20.0, {false, false, false, sound, animation});
    b.visible = shown;
    b.value = 600;
    b.trace.clear();
    b.replay();
    QCOMPARE(b.text(), trace);
    QCOMPARE(b.timer1, timer1);
    QCOMPARE(int(b.value), animation && (sound || shown) ? 0 : 600);
}

void TestPreviewRules::replayRestartsFromFrameZero()
{
    // Pressing the button face during a run: the sound restarts, the run
    // goes back to frame 0 and the forward timer keeps its rhythm.
    Bench b(100.0, 20.0, {});
    b.start();
    b.runUntil(450);
    b.now = 450;
    b.replay();
    b.runUntil(60000);
    QCOMPARE(b.text(), run(3, 0, Sound::AtStart) + " S@450 0@450 1@600 2@800 3@1000 4@1200");
    QCOMPARE(b.focusMoves, 2);
}

QTEST_APPLESS_MAIN(TestPreviewRules)
#include "test_preview_rules.moc"
