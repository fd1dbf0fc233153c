// SPDX-License-Identifier: GPL-3.0-or-later
// PulseSoundService: bounded waits without a sound server, and, beside a
// private PulseAudio server with a null sink "ci", proof from a recording of
// the sink's monitor that sounds come out whole, in every WAV encoding, that a
// waiting play returns only after its sound has ended, and that a new sound or
// stop() cuts the one playing.
#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>
#include <vector>

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sndfile.h>

#include "platform/qt_platform.h"
#include "platform/wav_format.h"
#include "tests/support/fixtures.h"
#include "tests/support/sink_recorder.h"

using namespace mimecraft;
using mimecraft::testing::makeEncodedToneWav;
using mimecraft::testing::makeToneWav;
using mimecraft::testing::NoSoundServer;
using mimecraft::testing::recordSink;
using mimecraft::testing::sinkRecorderProblem;
using mimecraft::testing::SinkRecordRate;

namespace {

constexpr int RecordRate = SinkRecordRate;
constexpr int WindowMs = 2;

// Peak level (0..1) of each 2 ms window of a sound's samples, over all its
// channels or over one.
std::vector<double> envelope(const WavSound &sound, int channel = -1)
{
    const int window = std::max(1, sound.sampleRate * WindowMs / 1000);
    const int frameBytes = sound.frameBytes();
    const qsizetype frames = sound.dataLength / frameBytes;
    const auto *data = reinterpret_cast<const unsigned char *>(sound.samples());
    std::vector<double> peaks;
    for (qsizetype start = 0; start < frames; start += window) {
        double peak = 0;
        for (qsizetype f = start; f < std::min(frames, start + window); ++f) {
            for (int c = 0; c < sound.channels; ++c) {
                if (channel >= 0 && c != channel)
                    continue;
                double v;
                if (sound.bitsPerSample == 8) {
                    v = (int(data[f * frameBytes + c]) - 128) / 128.0;
                } else {
                    const auto *p = data + f * frameBytes + c * 2;
                    v = qint16(quint16(p[0] | (p[1] << 8))) / 32768.0;
                }
                peak = std::max(peak, std::abs(v));
            }
        }
        peaks.push_back(peak);
    }
    return peaks;
}

// The recording: signed 16-bit stereo samples.
WavSound recordedSound(const QByteArray &raw)
{
    WavSound s;
    s.image = raw;
    s.dataOffset = 0;
    s.dataLength = raw.size() / 4 * 4;
    s.channels = 2;
    s.sampleRate = RecordRate;
    s.bitsPerSample = 16;
    return s;
}

// A 16-bit stereo tone heard on the right channel only.
QByteArray rightOnlyTone(int milliseconds, double level)
{
    QByteArray wav = makeToneWav(milliseconds, 44100, 16, 2, level);
    for (qsizetype at = 44; at + 4 <= wav.size(); at += 4) {
        wav[at] = 0;
        wav[at + 1] = 0;
    }
    return wav;
}

struct Span {
    int first = -1; // window index
    int last = -1;
    bool found() const { return first >= 0; }
    int lengthMs() const { return found() ? (last - first + 1) * WindowMs : 0; }
};

// The windows from the first to the last one louder than `level`, searched
// from window `from` on.
Span loudSpan(const std::vector<double> &peaks, double level, int from = 0)
{
    Span s;
    for (int i = std::max(0, from); i < int(peaks.size()); ++i) {
        if (peaks[std::size_t(i)] > level) {
            if (s.first < 0)
                s.first = i;
            s.last = i;
        }
    }
    return s;
}

// Windows louder than `level` between two window indexes.
int loudWindows(const std::vector<double> &peaks, double level, int from, int to)
{
    int n = 0;
    for (int i = std::max(0, from); i < std::min(to, int(peaks.size())); ++i)
        n += peaks[std::size_t(i)] > level;
    return n;
}

// Records the sink while `action` runs, with 100 ms before it and 400 ms after.
QByteArray record(const std::function<void()> &action)
{
    return recordSink(action, {.leadInMs = 100, .tailMs = 400});
}

double peakOf(const std::vector<double> &peaks)
{
    return peaks.empty() ? 0 : *std::max_element(peaks.begin(), peaks.end());
}

} // namespace

