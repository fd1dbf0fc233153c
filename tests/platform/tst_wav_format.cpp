// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a WAV image for playback: the formats that play, the encodings
// that are decoded first, and images that play nothing or only the bytes that
// are really there.
#include <cmath>

#include <QtTest>

#include <sndfile.h>

#include "platform/wav_format.h"
#include "tests/support/fixtures.h"

using namespace mimecraft;
using mimecraft::testing::makeEncodedToneWav;
using mimecraft::testing::makeToneWav;
using mimecraft::testing::wavHeader;

namespace {

// Writes v as four little-endian bytes starting at at. The array must already be long enough.
void putLe32(QByteArray &b, qsizetype at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xFF);
}

// Writes v as two little-endian bytes at at and at+1. The array must already be long enough.
void putLe16(QByteArray &b, qsizetype at, quint16 v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}

// Offsets in the 44-byte header of wavHeader().
constexpr int FormatTag = 20, Channels = 22, Rate = 24, Bits = 34;

// Builds a RIFF chunk: the id, a 4-byte little-endian size, then the body. An odd body gets one
// pad byte that the size doesn't count. For example, LIST with abc gives 4 + 4 + 3 + 1 = 12 bytes
// with size 3.
QByteArray chunk(const QByteArray &id, const QByteArray &body)
{
    QByteArray c = id;
    c.append(4, '\0');
    putLe32(c, 4, quint32(body.size()));
    c += body;
    if (body.size() % 2)
        c.append('\0');
    return c;
}

} // namespace

class TestWavFormat : public QObject {
    Q_OBJECT

private slots:
    void playable_data();
    void playable();
    void unplayable_data();
    void unplayable();
    void durationOfResourceSizes_data();
    void durationOfResourceSizes();
    void decodedEncodings_data();
    void decodedEncodings();
    void undecodable_data();
    void undecodable();
};

// The columns are: the image, the expected channels, rate and bits, and where the sample data
// starts and how many bytes of it are played.
void TestWavFormat::playable_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("length");

    const QByteArray mono8 = makeToneWav(100, 8000, 8, 1, 0.5); // 800 bytes
    QTest::newRow("8-bit mono") << mono8 << 1 << 8000 << 8 << 44 << 800;
    // 100 ms at 44100 Hz is 4410 frames of 2 channels × 2 bytes, which is 17640 bytes.
    QTest::newRow("16-bit stereo")
        << makeToneWav(100, 44100, 16, 2, 0.5) << 2 << 44100 << 16 << 44 << 4410 * 4;
    // 10 ms at 11025 Hz is 110 frames after truncation, times 2 channels of 1 byte.
    QTest::newRow("8-bit stereo 11025")
        << makeToneWav(10, 11025, 8, 2, 0.5) << 2 << 11025 << 8 << 44 << 110 * 2;

    // The header still claims 800 data bytes but only 300 follow, so only those 300 are played.
    QByteArray cut = mono8.left(44 + 300);
    QTest::newRow("data size past the end") << cut << 1 << 8000 << 8 << 44 << 300;

    // 10 data bytes with 4-byte frames hold two whole frames. The last 2 bytes are dropped,
    // leaving 8.
    QByteArray stereoCut = makeToneWav(10, 8000, 16, 2, 0.5).left(44 + 10);
    QTest::newRow("partial frame dropped") << stereoCut << 2 << 8000 << 16 << 44 << 8;

    QByteArray riffSize = mono8;
    // The RIFF size field is ignored.
    putLe32(riffSize, 4, 0xFFFFFFFF);
    QTest::newRow("RIFF size wrong") << riffSize << 1 << 8000 << 8 << 44 << 800;

    // fmt, an odd-sized "LIST" chunk (padded), then data.
    const QByteArray header = wavHeader(0, 11025, 8, 1);
    // header.left(36) is the RIFF header plus the fmt chunk. The LIST chunk takes 12 bytes, so the
    // data body starts at 36 + 12 + 8 = 56.
    QByteArray withList =
        header.left(36) + chunk("LIST", "abc") + chunk("data", QByteArray(20, '\x80'));
    QTest::newRow("odd chunk padded") << withList << 1 << 11025 << 8 << 36 + 12 + 8 << 20;

    // data before fmt.
    QByteArray dataFirst = QByteArray("RIFF\0\0\0\0WAVE", 12)
                           + chunk("data", QByteArray(10, '\x80')) + header.mid(12, 24);
    // The data chunk sits right after the 12-byte RIFF header, so its body starts at 20;
    // header.mid(12, 24) is the fmt chunk that follows it.
    QTest::newRow("data before fmt") << dataFirst << 1 << 11025 << 8 << 20 << 10;

    // A longer fmt chunk (with the extension size field).
    QByteArray longFmt = QByteArray("RIFF\0\0\0\0WAVE", 12)
                         + chunk("fmt ", header.mid(20, 16) + QByteArray(2, '\0'))
                         + chunk("data", QByteArray(4, '\x80'));
    // The 16 fmt fields plus a zero 2-byte extension make an 18-byte fmt chunk, 26 bytes with its
    // header. The data body then starts at 12 + 26 + 8 = 46.
    QTest::newRow("18-byte fmt") << longFmt << 1 << 11025 << 8 << 12 + 26 + 8 << 4;

    // A data size of 0 is still playable, with a length of 0.
    QByteArray empty = wavHeader(0, 8000, 8, 1);
    QTest::newRow("no samples") << empty << 1 << 8000 << 8 << 44 << 0;
}

