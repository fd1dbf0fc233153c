// SPDX-License-Identifier: GPL-3.0-or-later
// mimecraft-cli strip as a user runs it, with ImageMagick as the judge: every
// frame of the strip must equal the frame `convert IN.gif -coalesce` gives,
// pixel for pixel when the frames hold at most 256 colours, within a stated
// error when their colours had to be chosen. Animations are written here code
// by code with giflib, so that each feature of the format is exercised
// exactly. Both the input and the strip are decoded by ImageMagick.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdint>
#include <random>
#include <vector>

#include "tests/support/gif_animation.h"
#include "tests/support/program_run.h"

using namespace mimecraft::testing;

namespace {

using Run = mimecraft::testing::ProgramRun;

QByteArray gifBytes(const Animation &a)
{
    const std::vector<std::uint8_t> bytes = writeAnimation(a);
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

// `count` frames of width x height, each a different noise of `colours`
// colours out of a palette of 256: hard to compress.
QByteArray noise(int count, int width, int height, int colours)
{
    Animation a{width, height, paletteOf(256, 90), {}};
    for (int i = 0; i < count; ++i)
        a.images.push_back(blocks(0, 0, width, height, colours, 100 + i));
    return gifBytes(a);
}

// A picture as 8-bit RGBA bytes, decoded by ImageMagick: every frame of
// `convert FILE -coalesce` one after the other, or the one picture of a strip.
QByteArray magickPixels(const QString &dir, const QString &file, bool coalesce)
{
    QStringList args{file};
    if (coalesce)
        args << QStringLiteral("-coalesce");
    args << QStringLiteral("-depth") << QStringLiteral("8") << QStringLiteral("rgba:-");
    const Run r = runProgram(QStringLiteral("convert"), args, dir, 120000);
    return r.exitCode == 0 ? r.out : QByteArray();
}

// The logical screen of a GIF as ImageMagick reads it.
QSize magickSize(const QString &dir, const QString &file)
{
    const Run r =
        runProgram(QStringLiteral("identify"),
                   {QStringLiteral("-format"), QStringLiteral("%W %H\\n"), file}, dir, 120000);
    const QList<QByteArray> words = r.out.split('\n').value(0).split(' ');
    return words.size() == 2 ? QSize(words[0].toInt(), words[1].toInt()) : QSize();
}

} // namespace

class TestCliStrip : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;

    QString path(const QString &name) const { return dir.filePath(name); }

    Run strip(const QStringList &args) const
    {
        return runProgram(QStringLiteral(MIMECRAFT_CLI_PATH), QStringList{"strip"} + args,
                          dir.path(), 120000);
    }

    bool write(const QString &name, const QByteArray &bytes) const
    {
        QFile f(path(name));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        if (QStandardPaths::findExecutable(QStringLiteral("convert")).isEmpty()
            || QStandardPaths::findExecutable(QStringLiteral("identify")).isEmpty())
            QSKIP("ImageMagick (convert, identify) is not installed");
    }