class TestPulseSound : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    // Without a sound server.
    void noServerWaitingPlayIsBounded();
    void noServerAsyncPlayReturnsAtOnce();
    void malformedSoundReturnsAtOnce();
    void destructorEndsPlayingSound();

    // Beside the private server.
    void playbackWaitingPlayIsWholeAndEndsBeforeReturn();
    void playbackEveryEncodingWhole_data();
    void playbackEveryEncodingWhole();
    void playbackNewSoundCutsPlayingOne();
    void playbackStopSilences();

private:
    QByteArray resourceSound_;
};

void TestPulseSound::initTestCase()
{
    // The splash sound of the program's resources when it is there, else a
    // tone of the same format and about the same length.
    QFile file(QStringLiteral(MIMECRAFT_SOURCE_DIR "/media-resources/sounds/16.wav"));
    if (file.open(QIODevice::ReadOnly))
        resourceSound_ = file.readAll();
    if (!parseWav(resourceSound_))
        resourceSound_ = makeToneWav(600, 8000, 8, 1, 0.8);
}

void TestPulseSound::noServerWaitingPlayIsBounded()
{
    NoSoundServer noServer;
    const QByteArray wav = makeToneWav(600, 11025, 8, 1, 0.5);

    PulseSoundService sound;
    QElapsedTimer timer;
    timer.start();
    sound.playWav(wav, true);
    QVERIFY2(timer.elapsed() < 600 + PulseSoundService::WaitMarginMs,
             qPrintable(QString::number(timer.elapsed())));
}

void TestPulseSound::noServerAsyncPlayReturnsAtOnce()
{
    NoSoundServer noServer;
    const QByteArray wav = makeToneWav(2000, 11025, 8, 1, 0.5);

    PulseSoundService sound;
    QElapsedTimer timer;
    timer.start();
    sound.playWav(wav, false);
    sound.playWav(wav, false);
    QVERIFY2(timer.elapsed() < 300, qPrintable(QString::number(timer.elapsed())));
}

void TestPulseSound::malformedSoundReturnsAtOnce()
{
    // Nothing to play: a waiting play of it doesn't wait, whatever the server.
    PulseSoundService sound;
    QElapsedTimer timer;
    timer.start();
    sound.playWav(QByteArray("RIFF\x10\0\0\0WAVEdata", 16), true);
    sound.playWav(QByteArray(), true);
    sound.playWavFile(QStringLiteral("/nonexistent/folder/sound.wav"), true);
    QVERIFY2(timer.elapsed() < 300, qPrintable(QString::number(timer.elapsed())));
}

void TestPulseSound::destructorEndsPlayingSound()
{
    // A long sound in the background doesn't hold up the program's exit.
    QElapsedTimer timer;
    timer.start();
    {
        PulseSoundService sound;
        sound.playWav(makeToneWav(5000, 8000, 8, 1, 0.5), false);
        QThread::msleep(100);
    }
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
}

void TestPulseSound::playbackWaitingPlayIsWholeAndEndsBeforeReturn()
{
    REQUIRE_SOUND_RECORDER(sinkRecorderProblem());

    const std::vector<double> expected = envelope(*parseWav(resourceSound_));
    const double peak = peakOf(expected);
    QVERIFY(peak > 0.05);
    // Everything above 2% of the peak (and above the 8-bit quantisation
    // noise) counts as sound.
    const double level = std::max(peak / 50, 2.5 / 128);
    const Span expectedSpan = loudSpan(expected, level);

    // The mono sound is heard on both channels. A tone on the right channel
    // only follows at once: had the first play returned before its sound
    // ended, the second would have cut the first one's end off.
    const int toneMs = 300;
    const QByteArray tone = rightOnlyTone(toneMs, 0.5);

    PulseSoundService sound;
    const WavSound recording = recordedSound(record([&] {
        sound.playWav(resourceSound_, true);
        sound.playWav(tone, true);
    }));
    const std::vector<double> left = envelope(recording, 0);
    const std::vector<double> right = envelope(recording, 1);

    const Span span = loudSpan(left, level);
    QVERIFY2(span.found(), "nothing was recorded");
    qDebug("sound: %d ms above %.3f, recorded %d ms", expectedSpan.lengthMs(), level,
           span.lengthMs());
    QVERIFY2(std::abs(span.lengthMs() - expectedSpan.lengthMs()) <= 10,
             qPrintable(QStringLiteral("expected %1 ms, recorded %2 ms")
                            .arg(expectedSpan.lengthMs())
                            .arg(span.lengthMs())));
    // Nothing was muted or cut short.
    QVERIFY(peakOf(left) > peak * 0.8);

    // The right-only tone came after the sound, whole.
    const Span toneSpan = loudSpan(right, 0.25, span.last + 1);
    QVERIFY2(toneSpan.found(), "the second sound was not heard");
    QVERIFY2(std::abs(toneSpan.lengthMs() - toneMs) <= 10,
             qPrintable(QStringLiteral("second sound: %1 ms").arg(toneSpan.lengthMs())));
    QCOMPARE(loudWindows(right, 0.25, 0, span.first), 0);
}

