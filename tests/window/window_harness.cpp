// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/window/window_harness.h"
#include "tests/support/control_ids.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "tests/support/fixtures.h"

namespace mimecraft::testing {

namespace {

// Listed in the order the header gives for a strip's stripes, so index k is stripe k's colour;
// shownFrame looks up the frame view's pixel here.
const QRgb StripeColours[8] = {
    qRgb(0, 0, 0),     qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(0, 0, 255),
    qRgb(255, 255, 0), qRgb(0, 255, 255), qRgb(255, 0, 255), qRgb(255, 255, 255),
};

} // namespace

// Example: forwardRun(3, 100, RunSound::AtStart) gives "0@100 S@100 1@300 2@500"; with AtReplay
// the "S@100" comes first instead.
QString forwardRun(int frames, int t, RunSound sound)
{
    QStringList parts;
    if (sound == RunSound::AtReplay)
        parts << QStringLiteral("S@%1").arg(t);
    parts << QStringLiteral("0@%1").arg(t);
    if (sound == RunSound::AtStart)
        parts << QStringLiteral("S@%1").arg(t);
    // Frame k follows frame 0 by 200 ms per step, matching the forward timer's period.
    for (int k = 1; k < frames; ++k)
        parts << QStringLiteral("%1@%2").arg(k).arg(t + 200 * k);
    return parts.join(QLatin1Char(' '));
}

// The preview's timers on the simulated clock: forward every 200 ms,
// reverse every 250 ms.
class WindowHarness::ClockTimers : public PreviewTimers {
public:
    // Each tick notes sounds after it runs, so a sound the tick starts enters the trace at the
    // tick's time even when no frame is drawn.
    ClockTimers(WindowHarness &h)
        : clock_(h.clock)
    {
        PreviewController &preview = h.form.preview();
        ids_[Forward] = clock_.addTimer(200, [&h, &preview] {
            preview.forwardTick();
            h.noteSounds();
        });
        ids_[Reverse] = clock_.addTimer(250, [&h, &preview] {
            preview.reverseTick();
            h.noteSounds();
        });
    }

    void start(Timer t) override { clock_.start(ids_[t]); }
    void stop(Timer t) override { clock_.stop(ids_[t]); }
    bool isActive(Timer t) const override { return clock_.isActive(ids_[t]); }

private:
    SimulatedClock &clock_;
    // Indexed by the Timer value, Forward or Reverse, as start, stop and isActive use it.
    SimulatedClock::TimerId ids_[2] = {};
};

// Members start in their declaration order: dir, fake, services, form and clock come before
// timers_, which ClockTimers needs because it reads both form and clock.
WindowHarness::WindowHarness(bool shown)
    : fake(dir.path() + QStringLiteral("/program")),
      services(fake.platform()),
      form(services),
      timers_(std::make_unique<ClockTimers>(*this))
{
    form.preview().setTimers(*timers_);
    // noteSounds runs before the frame is listed, so a sound started before the draw appears ahead
    // of that frame in the trace.
    QObject::connect(&form.preview(), &PreviewController::frameDrawn, &form, [this] {
        noteSounds();
        trace << QStringLiteral("%1@%2").arg(shownFrame()).arg(clock.now());
    });
    if (shown) {
        form.show();
        // The height is set after show.
        form.setWindowHeightTwips(5700);
    }
}

WindowHarness::~WindowHarness() = default;

// The file name carries all three arguments, so strips that differ in any of them do not overwrite
// each other, e.g. strip(200, 40) writes "strip200-40-0.gif".
QString WindowHarness::strip(int pixels, int stripe, qsizetype fileBytes)
{
    QByteArray gif = makeGif(pixels, StripHeight, stripe);
    if (fileBytes > 0) {
        // Padding only grows the file; fileBytes must be at least the GIF's own size.
        Q_ASSERT(gif.size() <= fileBytes);
        gif.append(QByteArray(fileBytes - gif.size(), '\0'));
    }
    const QString p =
        path(QStringLiteral("strip%1-%2-%3.gif").arg(pixels).arg(stripe).arg(fileBytes));
    if (!writeFile(p, gif))
        qFatal("cannot write the strip");
    return p;
}

QString WindowHarness::sound(qsizetype fileBytes)
{
    const QString p = path(QStringLiteral("sound%1.wav").arg(fileBytes));
    // makeWav is given fileBytes less 44, so the default 2044 passes 2000.
    if (!writeFile(p, makeWav(int(fileBytes - 44))))
        qFatal("cannot write the sound");
    return p;
}

QString WindowHarness::button()
{
    const QString p = path(QStringLiteral("button.gif"));
    if (!writeFile(p, makeGif(20, 20, 5)))
        qFatal("cannot write the button");
    return p;
}

void WindowHarness::chooseAnimation(const QString &file, const QString &frameWidth)
{
    control<QLineEdit>(ids::FrameWidth)->setText(frameWidth);
    fake.fileDialogs.choose(file);
    control<QPushButton>(ids::AnimationFile)->click();
}

void WindowHarness::chooseSound(const QString &file)
{
    fake.fileDialogs.choose(file);
    control<QPushButton>(ids::SoundFile)->click();
}

void WindowHarness::chooseButton(const QString &file)
{
    fake.fileDialogs.choose(file);
    control<QPushButton>(ids::ButtonFile)->click();
}

int WindowHarness::shownFrame() const
{
    const QPixmap &image = control<PictureBox>(ids::FrameView)->picture();
    if (image.isNull())
        return -1;
    // Alpha is forced opaque so that only the colour is compared; the pixel read is column 1 of
    // the top row.
    const QRgb c = image.toImage().pixel(1, 0) | 0xFF000000u;
    for (int k = 0; k < 8; ++k)
        if (c == StripeColours[k])
            return k;
    return -1;
}

void WindowHarness::noteSounds()
{
    const auto sounds = fake.log.sounds();
    // soundsNoted_ counts the logged sounds already in the trace, so each sound is listed once,
    // however often this runs.
    for (; soundsNoted_ < sounds.size(); ++soundsNoted_)
        trace << QStringLiteral("S@%1").arg(clock.now());
}

void WindowHarness::at(int ms, const std::function<void()> &event)
{
    // The clock is set before the event, so frames drawn and sounds started by it carry the time
    // ms.
    clock.setNow(ms);
    event();
    noteSounds();
}

void WindowHarness::clickTest(int ms)
{
    at(ms, [this] { control<QPushButton>(ids::Test)->click(); });
}

void WindowHarness::clickButtonFace(int ms)
{
    at(ms, [this] { control<QToolButton>(ids::ButtonFace)->click(); });
}

void WindowHarness::runUntil(int limitMs)
{
    clock.runUntil(limitMs);
}

bool WindowHarness::forwardTimerOn() const
{
    return timers_->isActive(PreviewTimers::Forward);
}

bool WindowHarness::reverseTimerOn() const
{
    return timers_->isActive(PreviewTimers::Reverse);
}

} // namespace mimecraft::testing