    void framesAsImageMagickComposesThem_data()
    {
        QTest::addColumn<QByteArray>("gif");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QList<int>>("frames"); // the input frames the strip holds, from 0
        QTest::addColumn<double>("meanError");  // 0: every pixel exact

        const std::vector<Colour> eight = paletteOf(8, 1);
        {
            // Disposal 0 and 1 keep an image; the later ones are drawn over at
            // their offsets, one with a transparent colour.
            Animation a{48, 32, eight, {}};
            a.images.push_back(blocks(0, 0, 48, 32, 7, 10));
            a.images.back().disposal = 1;
            a.images.push_back(blocks(5, 4, 16, 12, 7, 11));
            a.images.back().disposal = 0;
            a.images.push_back(blocks(30, 17, 18, 15, 7, 12, 7));
            a.images.back().transparent = 7;
            QTest::newRow("keep, offsets, transparency")
                << gifBytes(a) << QStringList{} << QList<int>{0, 1, 2} << 0.0;
        }
        {
            // Disposal 2 clears an image's area to transparent.
            Animation a{40, 30, eight, {}};
            a.images.push_back(blocks(0, 0, 40, 30, 8, 20));
            a.images.push_back(blocks(10, 5, 20, 20, 8, 21));
            a.images.back().disposal = 2;
            a.images.push_back(blocks(0, 0, 15, 10, 8, 22));
            a.images.back().disposal = 2;
            a.images.push_back(blocks(25, 20, 15, 10, 8, 23));
            QTest::newRow("restore to background")
                << gifBytes(a) << QStringList{} << QList<int>{0, 1, 2, 3} << 0.0;
        }
        {
            // Disposal 3 puts back what an image covered.
            Animation a{40, 30, eight, {}};
            a.images.push_back(blocks(0, 0, 40, 30, 8, 30));
            a.images.push_back(blocks(5, 5, 20, 12, 8, 31));
            a.images.back().disposal = 3;
            a.images.push_back(blocks(15, 10, 20, 15, 7, 32, 7));
            a.images.back().disposal = 3;
            a.images.back().transparent = 7;
            a.images.push_back(blocks(0, 20, 12, 10, 8, 33));
            QTest::newRow("restore to previous")
                << gifBytes(a) << QStringList{} << QList<int>{0, 1, 2, 3} << 0.0;
        }
        {
            // Each image with its own palette (no global one), and an image
            // that runs past the screen's edge. (ImageMagick fills what a
            // first image leaves undrawn with the background colour, where
            // browsers leave it transparent: every first image here covers
            // the screen.)
            Animation a{36, 28, {}, {}};
            a.images.push_back(blocks(0, 0, 36, 28, 16, 40));
            a.images.back().localPalette = paletteOf(16, 41);
            a.images.push_back(blocks(4, 4, 28, 20, 16, 42));
            a.images.back().localPalette = paletteOf(16, 43);
            a.images.push_back(blocks(20, 14, 24, 20, 16, 44));
            a.images.back().localPalette = paletteOf(16, 45);
            QTest::newRow("local palettes, clipped")
                << gifBytes(a) << QStringList{} << QList<int>{0, 1, 2} << 0.0;
        }
        {
            // Interlaced images of heights that leave each pass uneven.
            Animation a{30, 29, eight, {}};
            for (int i = 0; i < 3; ++i) {
                a.images.push_back(blocks(i * 3, i, 30 - 3 * i, 29 - 2 * i, 8, 50 + i));
                a.images.back().interlaced = true;
            }
            QTest::newRow("interlaced")
                << gifBytes(a) << QStringList{} << QList<int>{0, 1, 2} << 0.0;
        }
        {
            // Frames chosen by number and step.
            Animation a{20, 16, eight, {}};
            for (int i = 0; i < 9; ++i)
                a.images.push_back(blocks(0, 0, 20, 16, 8, 60 + i));
            QTest::newRow("--frames 2-8 --every 3")
                << gifBytes(a) << QStringList{"--frames", "2-8", "--every", "3"}
                << QList<int>{1, 4, 7} << 0.0;
        }
        {
            // 4 x 100 colours with a transparent hole in the last frame: the
            // 256 colours are chosen. A pixel may be off by a few levels on
            // average; transparency stays exact.
            Animation a{32, 24, {}, {}};
            for (int i = 0; i < 4; ++i)
                a.images.push_back(manyColours(32, 24, 100, 70 + i));
            a.images.push_back(blocks(8, 8, 16, 8, 4, 80, 3));
            a.images.back().localPalette = paletteOf(4, 81);
            a.images.back().transparent = 3;
            a.images.back().disposal = 2;
            QTest::newRow("400 colours")
                << gifBytes(a) << QStringList{} << QList<int>{0, 1, 2, 3, 4} << 6.0;
        }
    }

    void framesAsImageMagickComposesThem()
    {
        QFETCH(QByteArray, gif);
        QFETCH(QStringList, options);
        QFETCH(QList<int>, frames);
        QFETCH(double, meanError);
        QVERIFY(!gif.isEmpty());
        QVERIFY(write("in.gif", gif));
        QFile::remove(path("out.gif"));

        const Run r = strip(options + QStringList{"in.gif", "out.gif"});
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.exitCode, 0);