void TestPulseSound::playbackEveryEncodingWhole_data()
{
    QTest::addColumn<int>("encoding");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");

    QTest::newRow("8-bit PCM") << int(SF_FORMAT_PCM_U8) << 11025 << 1;
    QTest::newRow("16-bit PCM") << int(SF_FORMAT_PCM_16) << 22050 << 1;
    QTest::newRow("24-bit PCM stereo") << int(SF_FORMAT_PCM_24) << 44100 << 2;
    QTest::newRow("float") << int(SF_FORMAT_FLOAT) << 22050 << 1;
    QTest::newRow("mu-law") << int(SF_FORMAT_ULAW) << 8000 << 1;
    QTest::newRow("A-law") << int(SF_FORMAT_ALAW) << 8000 << 1;
    QTest::newRow("IMA ADPCM") << int(SF_FORMAT_IMA_ADPCM) << 11025 << 1;
    QTest::newRow("MS ADPCM") << int(SF_FORMAT_MS_ADPCM) << 22050 << 1;
    QTest::newRow("GSM 6.10") << int(SF_FORMAT_GSM610) << 8000 << 1;
}

void TestPulseSound::playbackEveryEncodingWhole()
{
    REQUIRE_SOUND_RECORDER(sinkRecorderProblem());
    QFETCH(int, encoding);
    QFETCH(int, rate);
    QFETCH(int, channels);

    const int toneMs = 400;
    const QByteArray wav = makeEncodedToneWav(encoding, toneMs, rate, channels, 0.5);

    PulseSoundService sound;
    const std::vector<double> recorded =
        envelope(recordedSound(record([&] { sound.playWav(wav, true); })));

    // Heard at its level, from its first to its last sample.
    const Span span = loudSpan(recorded, 0.1);
    QVERIFY2(span.found(), "nothing was recorded");
    QVERIFY2(peakOf(recorded) > 0.4, qPrintable(QString::number(peakOf(recorded))));
    QVERIFY2(std::abs(span.lengthMs() - toneMs) <= 12,
             qPrintable(QStringLiteral("recorded %1 ms of %2").arg(span.lengthMs()).arg(toneMs)));
}

void TestPulseSound::playbackNewSoundCutsPlayingOne()
{
    REQUIRE_SOUND_RECORDER(sinkRecorderProblem());

    const QByteArray loud = makeToneWav(1500, 11025, 8, 1, 0.8);
    const QByteArray quiet = makeToneWav(400, 22050, 16, 2, 0.2);

    PulseSoundService sound;
    const std::vector<double> recorded = envelope(recordedSound(record([&] {
        sound.playWav(loud, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sound.playWav(quiet, true);
    })));

    const Span loudPart = loudSpan(recorded, 0.5);
    QVERIFY2(loudPart.found(), "the first sound was not heard");
    // Cut well before its end of 1500 ms.
    QVERIFY2(loudPart.lengthMs() < 1000, qPrintable(QString::number(loudPart.lengthMs())));
    // After the cut only the second sound plays, whole.
    QCOMPARE(loudWindows(recorded, 0.5, loudPart.last + 1, int(recorded.size())), 0);
    const Span quietPart = loudSpan(recorded, 0.1, loudPart.last + 1);
    QVERIFY2(quietPart.found(), "the second sound was not heard");
    QVERIFY2(std::abs(quietPart.lengthMs() - 400) <= 16,
             qPrintable(QString::number(quietPart.lengthMs())));
}

void TestPulseSound::playbackStopSilences()
{
    REQUIRE_SOUND_RECORDER(sinkRecorderProblem());

    PulseSoundService sound;
    const std::vector<double> recorded = envelope(recordedSound(record([&] {
        sound.playWav(makeToneWav(2000, 8000, 8, 1, 0.8), false);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        sound.stop();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    })));

    const Span span = loudSpan(recorded, 0.5);
    QVERIFY2(span.found(), "the sound was not heard");
    QVERIFY2(span.lengthMs() < 1000, qPrintable(QString::number(span.lengthMs())));
}

QTEST_GUILESS_MAIN(TestPulseSound)
#include "tst_pulse_sound.moc"
