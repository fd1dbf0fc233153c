// SPDX-License-Identifier: GPL-3.0-or-later
// The private sound server the sound tests play into: PulseAudio with a null
// sink "ci", whose monitor is recorded with parec to prove what was heard.
#pragma once

#include <functional>

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QTemporaryDir>

namespace mimecraft::testing {

// Points PULSE_SERVER at a socket that doesn't exist for as long as it lives.
class NoSoundServer {
public:
    NoSoundServer();
    ~NoSoundServer();
    NoSoundServer(const NoSoundServer &) = delete;
    NoSoundServer &operator=(const NoSoundServer &) = delete;

private:
    QTemporaryDir dir_;
    bool had_;
    QByteArray saved_;
};

// Why the sink "ci" can't be recorded from (no PULSE_SERVER, no parec or
// pactl, no such server or sink); empty when it can.
QString sinkRecorderProblem();

// Samples a second of the recordings: 16-bit little-endian stereo.
inline constexpr int SinkRecordRate = 16000;

struct SinkRecording {
    // Recorded before `action` starts and kept; 0 drops whatever came before
    // and starts `clock` with the first sample that counts.
    int leadInMs = 0;
    // Recorded after `action` has returned.
    int tailMs = 0;
    QElapsedTimer *clock = nullptr;
};

// Records the sink's monitor while `action` runs on another thread (it may
// block, as a waiting play does; the recording is read meanwhile so that the
// recorder never stalls).
QByteArray recordSink(const std::function<void()> &action, const SinkRecording &how);

} // namespace mimecraft::testing

// The playback tests need the private sound server and its recorder. A
// playback run (MIMECRAFT_SOUND_REQUIRED set) fails without them; the plain
// run, which has no sound server on purpose, skips them.
#define REQUIRE_SOUND_RECORDER(problem)                                                            \
    do {                                                                                           \
        const QString why = (problem);                                                             \
        if (!why.isEmpty()) {                                                                      \
            if (qEnvironmentVariableIsSet("MIMECRAFT_SOUND_REQUIRED"))                             \
                QFAIL(qPrintable(why));                                                            \
            QSKIP(qPrintable(why));                                                                \
        }                                                                                          \
    } while (false)
