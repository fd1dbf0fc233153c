// SPDX-License-Identifier: GPL-3.0-or-later
// mimecraft-cli strip, make and sound on clips made here by ffmpeg and
// img2webp: a yellow square moving over a flat background, a few frames at
// 10 frames a second. The strip's frames are judged against ffmpeg's own
// sampling of the clip at 5 frames a second (the frame on show at each
// 200 ms, `fps=5:round=up`), decoded to RGBA by ffmpeg; exactly for the
// lossless APNG and WebP, within a stated mean error for H.264 and VP9. The
// strip GIF itself is decoded by ffmpeg too.
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <cstdint>
#include <vector>

#include "tests/support/gif_animation.h"
#include "tests/support/program_run.h"

using namespace mimecraft::testing;

namespace {

using Run = mimecraft::testing::ProgramRun;

// The moving square over a flat background, `seconds` long at 10 frames a
// second; the square moves 3 pixels a frame, so that no two frames are alike.
QString movingSquare(double seconds, int width = 64, int height = 48)
{
    return QStringLiteral("color=c=0x203040:s=%1x%2:r=10:d=%3[bg];"
                          "color=c=0xF0D020:s=14x14:r=10[fg];"
                          "[bg][fg]overlay=x=2+n*3:y=10:shortest=1")
        .arg(width)
        .arg(height)
        .arg(seconds);
}

// The mean difference per channel of two RGBA pictures of the same size.
double meanError(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size() || a.isEmpty())
        return 1e9;
    double total = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        total += std::abs(int(quint8(a[i])) - int(quint8(b[i])));
    return total / double(a.size());
}

// Frame k of a strip of frames `width` x `height`, as RGBA bytes.
QByteArray stripFrame(const QByteArray &strip, int frames, int width, int height, int k)
{
    QByteArray frame;
    const qsizetype row = qsizetype(frames) * width * 4;
    for (int y = 0; y < height; ++y)
        frame += strip.mid(y * row + qsizetype(k) * width * 4, width * 4);
    return frame;
}

} // namespace

