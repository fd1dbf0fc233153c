// SPDX-License-Identifier: GPL-3.0-or-later
// The preview's tick rules on their own: where a step goes from any
// position, when a timer stops, and where the focus goes. Whole runs of the
// rules are played through the real preview in tests/window.
#include <QtTest>

#include "media/preview_rules.h"
#include "media/strip_geometry.h"

using namespace mimecraft;

namespace {

// A strip of 5 frames of 20 pixels at 15 twips per pixel: one frame is 300
// twips, the last one starts at 1200.
PreviewState fiveFrames()
{
    PreviewState s;
    s.largeChange = 300;
    s.maximum = 1200;
    s.stripWidth = 1500.0;
    s.frameViewWidth = 300.0F;
    s.frameWidth = 20.0;
    s.animationNamed = true;
    s.soundNamed = true;
    return s;
}

} // namespace

class TestPreviewRules : public QObject {
    Q_OBJECT

private slots:
    void fiveFramesAsFitted();
    void stepsStayOnFramesInRange_data();
    void stepsStayOnFramesInRange();
    void focusGoesToTheShownSlider_data();
    void focusGoesToTheShownSlider();
};

void TestPreviewRules::fiveFramesAsFitted()
{
    // The state above is what fitting such a strip gives.
    const StripGeometry g = stripGeometry(100.0, 15.0, 20.0);
    QCOMPARE(g.largeChange.value(), std::int16_t(300));
    QCOMPARE(g.maximum.value(), std::int16_t(1200));
    QCOMPARE(g.frameWidth, 300.0F);
    QCOMPARE(previewFrameCount(fiveFrames()), std::int64_t(5));
}

void TestPreviewRules::stepsStayOnFramesInRange_data()
{
    QTest::addColumn<bool>("forward");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("timerStops");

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

    PreviewState s = fiveFrames();
    s.position = std::int16_t(from);
    s.forwardTimer = forward;
    s.reverseTimer = !forward;
    const PreviewActions actions = forward ? previewForwardTick(s) : previewReverseTick(s);
    QCOMPARE(int(s.position), to);
    QCOMPARE(forward ? !s.forwardTimer : !s.reverseTimer, timerStops);
    for (const PreviewAction &a : actions)
        if (a.step == PreviewStep::SetPosition)
            QVERIFY(a.position >= 0 && a.position <= 1200);
}

void TestPreviewRules::focusGoesToTheShownSlider_data()
{
    QTest::addColumn<bool>("replay");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("focusAt"); // the index of the focus move, -1 for none

    // A start moves the focus last, a replay first; only to a shown slider.
    QTest::newRow("start, shown") << false << true << 3;
    QTest::newRow("start, hidden") << false << false << -1;
    QTest::newRow("replay, shown") << true << true << 0;
    QTest::newRow("replay, hidden") << true << false << -1;
}

void TestPreviewRules::focusGoesToTheShownSlider()
{
    QFETCH(bool, replay);
    QFETCH(bool, shown);
    QFETCH(int, focusAt);

    PreviewState s = fiveFrames();
    s.position = 600;
    s.stripVisible = shown;
    s.scrollVisible = shown;
    const PreviewActions actions = replay ? previewReplay(s) : previewStart(s);
    int at = -1;
    for (qsizetype i = 0; i < qsizetype(actions.size()); ++i)
        if (actions[std::size_t(i)].step == PreviewStep::FocusScrollBar)
            at = int(i);
    QCOMPARE(at, focusAt);
}

QTEST_APPLESS_MAIN(TestPreviewRules)
#include "test_preview_rules.moc"