        const QSize screen = magickSize(dir.path(), "in.gif");
        const QByteArray coalesced = magickPixels(dir.path(), "in.gif", true);
        const QByteArray strip = magickPixels(dir.path(), "out.gif", false);
        const int w = screen.width(), h = screen.height();
        QVERIFY(w > 0 && h > 0);
        const qsizetype frameBytes = qsizetype(w) * h * 4;
        QVERIFY(coalesced.size() % frameBytes == 0);
        QCOMPARE(magickSize(dir.path(), "out.gif"), QSize(w * int(frames.size()), h));
        QCOMPARE(strip.size(), frameBytes * frames.size());
        QVERIFY2(r.out.contains("Frame width: " + QByteArray::number(w) + "\n"), r.out);
        QCOMPARE(r.out.contains("every pixel as it was"), meanError == 0.0);

        // A transparent pixel's colour is no part of what is shown.
        double error = 0;
        qsizetype compared = 0;
        for (qsizetype k = 0; k < frames.size(); ++k) {
            const char *frame = coalesced.constData() + frames[k] * frameBytes;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    const auto *want =
                        reinterpret_cast<const uchar *>(frame + (qsizetype(y) * w + x) * 4);
                    const auto *got = reinterpret_cast<const uchar *>(
                        strip.constData() + ((qsizetype(y) * w * frames.size()) + k * w + x) * 4);
                    const QString where =
                        QStringLiteral("frame %1 pixel %2,%3").arg(k).arg(x).arg(y);
                    QVERIFY2((want[3] == 0) == (got[3] == 0), qPrintable(where + " transparency"));
                    if (want[3] == 0)
                        continue;
                    if (meanError == 0.0) {
                        QVERIFY2(want[0] == got[0] && want[1] == got[1] && want[2] == got[2],
                                 qPrintable(where));
                    } else {
                        for (int c = 0; c < 3; ++c)
                            error += std::abs(int(want[c]) - int(got[c]));
                        compared += 3;
                    }
                }
        }
        if (meanError > 0) {
            const double mean = error / double(compared);
            qInfo("mean error per channel: %.2f levels", mean);
            QVERIFY2(mean <= meanError, qPrintable(QString::number(mean)));
        }
    }
    // Strips too large for the size bound or too long for the preview's
    // scroll bar are fitted, and each step is told; --no-fit refuses them.
    void fitting_data()
    {
        QTest::addColumn<QByteArray>("gif");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArrayList>("says"); // on standard output, or error when refused
        QTest::addColumn<int>("frameWidth");      // 0 when refused
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("maxBytes");

        // 40 frames of 48 x 40 pixels of noise in 256 colours: about 80000 bytes.
        const QByteArray big = noise(40, 48, 40, 256);
        QTest::newRow("fewer colours")
            << big << QStringList{} << 0
            << QByteArrayList{"Reduced the colours to 32 to fit 65001 bytes.\n"} << 48 << 40
            << 65001;
        // 24 such frames: about 64000 bytes in 256 colours, 57000 in 128,
        // 46000 in 64. The most colours that fit are kept.
        const QByteArray fewer = noise(24, 48, 40, 256);
        QTest::newRow("128 colours fit")
            << fewer << QStringList{"--max-bytes", "60000"} << 0
            << QByteArrayList{"Reduced the colours to 128 to fit 60000 bytes.\n"} << 48 << 24
            << 60000;
        QTest::newRow("64 colours fit")
            << fewer << QStringList{"--max-bytes", "50000"} << 0
            << QByteArrayList{"Reduced the colours to 64 to fit 50000 bytes.\n"} << 48 << 24
            << 50000;
        QTest::newRow("then smaller frames")
            << big << QStringList{"--max-bytes", "20000"} << 0
            << QByteArrayList{"Scaled the frames down from 48 x 40 to 24 x 20 pixels to fit 20000 "
                              "bytes.\n"}
            << -1 << 40 << 20000;
        QTest::newRow("then fewer frames")
            << big << QStringList{"--max-bytes", "3000"} << 0
            << QByteArrayList{"Scaled the frames down from 48 x 40 to 24 x 20 pixels to fit 3000 "
                              "bytes.\n",
                              "Dropped every other frame, 3 times, to fit 3000 bytes: 5 of 40 "
                              "frames kept.\n"}
            << 24 << -1 << 3000;
        // An odd count: the first of every eight is kept, the last one too.
        QTest::newRow("then fewer frames, of an odd count")
            << noise(39, 48, 40, 256) << QStringList{"--max-bytes", "3000"} << 0
            << QByteArrayList{"Dropped every other frame, 3 times, to fit 3000 bytes: 5 of 39 "
                              "frames kept.\n"}
            << 24 << 5 << 3000;
        QTest::newRow("--no-fit refuses")
            << big << QStringList{"--no-fit"} << 1
            << QByteArrayList{"in.gif: The strip takes ", "more than 65001 bytes. "} << 0 << 0
            << 65001;

        // Scaling alone doesn't fit 80 frames of 60 pixels: every other one
        // is dropped, and the 40 left are scaled down. 30 frames of 100
        // pixels: the strip without its last frame would
        // be 2900 pixels, more than the scroll bar's 2184.
        const QByteArray wide = noise(30, 100, 20, 4);
        QTest::newRow("scroll bar: smaller frames")
            << wide << QStringList{} << 0
            << QByteArrayList{"Scaled the frames down from 100 x 20 to 75 x 15 pixels to fit the "
                              "preview's frame scroll bar.\n"}
            << 75 << 30 << 65001;
        QTest::newRow("scroll bar: --no-fit refuses")
            << wide << QStringList{"--no-fit"} << 1
            << QByteArrayList{"in.gif: 30 frames of 100 pixels make a strip too long for the "
                              "preview's frame scroll bar: at most 22 frames of that width fit."}
            << 0 << 0 << 65001;
        QTest::newRow("scroll bar: fewer frames")
            << noise(80, 60, 10, 4) << QStringList{} << 0
            << QByteArrayList{"Scaled the frames down from 60 x 10 to 53 x 9 pixels to fit the "
                              "preview's frame scroll bar.\n",
                              "Dropped every other frame to fit the preview's frame scroll bar: "
                              "40 of 80 frames kept.\n"}
            << 53 << 40 << 65001;
        QTest::newRow("scroll bar: fewer frames, of an odd count")
            << noise(81, 60, 10, 4) << QStringList{} << 0
            << QByteArrayList{"Dropped every other frame to fit the preview's frame scroll bar: "
                              "41 of 81 frames kept.\n"}
            << 53 << 41 << 65001;

        // A frame may be at most 255 pixels wide.
        const QByteArray tooWide = noise(2, 300, 100, 4);
        QTest::newRow("too wide")
            << tooWide << QStringList{} << 1
            << QByteArrayList{"in.gif: The frames would be 300 x 100 pixels, and a gesture's "
                              "frames may be at most 255 pixels wide. Scale them to a height of "
                              "85 pixels or less (--height 85).\n"}
            << 0 << 0 << 65001;
        QTest::newRow("--height") << tooWide << QStringList{"--height", "85"} << 0
                                  << QByteArrayList{} << 255 << 2 << 65001;
        // And at most 1024 pixels high: a taller frame, or a height asked
        // for past that, is refused before any frame is scaled.
        const QByteArray tall = noise(3, 10, 1100, 4);
        QTest::newRow("too tall")
            << tall << QStringList{} << 1
            << QByteArrayList{"in.gif: The frames would be 10 x 1100 pixels, and a gesture's "
                              "frames may be at most 1024 pixels high. Scale them to a height of "
                              "1024 pixels or less (--height 1024).\n"}
            << 0 << 0 << 65001;
        QTest::newRow("the tallest frames")
            << tall << QStringList{"--height", "1024"} << 0 << QByteArrayList{} << 9 << 3 << 65001;
        QTest::newRow("wide and tall")
            << noise(1, 600, 2000, 4) << QStringList{} << 1
            << QByteArrayList{"in.gif: The frames would be 600 x 2000 pixels, and a gesture's "
                              "frames may be at most 255 pixels wide. Scale them to a height of "
                              "850 pixels or less (--height 850).\n"}
            << 0 << 0 << 65001;
        // Frame heights from 1 pixel, a strip from 100 bytes.
        const QByteArray thin = noise(2, 1, 64, 4);
        QTest::newRow("--height 1")
            << thin << QStringList{"--height", "1"} << 0 << QByteArrayList{} << 1 << 2 << 65001;
        QTest::newRow("--max-bytes 100")
            << big << QStringList{"--max-bytes", "100"} << 1
            << QByteArrayList{"in.gif: Even one frame, at half its size and in 32 colours, takes "
                              "more than 100 bytes. Make the frames smaller (--height).\n"}
            << 0 << 0 << 100;
        QTest::newRow("--max-bytes 65001") << fewer << QStringList{"--max-bytes", "65001"} << 0
                                           << QByteArrayList{} << 48 << 24 << 65001;
        QTest::newRow("frames past the end")
            << tooWide << QStringList{"--frames", "2-3", "--height", "85"} << 1
            << QByteArrayList{"in.gif: The animation has 2 frames: frames from 1 to 2 can be "
                              "taken.\n"}
            << 0 << 0 << 65001;
    }

    void fitting()
    {
        QFETCH(QByteArray, gif);
        QFETCH(QStringList, options);
        QFETCH(int, exitCode);
        QFETCH(QByteArrayList, says);
        QFETCH(int, frameWidth);
        QFETCH(int, frames);
        QFETCH(int, maxBytes);
        QVERIFY(write("in.gif", gif));
        QFile::remove(path("out.gif"));

        const Run r = strip(options + QStringList{"in.gif", "out.gif"});
        QCOMPARE(r.exitCode, exitCode);
        const QByteArray &text = exitCode == 0 ? r.out : r.err;
        for (const QByteArray &line : says)
            QVERIFY2(text.contains(line), text.constData());
        if (exitCode != 0) {
            QCOMPARE(r.out, QByteArray());
            QVERIFY(!QFileInfo::exists(path("out.gif")));
            return;
        }
        QCOMPARE(r.err, QByteArray());
        QVERIFY(QFileInfo(path("out.gif")).size() <= maxBytes);

        // The frame width told and the frames made agree with the strip.
        const QRegularExpressionMatch made =
            QRegularExpression("Made a strip of (\\d+) frames? of (\\d+) x (\\d+) pixels")
                .match(QString::fromUtf8(r.out));
        QVERIFY2(made.hasMatch(), r.out.constData());
        const int count = made.captured(1).toInt(), width = made.captured(2).toInt();
        QVERIFY(r.out.contains("Frame width: " + QByteArray::number(width) + "\n"));
        if (frameWidth >= 0)
            QCOMPARE(width, frameWidth);
        if (frames >= 0)
            QCOMPARE(count, frames);
        QCOMPARE(magickSize(dir.path(), "out.gif"), QSize(width * count, made.captured(3).toInt()));
    }

    // The colour given to transparent pixels is one no drawn pixel has, so
    // that a gesture's transparent colour hides exactly them: not magenta
    // when a pixel is magenta, nor the next choices when they are taken too.
    void transparentColourIsNoPixelsColour_data()
    {
        QTest::addColumn<QList<quint32>>("drawn"); // 0xRRGGBB
        QTest::newRow("a magenta pixel") << QList<quint32>{0xFF00FF, 0x0A141E};
        QTest::newRow("magenta and green pixels") << QList<quint32>{0xFF00FF, 0x00FF00};
        QTest::newRow("magenta, green, cyan and yellow pixels")
            << QList<quint32>{0xFF00FF, 0x00FF00, 0x00FFFF, 0xFFFF00};
    }

    void transparentColourIsNoPixelsColour()
    {
        QFETCH(QList<quint32>, drawn);
        // Two frames of 20 x 10 whose first image covers the left 12 columns
        // only: the rest is never drawn.
        std::vector<Colour> palette;
        for (const quint32 c : drawn)
            palette.push_back(Colour{int(c >> 16), int((c >> 8) & 0xFF), int(c & 0xFF)});
        Animation a{20, 10, palette, {}};
        for (int frame = 0; frame < 2; ++frame) {
            Image image;
            image.width = 12;
            image.height = 10;
            for (int i = 0; i < 120; ++i)
                image.indices.push_back((i / 3 + frame) % int(drawn.size()));
            a.images.push_back(image);
        }
        QVERIFY(write("in.gif", gifBytes(a)));
        QFile::remove(path("out.gif"));
        const Run r = strip({"in.gif", "out.gif"});
        QCOMPARE(r.exitCode, 0);

        const QRegularExpressionMatch said =
            QRegularExpression("Its transparent pixels have the colour (\\d+), (\\d+), (\\d+) ")
                .match(QString::fromUtf8(r.out));
        QVERIFY2(said.hasMatch(), r.out.constData());
        const quint32 transparent = quint32(said.captured(1).toInt() << 16)
                                    | quint32(said.captured(2).toInt() << 8)
                                    | quint32(said.captured(3).toInt());
        QVERIFY2(!drawn.contains(transparent), qPrintable(QString::number(transparent, 16)));

        // The strip as ImageMagick shows it: transparent where nothing was
        // drawn, every drawn colour kept, none of them the transparent one.
        const QByteArray pixels = magickPixels(dir.path(), "out.gif", false);
        QCOMPARE(pixels.size(), qsizetype(40 * 10 * 4));
        int undrawn = 0;
        QList<quint32> seen;
        for (qsizetype p = 0; p < pixels.size(); p += 4) {
            const auto *v = reinterpret_cast<const uchar *>(pixels.constData() + p);
            if (v[3] == 0) {
                ++undrawn;
                continue;
            }
            const quint32 c = quint32(v[0]) << 16 | quint32(v[1]) << 8 | quint32(v[2]);
            QVERIFY2(c != transparent, qPrintable(QString::number(c, 16)));
            if (!seen.contains(c))
                seen.append(c);
        }
        QCOMPARE(undrawn, 2 * 8 * 10);
        std::sort(seen.begin(), seen.end());
        QList<quint32> expected = drawn;
        std::sort(expected.begin(), expected.end());
        QCOMPARE(seen, expected);
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("says");
        QTest::newRow("no files") << QStringList{} << QByteArray("no animation given");
        QTest::newRow("frame 0") << QStringList{"--frames", "0-3", "a.gif", "b.gif"}
                                 << QByteArray("--frames takes A-B");
        QTest::newRow("backwards")
            << QStringList{"--frames=5-3", "a.gif", "b.gif"} << QByteArray("--frames takes A-B");
        QTest::newRow("every 0") << QStringList{"--every", "0", "a.gif", "b.gif"}
                                 << QByteArray("--every takes");
        QTest::newRow("height") << QStringList{"--height", "x", "a.gif", "b.gif"}
                                << QByteArray("--height takes");
        QTest::newRow("height past the tallest strip")
            << QStringList{"--height", "1025", "a.gif", "b.gif"}
            << QByteArray("--height takes a whole number from 1 to 1024");
        QTest::newRow("bound") << QStringList{"--max-bytes", "70000", "a.gif", "b.gif"}
                               << QByteArray("--max-bytes takes");
        QTest::newRow("bound one past the largest")
            << QStringList{"--max-bytes", "65002", "a.gif", "b.gif"}
            << QByteArray("--max-bytes takes a whole number from 100 to 65001");
        QTest::newRow("bound one below the smallest")
            << QStringList{"--max-bytes", "99", "a.gif", "b.gif"}
            << QByteArray("--max-bytes takes a whole number from 100 to 65001");
        QTest::newRow("height 0") << QStringList{"--height", "0", "a.gif", "b.gif"}
                                  << QByteArray("--height takes a whole number from 1 to 1024");
        QTest::newRow("unknown") << QStringList{"--fast", "a.gif", "b.gif"}
                                 << QByteArray("unknown option '--fast'");
    }

    void usageErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, says);
        const Run r = strip(args);
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(says), r.err.constData());
        QVERIFY(r.err.contains("Try 'mimecraft-cli strip --help'"));
    }

    void existingOutputNeedsForce()
    {
        QVERIFY(write("in.gif", noise(3, 20, 10, 4)));
        QVERIFY(write("out.gif", "keep me"));
        Run r = strip({"in.gif", "out.gif"});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err,
                 QByteArray("mimecraft-cli: out.gif: already exists; add --force to replace it\n"));
        r = strip({"--force", "in.gif", "out.gif"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(magickSize(dir.path(), "out.gif"), QSize(60, 10));
    }

    void helpNamesEveryOption()
    {
        const Run r = strip({"--help"});
        QCOMPARE(r.exitCode, 0);
        for (const char *option :
             {"--frames A-B", "--every N", "--height H", "--max-bytes N", "--no-fit", "--force"})
            QVERIFY2(r.out.contains(option), option);
    }
};

QTEST_GUILESS_MAIN(TestCliStrip)
#include "tst_cli_strip.moc"
