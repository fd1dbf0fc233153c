// SPDX-License-Identifier: GPL-3.0-or-later
// One main window on the platform fakes, for the window tests: a folder for
// the user's media files, the media commands driven through the fake file
// dialog, and the preview's timers on the simulated clock. The preview's
// trace lists every frame drawn ("k@t": frame k at t ms, read from the frame
// view's pixels) and every sound started ("S@t"), in the order they happen.
#pragma once

#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

#include "app/main_window.h"
#include "tests/support/controls.h"
#include "tests/support/fake_platform.h"
#include "tests/support/simulated_clock.h"

namespace mimecraft::testing {

// How a preview run's sound starts in an expected trace: not at all, after
// frame 0 is shown (a test started with "Test !") or before the run goes back
// to frame 0 (a replay).
enum class RunSound { None, AtStart, AtReplay };

// The trace of one forward run of `frames` frames starting at `t` ms:
// "0@t 1@t+200 ...", with the sound where `sound` puts it.
QString forwardRun(int frames, int t, RunSound sound);

class WindowHarness {
public:
    // The strips' height in pixels.
    static constexpr int StripHeight = 30;

    // shown: the window is shown at once, 5700 twips high.
    explicit WindowHarness(bool shown = true);
    ~WindowHarness();

    QTemporaryDir dir;
    FakePlatform fake;
    Platform services;
    MainWindow form;
    SimulatedClock clock;

    template <typename Control>
    Control *control(const char *id) const
    {
        return testing::control<Control>(form, id);
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    // A strip `pixels` wide in stripes of `stripe` pixels, stripe k in
    // colour k mod 8 (black, red, green, blue, yellow, cyan, magenta, white),
    // padded after its end to `fileBytes` bytes when given.
    QString strip(int pixels, int stripe, qsizetype fileBytes = 0);
    // A sound file of `fileBytes` bytes, and a 20 x 20 button.
    QString sound(qsizetype fileBytes = 2044);
    QString button();

    // The media commands, answered through the fake file dialog.
    void chooseAnimation(const QString &file, const QString &frameWidth = QStringLiteral("40"));
    void chooseSound(const QString &file);
    void chooseButton(const QString &file);

    // The frame the frame view shows: k when its left column has stripe k's
    // colour (strips here have at most 8 stripes), -1 for anything else.
    int shownFrame() const;

    // Runs an event of the user's at `ms` on the simulated clock.
    void at(int ms, const std::function<void()> &event);
    // "Test !" / "Done" and the button face at `ms`.
    void clickTest(int ms = 0);
    void clickButtonFace(int ms);
    // Delivers the preview timers' ticks until both are off or the limit.
    void runUntil(int limitMs);
    bool forwardTimerOn() const;
    bool reverseTimerOn() const;

    QStringList trace;
    QString traceText() const { return trace.join(QLatin1Char(' ')); }
    int soundCount() const { return int(fake.log.sounds().size()); }

private:
    class ClockTimers;
    void noteSounds();

    std::unique_ptr<ClockTimers> timers_;
    std::size_t soundsNoted_ = 0;
};

} // namespace mimecraft::testing
