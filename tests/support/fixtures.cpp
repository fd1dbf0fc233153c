// SPDX-License-Identifier: GPL-3.0-or-later
// Test media made with giflib and by hand.
#include "tests/support/fixtures.h"

#include <cmath>
#include <numbers>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QTemporaryDir>

#include <gif_lib.h>
#include <sndfile.h>

namespace mimecraft::testing {

namespace {

// Builds test media in memory and in files: striped eight-colour GIFs through giflib writing into
// a QByteArray, PCM WAV images written byte by byte behind a hand-built 44-byte header, and WAVs
// in other encodings through libsndfile by way of a temporary file. The remaining helpers write
// and read whole files and list, snapshot or empty a folder. readFile returns "<unreadable>"
// instead of failing, so a snapshot of an unreadable file still compares as a value.
int appendToByteArray(GifFileType *gif, const GifByteType *data, int length)
{
    // giflib's output callback: UserData is the QByteArray given to EGifOpen, and returning length
    // reports every byte taken.
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(data), length);
    return length;
}

void appendLe16(QByteArray &b, int v)
{
    // Little-endian, low byte first: 0x1234 appends 0x34 then 0x12.
    b.append(char(v & 0xFF));
    b.append(char((v >> 8) & 0xFF));
}

void appendLe32(QByteArray &b, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xFF));
}

} // namespace

QByteArray makeGif(int width, int height, int stripeWidth)
{
    // Eight entries, indexed by stripe number modulo 8.
    static const GifColorType palette[8] = {
        {0, 0, 0},     {255, 0, 0},   {0, 255, 0},   {0, 0, 255},
        {255, 255, 0}, {0, 255, 255}, {255, 0, 255}, {255, 255, 255},
    };
    // Sizes below 1 give an empty array, the same result as any giflib failure.
    if (width < 1 || height < 1)
        return {};
    // A stripe width below 1 becomes 1, so each column is its own stripe.
    if (stripeWidth < 1)
        stripeWidth = 1;

    QByteArray out;
    int error = 0;
    GifFileType *gif = EGifOpen(&out, appendToByteArray, &error);
    if (!gif)
        return {};
    ColorMapObject *colours = GifMakeMapObject(8, palette);
    // One full-size image over the global eight-entry map with colour resolution 8 and background
    // 0; ok chains the steps so nothing more is written after a failure.
    bool ok = colours && EGifPutScreenDesc(gif, width, height, 8, 0, colours) == GIF_OK
              && EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> line(std::size_t(width), 0);
    for (int y = 0; ok && y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // With stripeWidth 4, columns 0-3 take index 0, 4-7 index 1, and column 32 wraps back
            // to index 0.
            const int stripe = (x / stripeWidth) % 8;
            // Every fourth row of a stripe uses the neighbouring colour.
            line[std::size_t(x)] = GifPixelType((y % 4 == 3) ? (stripe + 1) % 8 : stripe);
        }
        ok = EGifPutLine(gif, line.data(), width) == GIF_OK;
    }
    // The file is closed even after a failure, and a failing close discards the output too.
    if (EGifCloseFile(gif, &error) != GIF_OK)
        ok = false;
    GifFreeMapObject(colours);
    return ok ? out : QByteArray();
}

bool writeGif(const QString &path, int width, int height, int stripeWidth)
{
    const QByteArray gif = makeGif(width, height, stripeWidth);
    // Nothing is written when the GIF couldn't be made.
    return !gif.isEmpty() && writeFile(path, gif);
}

QByteArray wavHeader(int dataBytes, int rate, int bitsPerSample, int channels)
{
    // Bytes per frame: two channels of 16 bits give 4.
    const int blockAlign = channels * bitsPerSample / 8;
    QByteArray h;
    h.append("RIFF");
    // The RIFF size counts everything after this field: the 36 header bytes that follow plus the
    // data.
    appendLe32(h, quint32(36 + dataBytes));
    h.append("WAVE");
    h.append("fmt ");
    // A 16-byte fmt chunk with format 1, plain PCM.
    appendLe32(h, 16);
    appendLe16(h, 1);
    appendLe16(h, channels);
    appendLe32(h, quint32(rate));
    // Byte rate: 22050 Hz mono 8-bit gives 22050.
    appendLe32(h, quint32(rate * blockAlign));
    appendLe16(h, blockAlign);
    appendLe16(h, bitsPerSample);
    h.append("data");
    appendLe32(h, quint32(dataBytes));
    return h;
}