void TestWavFormat::playable()
{
    QFETCH(QByteArray, image);
    QFETCH(int, channels);
    QFETCH(int, rate);
    QFETCH(int, bits);
    QFETCH(int, offset);
    QFETCH(int, length);

    const auto sound = parseWav(image);
    QVERIFY(sound);
    QCOMPARE(sound->channels, channels);
    QCOMPARE(sound->sampleRate, rate);
    QCOMPARE(sound->bitsPerSample, bits);
    QCOMPARE(int(sound->dataOffset), offset);
    QCOMPARE(int(sound->dataLength), length);
    // Holds for every row: the played bytes never run past the image.
    QVERIFY(sound->dataOffset + sound->dataLength <= image.size());
}

// Each row is an image parseWav must refuse.
void TestWavFormat::unplayable_data()
{
    QTest::addColumn<QByteArray>("image");

    const QByteArray good = makeToneWav(10, 8000, 8, 1, 0.5);
    // Returns a copy of the good image with one change applied.
    auto with = [&](auto change) {
        QByteArray b = good;
        change(b);
        return b;
    };

    QTest::newRow("empty") << QByteArray();
    QTest::newRow("RIFF only") << good.left(4);
    QTest::newRow("not RIFF") << with([](QByteArray &b) { b[0] = 'X'; });
    QTest::newRow("not WAVE") << with([](QByteArray &b) { b[8] = 'A'; });
    // The first 36 bytes keep the RIFF header and fmt chunk but drop the data chunk.
    QTest::newRow("no data chunk") << good.left(36);
    // A RIFF/WAVE header followed only by the data chunk.
    QTest::newRow("no fmt chunk") << QByteArray("RIFF\0\0\0\0WAVE", 12) + good.mid(36);
    // A fmt size of 14 is below the 16 bytes of fields that are read.
    QTest::newRow("fmt too short") << with([](QByteArray &b) { putLe32(b, 16, 14); });
    // Format tag 2 instead of PCM's 1.
    QTest::newRow("compressed") << with([](QByteArray &b) { putLe16(b, FormatTag, 2); });
    QTest::newRow("three channels") << with([](QByteArray &b) { putLe16(b, Channels, 3); });
    QTest::newRow("no channels") << with([](QByteArray &b) { putLe16(b, Channels, 0); });
    // parseWav plays only 8 and 16 bits. 24-bit images go through decodeWav instead, as in
    // decodedEncodings.
    QTest::newRow("24-bit") << with([](QByteArray &b) { putLe16(b, Bits, 24); });
    QTest::newRow("rate 0") << with([](QByteArray &b) { putLe32(b, Rate, 0); });
    QTest::newRow("rate absurd") << with([](QByteArray &b) { putLe32(b, Rate, 0x7FFFFFFF); });
    // The fmt size field claims 0x7FFFFFFF bytes, far more than the 10 that follow.
    QTest::newRow("fmt size past the end")
        << good.left(12) + QByteArray("fmt \xff\xff\xff\x7f", 8) + good.mid(20, 10);
    // A junk chunk whose size of 0xFFFFFFFF reaches past the end of the image, hiding the data
    // chunk behind it.
    QTest::newRow("huge chunk before data")
        << good.left(36) + QByteArray("junk\xff\xff\xff\xff", 8) + good.mid(36);
}

