// SPDX-License-Identifier: GPL-3.0-or-later
// Our plain PCM WAV reader against libsndfile, file by file: the WAVs it
// takes give the same rate, channels, frames and float samples (bit for bit)
// as libsndfile gives, from memory and from a file; the ones it leaves go to
// libsndfile and give what libsndfile gives, its errors included.
#include <algorithm>
#include <cstring>
#include <functional>
#include <vector>

#include <QTemporaryDir>
#include <QtTest>

#include <sndfile.h>

#include "gesture/files.h"
#include "media/pcm_wav_reader.h"
#include "media/sound_reader.h"
#include "tests/support/fixtures.h"

using namespace mimecraft;

namespace {

// Appends the low byte first, then the next one; only the low 16 bits of `v` are kept, so 0x1234
// becomes the bytes 34 12.
QByteArray le16(int v)
{
    QByteArray b;
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
    return b;
}

// Little-endian, as RIFF lengths are: the low half goes first, so 44100 (0x0000AC44) becomes 44 AC
// 00 00.
QByteArray le32(quint32 v)
{
    return le16(int(v & 0xFFFF)) + le16(int(v >> 16));
}

// A chunk: its id, its length (the body's own unless given) and its body,
// with the pad byte after an odd body.
QByteArray chunk(const QByteArray &id, const QByteArray &body, qint64 declared = -1)
{
    // The declared length is written as given, even where it disagrees with the body, so rows can
    // make chunks that claim more or fewer bytes than follow.
    QByteArray c = id + le32(quint32(declared < 0 ? body.size() : declared)) + body;
    // Padding follows the body's real size, not the declared length, so a chunk declaring 5000
    // bytes over a 4-byte body gets no pad.
    if (body.size() % 2)
        c.append('\0');
    return c;
}

// A data chunk whose odd body is not padded (the file ends with it, or the
// next chunk follows at once).
QByteArray unpaddedData(const QByteArray &body, qint64 declared = -1)
{
    // Used where the declared length runs past the file's end, so the body is the last thing
    // written and no pad byte is added.
    return "data" + le32(quint32(declared < 0 ? body.size() : declared)) + body;
}

// The defaults are mono 16-bit 8000 Hz with tag 1 (integer PCM); rows fill the fields in order, so
// {2, 16} sets the channels and bits, and {1, 32, 8000, 3} also sets tag 3.
struct Format {
    int channels = 1;
    int bits = 16;
    int rate = 8000;
    int tag = 1;
    int blockAlign = -1; // channels x bytes of a sample unless given
    int length = 16;     // the chunk's length; more bytes are zeros
};

QByteArray fmtChunk(const Format &f)
{
    // Bytes per sample round up, so 12 bits take 2 bytes and 24 take 3; 24-bit stereo gives an
    // align of 6.
    const int align = f.blockAlign >= 0 ? f.blockAlign : f.channels * ((f.bits + 7) / 8);
    // The body's 16 bytes are the tag, channels, rate, bytes per second (rate x align), block
    // align and bits.
    QByteArray body = le16(f.tag) + le16(f.channels) + le32(quint32(f.rate))
                      + le32(quint32(f.rate * align)) + le16(align) + le16(f.bits);
    // A length above 16 adds zero bytes (18 gives two, an empty extension), and `left` cuts a
    // length below 16, so 14 drops the bits field; the chunk declares exactly that many bytes.
    body.append(QByteArray(qMax(0, f.length - 16), '\0'));
    return chunk("fmt ", body.left(f.length));
}

// The extensible header; `subformat` is the first byte of its subformat's
// id (1 for PCM, 3 for floats).
QByteArray extensibleFmt(int channels, int bits, int subformat = 1, int validBits = -1)
{
    // Whole bytes are assumed here, since only 8, 16, 24 and 32 bits are passed.
    const int align = channels * bits / 8;
    // The tag 0xFFFE marks the extensible layout: after the 16 plain bytes come the extension size
    // 22, the valid bits and a channel mask of 3 for two channels, 4 otherwise.
    QByteArray body = le16(0xFFFE) + le16(channels) + le32(44100) + le32(quint32(44100 * align))
                      + le16(align) + le16(bits) + le16(22) + le16(validBits < 0 ? bits : validBits)
                      + le32(channels == 2 ? 3 : 4);
    // The subformat id begins with these eight bytes, the subformat in its lowest byte; the fixed
    // remainder of the id follows.
    body += le16(subformat) + le16(0) + le16(0) + le16(0x10);
    body += QByteArray::fromHex("800000aa00389b71");
    return chunk("fmt ", body);
}

// `bytes` bytes of samples: first the extremes of every sample size (the
// smallest and largest values, zero and its neighbours), then noise.
QByteArray sampleBytes(int bytes)
{
    QByteArray b = QByteArray::fromHex("0000008000000080ffffff7fffffff7f7f80ff0001000000"
                                       "ffffffff000000000100000080ffff7f");
    // A fixed seed, so every row, and both readers of a row, get the same bytes on every run.
    quint32 state = 0x12345678u;
    while (b.size() < bytes) {
        // A linear congruential step; only the top byte of each state is appended.
        state = state * 1664525u + 1013904223u;
        b.append(char(state >> 24));
    }
    // `left` also cuts the fixed prefix when fewer bytes are asked for, so sampleBytes(9) is the
    // first nine bytes of that prefix.
    return b.left(bytes);
}

QByteArray riff(const QByteArray &chunks, qint64 declared = -1)
{
    // The RIFF length counts "WAVE" and the chunks, hence the 4; rows pass their own value for
    // lengths too large, too small or 0xFFFFFFFF.
    return "RIFF" + le32(quint32(declared < 0 ? chunks.size() + 4 : declared)) + "WAVE" + chunks;
}

QByteArray plainWav(int channels, int bits, int frames)
{
    // The data is frames x channels x bits / 8 bytes: 37 frames of 16-bit stereo are 148, and 37
    // of 8-bit mono are 37, an odd body that gets its pad byte.
    return riff(fmtChunk({channels, bits})
                + chunk("data", sampleBytes(frames * channels * bits / 8)));
}

// What libsndfile (or our reader) says of a sound, and all its samples.
struct Reading {
    // `error` is filled only when the open fails; the other fields only when it succeeds.
    bool opened = false;
    QString error;
    int rate = 0;
    int channels = 0;
    qint64 frames = 0;
    // True for WAV and for the extensible WAVEX type, so both compare equal to our reader's
    // readings.
    bool wav = false;
    std::vector<float> samples;
};

// Takes the open file (or null) and closes it once all its frames are read.
Reading readAll(SNDFILE *file, const SF_INFO &info)
{
    Reading r;
    if (!file) {
        // With a null handle, libsndfile's message for the failed open.
        r.error = QString::fromLocal8Bit(sf_strerror(nullptr));
        return r;
    }
    r.opened = true;
    r.rate = info.samplerate;
    r.channels = info.channels;
    r.frames = info.frames;
    // Only the container type counts here; the subtype bits are masked off.
    const int type = info.format & SF_FORMAT_TYPEMASK;
    r.wav = type == SF_FORMAT_WAV || type == SF_FORMAT_WAVEX;
    // Read in blocks of an odd size, so that reads end within our reader's blocks.
    std::vector<float> block(std::size_t(1000 * info.channels));
    sf_count_t got = 0;
    // sf_readf_float counts frames, and each frame is `channels` interleaved floats, so got x
    // channels floats are kept.
    while ((got = sf_readf_float(file, block.data(), 1000)) > 0)
        r.samples.insert(r.samples.end(), block.begin(),
                         block.begin() + std::ptrdiff_t(got * info.channels));
    sf_close(file);
    return r;
}

// The bytes libsndfile reads through virtual I/O, and its read position in them.
struct Image {
    QByteArray bytes;
    sf_count_t position = 0;
};

// `image` lives on this stack frame until readAll has closed the file, so the callbacks never
// outlive it.
Reading libraryReadingOf(const QByteArray &bytes)
{
    Image image{bytes};
    SF_VIRTUAL_IO io{};
    io.get_filelen = [](void *user) {
        return sf_count_t(static_cast<Image *>(user)->bytes.size());
    };
    io.seek = [](sf_count_t offset, int whence, void *user) {
        auto *i = static_cast<Image *>(user);
        // SEEK_SET counts from 0, SEEK_CUR from the position and SEEK_END from the size.
        const sf_count_t base = whence == SEEK_SET   ? 0
                                : whence == SEEK_CUR ? i->position
                                                     : sf_count_t(i->bytes.size());
        // A seek before the start or past the end lands on that end, and the position it lands on
        // is returned.
        i->position = std::clamp<sf_count_t>(base + offset, 0, i->bytes.size());
        return i->position;
    };
    io.read = [](void *ptr, sf_count_t count, void *user) {
        auto *i = static_cast<Image *>(user);
        // No more than the bytes left are copied, so a read at the end returns 0 and ends
        // readAll's loop.
        const sf_count_t n = std::clamp<sf_count_t>(count, 0, i->bytes.size() - i->position);
        std::memcpy(ptr, i->bytes.constData() + i->position, std::size_t(n));
        i->position += n;
        return n;
    };
    // Opened only for reading; any write reports no bytes written.
    io.write = [](const void *, sf_count_t, void *) { return sf_count_t(0); };
    io.tell = [](void *user) { return static_cast<Image *>(user)->position; };
    SF_INFO info{};
    return readAll(sf_open_virtual(&io, SFM_READ, &info, &image), info);
}

Reading libraryReadingOfFile(const QString &path)
{
    SF_INFO info{};
    return readAll(sf_open(path.toLocal8Bit().constData(), SFM_READ, &info), info);
}

// Takes the reader by value, so callers move theirs in; `wav` is set, as our reader only opens
// WAVs.
Reading oursOf(PcmWavReader reader)
{
    Reading r;
    r.opened = true;
    r.rate = reader.layout().sampleRate;
    r.channels = reader.layout().channels;
    r.frames = reader.layout().frames;
    r.wav = true;
    std::vector<float> block(std::size_t(1000 * r.channels));
    std::size_t got = 0;
    // readFloats, like sf_readf_float, returns frames, not floats, and 0 at the end.
    while ((got = reader.readFloats(block.data(), 1000)) > 0)
        r.samples.insert(r.samples.end(), block.begin(),
                         block.begin() + std::ptrdiff_t(got * std::size_t(r.channels)));
    return r;
}

// Errors aren't compared: the rows compared here all open, and a row where our reader fails stops
// earlier.
void compareReadings(const Reading &ours, const Reading &library)
{
    QCOMPARE(ours.opened, library.opened);
    QCOMPARE(ours.rate, library.rate);
    QCOMPARE(ours.channels, library.channels);
    QCOMPARE(ours.frames, library.frames);
    QCOMPARE(ours.wav, library.wav);
    QCOMPARE(ours.samples.size(), library.samples.size());
    // memcmp compares bit for bit, so -0.0 against 0.0 counts as a difference where == would not;
    // empty vectors are passed over before it.
    QVERIFY2(ours.samples.empty()
                 || std::memcmp(ours.samples.data(), library.samples.data(),
                                ours.samples.size() * sizeof(float))
                        == 0,
             "the samples differ");
}

// What SoundReader tells of a sound: its layout and encoding, or its error.
Reading soundReaderOf(const std::function<SoundReader()> &open, QString *encoding)
{
    // Only SoundFormatError is caught; any other exception reaches QtTest and fails the test.
    Reading r;
    try {
        SoundReader reader = open();
        r.opened = true;
        r.rate = reader.sampleRate();
        r.channels = reader.channels();
        r.frames = reader.declaredFrames();
        // `encoding` is set only when the open succeeds, so a refusal leaves the caller's string
        // empty.
        r.wav = reader.isWav();
        *encoding = QString::fromStdString(reader.encodingName());
    } catch (const SoundFormatError &error) {
        r.error = QString::fromStdString(error.description());
    }
    return r;
}

} // namespace

