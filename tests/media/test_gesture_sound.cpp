// SPDX-License-Identifier: GPL-3.0-or-later
// The sound converter on tones written with libsndfile in every input format:
// the WAV fits its bound, takes the best layout that fits, keeps the tone's
// pitch, and cuts and fades a piece where it was asked to.
#include <cmath>
#include <numbers>
#include <vector>

#include <QTemporaryDir>
#include <QtTest>

#include <sndfile.h>

#include "media/gesture_sound.h"
#include "media/pcm_sound.h"
#include "media/sound_reader.h"

using namespace mimecraft;

namespace {

// A tone of `seconds` at `frequency`, level 0.5, the same in every channel;
// after `switchAt` seconds (when given) it continues at twice the frequency.
// Written with libsndfile in `format`. Returns the path.
QString writeTone(const QString &path, int format, int rate, int channels, double seconds,
                  double frequency, double switchAt = -1)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE *file = sf_open(path.toLocal8Bit().constData(), SFM_WRITE, &info);
    if (!file)
        qFatal("can't write %s: %s", qPrintable(path), sf_strerror(nullptr));
    const auto frames = std::int64_t(std::llround(seconds * rate));
    std::vector<float> buffer;
    buffer.reserve(std::size_t(frames * channels));
    double phase = 0;
    for (std::int64_t i = 0; i < frames; ++i) {
        const double f =
            (switchAt >= 0 && double(i) / rate >= switchAt) ? 2 * frequency : frequency;
        phase += 2 * std::numbers::pi * f / rate;
        for (int c = 0; c < channels; ++c)
            buffer.push_back(float(0.5 * std::sin(phase)));
    }
    sf_writef_float(file, buffer.data(), frames);
    sf_close(file);
    return path;
}

// `frames` frames of as many channels as `channel` has functions, each
// giving its channel's sample at a frame, written with libsndfile as a WAV of
// 32-bit floats (full scale and beyond kept as they are).
template <typename... Channel>
QString writeChannels(const QString &path, int rate, std::int64_t frames, Channel... channel)
{
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = int(sizeof...(channel));
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE *file = sf_open(path.toLocal8Bit().constData(), SFM_WRITE, &info);
    if (!file)
        qFatal("can't write %s: %s", qPrintable(path), sf_strerror(nullptr));
    std::vector<float> buffer;
    for (std::int64_t i = 0; i < frames; ++i)
        (buffer.push_back(float(channel(i))), ...);
    sf_writef_float(file, buffer.data(), frames);
    sf_close(file);
    return path;
}

// The samples of a WAV we wrote, as -1..1, read back by libsndfile.
struct Decoded {
    int rate = 0;
    int channels = 0;
    int subformat = 0;
    std::vector<float> samples;
};

Decoded decodeWav(const std::vector<std::uint8_t> &wav)
{
    SoundReader reader = SoundReader::openImage(wav);
    Decoded d;
    d.rate = reader.sampleRate();
    d.channels = reader.channels();
    reader.readMono(d.samples, wav.size());
    return d;
}

// Frequency from upward crossings through a band of +-0.1 (so noise and
// dither around the axis don't count), over the samples from `from` to `to`.
double measuredFrequency(const std::vector<float> &s, int rate, std::size_t from, std::size_t to)
{
    int crossings = 0;
    bool low = false;
    std::size_t first = 0, last = 0;
    for (std::size_t i = from; i < to; ++i) {
        if (s[i] < -0.1f) {
            low = true;
        } else if (low && s[i] > 0.1f) {
            low = false;
            if (crossings == 0)
                first = i;
            last = i;
            ++crossings;
        }
    }
    if (crossings < 2)
        return 0;
    return double(crossings - 1) * rate / double(last - first);
}

// The highest absolute sample from `from` for `count` samples.
float peak(const std::vector<float> &s, std::size_t from, std::size_t count)
{
    float p = 0;
    for (std::size_t i = from; i < std::min(s.size(), from + count); ++i)
        p = std::max(p, std::abs(s[i]));
    return p;
}

std::uint32_t le32(const std::vector<std::uint8_t> &b, std::size_t at)
{
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16
           | std::uint32_t(b[at + 3]) << 24;
}

GestureSound convert(const QString &path, const SoundOptions &options = {})
{
    SoundReader reader = SoundReader::openFile(path.toStdString());
    return makeGestureSound(reader, options);
}

} // namespace