class TestCliClips : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;

    QString path(const QString &name) const { return dir.filePath(name); }

    Run cli(const QStringList &args) const
    {
        return runProgram(QStringLiteral(MIMECRAFT_CLI_PATH), args, dir.path(), 120000);
    }

    bool ffmpeg(const QStringList &args) const
    {
        const Run r = runProgram(QStringLiteral("ffmpeg"), QStringList{"-v", "error", "-y"} + args,
                                 dir.path(), 120000);
        if (r.exitCode != 0)
            qWarning("ffmpeg %s: %s", qPrintable(args.join(' ')), r.err.constData());
        return r.exitCode == 0;
    }

    // Every frame ffmpeg gives for `input` (after `before`, such as -ss) with
    // `filter`, as RGBA bytes one after the other.
    QByteArray ffmpegFrames(const QStringList &before, const QString &input,
                            const QString &filter) const
    {
        QStringList args{"-v", "error"};
        args << before << "-i" << input;
        if (!filter.isEmpty())
            args << "-vf" << filter;
        args << "-f"
             << "rawvideo"
             << "-pix_fmt"
             << "rgba"
             << "-";
        const Run r = runProgram(QStringLiteral("ffmpeg"), args, dir.path(), 120000);
        return r.exitCode == 0 ? r.out : QByteArray();
    }

    // Makes the clip `name` of `kind` from the moving square.
    bool makeClip(const QString &kind, const QString &name, double seconds) const
    {
        const QStringList source{"-f", "lavfi", "-i", movingSquare(seconds)};
        if (kind == "mp4")
            return ffmpeg(source + QStringList{"-c:v", "libx264", "-pix_fmt", "yuv420p", name});
        if (kind == "webm")
            return ffmpeg(source + QStringList{"-c:v", "libvpx-vp9", "-b:v", "1M", name});
        if (kind == "apng")
            return ffmpeg(source + QStringList{"-plays", "0", "-f", "apng", name});
        // WebP: the frames as PNGs, put together by img2webp at 100 ms each.
        if (!ffmpeg(source + QStringList{"-vf", "format=rgb24", path("webp-%02d.png")}))
            return false;
        QStringList args{"-loop", "0", "-lossless", "-d", "100"};
        const QStringList pngs =
            QDir(dir.path()).entryList({"webp-*.png"}, QDir::Files, QDir::Name);
        args << pngs << "-o" << name;
        return runProgram(QStringLiteral("img2webp"), args, dir.path(), 120000).exitCode == 0;
    }

    // The strip's frames as the command reports them: count, width, height.
    static bool madeStrip(const QByteArray &out, int &frames, int &width, int &height)
    {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("Made a strip of (\\d+) frames? of (\\d+) x (\\d+)"))
                .match(QString::fromUtf8(out));
        frames = m.captured(1).toInt();
        width = m.captured(2).toInt();
        height = m.captured(3).toInt();
        return m.hasMatch();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        for (const char *program : {"ffmpeg", "img2webp"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(program)).isEmpty())
                QSKIP("ffmpeg and img2webp (the webp package) are needed");
    }

    // Every strip frame is the frame ffmpeg shows at the same time of the
    // clip, and further from the frames beside it than the tolerance.
    void framesAreTheClipsAtTheHostsPace_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("range"); // --start/--duration, as given to both
        QTest::addColumn<int>("frames");
        QTest::addColumn<double>("tolerance"); // mean error per channel; 0: exact

        // H.264 and VP9 blur the square's edges a little and shift the
        // colours by a step or two; a wrong frame is off by far more.
        QTest::newRow("MP4 (H.264)") << "mp4" << QStringList{} << 8 << 2.0;
        QTest::newRow("WebM (VP9)") << "webm" << QStringList{} << 8 << 2.0;
        QTest::newRow("APNG") << "apng" << QStringList{} << 8 << 0.0;
        QTest::newRow("WebP") << "webp" << QStringList{} << 8 << 0.0;
        QTest::newRow("MP4 --start --duration")
            << "mp4" << QStringList{"--start", "0.5", "--duration", "0.6"} << 3 << 2.0;
        QTest::newRow("APNG --start 0:00.3")
            << "apng" << QStringList{"--start", "0:00.3"} << 7 << 0.0;
        QTest::newRow("WebP --duration 0.5")
            << "webp" << QStringList{"--duration", "0.5"} << 3 << 0.0;
    }

    void framesAreTheClipsAtTheHostsPace()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, range);
        QFETCH(int, frames);
        QFETCH(double, tolerance);
        const QString clip = "clip." + (kind == "apng" ? QStringLiteral("png") : kind);
        QVERIFY(makeClip(kind, clip, 1.6));

        const Run r = cli(QStringList{"strip", "--force"} + range + QStringList{clip, "strip.gif"});
        QCOMPARE(r.exitCode, 0);
        int count = 0, width = 0, height = 0;
        QVERIFY2(madeStrip(r.out, count, width, height), r.out.constData());
        QCOMPARE(count, frames);
        QCOMPARE(width, 64);
        QCOMPARE(height, 48);
        QVERIFY(r.out.contains("one each 200 ms"));

        // The clip's frames at the host's pace as ffmpeg samples them. The
        // WebP (which ffmpeg can't read as an animation) is judged against
        // the pictures it was made of, one each 100 ms.
        QList<QByteArray> expected;
        const qsizetype frameBytes = qsizetype(width) * height * 4;
        double start = 0, duration = 1.6;
        for (qsizetype i = 0; i + 1 < range.size(); i += 2)
            (range[i] == "--start" ? start : duration) = range[i + 1].startsWith("0:")
                                                             ? range[i + 1].mid(2).toDouble()
                                                             : range[i + 1].toDouble();
        if (kind == "webp") {
            for (int k = 0; k < count; ++k)
                expected << ffmpegFrames(
                    {},
                    QStringLiteral("webp-%1.png")
                        .arg(int(std::lround((start + k * 0.2) * 10)) + 1, 2, 10, QLatin1Char('0')),
                    {});
        } else {
            QStringList before;
            if (start > 0)
                before << "-ss" << QString::number(start);
            if (range.contains("--duration"))
                before << "-t" << QString::number(duration);
            const QByteArray all = ffmpegFrames(before, clip, "fps=5:round=up");
            for (qsizetype at = 0; at + frameBytes <= all.size(); at += frameBytes)
                expected << all.mid(at, frameBytes);
        }
        QCOMPARE(expected.size(), count);

        const QByteArray strip = ffmpegFrames({}, "strip.gif", {});
        QCOMPARE(strip.size(), frameBytes * count);
        for (int k = 0; k < count; ++k) {
            const QByteArray frame = stripFrame(strip, count, width, height, k);
            const double error = meanError(frame, expected[k]);
            QVERIFY2(error <= tolerance,
                     qPrintable(QStringLiteral("frame %1: mean error %2").arg(k).arg(error)));
            for (int other : {k - 1, k + 1})
                if (other >= 0 && other < count)
                    QVERIFY2(
                        meanError(frame, expected[other]) > tolerance + 1,
                        qPrintable(QStringLiteral("frame %1 is like frame %2").arg(k).arg(other)));
        }
    }

    // A large clip's frames are scaled to fit 255 pixels wide.
    void wideFramesFit255Pixels()
    {
        QVERIFY(ffmpeg({"-f", "lavfi", "-i", movingSquare(1.0, 640, 360), "-c:v", "libx264",
                        "-pix_fmt", "yuv420p", "wide.mp4"}));
        const Run r = cli({"strip", "--force", "wide.mp4", "wide-strip.gif"});
        QCOMPARE(r.exitCode, 0);
        int count = 0, width = 0, height = 0;
        QVERIFY(madeStrip(r.out, count, width, height));
        QCOMPARE(count, 5);
        QCOMPARE(width, 255);
        QCOMPARE(height, 143);
        QVERIFY(r.out.contains("Scaled the frames from 640 x 360 to 255 x 143 pixels."));
    }

    // A GIF keeps one frame per image, and says when the gesture plays at
    // another pace than the GIF; --timed samples it by its delays.
    void gifPace_data()
    {
        QTest::addColumn<int>("delay");       // hundredths of a second per image
        QTest::addColumn<QByteArray>("says"); // empty: no word on the pace
        QTest::newRow("50 frames a second") << 2 << QByteArray("plays 10 times slower");
        QTest::newRow("20 a second") << 5 << QByteArray("plays 4 times slower");
        QTest::newRow("no delay, shown as 100 ms") << 0 << QByteArray("plays 2 times slower");
        QTest::newRow("the host's pace") << 20 << QByteArray();
        QTest::newRow("slower than the host") << 40 << QByteArray("plays 2 times faster");
    }

    void gifPace()
    {
        QFETCH(int, delay);
        QFETCH(QByteArray, says);
        Animation a{32, 24, paletteOf(16, 3), {}};
        for (int i = 0; i < 25; ++i) {
            a.images.push_back(blocks(0, 0, 32, 24, 16, 40 + i));
            a.images.back().delay = delay;
        }
        const std::vector<std::uint8_t> bytes = writeAnimation(a);
        QFile gif(path("paced.gif"));
        QVERIFY(gif.open(QIODevice::WriteOnly));
        gif.write(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
        gif.close();

        const Run plain = cli({"strip", "--force", "paced.gif", "paced-strip.gif"});
        QCOMPARE(plain.exitCode, 0);
        QVERIFY(plain.out.contains("Made a strip of 25 frames"));
        if (says.isEmpty()) {
            QVERIFY2(!plain.out.contains("--timed"), plain.out.constData());
        } else {
            QVERIFY2(plain.out.contains(says), plain.out.constData());
            QVERIFY(plain.out.contains("--timed takes a frame each 200 ms"));
        }

        // --timed: one frame per 200 ms of the GIF's time, each the image on
        // show then.
        const Run timed = cli({"strip", "--force", "--timed", "paced.gif", "timed-strip.gif"});
        QCOMPARE(timed.exitCode, 0);
        int count = 0, width = 0, height = 0;
        QVERIFY(madeStrip(timed.out, count, width, height));
        const double imageSeconds = (delay < 2 ? 10 : delay) / 100.0;
        const int expected = int(std::ceil(25 * imageSeconds / 0.2 - 1e-9));
        QCOMPARE(count, expected);
        QVERIFY(!timed.out.contains("--timed takes"));
        const QByteArray strip = ffmpegFrames({}, "timed-strip.gif", {});
        for (int k = 0; k < count; ++k) {
            const Image &image = a.images[std::size_t(std::floor(k * 0.2 / imageSeconds + 1e-9))];
            QByteArray want;
            for (int index : image.indices) {
                const Colour &c = a.globalPalette[std::size_t(index)];
                want += char(c.r), want += char(c.g), want += char(c.b), want += char(255);
            }
            QCOMPARE(stripFrame(strip, count, width, height, k), want);
        }
    }

    // Faults are named plainly, on one line naming the file.
    void faults_data()
    {
        QTest::addColumn<QString>("make"); // how the file is made
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("says");
        QTest::newRow("unknown type")
            << "text" << QStringList{} << QByteArray("x.clip: This is not a clip that can be read");
        QTest::newRow("no video") << "m4a" << QStringList{}
                                  << QByteArray("x.clip: The clip holds no video.");
        QTest::newRow("damaged") << "cut" << QStringList{}
                                 << QByteArray("x.clip: The clip's stream is damaged");
        QTest::newRow("start past the end")
            << "mp4" << QStringList{"--start", "2"}
            << QByteArray("x.clip: The clip lasts 1.00 s: a start of 2.00 s lies past its end.");
        // At 1365 x 1024 pixels (the tallest frames) a strip holds 12 frames:
        // 2.4 s is 12 frames, then refused only for the frames' width; a
        // frame more is too long.
        QTest::newRow("12 frames of 1365 x 1024 at the limit")
            << "long" << QStringList{"--height", "1024", "--duration", "2.4"}
            << QByteArray("at most 255 pixels wide");
        QTest::newRow("one frame past it")
            << "long" << QStringList{"--height", "1024", "--duration", "2.41"}
            << QByteArray(
                   "mimecraft-cli: x.clip: The part taken lasts 2.41 s: a strip holds at most "
                   "12 frames of 1365 x 1024 pixels, 2.40 s of the clip. Take a shorter part "
                   "with --start and --duration.\n");
    }

    void faults()
    {
        QFETCH(QString, make);
        QFETCH(QStringList, options);
        QFETCH(QByteArray, says);
        QFile::remove(path("x.clip"));
        if (make == "text") {
            QFile f(path("x.clip"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("just some words, no clip\n");
        } else if (make == "m4a") {
            QVERIFY(ffmpeg(
                {"-f", "lavfi", "-i", "sine=f=440:d=0.5", "-c:a", "aac", "-f", "mp4", "x.clip"}));
        } else {
            const double seconds = make == "long" ? 3.0 : 1.0;
            QVERIFY(ffmpeg({"-f", "lavfi", "-i", movingSquare(seconds, 64, 48), "-c:v", "libx264",
                            "-pix_fmt", "yuv420p", "-f", "mp4", "x.clip"}));
            if (make == "cut") { // the header of the file without the rest
                QFile f(path("x.clip"));
                QVERIFY(f.open(QIODevice::ReadWrite));
                QVERIFY(f.resize(120));
            }
        }
        const Run r =
            cli(QStringList{"strip", "--force"} + options + QStringList{"x.clip", "y.gif"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(says), r.err.constData());
        QVERIFY(!QFile::exists(path("y.gif")));
    }

    // make --from a clip: its sound for the same part, at that length, unless
    // --no-sound; the button from its first frame.
    void makeTakesTheClipsSound_data()
    {
        QTest::addColumn<QString>("codec");
        QTest::addColumn<QString>("file");
        QTest::newRow("AAC in MP4") << "aac"
                                    << "voiced.mp4";
        QTest::newRow("Opus in WebM") << "libopus"
                                      << "voiced.webm";
    }

    void makeTakesTheClipsSound()
    {
        QFETCH(QString, codec);
        QFETCH(QString, file);
        QVERIFY(ffmpeg({"-f", "lavfi", "-i", movingSquare(2.0), "-f", "lavfi", "-i",
                        "sine=f=440:d=2", "-c:v", file.endsWith("mp4") ? "libx264" : "libvpx-vp9",
                        "-pix_fmt", "yuv420p", "-c:a", codec, file}));
        const Run made = cli({"make", "voiced.vpa", "--force", "--tag", "voiced", "--from", file,
                              "--start", "0.4", "--duration", "1.2"});
        QCOMPARE(made.exitCode, 0);
        QVERIFY2(made.out.contains("Strip: 6 frames of 64 x 48 pixels"), made.out.constData());
        QVERIFY(made.out.contains("Button (from the first frame)"));
        QVERIFY(made.out.contains("Sound (the clip's)"));

        // The sound as the gesture holds it, measured from its WAV header.
        QDir(dir.path()).mkdir("pieces");
        const Run extracted = cli({"extract", "voiced.vpa", "-C", "pieces"});
        QCOMPARE(extracted.exitCode, 0);
        QFile wav(path("pieces/sound.wav"));
        QVERIFY(wav.open(QIODevice::ReadOnly));
        const QByteArray bytes = wav.readAll();
        QVERIFY(bytes.size() > 44);
        const auto le32 = [&bytes](int at) {
            return quint32(quint8(bytes[at])) | quint32(quint8(bytes[at + 1])) << 8
                   | quint32(quint8(bytes[at + 2])) << 16 | quint32(quint8(bytes[at + 3])) << 24;
        };
        const double seconds = double(le32(40)) / double(le32(28)); // data bytes / bytes a second
        QVERIFY2(std::abs(seconds - 1.2) < 0.01, qPrintable(QString::number(seconds)));

        const Run silent = cli({"make", "silent.vpa", "--force", "--tag", "silent", "--from", file,
                                "--duration", "1", "--no-sound"});
        QCOMPARE(silent.exitCode, 0);
        QVERIFY(!silent.out.contains("Sound"));
        const Run info = cli({"info", "silent.vpa"});
        QByteArray flags;
        for (const QByteArray &line : info.out.split('\n'))
            if (line.startsWith("Flags:"))
                flags = line;
        QVERIFY2(!flags.isEmpty() && !flags.contains("Sound"), info.out.constData());
    }

    // sound takes a video file's sound track.
    void soundOfAClip()
    {
        QVERIFY(
            ffmpeg({"-f", "lavfi", "-i", movingSquare(2.0), "-f", "lavfi", "-i", "sine=f=440:d=2",
                    "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", "track.mp4"}));
        const Run r = cli(
            {"sound", "--force", "--start", "0.5", "--duration", "1", "track.mp4", "track.wav"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains("Read AAC"), r.out.constData());
        QVERIFY(r.out.contains("mono: 1.00 s"));
        QVERIFY(r.out.contains("faded in and out"));

        QVERIFY(ffmpeg({"-f", "lavfi", "-i", movingSquare(1.0), "-c:v", "libx264", "-pix_fmt",
                        "yuv420p", "mute.mp4"}));
        const Run mute = cli({"sound", "--force", "mute.mp4", "mute.wav"});
        QCOMPARE(mute.exitCode, 1);
        QVERIFY(mute.err.contains("mute.mp4: The clip holds no sound."));
    }
};

QTEST_GUILESS_MAIN(TestCliClips)
#include "tst_cli_clips.moc"