class TestPcmWavReader : public QObject {
    Q_OBJECT

    QTemporaryDir dir;

    // Each row's file is named after its data tag, so the rows don't overwrite one another's
    // files.
    QString written(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QString::fromLatin1(QTest::currentDataTag()) + ".wav");
        if (!testing::writeFile(path, bytes))
            qFatal("can't write %s", qPrintable(path));
        return path;
    }

private slots:
    // The directory is made once, for every test of this class.
    void initTestCase() { QVERIFY(dir.isValid()); }

    // The WAVs our reader takes: read from memory and from a file, each the
    // same as libsndfile reads it.
    void readsAsLibsndfile_data()
    {
        QTest::addColumn<QByteArray>("wav");
        QTest::addColumn<int>("bits");
        // One LIST of INFO entries, reused in rows with chunks before or after the data.
        const QByteArray list = chunk("LIST", "INFO" + chunk("ISFT", "Mimecraft test\0", 15));
        // Twelve rows of 37 frames each; the odd count gives 8-bit mono an odd data body and its
        // pad byte.
        for (int bits : {8, 16, 24, 32})
            for (int channels : {1, 2, 6})
                QTest::addRow("%d-bit, %d channels", bits, channels)
                    << plainWav(channels, bits, 37) << bits;
        // Across the reader's blocks of frames.
        QTest::newRow("10000 frames") << plainWav(2, 16, 10000) << 16;
        // Chunks of several kinds before the data; the JUNK body of 3 bytes adds a pad byte.
        QTest::newRow("extra chunks before the data")
            << riff(list + chunk("fact", le32(20)) + fmtChunk({2, 16}) + chunk("JUNK", "abc")
                    + chunk("PAD ", QByteArray(28, '\0')) + chunk("data", sampleBytes(80)))
            << 16;
        QTest::newRow("chunks after the data") << riff(
            fmtChunk({1, 24}) + chunk("data", sampleBytes(60)) + list + chunk("id3 ", "tag"))
                                               << 24;
        QTest::newRow("odd chunk before the data, its pad byte")
            << riff(fmtChunk({1, 8}) + chunk("xtra", "odd") + chunk("data", sampleBytes(10))) << 8;
        // An odd data chunk's pad byte is not a sample, whether a chunk
        // follows or not.
        QTest::newRow("odd data, pad byte, a chunk after")
            << riff(fmtChunk({1, 8}) + chunk("data", sampleBytes(9)) + list) << 8;
        QTest::newRow("odd data, pad byte at the end")
            << riff(fmtChunk({1, 8}) + chunk("data", sampleBytes(9))) << 8;
        QTest::newRow("odd data of 24-bit samples, pad byte")
            << riff(fmtChunk({1, 24}) + chunk("data", sampleBytes(11)) + list) << 24;
        // 34 bytes: five whole frames of 6 bytes, then 4 bytes of a frame left over.
        QTest::newRow("data not a whole number of frames")
            << riff(fmtChunk({2, 24}) + chunk("data", sampleBytes(6 * 5 + 4))) << 24;
        // The chunk declares 1000 bytes but only 400 follow.
        QTest::newRow("data longer than the file")
            << riff(fmtChunk({2, 16}) + unpaddedData(sampleBytes(400), 1000)) << 16;
        QTest::newRow("odd data longer than the file")
            << riff(fmtChunk({1, 16}) + unpaddedData(sampleBytes(401), 1001)) << 16;
        // Both the RIFF and the data length are 0xFFFFFFFF, the largest 32-bit value.
        QTest::newRow("data as long as a stream's")
            << riff(fmtChunk({1, 16}) + unpaddedData(sampleBytes(400), 0xFFFFFFFF), 0xFFFFFFFF)
            << 16;
        QTest::newRow("data of 0 bytes") << riff(fmtChunk({1, 16}) + chunk("data", {})) << 16;
        QTest::newRow("data of 0 bytes, a chunk after")
            << riff(fmtChunk({2, 8}) + chunk("data", {}) + list) << 8;
        QTest::newRow("extensible, 24-bit stereo")
            << riff(extensibleFmt(2, 24, 1, 20) + chunk("data", sampleBytes(66))) << 24;
        QTest::newRow("extensible, 8-bit six channels")
            << riff(extensibleFmt(6, 8) + chunk("data", sampleBytes(66))) << 8;
        QTest::newRow("format chunk of 18 bytes")
            << riff(fmtChunk({1, 16, 22050, 1, -1, 18}) + chunk("data", sampleBytes(20))) << 16;
        // The RIFF length says 5000 where the file is much shorter.
        QTest::newRow("RIFF length too large")
            << riff(fmtChunk({1, 16}) + chunk("data", sampleBytes(20)), 5000) << 16;
        // The RIFF length of 4 covers "WAVE" and none of the chunks.
        QTest::newRow("RIFF length too small")
            << riff(fmtChunk({1, 16}) + chunk("data", sampleBytes(20)), 4) << 16;
        // libsndfile stops where four bytes or fewer are left.
        QTest::newRow("four bytes after the data")
            << riff(fmtChunk({1, 16}) + chunk("data", sampleBytes(20)) + "LIST") << 16;
        // Twelve zero bytes after the data, more than the four-byte limit above.
        QTest::newRow("a zero id after the data")
            << riff(fmtChunk({1, 16}) + chunk("data", sampleBytes(20)) + QByteArray(12, '\0'))
            << 16;
        QTest::newRow("list of four bytes")
            << riff(fmtChunk({1, 16}) + chunk("LIST", "INFO") + chunk("data", sampleBytes(20)))
            << 16;
        // Inside the list, an entry "abcd" whose length has only its top bit set.
        QTest::newRow("list entry of 2^31 bytes, past the list") << riff(
            fmtChunk({1, 16}) + chunk("LIST", "INFO" + QByteArray("abcd") + le32(0x80000000))
            + chunk("data", sampleBytes(20))) << 16;
        QTest::newRow("list entry too long for the list")
            << riff(fmtChunk({1, 16}) + chunk("LIST", "INFO" + chunk("INAM", "x", 200))
                    + chunk("data", sampleBytes(20)))
            << 16;
        // libsndfile keeps its header chunks in a buffer of limited growth:
        // ours take 16384 bytes of them at most (with the RIFF header).
        QTest::newRow("header chunks at the budget")
            << riff(fmtChunk({1, 16}) + chunk("JUNK", QByteArray(16384 - 44, 'j'))
                    + chunk("data", sampleBytes(20)))
            << 16;
        // Three frames of 64 channels at MaxSoundRate, the largest layout taken.
        QTest::newRow("the highest rate, 64 channels")
            << riff(fmtChunk({64, 8, MaxSoundRate}) + chunk("data", sampleBytes(64 * 3))) << 8;
    }

    void readsAsLibsndfile()
    {
        QFETCH(QByteArray, wav);
        QFETCH(int, bits);
        // A view of `wav`'s bytes; `wav` must outlive every reader made from it.
        const ByteSpan bytes(reinterpret_cast<const std::uint8_t *>(wav.constData()),
                             std::size_t(wav.size()));
        std::optional<PcmWavReader> fromMemory = PcmWavReader::open(bytes);
        QVERIFY2(fromMemory, "our reader left it to libsndfile");
        const Reading library = libraryReadingOf(wav);
        QVERIFY2(library.opened, qPrintable(library.error));
        // Moved because oursOf takes its reader by value.
        compareReadings(oursOf(std::move(*fromMemory)), library);

        const QString path = written(wav);
        // The handle stays open for as long as `fromFile` reads through it.
        const posix::FileHandle file = openInputFile(path.toStdString());
        std::optional<PcmWavReader> fromFile = PcmWavReader::open(file);
        QVERIFY2(fromFile, "our reader left the file to libsndfile");
        compareReadings(oursOf(std::move(*fromFile)), libraryReadingOfFile(path));

        // What SoundReader tells of it.
        for (const auto &open : std::vector<std::function<SoundReader()>>{
                 [&] { return SoundReader::openImage(bytes); },
                 [&] { return SoundReader::openFile(path.toStdString()); }}) {
            QString encoding;
            const Reading told = soundReaderOf(open, &encoding);
            QVERIFY2(told.opened, qPrintable(told.error));
            QCOMPARE(told.rate, library.rate);
            QCOMPARE(told.channels, library.channels);
            QCOMPARE(told.frames, library.frames);
            QCOMPARE(told.wav, true);
            // Our reader's encoding name carries the row's bit depth, e.g. "24-bit PCM".
            QCOMPARE(encoding, QStringLiteral("%1-bit PCM").arg(bits));
        }
    }

    // The WAVs our reader leaves to libsndfile: SoundReader gives what
    // libsndfile gives, the sound or the error.
    void leavesTheRestToLibsndfile_data()
    {
        QTest::addColumn<QByteArray>("wav");
        QTest::addColumn<QString>("refused"); // what SoundReader refuses that libsndfile reads
        const QByteArray data = chunk("data", sampleBytes(40));
        // Tag 3 is IEEE floats, and tag 6 below is A-law: formats our reader doesn't read.
        QTest::newRow("float samples") << riff(fmtChunk({1, 32, 8000, 3}) + data) << QString();
        QTest::newRow("A-law") << riff(fmtChunk({1, 8, 8000, 6}) + data) << QString();
        QTest::newRow("unknown format tag")
            << riff(fmtChunk({1, 16, 8000, 0x1234}) + data) << QString();
        QTest::newRow("extensible floats") << riff(extensibleFmt(2, 32, 3) + data) << QString();
        // A 24-byte body with the extensible tag: `mid(8)` drops fmtChunk's own id and length, and
        // the rest is wrapped again.
        QTest::newRow("extensible header too short")
            << riff(chunk("fmt ", fmtChunk({2, 16, 8000, 0xFFFE, -1, 24}).mid(8)) + data)
            << QString();
        QTest::newRow("12-bit samples") << riff(fmtChunk({1, 12}) + data) << QString();
        QTest::newRow("format chunk too short")
            << riff(fmtChunk({1, 16, 8000, 1, -1, 14}) + data) << QString();
        QTest::newRow("no format chunk") << riff(data) << QString();
        QTest::newRow("format after the data") << riff(data + fmtChunk({1, 16})) << QString();
        QTest::newRow("second format chunk")
            << riff(fmtChunk({1, 16}) + fmtChunk({2, 8}) + data) << QString();
        QTest::newRow("no data chunk")
            << riff(fmtChunk({1, 16}) + chunk("JUNK", "abcd")) << QString();
        QTest::newRow("second data chunk") << riff(fmtChunk({1, 16}) + data + data) << QString();
        QTest::newRow("zero channels") << riff(fmtChunk({0, 16}) + data) << QString();
        // Alignments other than channels x bytes per sample: 0, 6 for 16-bit stereo where 4 fits,
        // and 8 for 24-bit stereo.
        QTest::newRow("block align 0") << riff(fmtChunk({2, 16, 8000, 1, 0}) + data) << QString();
        QTest::newRow("block align too large")
            << riff(fmtChunk({2, 16, 8000, 1, 6}) + data) << QString();
        QTest::newRow("24-bit samples in 4 bytes")
            << riff(fmtChunk({2, 24, 8000, 1, 8}) + data) << QString();
        QTest::newRow("a chunk past the end before the data")
            << riff(fmtChunk({1, 16}) + chunk("JUNK", "abcd", 5000) + data) << QString();
        QTest::newRow("data that is an Ogg stream")
            << riff(fmtChunk({1, 16}) + chunk("data", "OggS" + sampleBytes(36))) << QString();
        // A RIFF length of 8 and an empty data chunk, with samples after it.
        QTest::newRow("an unfinished recording")
            << riff(fmtChunk({1, 16}) + chunk("data", {}) + sampleBytes(40), 8) << QString();
        QTest::newRow("cue points")
            << riff(fmtChunk({1, 16}) + chunk("cue ", le32(0)) + data) << QString();
        QTest::newRow("labels in a list") << riff(
            fmtChunk({1, 16}) + chunk("LIST", "adtl" + chunk("labl", le32(1) + "a\0", 6)) + data)
                                          << QString();
        QTest::newRow("a list holding data")
            << riff(fmtChunk({1, 16}) + chunk("LIST", "INFO" + chunk("data", "abcd")) + data)
            << QString();
        QTest::newRow("an unreadable chunk id")
            << riff(fmtChunk({1, 16}) + chunk(QByteArray("\x01\x02\x03\x04", 4), "ab") + data)
            << QString();
        // One body byte more than the row at the budget, plus the pad byte an odd body gets.
        QTest::newRow("header chunks past the budget")
            << riff(fmtChunk({1, 16}) + chunk("JUNK", QByteArray(16384 - 43, 'j')) + data)
            << QString();
        // The layouts SoundReader refuses, with libsndfile's reading of them.
        QTest::newRow("65 channels") << riff(fmtChunk({65, 8}) + data) << QString("65 channels");
        // The message gives MaxSoundRate + 1 as 768001.
        QTest::newRow("a rate past the highest") << riff(fmtChunk({1, 8, MaxSoundRate + 1}) + data)
                                                 << QString("a sample rate of 768001 Hz");
        // A plain WAV with its first four bytes replaced by "RIFX".
        QTest::newRow("big-endian RIFX") << "RIFX" + plainWav(1, 16, 10).mid(4) << QString();
        QTest::newRow("half a chunk header after the data")
            << riff(fmtChunk({1, 16}) + data + "LIST\x01") << QString();
        // The size is given so the NUL bytes inside the literal are kept.
        QTest::newRow("AIFF") << QByteArray("FORM\0\0\0\x04"
                                            "AIFF",
                                            12)
                              << QString();
    }

    void leavesTheRestToLibsndfile()
    {
        QFETCH(QByteArray, wav);
        QFETCH(QString, refused);
        const ByteSpan bytes(reinterpret_cast<const std::uint8_t *>(wav.constData()),
                             std::size_t(wav.size()));
        // Our reader must leave the row to libsndfile before SoundReader is compared.
        QVERIFY2(!PcmWavReader::open(bytes), "our reader took it");
        const Reading library = libraryReadingOf(wav);
        QString encoding;
        const Reading told =
            soundReaderOf([&] { return SoundReader::openImage(bytes); }, &encoding);
        // Rows libsndfile reads but SoundReader refuses, with its own reason in the message.
        if (!refused.isEmpty()) {
            QVERIFY(library.opened);
            QCOMPARE(told.error, "Not a sound that can be read (" + refused + ")");
            return;
        }
        QCOMPARE(told.opened, library.opened);
        // A failed open must carry libsndfile's message inside SoundReader's.
        if (!library.opened) {
            QCOMPARE(told.error, "Not a sound that can be read (" + library.error + ")");
            return;
        }
        QCOMPARE(told.rate, library.rate);
        QCOMPARE(told.channels, library.channels);
        QCOMPARE(told.frames, library.frames);
        QCOMPARE(told.wav, library.wav);
    }

    // A LIST entry whose length libsndfile takes for a step back makes it
    // read the same entries for ever: such a WAV, plain or not, is refused
    // before libsndfile sees it (and only such a one: a length that doesn't
    // wrap round within the list ends libsndfile's reading of the list, and
    // the file reads, above).
    void refusesAListLibsndfileNeverLeaves_data()
    {
        QTest::addColumn<QByteArray>("wav");
        const QByteArray data = chunk("data", sampleBytes(40));
        // An entry after the list's type, stepping back onto itself.
        const QByteArray back = "INFO" + QByteArray("abcd") + le32(0xFFFFFFF8);
        QTest::newRow("a step back onto the same entry")
            << riff(fmtChunk({1, 16}) + chunk("LIST", back) + data);
        // 0xFFFFFFEC is -20 as a signed length: back past the 12-byte INAM entry and the 8-byte
        // header of "abcd".
        QTest::newRow("a step back to an earlier entry") << riff(
            fmtChunk({1, 16})
            + chunk("LIST", "INFO" + chunk("INAM", "name") + "abcd" + le32(0xFFFFFFEC)) + data);
        QTest::newRow("a top-level INFO chunk")
            << riff(fmtChunk({1, 16}) + chunk("INFO", back) + data);
        QTest::newRow("floats, the list after the data")
            << riff(fmtChunk({1, 32, 8000, 3}) + data + chunk("LIST", back));
        // A list longer than the file, as libsndfile reads it: to the end.
        QTest::newRow("a list past the end") << QByteArray::fromHex(
            "52494646c43b0000574156454c495354100000ffffffffffffffffffffffffffffffffffffffffff"
            "fffffffffffffffffffffffffffffffffffffffffffffffff7ffffffffffffffffffffffffffffff"
            "ffffffffffffffff00010000000000007a0064616d0000d4cf25");
    }

    // Both from memory and from a file, the refusal is the same message.
    void refusesAListLibsndfileNeverLeaves()
    {
        QFETCH(QByteArray, wav);
        const ByteSpan bytes(reinterpret_cast<const std::uint8_t *>(wav.constData()),
                             std::size_t(wav.size()));
        const QString refusal = QStringLiteral(
            "Not a sound that can be read (Error in WAV file. Malformed LIST chunk.)");
        QString encoding;
        Reading told = soundReaderOf([&] { return SoundReader::openImage(bytes); }, &encoding);
        QCOMPARE(told.error, refusal);
        const QString path = written(wav);
        told = soundReaderOf([&] { return SoundReader::openFile(path.toStdString()); }, &encoding);
        QCOMPARE(told.error, refusal);
    }

    // Skipping to a frame lands on it, the end included; past the end it
    // fails and nothing more is read.
    void skipsToAFrame_data()
    {
        // The file has 5000 frames, so 5000 is the end itself and 5001 is past it.
        QTest::addColumn<qint64>("frame");
        QTest::addColumn<bool>("within");
        QTest::newRow("the start") << qint64(0) << true;
        QTest::newRow("within") << qint64(4321) << true;
        QTest::newRow("the last frame") << qint64(4999) << true;
        QTest::newRow("the end") << qint64(5000) << true;
        QTest::newRow("one past the end") << qint64(5001) << false;
    }

    void skipsToAFrame()
    {
        QFETCH(qint64, frame);
        QFETCH(bool, within);
        // Two channels, so readMono gives one float per frame.
        const QByteArray wav = plainWav(2, 16, 5000);
        const ByteSpan bytes(reinterpret_cast<const std::uint8_t *>(wav.constData()),
                             std::size_t(wav.size()));
        SoundReader skipped = SoundReader::openImage(bytes);
        QCOMPARE(skipped.skipTo(frame), within);
        std::vector<float> rest;
        // 100000 exceeds the file's frames, so the whole rest is read.
        skipped.readMono(rest, 100000);

        // The same frames read and dropped from the start.
        SoundReader read = SoundReader::openImage(bytes);
        std::vector<float> drop, expected;
        // Reading `frame` frames and dropping them is the reference for where skipTo lands.
        read.readMono(drop, std::size_t(frame));
        read.readMono(expected, 100000);
        // A failed skip must leave nothing readable.
        QCOMPARE(rest.size(), within ? expected.size() : 0);
        QVERIFY(rest == (within ? expected : std::vector<float>{}));
    }
};

// A main with no GUI application, enough for tests that show nothing.
QTEST_GUILESS_MAIN(TestPcmWavReader)
#include "test_pcm_wav_reader.moc"