class TestGestureSound : public QObject {
    Q_OBJECT

private slots:
    void init() { QVERIFY(dir_.isValid()); }
    void everyInputFormat_data();
    void everyInputFormat();
    void bestLayoutThatFits_data();
    void bestLayoutThatFits();
    void cutPiece_data();
    void cutPiece();
    void refused_data();
    void refused();
    void channelsMixedEvenly_data();
    void channelsMixedEvenly();
    void fullScaleClipsAtTheTop();
    void samplesInMemoryFitAsTheirFile_data();
    void samplesInMemoryFitAsTheirFile();
    void samplesInMemoryRefused_data();
    void samplesInMemoryRefused();

private:
    QTemporaryDir dir_;
};

void TestGestureSound::everyInputFormat_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");

    QTest::newRow("WAV 16-bit stereo")
        << "a.wav" << (SF_FORMAT_WAV | SF_FORMAT_PCM_16) << 44100 << 2;
    QTest::newRow("WAV float") << "b.wav" << (SF_FORMAT_WAV | SF_FORMAT_FLOAT) << 48000 << 1;
    QTest::newRow("WAV IMA ADPCM")
        << "c.wav" << (SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM) << 22050 << 1;
    QTest::newRow("FLAC 24-bit") << "d.flac" << (SF_FORMAT_FLAC | SF_FORMAT_PCM_24) << 44100 << 2;
    QTest::newRow("Ogg Vorbis") << "e.ogg" << (SF_FORMAT_OGG | SF_FORMAT_VORBIS) << 44100 << 2;
    QTest::newRow("Opus") << "f.opus" << (SF_FORMAT_OGG | SF_FORMAT_OPUS) << 48000 << 2;
    QTest::newRow("MP3") << "g.mp3" << (SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III) << 44100 << 2;
}

void TestGestureSound::everyInputFormat()
{
    QFETCH(QString, name);
    QFETCH(int, format);
    QFETCH(int, rate);
    QFETCH(int, channels);

    // 2 s: too long for 22050 Hz at 16 bits, fits 11025 Hz at 16 bits.
    const double frequency = 440;
    const QString path = writeTone(dir_.filePath(name), format, rate, channels, 2.0, frequency);
    const GestureSound sound = convert(path);

    QVERIFY(sound.wav.size() <= DefaultSoundMaxBytes);
    QCOMPARE(sound.layout.sampleRate, 11025);
    QCOMPARE(sound.layout.bitsPerSample, 16);
    QCOMPARE(sound.sourceChannels, channels);

    // A plain PCM WAV, one channel, its RIFF size telling the file's length.
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(sound.wav.data()), 4), "RIFF");
    QCOMPARE(le32(sound.wav, 4) + 8, sound.wav.size());
    const Decoded out = decodeWav(sound.wav);
    QCOMPARE(out.rate, 11025);
    QCOMPARE(out.channels, 1);
    // Encoders add some silence at the start, never much.
    QVERIFY2(std::abs(double(out.samples.size()) / out.rate - 2.0) < 0.1,
             qPrintable(QString::number(double(out.samples.size()) / out.rate)));

    const std::size_t n = out.samples.size();
    const double measured = measuredFrequency(out.samples, out.rate, n / 5, n * 4 / 5);
    QVERIFY2(std::abs(measured - frequency) < frequency * 0.01,
             qPrintable(QString::number(measured)));
    QVERIFY(std::abs(peak(out.samples, n / 5, n * 3 / 5) - 0.5f) < 0.06f);
}

void TestGestureSound::bestLayoutThatFits_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<int>("sourceRate");
    QTest::addColumn<int>("maxBytes");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("bits");

    QTest::newRow("1 s: 22050 Hz 16 bits") << 1.0 << 44100 << 63000 << 22050 << 16;
    QTest::newRow("2.5 s: 11025 Hz 16 bits") << 2.5 << 44100 << 63000 << 11025 << 16;
    QTest::newRow("3.5 s: 8000 Hz 16 bits") << 3.5 << 44100 << 63000 << 8000 << 16;
    QTest::newRow("5 s: 11025 Hz 8 bits") << 5.0 << 44100 << 63000 << 11025 << 8;
    QTest::newRow("7.5 s: 8000 Hz 8 bits") << 7.5 << 44100 << 63000 << 8000 << 8;
    // 31478 frames at 22050 Hz and 16 bits are exactly 63000 bytes; one more
    // doesn't fit.
    QTest::newRow("exactly the bound") << 31478.0 / 22050 << 22050 << 63000 << 22050 << 16;
    QTest::newRow("one frame over") << 31479.0 / 22050 << 22050 << 63000 << 11025 << 16;
    QTest::newRow("a smaller bound") << 1.0 << 44100 << 20000 << 8000 << 16;
    // No rate above the source's own: it would take bytes and add nothing.
    QTest::newRow("8000 Hz source") << 1.0 << 8000 << 63000 << 8000 << 16;
    QTest::newRow("16000 Hz source") << 1.0 << 16000 << 63000 << 11025 << 16;
    QTest::newRow("4000 Hz source") << 1.0 << 4000 << 63000 << 8000 << 16;
}

