// The animation preview in the real main window: "Test !" / "Done", the
// button face replay, the frame slider and the two step timers, on the
// platform fakes. Timer ticks are delivered by calling the timer handlers on
// a simulated clock (200 ms forward, 250 ms reverse), so whole tests run in
// no time. The shown frame is read from the frame view's pixels: the strips
// are painted in one colour per frame.
#include <QtTest>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include "app/main_window.h"
#include "gesture/number.h"
#include "platform/fake_platform.h"
#include "tests/support/controls.h"
#include "tests/support/fixtures.h"

using namespace mimecraft;
using mimecraft::testing::control;

namespace {

// The colours of makeGif's stripes, one per frame (frame k: colour k mod 8).
const QRgb FrameColours[8] = {
    qRgb(0, 0, 0),     qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(0, 0, 255),
    qRgb(255, 255, 0), qRgb(0, 255, 255), qRgb(255, 0, 255), qRgb(255, 255, 255),
};

constexpr int StripHeight = 30;

// One window on the fakes, with a simulated clock for its timers.
class Harness {
public:
    Harness()
        : fake(dir.path() + QStringLiteral("/program")),
          services(fake.platform()),
          form(services)
    {
        form.show();
        form.setWindowHeightTwips(5700);
    }

    QTemporaryDir dir;
    FakePlatform fake;
    Platform services;
    MainWindow form;

    int now = 0;
    int due1 = 0;
    int due2 = 0;
    QStringList trace;
    std::size_t soundsSeen = 0;

    // A strip of `frames` frames of w pixels, frame k in colour k mod 8.
    QString writeStrip(int frames, int w, int extraPixels = 0)
    {
        const QString path = dir.filePath(QStringLiteral("strip%1x%2.gif").arg(frames).arg(w));
        if (!testing::writeGif(path, frames * w + extraPixels, StripHeight, w))
            qFatal("cannot write the strip");
        return path;
    }

    QString writeSound()
    {
        const QString path = dir.filePath(QStringLiteral("sound.wav"));
        if (!testing::writeFile(path, testing::makeWav(2000)))
            qFatal("cannot write the sound");
        return path;
    }

    // What the animation command leaves behind: the frame width typed, the
    // animation named and loaded into the strip view.
    void chooseAnimation(const QString &path, const QString &width)
    {
        control<QLineEdit>(form, "txtAnWidth")->setText(width);
        control<QLineEdit>(form, "Text1")->setText(path);
        form.LoadAnimationStrip(path, lenientParse(width.toStdString()));
    }

    // Frame k when the frame view's left column has frame k's colour
    // (strips here have at most 8 frames); -1 for anything else.
    int shownFrame() const
    {
        const QPixmap &image = control<PictureBox>(form, "Picture2")->picture();
        if (image.isNull())
            return -1;
        const QRgb c = image.toImage().pixel(1, 0) | 0xFF000000u;
        for (int k = 0; k < 8; ++k)
            if (c == FrameColours[k])
                return k;
        return -1;
    }

    int soundCount() const { return int(fake.log.sounds().size()); }

    // Runs one handler at the current time: notes each sound started and
    // the frame shown afterwards, and keeps the timers' next ticks.
    template <typename F>
    void at(int t, F handler)
    {
        now = t;
        const bool on1 = control<QTimer>(form, "Timer1")->isActive();
        const bool on2 = control<QTimer>(form, "Timer2")->isActive();
        handler();
        if (control<QTimer>(form, "Timer1")->isActive() && (!on1 || due1 <= now))
            due1 = now + 200;
        if (control<QTimer>(form, "Timer2")->isActive() && (!on2 || due2 <= now))
            due2 = now + 250;
        const auto sounds = fake.log.sounds();
        for (; soundsSeen < sounds.size(); ++soundsSeen)
            trace << QStringLiteral("S@%1").arg(now);
        trace << QStringLiteral("%1@%2").arg(shownFrame()).arg(now);
    }

