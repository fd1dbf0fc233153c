// SPDX-License-Identifier: GPL-3.0-or-later
#include "sink_recorder.h"

#include <atomic>
#include <thread>

#include <QProcess>
#include <QStandardPaths>

namespace mimecraft::testing {

// Remembers whether PULSE_SERVER was set and to what, so the destructor restores the exact earlier
// state: an unset variable is unset again rather than left empty. The socket path lies inside
// dir_, where no such file is ever made.
NoSoundServer::NoSoundServer()
    : had_(qEnvironmentVariableIsSet("PULSE_SERVER")),
      saved_(qgetenv("PULSE_SERVER"))
{
    qputenv("PULSE_SERVER", ("unix:" + dir_.path() + "/no-such.sock").toLocal8Bit());
}

NoSoundServer::~NoSoundServer()
{
    if (had_)
        qputenv("PULSE_SERVER", saved_);
    else
        qunsetenv("PULSE_SERVER");
}

// Checks run in order and the first failing one gives the reason. The sink test looks for the name
// between tabs in pactl's short listing, so a sink whose name only begins with "ci" doesn't count.
QString sinkRecorderProblem()
{
    if (qEnvironmentVariableIsEmpty("PULSE_SERVER"))
        return QStringLiteral("PULSE_SERVER is not set: no private sound server to record from");
    for (const char *tool : {"parec", "pactl"}) {
        if (QStandardPaths::findExecutable(QLatin1String(tool)).isEmpty())
            return QStringLiteral("%1 is not installed").arg(QLatin1String(tool));
    }
    QProcess probe;
    probe.start(QStringLiteral("pactl"),
                {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sinks")});
    if (!probe.waitForFinished(5000) || probe.exitCode() != 0)
        return QStringLiteral("the sound server in PULSE_SERVER can't be reached");
    if (!probe.readAllStandardOutput().contains("\tci\t"))
        return QStringLiteral("the sound server has no null sink \"ci\"");
    return {};
}

QByteArray recordSink(const std::function<void()> &action, const SinkRecording &how)
{
    QProcess recorder;
    recorder.start(QStringLiteral("parec"),
                   {QStringLiteral("--latency-msec=10"), QStringLiteral("-d"),
                    QStringLiteral("ci.monitor"), QStringLiteral("--format=s16le"),
                    QStringLiteral("--channels=2"),
                    QStringLiteral("--rate=%1").arg(SinkRecordRate)});
    QByteArray raw;
    if (!recorder.waitForStarted(5000))
        return raw;
    // Wait until the recording runs (and has its lead-in).
    const qsizetype leadInBytes = qsizetype(SinkRecordRate) * 4 * how.leadInMs / 1000;
    QElapsedTimer timer;
    timer.start();
    while ((raw.isEmpty() || raw.size() < leadInBytes) && timer.elapsed() < 5000) {
        recorder.waitForReadyRead(10);
        raw += recorder.readAllStandardOutput();
    }
    // Dropping what came first makes `clock`, started next, count from the first sample kept.
    if (how.leadInMs == 0)
        raw.clear();
    if (how.clock)
        how.clock->start();
    std::atomic<bool> done = false;
    std::thread player([&] {
        action();
        done = true;
    });
    // The pipe is drained here while `action` runs on its own thread, so parec never blocks on a
    // full pipe.
    while (!done) {
        recorder.waitForReadyRead(10);
        raw += recorder.readAllStandardOutput();
    }
    player.join();
    timer.restart();
    while (timer.elapsed() < how.tailMs) {
        recorder.waitForReadyRead(10);
        raw += recorder.readAllStandardOutput();
    }
    // Output still buffered after terminate() is read last, so the end of the tail is kept.
    recorder.terminate();
    recorder.waitForFinished(3000);
    raw += recorder.readAllStandardOutput();
    return raw;
}

} // namespace mimecraft::testing