void TestGestureSound::bestLayoutThatFits()
{
    QFETCH(double, seconds);
    QFETCH(int, sourceRate);
    QFETCH(int, maxBytes);
    QFETCH(int, rate);
    QFETCH(int, bits);

    const double frequency = 300;
    const QString path = writeTone(dir_.filePath("t.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                                   sourceRate, 1, seconds, frequency);
    SoundOptions options;
    options.maxBytes = std::size_t(maxBytes);
    const GestureSound sound = convert(path, options);

    QCOMPARE(sound.layout.sampleRate, rate);
    QCOMPARE(sound.layout.bitsPerSample, bits);
    QVERIFY(sound.wav.size() <= std::size_t(maxBytes));
    QCOMPARE(sound.wav.size(), soundFileBytes(sound.layout, sound.frames));
    // Every better layout that was passed over really is too big.
    for (const auto &[layout, bytes] : sound.tooBig) {
        QVERIFY(layout.bytesPerSecond() >= sound.layout.bytesPerSecond());
        QVERIFY(bytes > std::size_t(maxBytes));
    }

    const Decoded out = decodeWav(sound.wav);
    QCOMPARE(out.rate, rate);
    QVERIFY(std::abs(double(out.samples.size()) / rate - seconds) < 0.001);
    const std::size_t n = out.samples.size();
    const double measured = measuredFrequency(out.samples, rate, n / 10, n * 9 / 10);
    QVERIFY2(std::abs(measured - frequency) < frequency * 0.01,
             qPrintable(QString::number(measured)));
    // 8-bit samples are dithered, not cut: the tone's level is kept.
    QVERIFY(std::abs(peak(out.samples, n / 10, n * 8 / 10) - 0.5f) < 0.03f);
}

void TestGestureSound::cutPiece_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("format");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("length"); // 0: to the end
    QTest::addColumn<double>("expectedSeconds");
    QTest::addColumn<double>("expectedFrequency");
    QTest::addColumn<bool>("fadeIn");
    QTest::addColumn<bool>("fadeOut");

    // The tone is 400 Hz for 2 s, then 800 Hz to 4 s.
    const int wav = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    const int mp3 = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    QTest::newRow("middle of the first half")
        << "w.wav" << wav << 0.5 << 1.0 << 1.0 << 400.0 << true << true;
    QTest::newRow("from the start")
        << "w.wav" << wav << 0.0 << 1.0 << 1.0 << 400.0 << false << true;
    QTest::newRow("to the end") << "w.wav" << wav << 2.5 << 0.0 << 1.5 << 800.0 << true << false;
    QTest::newRow("length past the end")
        << "w.wav" << wav << 3.0 << 5.0 << 1.0 << 800.0 << true << false;
    QTest::newRow("an MP3 past its switch")
        << "m.mp3" << mp3 << 2.5 << 1.0 << 1.0 << 800.0 << true << true;
}

void TestGestureSound::cutPiece()
{
    QFETCH(QString, name);
    QFETCH(int, format);
    QFETCH(double, start);
    QFETCH(double, length);
    QFETCH(double, expectedSeconds);
    QFETCH(double, expectedFrequency);
    QFETCH(bool, fadeIn);
    QFETCH(bool, fadeOut);

    const QString path = writeTone(dir_.filePath(name), format, 44100, 1, 4.0, 400, 2.0);
    SoundOptions options;
    options.startSeconds = start;
    if (length > 0)
        options.lengthSeconds = length;
    const GestureSound sound = convert(path, options);

    QCOMPARE(sound.fadeIn, fadeIn);
    QCOMPARE(sound.fadeOut, fadeOut);
    const Decoded out = decodeWav(sound.wav);
    const std::size_t n = out.samples.size();
    QVERIFY2(std::abs(double(n) / out.rate - expectedSeconds) < 0.06,
             qPrintable(QString::number(double(n) / out.rate)));
    const double measured = measuredFrequency(out.samples, out.rate, n / 10, n * 9 / 10);
    QVERIFY2(std::abs(measured - expectedFrequency) < expectedFrequency * 0.01,
             qPrintable(QString::number(measured)));

    // A cut end starts (or ends) near silence and reaches the tone's level
    // within the fade; an end that wasn't cut is the tone as it was.
    const std::size_t ms = std::size_t(out.rate / 1000);
    const float head = peak(out.samples, 0, ms);
    const float tail = peak(out.samples, n - ms, ms);
    const float afterFade = peak(out.samples, 20 * ms, 10 * ms);
    QVERIFY2(std::abs(afterFade - 0.5f) < 0.05f, qPrintable(QString::number(afterFade)));
    if (fadeIn)
        QVERIFY2(head < 0.1f, qPrintable(QString::number(head)));
    if (fadeOut)
        QVERIFY2(tail < 0.1f, qPrintable(QString::number(tail)));
    if (!fadeOut && format != (SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III))
        QVERIFY2(tail > 0.3f, qPrintable(QString::number(tail)));
}

void TestGestureSound::refused_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("length");
    QTest::addColumn<bool>("tooLong");

    QTest::newRow("longer than 8000 Hz 8 bits holds") << 8.0 << 0.0 << 0.0 << true;
    QTest::newRow("start past the end") << 2.0 << 2.5 << 0.0 << false;
    QTest::newRow("start at the end") << 2.0 << 2.0 << 1.0 << false;
    QTest::newRow("a long piece of a long sound") << 20.0 << 5.0 << 9.0 << true;
}