void TestWavFormat::unplayable()
{
    QFETCH(QByteArray, image);
    QVERIFY(!parseWav(image));
}

void TestWavFormat::durationOfResourceSizes_data()
{
    // The embedded sounds' formats and byte sizes (44-byte headers).
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("dataBytes");
    QTest::addColumn<qint64>("ms");

    // 4780 bytes at 8000 Hz is 597.5 ms, expected as 598. The other rows show that the duration
    // rounds up: 2026.3 gives 2027, 600.09 gives 601 and 0.125 gives 1.
    QTest::newRow("splash sound") << 8000 << 4824 - 44 << qint64(598);
    QTest::newRow("make error sound") << 11025 << 22384 - 44 << qint64(2027);
    QTest::newRow("file error sound") << 11025 << 6660 - 44 << qint64(601);
    QTest::newRow("one sample") << 8000 << 1 << qint64(1);
}

void TestWavFormat::durationOfResourceSizes()
{
    QFETCH(int, rate);
    QFETCH(int, dataBytes);
    QFETCH(qint64, ms);
    // 8-bit mono, so each data byte is one frame; 0x80 is silence.
    const auto sound = parseWav(wavHeader(dataBytes, rate, 8, 1) + QByteArray(dataBytes, '\x80'));
    QVERIFY(sound);
    QCOMPARE(sound->durationMs(), ms);
}

// The columns are: the libsndfile subtype used to encode the tone, the rate, the channels, and how
// many extra frames are tolerated.
void TestWavFormat::decodedEncodings_data()
{
    QTest::addColumn<int>("encoding");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("channels");
    // Samples the decoder may add after the tone: the rest of a last block.
    QTest::addColumn<int>("padding");

    QTest::newRow("8-bit PCM") << int(SF_FORMAT_PCM_U8) << 11025 << 1 << 0;
    QTest::newRow("16-bit PCM stereo") << int(SF_FORMAT_PCM_16) << 22050 << 2 << 0;
    QTest::newRow("24-bit PCM") << int(SF_FORMAT_PCM_24) << 44100 << 1 << 0;
    QTest::newRow("24-bit PCM stereo") << int(SF_FORMAT_PCM_24) << 48000 << 2 << 0;
    QTest::newRow("32-bit PCM") << int(SF_FORMAT_PCM_32) << 22050 << 1 << 0;
    QTest::newRow("float") << int(SF_FORMAT_FLOAT) << 22050 << 1 << 0;
    QTest::newRow("float stereo") << int(SF_FORMAT_FLOAT) << 44100 << 2 << 0;
    QTest::newRow("mu-law") << int(SF_FORMAT_ULAW) << 8000 << 1 << 0;
    QTest::newRow("A-law") << int(SF_FORMAT_ALAW) << 8000 << 1 << 0;
    // The block encodings may pad their last block, so up to this many frames beyond the tone are
    // accepted.
    QTest::newRow("IMA ADPCM") << int(SF_FORMAT_IMA_ADPCM) << 11025 << 1 << 1017;
    QTest::newRow("IMA ADPCM stereo") << int(SF_FORMAT_IMA_ADPCM) << 22050 << 2 << 2041;
    QTest::newRow("MS ADPCM") << int(SF_FORMAT_MS_ADPCM) << 11025 << 1 << 1012;
    QTest::newRow("GSM 6.10") << int(SF_FORMAT_GSM610) << 8000 << 1 << 320;
}