    void click5(int t = 0)
    {
        at(t, [this] { control<QPushButton>(form, "Command5")->click(); });
    }

    // Delivers the timers' ticks until both are off or the time limit; the
    // forward timer goes first when both are due together.
    void runUntil(int limit)
    {
        for (;;) {
            const bool on1 = control<QTimer>(form, "Timer1")->isActive();
            const bool on2 = control<QTimer>(form, "Timer2")->isActive();
            if (!on1 && !on2)
                return;
            const bool first = on1 && (!on2 || due1 <= due2);
            const int next = first ? due1 : due2;
            if (next > limit)
                return;
            if (first)
                at(next, [this] { form.onForwardTick(); });
            else
                at(next, [this] { form.onReverseTick(); });
        }
    }

    QString text() const { return trace.join(' '); }
};

// The trace of one forward run over `frames` frames from time t: the sound
// (when there is one) and frame 0 at t, then one frame every 200 ms.
QString run(int frames, int t, bool sound)
{
    QStringList parts;
    if (sound)
        parts << QStringLiteral("S@%1").arg(t);
    for (int k = 0; k < frames; ++k)
        parts << QStringLiteral("%1@%2").arg(k).arg(t + 200 * k);
    return parts.join(' ');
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

    const QString once = run(5, 0, true);
    QTest::newRow("plain: rest on the last frame") << false << false << false << "" << once;
    QTest::newRow("reverse: back to frame 0 at 250 ms")
        << false << true << false << "" << once + " 3@1050 2@1300 1@1550 0@1800";
    // A replayed run gives way to frame 0 within the tick that shows its last
    // frame; the last run rests on it.
    QString loopTrace;
    for (int r = 0; r < 6; ++r) {
        if (r)
            loopTrace += QLatin1Char(' ');
        loopTrace += run(4, 800 * r, true);
    }
    loopTrace += QStringLiteral(" 4@4800");
    QTest::newRow("loop: six runs, the sound with each")
        << true << false << false << "" << loopTrace;
    // The frames are those the strip was fitted to when it was loaded; a
    // width typed afterwards counts only when the strip is loaded again.
    QTest::newRow("loop, frame width retyped after loading: still six runs")
        << true << false << false << "40" << loopTrace;
    QTest::newRow("loop, one time only: a single run") << true << false << true << "" << once;
}

void TestPreviewWindow::wholeTest()
{
    QFETCH(bool, loop);
    QFETCH(bool, reverse);
    QFETCH(bool, oneTimeOnly);
    QFETCH(QString, retyped);
    QFETCH(QString, trace);

    Harness h;
    h.chooseAnimation(h.writeStrip(5, 20), QStringLiteral("20"));
    if (!retyped.isEmpty())
        control<QLineEdit>(h.form, "txtAnWidth")->setText(retyped);
    control<QLineEdit>(h.form, "Text2")->setText(h.writeSound());
    control<QCheckBox>(h.form, "chkLoop")->setChecked(loop);
    control<QCheckBox>(h.form, "chkReverse")->setChecked(reverse);
    control<QCheckBox>(h.form, "chkOneTimeOnly")->setChecked(oneTimeOnly);

    h.click5(0);
    h.runUntil(60000);

    QCOMPARE(h.text(), trace);
    QVERIFY(!control<QTimer>(h.form, "Timer1")->isActive());
    QVERIFY(!control<QTimer>(h.form, "Timer2")->isActive());
    QCOMPARE(control<QPushButton>(h.form, "Command5")->text(), QStringLiteral("Done"));
    QCOMPARE(h.form.loopCount(), 0);
    QCOMPARE(control<QScrollBar>(h.form, "HScroll1")->value(), reverse ? 0 : 4 * 300);
    for (const PlayedSound &s : h.fake.log.sounds())
        QVERIFY(!s.wait);
    QVERIFY(h.fake.log.messages().empty());
}

void TestPreviewWindow::startShowsTheViewsAndStopHidesThem()
{
    Harness h;
    QVERIFY(QTest::qWaitForWindowExposed(&h.form));
    QApplication::setActiveWindow(&h.form);
    h.chooseAnimation(h.writeStrip(5, 20), QStringLiteral("20"));
    control<QLineEdit>(h.form, "Text3")->setText(h.dir.filePath(QStringLiteral("button.gif")));
    const double tpp = h.form.twipsPerPixel();

    control<QScrollBar>(h.form, "HScroll1")->setValue(600); // left over from an earlier test
    h.click5();
    QCOMPARE(control<QPushButton>(h.form, "Command5")->text(), QStringLiteral("Done"));
    QCOMPARE(control<QPushButton>(h.form, "Command5")->toolTip(),
             QStringLiteral("Use PageUp and PageDown to change frames."));
    for (QWidget *w : {static_cast<QWidget *>(control<PictureBox>(h.form, "Picture1")),
                       static_cast<QWidget *>(control<PictureBox>(h.form, "Picture2")),
                       static_cast<QWidget *>(control<QScrollBar>(h.form, "HScroll1")),
                       static_cast<QWidget *>(control<QLabel>(h.form, "Label15")),
                       static_cast<QWidget *>(control<QToolButton>(h.form, "Command6"))})
        QVERIFY2(!w->isHidden(), qPrintable(w->objectName()));
    QCOMPARE(control<QScrollBar>(h.form, "HScroll1")->value(), 0);
    QCOMPARE(h.shownFrame(), 0);
    QVERIFY(control<QTimer>(h.form, "Timer1")->isActive());
    QVERIFY(!control<QTimer>(h.form, "Timer2")->isActive());
    QVERIFY(control<QScrollBar>(h.form, "HScroll1")->hasFocus());

    // The window grows by the strip's height and the margins; the slider
    // sits 100 twips below the strip.
    const double stripH = control<PictureBox>(h.form, "Picture1")->innerHeight() * tpp;
    QCOMPARE(stripH, StripHeight * tpp);
    QVERIFY2(qAbs(h.form.windowHeightTwips() - (stripH + 5700 + 150)) <= tpp,
             qPrintable(QString::number(h.form.windowHeightTwips())));
    QVERIFY(qAbs(control<QScrollBar>(h.form, "HScroll1")->y() * tpp
                 - (control<PictureBox>(h.form, "Picture1")->y() * tpp + stripH + 100))
            <= tpp);

    // Stop: everything hides, the window shrinks back, the timer runs on.
    h.click5(100);
    QCOMPARE(control<QPushButton>(h.form, "Command5")->text(), QStringLiteral("Test !"));
    QCOMPARE(control<QPushButton>(h.form, "Command5")->toolTip(), QString());
    for (QWidget *w : {static_cast<QWidget *>(control<PictureBox>(h.form, "Picture1")),
                       static_cast<QWidget *>(control<PictureBox>(h.form, "Picture2")),
                       static_cast<QWidget *>(control<QScrollBar>(h.form, "HScroll1")),
                       static_cast<QWidget *>(control<QLabel>(h.form, "Label15")),
                       static_cast<QWidget *>(control<QToolButton>(h.form, "Command6"))})
        QVERIFY2(w->isHidden(), qPrintable(w->objectName()));
    QVERIFY(qAbs(h.form.windowHeightTwips() - 5700) <= tpp);
    QVERIFY(control<QTimer>(h.form, "Timer1")->isActive());

    // The hidden run goes on to its end; a new start begins at frame 0.
    h.runUntil(60000);
    QCOMPARE(control<QScrollBar>(h.form, "HScroll1")->value(), 1200);
    h.click5(2000);
    QCOMPARE(control<QScrollBar>(h.form, "HScroll1")->value(), 0);
    QCOMPARE(h.shownFrame(), 0);
    QVERIFY(control<QTimer>(h.form, "Timer1")->isActive());
}

void TestPreviewWindow::narrowFramesAreNotAnimated()
{
    // Frames of 12 pixels: the strip and frame 0 show, no timer starts, and
    // PageDown does nothing (the slider's maximum is 0).
    Harness h;
    h.chooseAnimation(h.writeStrip(5, 12), QStringLiteral("12"));
    h.click5();
    QVERIFY(!control<PictureBox>(h.form, "Picture1")->isHidden());
    QCOMPARE(h.shownFrame(), 0);
    QVERIFY(!control<QTimer>(h.form, "Timer1")->isActive());
    QCOMPARE(control<QScrollBar>(h.form, "HScroll1")->maximum(), 0);
    control<QScrollBar>(h.form, "HScroll1")->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(control<QScrollBar>(h.form, "HScroll1")->value(), 0);
    QCOMPARE(h.shownFrame(), 0);
}

void TestPreviewWindow::oneFrameStripStopsOnFirstTick()
{
    Harness h;
    h.chooseAnimation(h.writeStrip(1, 20), QStringLiteral("20"));
    h.click5();
    QVERIFY(control<QTimer>(h.form, "Timer1")->isActive());
    h.runUntil(60000);
    QCOMPARE(h.text(), QStringLiteral("0@0 0@200"));
    QVERIFY(!control<QTimer>(h.form, "Timer1")->isActive());
}

void TestPreviewWindow::frameWidthBetween12And13()
{
    // 12.5 pixels: the forward timer runs although the slider's maximum is
    // 0; its step stops on frame 0, where the end rules end the run (and the
    // reverse run at once).
    Harness h;
    const QString path = h.dir.filePath(QStringLiteral("narrow.gif"));
    QVERIFY(testing::writeGif(path, 63, StripHeight, 13));
    h.chooseAnimation(path, QStringLiteral("12.5"));
    control<QCheckBox>(h.form, "chkReverse")->setChecked(true);
    QCOMPARE(control<QScrollBar>(h.form, "HScroll1")->maximum(), 0);
    h.click5();
    QVERIFY(control<QTimer>(h.form, "Timer1")->isActive());
    h.runUntil(60000);
    QCOMPARE(h.text(), QStringLiteral("0@0 0@200 0@450"));
    QCOMPARE(control<QScrollBar>(h.form, "HScroll1")->value(), 0);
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

    Harness h;
    h.chooseAnimation(h.writeStrip(5, 20), QStringLiteral("20"));
    if (sound)
        control<QLineEdit>(h.form, "Text2")->setText(h.writeSound());
    control<QCheckBox>(h.form, "chkLoop")->setChecked(true);
    h.click5(0);
    h.runUntil(500);
    h.click5(500);
    QVERIFY(control<PictureBox>(h.form, "Picture1")->isHidden());
    h.runUntil(60000);

    QCOMPARE(h.soundCount(), sounds);
    QCOMPARE(h.form.loopCount(), loopCount);
    QVERIFY(!control<QTimer>(h.form, "Timer1")->isActive());
    QCOMPARE(control<QScrollBar>(h.form, "HScroll1")->value(), 1200);
    QCOMPARE(control<QPushButton>(h.form, "Command5")->text(), QStringLiteral("Test !"));

    // The next test makes only the replays that are left.
    if (!sound) {
        h.trace.clear();
        h.click5(60000);
        h.runUntil(120000);
        QCOMPARE(h.form.loopCount(), 0);
        // The first run and N - 1 = 4 replays, resting on the last frame.
        QCOMPARE(h.trace.filter(QRegularExpression(QStringLiteral("^0@"))).size(), 5);
        QVERIFY(h.trace.last().startsWith(QStringLiteral("4@")));
    }
}

void TestPreviewWindow::pageKeysStepOneFrame()
{
    Harness h;
    QVERIFY(QTest::qWaitForWindowExposed(&h.form));
    h.chooseAnimation(h.writeStrip(5, 20), QStringLiteral("20"));
    h.click5();
    control<QTimer>(h.form, "Timer1")->stop();
    QCOMPARE(h.shownFrame(), 0);

    control<QScrollBar>(h.form, "HScroll1")->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(control<QScrollBar>(h.form, "HScroll1")->value(), 300);
    QCOMPARE(h.shownFrame(), 1);
    control<QScrollBar>(h.form, "HScroll1")->triggerAction(QAbstractSlider::SliderPageStepSub);
    QCOMPARE(h.shownFrame(), 0);

    // The keys themselves, on the focused slider.
    QTest::keyClick(control<QScrollBar>(h.form, "HScroll1"), Qt::Key_PageDown);
    QCOMPARE(h.shownFrame(), 1);
    QTest::keyClick(control<QScrollBar>(h.form, "HScroll1"), Qt::Key_PageDown);
    QCOMPARE(h.shownFrame(), 2);
    QTest::keyClick(control<QScrollBar>(h.form, "HScroll1"), Qt::Key_PageUp);
    QCOMPARE(h.shownFrame(), 1);
    QCOMPARE(control<QScrollBar>(h.form, "HScroll1")->value(), 300);

    // The arrow keys move one twip only: Right on, Left back.
    QTest::keyClick(control<QScrollBar>(h.form, "HScroll1"), Qt::Key_Right);
    QCOMPARE(control<QScrollBar>(h.form, "HScroll1")->value(), 301);
    control<QScrollBar>(h.form, "HScroll1")->setValue(300);
    QTest::keyClick(control<QScrollBar>(h.form, "HScroll1"), Qt::Key_Left);
    QCOMPARE(control<QScrollBar>(h.form, "HScroll1")->value(), 299);

    // Dragging the thumb draws as well.
    control<QScrollBar>(h.form, "HScroll1")->setSliderDown(true);
    control<QScrollBar>(h.form, "HScroll1")->setSliderPosition(900);
    control<QScrollBar>(h.form, "HScroll1")->setSliderDown(false);
    QCOMPARE(h.shownFrame(), 3);
}

void TestPreviewWindow::onlyAButton()
{
    Harness h;
    control<QLineEdit>(h.form, "Text3")->setText(h.dir.filePath(QStringLiteral("button.gif")));
    h.click5();
    QCOMPARE(control<QPushButton>(h.form, "Command5")->text(), QStringLiteral("Done"));
    QVERIFY(!control<QLabel>(h.form, "Label15")->isHidden());
    QVERIFY(!control<QToolButton>(h.form, "Command6")->isHidden());
    QVERIFY(control<PictureBox>(h.form, "Picture1")->isHidden());
    QCOMPARE(control<QPushButton>(h.form, "Command5")->toolTip(), QString());
    QVERIFY(!control<QTimer>(h.form, "Timer1")->isActive());

    // The button face replays nothing: no sound is named, no strip shown.
    control<QToolButton>(h.form, "Command6")->click();
    QCOMPARE(h.soundCount(), 0);
    QVERIFY(!control<QTimer>(h.form, "Timer1")->isActive());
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
    Harness h;
    control<QLineEdit>(h.form, "txtAnWidth")->setText(QStringLiteral("20"));
    const QString sound = exists ? h.writeSound() : h.dir.filePath(QStringLiteral("missing.wav"));
    control<QLineEdit>(h.form, "Text2")->setText(sound);
    h.click5();
    QCOMPARE(control<QPushButton>(h.form, "Command5")->text(), QStringLiteral("Test !"));
    QVERIFY(control<PictureBox>(h.form, "Picture1")->isHidden());
    QVERIFY(control<QToolButton>(h.form, "Command6")->isHidden());
    QVERIFY(!control<QTimer>(h.form, "Timer1")->isActive());
    QCOMPARE(control<QLineEdit>(h.form, "txtAnWidth")->text(), QStringLiteral("20"));
    QVERIFY(h.fake.log.messages().empty());
    QCOMPARE(h.soundCount(), exists ? 1 : 0);
    if (exists) {
        QCOMPARE(h.fake.log.sounds().front().path, sound);
        QVERIFY(!h.fake.log.sounds().front().wait);
    }
}

void TestPreviewWindow::nothingNamed()
{
    Harness h;
    control<QLineEdit>(h.form, "txtAnWidth")->setText(QStringLiteral("20"));
    h.click5();
    QCOMPARE(h.fake.log.messageTexts(), QStringList{QStringLiteral("Enter filename(s).")});
    const Message m = h.fake.log.messages().front();
    QCOMPARE(m.icon, MsgIcon::Information);
    QCOMPARE(m.title, std::string("Mimecraft"));
    QCOMPARE(m.buttons, MsgButtons::Ok);
    QCOMPARE(control<QLineEdit>(h.form, "txtAnWidth")->text(), QString());
    QCOMPARE(control<QPushButton>(h.form, "Command5")->text(), QStringLiteral("Test !"));
}

void TestPreviewWindow::animationWithoutFrameWidth()
{
    Harness h;
    const QString strip = h.writeStrip(5, 20);
    control<QLineEdit>(h.form, "Text1")->setText(strip);
    control<QLineEdit>(h.form, "Text3")->setText(h.dir.filePath(QStringLiteral("button.gif")));
    h.click5();
    QCOMPARE(h.fake.log.messageTexts(),
             QStringList{QStringLiteral("Fill in the Animation Width first.")});
    QCOMPARE(h.fake.log.messages().front().icon, MsgIcon::Exclamation);
    QCOMPARE(control<QPushButton>(h.form, "Command5")->text(), QStringLiteral("Test !"));
    QVERIFY(control<PictureBox>(h.form, "Picture1")->isHidden());
    QVERIFY(!control<QTimer>(h.form, "Timer1")->isActive());
    // The button face shown before the check stays shown.
    QVERIFY(!control<QToolButton>(h.form, "Command6")->isHidden());
}

void TestPreviewWindow::missingSoundFileIsNotPlayed()
{
    // A named sound whose file is gone: the run goes on without it, and the
    // loop still replays (a sound is named).
    Harness h;
    h.chooseAnimation(h.writeStrip(3, 20), QStringLiteral("20"));
    control<QLineEdit>(h.form, "Text2")->setText(h.dir.filePath(QStringLiteral("gone.wav")));
    control<QCheckBox>(h.form, "chkLoop")->setChecked(true);
    h.click5();
    h.runUntil(60000);
    QCOMPARE(h.soundCount(), 0);
    QCOMPARE(h.form.loopCount(), 0);
    // The first run and N = 3 replays, resting on the last frame.
    QCOMPARE(h.trace.filter(QRegularExpression(QStringLiteral("^0@"))).size(), 4);
    QCOMPARE(control<QScrollBar>(h.form, "HScroll1")->value(), 600);
}

void TestPreviewWindow::replayRestartsSoundAndRun()
{
    Harness h;
    h.chooseAnimation(h.writeStrip(5, 20), QStringLiteral("20"));
    control<QLineEdit>(h.form, "Text2")->setText(h.writeSound());
    h.click5(0);
    h.runUntil(450);
    h.at(450, [&] { control<QToolButton>(h.form, "Command6")->click(); });
    h.runUntil(60000);
    QCOMPARE(h.text(), run(3, 0, true) + QStringLiteral(" S@450 0@450 1@600 2@800 3@1000 4@1200"));
}

QTEST_MAIN(TestPreviewWindow)
#include "test_preview_window.moc"