void TestGestureSound::refused()
{
    QFETCH(double, seconds);
    QFETCH(double, start);
    QFETCH(double, length);
    QFETCH(bool, tooLong);

    const QString path =
        writeTone(dir_.filePath("r.wav"), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, seconds, 300);
    SoundOptions options;
    options.startSeconds = start;
    if (length > 0)
        options.lengthSeconds = length;
    try {
        convert(path, options);
        QFAIL("the sound was made");
    } catch (const SoundFitError &error) {
        QCOMPARE(error.tooLong(), tooLong);
        if (tooLong)
            QVERIFY2(QString::fromStdString(error.description()).contains("at most 7.87 s fit"),
                     error.description().c_str());
    }
}

// One channel is the average of them all: a tone in one channel alone comes
// out at half its level.
void TestGestureSound::channelsMixedEvenly_data()
{
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("right");
    QTest::addColumn<double>("level"); // of the one channel made
    QTest::newRow("right channel only") << 0.0 << 0.8 << 0.4;
    QTest::newRow("left channel only") << 0.8 << 0.0 << 0.4;
    QTest::newRow("both channels") << 0.8 << 0.8 << 0.8;
    QTest::newRow("right the left upside down") << 0.8 << -0.8 << 0.0;
}

void TestGestureSound::channelsMixedEvenly()
{
    QFETCH(double, left);
    QFETCH(double, right);
    QFETCH(double, level);
    const int rate = 44100;
    const auto tone = [&](double at) {
        return [=](std::int64_t i) { return at * std::sin(2 * std::numbers::pi * 300 * i / rate); };
    };
    const QString path =
        writeChannels(dir_.filePath("stereo.wav"), rate, rate, tone(left), tone(right));
    const GestureSound sound = convert(path);
    QCOMPARE(sound.sourceChannels, 2);
    QCOMPARE(sound.layout.bitsPerSample, 16);

    const Decoded out = decodeWav(sound.wav);
    QCOMPARE(out.channels, 1);
    const std::size_t n = out.samples.size();
    const float got = peak(out.samples, n / 10, n * 8 / 10);
    QVERIFY2(std::abs(got - float(level)) < 0.02f, qPrintable(QString::number(got)));
}

// 8-bit samples at full scale clip at the top and the bottom: none wraps
// round to the other end (a loud click). A square wave at full scale keeps
// every sample of its high and low stretches at the top or the bottom.
void TestGestureSound::fullScaleClipsAtTheTop()
{
    const int rate = 44100;
    const QString path = writeChannels(dir_.filePath("square.wav"), rate, rate,
                                       [](std::int64_t i) { return (i / 882) % 2 ? -1.0 : 1.0; });
    SoundOptions options;
    options.maxBytes = 12000; // 11025 Hz at 8 bits fits, 8000 Hz at 16 bits doesn't
    const GestureSound sound = convert(path, options);
    QCOMPARE(sound.layout.bitsPerSample, 8);
    QCOMPARE(sound.layout.sampleRate, 11025);

    const std::vector<std::uint8_t> data(sound.wav.begin() + SoundHeaderBytes, sound.wav.end());
    const std::size_t n = data.size();
    const std::size_t around = 11; // 1 ms: past the ringing of an edge
    std::size_t high = 0, low = 0;
    for (std::size_t i = around; i + around < n; ++i) {
        if (data[i - around] >= 224 && data[i + around] >= 224) {
            ++high;
            QVERIFY2(data[i] >= 224,
                     qPrintable(QStringLiteral("sample %1 is %2").arg(i).arg(data[i])));
        } else if (data[i - around] <= 31 && data[i + around] <= 31) {
            ++low;
            QVERIFY2(data[i] <= 31,
                     qPrintable(QStringLiteral("sample %1 is %2").arg(i).arg(data[i])));
        }
    }
    // Most of the wave is its high and low stretches, and they reach the ends.
    QVERIFY2(high > n / 3 && low > n / 3,
             qPrintable(QStringLiteral("%1 %2 of %3").arg(high).arg(low).arg(n)));
    QCOMPARE(*std::max_element(data.begin(), data.end()), std::uint8_t(255));
    QCOMPARE(*std::min_element(data.begin(), data.end()), std::uint8_t(0));
}