void TestWavFormat::decodedEncodings()
{
    QFETCH(int, encoding);
    QFETCH(int, rate);
    QFETCH(int, channels);
    QFETCH(int, padding);

    const int ms = 300;
    const QByteArray image = makeEncodedToneWav(encoding, ms, rate, channels, 0.5);
    // The loop below reads samples only as 8-bit unsigned or 16-bit signed little-endian, so it
    // relies on the decoded data being in one of those forms.
    const auto sound = decodeWav(image);
    QVERIFY(sound);
    QCOMPARE(sound->channels, channels);
    QCOMPARE(sound->sampleRate, rate);
    // The frame count is data bytes over frame bytes. For example, 300 ms at 11025 Hz expects 3307
    // frames after integer truncation.
    const int frames = int(sound->dataLength / sound->frameBytes());
    const int expected = rate * ms / 1000;
    QVERIFY2(frames >= expected && frames <= expected + padding,
             qPrintable(QStringLiteral("%1 frames for %2").arg(frames).arg(expected)));

    // The tone comes out at its level in every channel: the samples follow
    // the sine they were made from (the lossy encodings within a few percent
    // of full scale).
    const int bits = sound->bitsPerSample;
    double worst = 0;
    double peak = 0;
    const auto *data = reinterpret_cast<const unsigned char *>(sound->samples());
    for (int i = 0; i < expected; ++i) {
        // The 440 Hz sine at half scale that the tone was made from.
        const double ideal = 0.5 * std::sin(2.0 * M_PI * 440.0 * i / rate);
        for (int c = 0; c < channels; ++c) {
            // The byte offset of channel c in frame i; each sample is bits / 8 bytes.
            const int at = (i * channels + c) * bits / 8;
            // 8-bit samples are unsigned and centred on 128. 16-bit samples are signed
            // little-endian; both are scaled to about ±1.
            const double v = bits == 8 ? (data[at] - 128) / 128.0
                                       : qint16(quint16(data[at] | (data[at + 1] << 8))) / 32768.0;
            peak = std::max(peak, std::abs(v));
            // The adaptive encodings take a few samples to find the level.
            if (i >= rate / 100)
                worst = std::max(worst, std::abs(v - ideal));
        }
    }
    const bool gsm = encoding == SF_FORMAT_GSM610;
    // The peak must be near 0.5 within 0.05, or within 0.1 for GSM, which is lossier.
    QVERIFY2(std::abs(peak - 0.5) < (gsm ? 0.1 : 0.05), qPrintable(QString::number(peak)));
    QVERIFY2(worst < (gsm ? 0.15 : 0.05), qPrintable(QString::number(worst)));
}

// Each row is an image decodeWav must refuse.
void TestWavFormat::undecodable_data()
{
    QTest::addColumn<QByteArray>("image");

    const QByteArray gsm = makeEncodedToneWav(SF_FORMAT_GSM610, 100, 8000, 1, 0.5);
    // A GSM image cut off after 40 bytes, inside its header.
    QTest::newRow("GSM cut in its header") << gsm.left(40);
    QByteArray notWave = gsm;
    notWave[8] = 'X';
    QTest::newRow("GSM not WAVE") << notWave;
    // Starts like RIFF/WAVE but holds no valid chunks.
    QTest::newRow("text") << QByteArray("RIFF....WAVE and then some words");
}

void TestWavFormat::undecodable()
{
    QFETCH(QByteArray, image);
    QVERIFY(!decodeWav(image));
}

QTEST_GUILESS_MAIN(TestWavFormat)
#include "tst_wav_format.moc"