QByteArray makeToneWav(int milliseconds, int rate, int bitsPerSample, int channels, double level,
                       double frequency)
{
    // The frame count truncates, so 100 ms at 22050 Hz gives 2205; the 64-bit product keeps long
    // tones from overflowing.
    const int frames = int(std::int64_t(rate) * milliseconds / 1000);
    const int blockAlign = channels * bitsPerSample / 8;
    QByteArray wav = wavHeader(frames * blockAlign, rate, bitsPerSample, channels);
    for (int i = 0; i < frames; ++i) {
        const double s = level * std::sin(2.0 * std::numbers::pi * frequency * i / rate);
        for (int c = 0; c < channels; ++c) {
            // 8-bit samples are unsigned around 128, so level 1 spans 1 to 255; 16-bit ones are
            // signed and masked to 16 bits before the little-endian write.
            if (bitsPerSample == 8)
                wav.append(char(int(std::lround(128.0 + 127.0 * s))));
            else
                appendLe16(wav, int(std::lround(32767.0 * s)) & 0xFFFF);
        }
    }
    return wav;
}

QByteArray makeEncodedToneWav(int encoding, int milliseconds, int rate, int channels, double level,
                              double frequency)
{
    // libsndfile writes to a path, so the WAV goes through a file in a temporary folder that is
    // removed when dir goes out of scope, after readFile has read it.
    QTemporaryDir dir;
    const QByteArray path = dir.filePath(QStringLiteral("tone.wav")).toLocal8Bit();
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = SF_FORMAT_WAV | encoding;
    SNDFILE *file = sf_open(path.constData(), SFM_WRITE, &info);
    if (!file)
        qFatal("libsndfile can't write encoding 0x%x: %s", encoding, sf_strerror(nullptr));
    const auto frames = std::int64_t(rate) * milliseconds / 1000;
    std::vector<double> samples;
    // Interleaved: each frame carries the same sample on every channel.
    samples.reserve(std::size_t(frames * channels));
    for (std::int64_t i = 0; i < frames; ++i) {
        const double s = level * std::sin(2.0 * std::numbers::pi * frequency * double(i) / rate);
        for (int c = 0; c < channels; ++c)
            samples.push_back(s);
    }
    // The count is in frames, not samples; libsndfile converts the doubles to the chosen encoding.
    sf_writef_double(file, samples.data(), frames);
    sf_close(file);
    return readFile(QString::fromLocal8Bit(path));
}

QByteArray makeWav(int dataBytes, int rate)
{
    // 8-bit mono, so dataBytes is also the frame count; the 440 Hz tone swings 64 around 128.
    QByteArray wav = wavHeader(dataBytes, rate, 8, 1);
    for (int i = 0; i < dataBytes; ++i)
        wav.append(char(
            int(std::lround(128.0 + 64.0 * std::sin(2.0 * std::numbers::pi * 440.0 * i / rate)))));
    return wav;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Truncate drops an existing file's old bytes, and a short write counts as failure.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return f.readAll();
}

QStringList everythingIn(const QString &folder)
{
    // Hidden and system entries are included, . and .. left out, and names sorted for a stable
    // order.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

void emptyFolder(const QString &folder)
{
    for (const QString &name : everythingIn(folder)) {
        const QFileInfo info(folder + "/" + name);
        // A link to a folder is removed as a link, not followed.
        if (info.isDir() && !info.isSymLink()) {
            // Owner read, write and search rights on the folder itself come back first, so a
            // folder a test locked can still be removed.
            QFile::setPermissions(info.filePath(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QDir(info.filePath()).removeRecursively();
        } else {
            QFile::remove(info.filePath());
        }
    }
}

QMap<QString, QByteArray> folderSnapshot(const QString &folder)
{
    QMap<QString, QByteArray> snapshot;
    for (const QString &name : everythingIn(folder)) {
        const QFileInfo info(folder + "/" + name);
        // Each entry maps to a tag and its content: a link's target, a bare "folder" whose
        // contents aren't compared, or a file's bytes.
        if (info.isSymLink())
            snapshot[name] = "link " + QFile::encodeName(info.symLinkTarget());
        else if (info.isDir())
            snapshot[name] = "folder";
        else
            snapshot[name] = "file " + readFile(info.filePath());
    }
    return snapshot;
}

} // namespace mimecraft::testing
