// SPDX-License-Identifier: GPL-3.0-or-later
// The animation preview in the real main window, on the real timers: loads a
// strip of 101 frames, presses "Test !" and lets the forward timer step
// through 100 frames. Prints the intervals between the ticks (median, mean
// and worst deviation from 200 ms), the process's CPU time while the
// preview runs, and the cost of one tick handler (step and one frame copy)
// called back to back.
//
//   bench_preview [TICKS]
//
// Run it on a display (xvfb-run) to include the window's repaints, or with
// QT_QPA_PLATFORM=offscreen.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include "app/main_window.h"
#include "tests/support/control_ids.h"
#include "tests/support/controls.h"
#include "tests/support/fake_platform.h"
#include "tests/support/fixtures.h"

using namespace mimecraft;
using mimecraft::testing::control;

namespace {

double processCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int ticks = argc > 1 ? std::max(2, std::atoi(argv[1])) : 100;
    constexpr int FrameWidth = 20;
    const int frames = ticks + 1;

    QTemporaryDir dir;
    const QString strip = dir.filePath(QStringLiteral("strip.gif"));
    if (!testing::writeGif(strip, frames * FrameWidth, 40, FrameWidth)) {
        std::fprintf(stderr, "cannot write the strip\n");
        return 1;
    }

    FakePlatform fake(dir.filePath(QStringLiteral("program")));
    Platform services = fake.platform();
    MainWindow form(services);
    form.show();
    form.setWindowHeightTwips(5700);
    control<QLineEdit>(form, ids::FrameWidth)->setText(QString::number(FrameWidth));
    control<QLineEdit>(form, ids::AnimationPath)->setText(strip);
    form.loadAnimationStrip(strip, FrameWidth);
    if (control<QScrollBar>(form, ids::FrameSlider)->maximum()
        != (frames - 1) * FrameWidth * form.twipsPerPixel()) {
        std::fprintf(stderr, "unexpected slider maximum %d\n",
                     control<QScrollBar>(form, ids::FrameSlider)->maximum());
        return 1;
    }

    std::vector<qint64> at; // nanoseconds since the start, one per tick
    at.reserve(std::size_t(ticks));
    QElapsedTimer clock;
    double cpuStart = 0;
    double cpuEnd = 0;
    qint64 wallEnd = 0;

    // Runs after the window's own tick handler (connected first).
    QObject::connect(control<QTimer>(form, ids::ForwardTimer), &QTimer::timeout, &form, [&] {
        at.push_back(clock.nsecsElapsed());
        if (!control<QTimer>(form, ids::ForwardTimer)->isActive()) {
            cpuEnd = processCpuMs();
            wallEnd = clock.nsecsElapsed();
            QTimer::singleShot(0, &app, [] { QCoreApplication::exit(0); });
        }
    });
    QTimer::singleShot(200, &form, [&] {
        clock.start();
        cpuStart = processCpuMs();
        control<QPushButton>(form, ids::Test)->click();
    });
    // A guard against a preview that never ends.
    QTimer::singleShot(ticks * 200 + 10000, &app, [] { QCoreApplication::exit(1); });
    if (app.exec() != 0) {
        std::fprintf(stderr, "the preview did not end (%zu ticks seen)\n", at.size());
        return 1;
    }

    // Intervals: from the start to the first tick, then tick to tick.
    std::vector<double> intervals;
    qint64 previous = 0;
    for (qint64 t : at) {
        intervals.push_back(double(t - previous) / 1e6);
        previous = t;
    }
    std::vector<double> sorted = intervals;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted.size() % 2
                              ? sorted[sorted.size() / 2]
                              : (sorted[sorted.size() / 2 - 1] + sorted[sorted.size() / 2]) / 2;
    double worst = 0;
    std::size_t worstAt = 0;
    double sum = 0;
    for (std::size_t i = 0; i < intervals.size(); ++i) {
        if (std::abs(intervals[i] - 200.0) > worst) {
            worst = std::abs(intervals[i] - 200.0);
            worstAt = i;
        }
        sum += intervals[i];
    }
    const auto offBy10 = std::count_if(intervals.begin(), intervals.end(),
                                       [](double v) { return std::abs(v - 200.0) > 10.0; });
    const double p95 = sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
    const double wallMs = double(wallEnd) / 1e6;
    const double cpuMs = cpuEnd - cpuStart;

    std::printf("platform: %s\n", qPrintable(QGuiApplication::platformName()));
    std::printf("ticks: %zu (strip of %d frames, frame %d shown at the end)\n", at.size(), frames,
                control<QScrollBar>(form, ids::FrameSlider)->value()
                    / (FrameWidth * int(form.twipsPerPixel())));
    std::printf(
        "interval: median %.2f ms, mean %.2f ms, 95th percentile %.2f ms, shortest %.2f ms\n",
        median, sum / double(intervals.size()), p95, sorted.front());
    std::printf("worst deviation from 200 ms: %.2f ms (interval %zu); %td of %zu intervals off by "
                "more than 10 ms\n",
                worst, worstAt + 1, offBy10, intervals.size());
    std::printf("preview: %.0f ms wall, %.1f ms CPU (%.2f %% of one core)\n", wallMs, cpuMs,
                100.0 * cpuMs / wallMs);

    // The tick handler alone: step one frame and copy it, back to back.
    const int calls = 20000;
    int done = 0;
    const double cpuBefore = processCpuMs();
    QElapsedTimer handler;
    handler.start();
    while (done < calls) {
        control<QScrollBar>(form, ids::FrameSlider)->setValue(0);
        control<QTimer>(form, ids::ForwardTimer)->start();
        for (int k = 0; k < ticks && done < calls; ++k, ++done)
            form.preview().forwardTick();
    }
    control<QTimer>(form, ids::ForwardTimer)->stop();
    const double perTickUs = double(handler.nsecsElapsed()) / 1e3 / calls;
    std::printf("tick handler: %.2f us per tick (%d calls, %.1f ms CPU)\n", perTickUs, calls,
                processCpuMs() - cpuBefore);
    return 0;
}