// Samples decoded elsewhere (a browser's audio decoding) and handed over in
// memory, channel by channel, make the very bytes their file makes.
void TestGestureSound::samplesInMemoryFitAsTheirFile_data()
{
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<double>("start"); // negative: from the start
    QTest::addColumn<double>("length");
    QTest::addColumn<int>("maxBytes");
    const int pcm16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    QTest::newRow("mono, 16 bits") << pcm16 << 44100 << 1 << -1.0 << -1.0 << 65000;
    QTest::newRow("stereo, a piece") << pcm16 << 22050 << 2 << 0.25 << 0.5 << 65000;
    QTest::newRow("three channels, 8 bits")
        << (SF_FORMAT_WAV | SF_FORMAT_FLOAT) << 48000 << 3 << -1.0 << -1.0 << 9000;
}

void TestGestureSound::samplesInMemoryFitAsTheirFile()
{
    QFETCH(int, format);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(double, start);
    QFETCH(double, length);
    QFETCH(int, maxBytes);
    const QString path =
        writeTone(dir_.filePath("tone.wav"), format, rate, channels, 1.0, 440, 0.5);
    SoundOptions options;
    options.maxBytes = std::size_t(maxBytes);
    if (start >= 0)
        options.startSeconds = start;
    if (length >= 0)
        options.lengthSeconds = length;
    const GestureSound fromFile = convert(path, options);

    SF_INFO info{};
    SNDFILE *file = sf_open(path.toLocal8Bit().constData(), SFM_READ, &info);
    QVERIFY(file);
    std::vector<float> interleaved(std::size_t(info.frames * info.channels));
    sf_readf_float(file, interleaved.data(), info.frames);
    sf_close(file);
    std::vector<std::vector<float>> split(static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < interleaved.size(); ++i)
        split[i % std::size_t(channels)].push_back(interleaved[i]);
    PcmSound pcm(rate, std::move(split), "decoded");
    const GestureSound fromMemory = makeGestureSound(pcm, options);
    QCOMPARE(fromMemory.layout.sampleRate, fromFile.layout.sampleRate);
    QCOMPARE(fromMemory.layout.bitsPerSample, fromFile.layout.bitsPerSample);
    QVERIFY(fromMemory.wav == fromFile.wav);
}

// Samples that no sound file could hold are refused, each limit at its edge.
void TestGestureSound::samplesInMemoryRefused_data()
{
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    QTest::addColumn<bool>("unevenChannels");
    QTest::addColumn<bool>("refused");
    QTest::newRow("rate 1") << 1 << 1 << false << false;
    QTest::newRow("rate 0") << 0 << 1 << false << true;
    QTest::newRow("highest rate") << MaxSoundRate << 1 << false << false;
    QTest::newRow("rate one past") << MaxSoundRate + 1 << 1 << false << true;
    QTest::newRow("no channel") << 8000 << 0 << false << true;
    QTest::newRow("most channels") << 8000 << MaxSoundChannels << false << false;
    QTest::newRow("one channel too many") << 8000 << MaxSoundChannels + 1 << false << true;
    QTest::newRow("channels of two lengths") << 8000 << 2 << true << true;
}

void TestGestureSound::samplesInMemoryRefused()
{
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(bool, unevenChannels);
    QFETCH(bool, refused);
    std::vector<std::vector<float>> samples(std::size_t(channels), std::vector<float>(10, 0.25f));
    if (unevenChannels)
        samples.back().pop_back();
    bool threw = false;
    try {
        PcmSound pcm(rate, std::move(samples), "decoded");
        QCOMPARE(pcm.declaredFrames(), std::int64_t(10));
    } catch (const MimeError &error) {
        threw = true;
        QCOMPARE(error.number(), int(ErrInvalidArgument));
    }
    QCOMPARE(threw, refused);
}

QTEST_GUILESS_MAIN(TestGestureSound)
#include "test_gesture_sound.moc"
