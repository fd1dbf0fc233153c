// SPDX-License-Identifier: GPL-3.0-or-later
// mimecraft-cli thumbnail as a file manager runs it: a separate process given
// a gesture, the PNG's name and a size, through the command line of the
// installed thumbnailer entry. The PNG is read back with Qt's own reader.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/support/fixtures.h"
#include "tests/support/program_run.h"

using namespace mimecraft::testing;

namespace {

using Run = mimecraft::testing::ProgramRun;

Run runCli(const QString &workDir, const QStringList &args)
{
    // Runs the built program as its own process with workDir as its working directory, so the
    // relative file names the tests pass resolve inside the temporary folder.
    return mimecraft::testing::runProgram(QStringLiteral(MIMECRAFT_CLI_PATH), args, workDir);
}

// Writes v as two bytes, high byte first; 300 gives 0x01 then 0x2C. Only the low 16 bits are kept,
// so a size above 65535 would be written wrongly.
void appendBe16(QByteArray &b, qsizetype v)
{
    b.append(char((v >> 8) & 0xFF));
    b.append(char(v & 0xFF));
}

// A gesture without a sound, laid out byte by byte.
struct Gesture {
    quint8 flags = 0x01;
    quint8 width = 16;
    quint8 red = 0, green = 0, blue = 0;
    QByteArray button = makeGif(20, 20, 5);
    QByteArray animation = makeGif(64, 12, 16); // four 16-pixel frames

    // Builds the file in the order its reader expects: the "VPAG0100" magic, a one-byte length and
    // the name, padding, flags, the frame width, three colour bytes, more padding, then the button
    // and the animation, each after its big-endian size and followed by two zero bytes.
    QByteArray vpa() const
    {
        // failuresLeaveNoFile counts on this layout: the first 20 bytes end just after the colour
        // bytes, before the 33 zero bytes, which is where "cut short in its settings" comes from.
        QByteArray v("VPAG0100");
        v.append('\x02').append("Hi");
        v.append(QByteArray(3, '\0'));
        v.append(char(flags)).append('\0');
        v.append(char(width)).append(char(red)).append(char(blue)).append(char(green));
        v.append(QByteArray(2, '\0'));
        v.append(QByteArray(31, '\0'));
        appendBe16(v, button.size());
        v.append(button).append(QByteArray(2, '\0'));
        appendBe16(v, animation.size());
        v.append(animation).append(QByteArray(2, '\0'));
        return v;
    }
};

QImage decode(const QByteArray &gif)
{
    return QImage::fromData(gif, "GIF").convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestCliThumbnail : public QObject {
    Q_OBJECT

private:
    // Shared by every test; init empties it first, so no file from an earlier test is there.
    QTemporaryDir dir;

    QString path(const QString &name) const { return dir.filePath(name); }
    void put(const QString &name, const QByteArray &bytes)
    {
        QVERIFY(writeFile(path(name), bytes));
    }
    Run run(const QStringList &args) const { return runCli(dir.path(), args); }

private slots:
    // Leaves the folder empty, which is what lets failuresLeaveNoFile and thumbnailerEntry compare
    // its whole listing.
    void init() { emptyFolder(dir.path()); }

    void drawsFirstFrameAndButton_data()
    {
        QTest::addColumn<int>("stripWidth");
        QTest::addColumn<int>("stripHeight");
        QTest::addColumn<int>("frameWidth");
        QTest::addColumn<int>("size");
        QTest::addColumn<QSize>("expected");

        // Smaller than the size: enlarged by the largest whole factor.
        QTest::newRow("enlarged 8 times") << 64 << 12 << 16 << 128 << QSize(128, 96);
        // The frame is 16 by 12 and 50 / 16 is 3 in whole numbers, so the picture is 48 by 36
        // rather than reaching 50.
        QTest::newRow("enlarged 3 times, not to the edge") << 64 << 12 << 16 << 50 << QSize(48, 36);
        QTest::newRow("exactly the size") << 64 << 12 << 16 << 16 << QSize(16, 12);
        // Larger: reduced, keeping the proportions.
        QTest::newRow("reduced, wide") << 800 << 100 << 200 << 64 << QSize(64, 32);
        // The frame is 100 by 400, so the height sets the scale: 128 / 400 of the width 100 is 32.
        QTest::newRow("reduced, tall") << 300 << 400 << 100 << 128 << QSize(32, 128);
        // A one-pixel picture is also wholly covered by the button square, since its side is at
        // least 1, so the pixel loop checks nothing here.
        QTest::newRow("one pixel") << 64 << 12 << 16 << 1 << QSize(1, 1);
        // 1024 / 16 gives a factor of 64, and 12 * 64 is 768.
        QTest::newRow("the largest size") << 64 << 12 << 16 << 1024 << QSize(1024, 768);
        // A frame wider than the strip shows the strip.
        QTest::newRow("frame wider than the strip") << 20 << 10 << 255 << 40 << QSize(40, 20);
    }

    // The picture is the strip's first frame (never a pixel of the second
    // frame), with the button in the bottom right corner.
    void drawsFirstFrameAndButton()
    {
        QFETCH(int, stripWidth);
        QFETCH(int, stripHeight);
        QFETCH(int, frameWidth);
        QFETCH(int, size);
        QFETCH(QSize, expected);

        Gesture g;
        // The width goes into a single byte, so the 255 of the last row is the largest frame width
        // the file can hold.
        g.width = quint8(frameWidth);
        // Stripes as wide as a frame: the first frame is black with red rows,
        // the second red with green rows, the third green with blue rows.
        g.animation = makeGif(stripWidth, stripHeight, std::min(frameWidth, stripWidth));
        put("g.vpa", g.vpa());
        // The size is given as "-s N"; failuresLeaveNoFile also checks the "--size=N" form.
        const Run r = run({"thumbnail", "g.vpa", "g.png", "-s", QString::number(size)});
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(r.exitCode, 0);

        const QImage png(path("g.png"), "PNG");
        QVERIFY(!png.isNull());
        QCOMPARE(png.size(), expected);
        QVERIFY(png.hasAlphaChannel());
        const QImage image = png.convertToFormat(QImage::Format_ARGB32);
        // The button is a square two fifths of the shorter side; for 128 by 96 that is 96 * 2 / 5
        // = 38, placed at (90, 58).
        const int side = std::max(1, std::min(expected.width(), expected.height()) * 2 / 5);
        const QRect button(expected.width() - side, expected.height() - side, side, side);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (button.contains(x, y))
                    continue;
                const QRgb pixel = image.pixel(x, y);
                QCOMPARE(qAlpha(pixel), 255);
                // The first frame holds only black and red, so any green or blue outside the
                // button means a pixel came from a later frame.
                QVERIFY2(qGreen(pixel) == 0 && qBlue(pixel) == 0,
                         qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
            }
        }

        // Enlarged by a whole factor, each frame pixel is a square block; an
        // enlarged button shows the nearest of its own pixels.
        const int factor = expected.width() / std::min(frameWidth, stripWidth);
        // The exact check runs only where the picture is a whole-number enlargement: 128 / 16 = 8
        // and 8 * 12 = 96 pass, while in the reduced rows the factor is 0, so 0 * 100 never equals
        // the height and the check is skipped.
        if (expected.width() >= stripHeight && factor * stripHeight == expected.height()) {
            // The strip's first frame is its leftmost columns, so the strip's pixel at (x /
            // factor, y / factor) is the frame's own pixel.
            const QImage frame = decode(g.animation);
            const QImage face = decode(g.button);
            // The button GIF is 20 pixels square, so its pixels are compared only where the square
            // is at least that large; a smaller square is a reduction and is not checked pixel by
            // pixel.
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    if (!button.contains(x, y))
                        QCOMPARE(image.pixel(x, y), frame.pixel(x / factor, y / factor));
                    else if (side >= 20)
                        QCOMPARE(image.pixel(x, y), face.pixel((x - button.left()) * 20 / side,
                                                               (y - button.top()) * 20 / side));
                }
        }
    }

    // The gesture's transparent colour, when it is on, is not drawn.
    void transparentColour()
    {
        Gesture g;
        // Setting the colour to pure red makes the first frame's red rows the colour that is keyed
        // out, while its black stays opaque.
        g.red = 255; // makeGif's every fourth row of the first frame is red
        for (const bool keyed : {true, false}) {
            // Flag 0x04 turns the transparent colour on; with 0x00 the same red is drawn.
            g.flags = keyed ? 0x04 : 0x00;
            put("g.vpa", g.vpa());
            QCOMPARE(run({"thumbnail", "g.vpa", "g.png", "-s", "32"}).exitCode, 0);
            const QImage image =
                QImage(path("g.png"), "PNG").convertToFormat(QImage::Format_ARGB32);
            // At size 32 the 16 by 12 frame is enlarged twice, giving 32 by 24.
            QCOMPARE(image.size(), QSize(32, 24));
            QCOMPARE(image.pixel(0, 0), qRgb(0, 0, 0));
            // Row 3 of the frame is rows 6 and 7 of the picture.
            QCOMPARE(image.pixel(0, 6), keyed ? qRgba(0, 0, 0, 0) : qRgb(255, 0, 0));
            QCOMPARE(image.pixel(1, 7), keyed ? qRgba(0, 0, 0, 0) : qRgb(255, 0, 0));
        }
    }

    void failuresLeaveNoFile_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("err");
        // A file that can't be drawn gives exit code 1, while the usage errors below give 2 and
        // add the line that points to the command's help.
        QTest::newRow("not a gesture") << QStringList{"thumbnail", "notes.txt", "out.png"} << 1
                                       << QByteArray("mimecraft-cli: notes.txt: not a gesture file "
                                                     "(it doesn't begin with \"VPAG0100\")\n");
        QTest::newRow("animation not a GIF")
            << QStringList{"thumbnail", "nogif.vpa", "out.png"} << 1
            << QByteArray(
                   "mimecraft-cli: nogif.vpa: the animation is not a GIF that can be decoded\n");
        QTest::newRow("button not a GIF")
            << QStringList{"thumbnail", "nobutton.vpa", "out.png"} << 1
            << QByteArray(
                   "mimecraft-cli: nobutton.vpa: the button is not a GIF that can be decoded\n");
        QTest::newRow("frame width 0")
            << QStringList{"thumbnail", "zero.vpa", "out.png"} << 1
            << QByteArray(
                   "mimecraft-cli: zero.vpa: the frame width is 0, so there is no frame to show\n");
        // Cutting 40 bytes off the end falls inside the animation, the last part of the file, so
        // the error names the animation rather than the file's length.
        QTest::newRow("cut short in the animation")
            << QStringList{"thumbnail", "short.vpa", "old.png"} << 1
            << QByteArray(
                   "mimecraft-cli: short.vpa: the animation is not a GIF that can be decoded\n");
        QTest::newRow("cut short in the settings")
            << QStringList{"thumbnail", "settings.vpa", "old.png"} << 1
            << QByteArray("mimecraft-cli: settings.vpa: the file is cut short in its settings\n");
        QTest::newRow("missing input") << QStringList{"thumbnail", "missing.vpa", "out.png"} << 1
                                       << QByteArray("mimecraft-cli: missing.vpa: No "
                                                     "such file or directory\n");
        const QByteArray tryHelp("Try 'mimecraft-cli thumbnail --help' for more information.\n");
        // These usage rows name good.vpa, which is drawable, so any failure comes from the
        // arguments alone.
        QTest::newRow("one file only")
            << QStringList{"thumbnail", "good.vpa"} << 2
            << "mimecraft-cli: thumbnail: no output file given\n" + tryHelp;
        QTest::newRow("size 0") << QStringList{"thumbnail", "good.vpa", "out.png", "-s", "0"} << 2
                                << "mimecraft-cli: thumbnail: the size must be a whole number "
                                   "from 1 to 1024, not '0'\n"
                                       + tryHelp;
        QTest::newRow("size too large")
            << QStringList{"thumbnail", "good.vpa", "out.png", "--size=1025"} << 2
            << "mimecraft-cli: thumbnail: the size must be a whole number from 1 to 1024, not "
               "'1025'\n"
                   + tryHelp;
        // "-5" is taken as the value of -s, not as an option, and is refused by the range check
        // like 0 and 1025.
        QTest::newRow("size not a number")
            << QStringList{"thumbnail", "good.vpa", "out.png", "-s", "-5"} << 2
            << "mimecraft-cli: thumbnail: the size must be a whole number from 1 to 1024, not "
               "'-5'\n"
                   + tryHelp;
        QTest::newRow("size missing") << QStringList{"thumbnail", "good.vpa", "out.png", "-s"} << 2
                                      << "mimecraft-cli: thumbnail: -s needs a size\n" + tryHelp;
    }

    // A gesture that can't be drawn gives no picture (the file manager then
    // shows the type's icon) and leaves an existing file as it was.
    void failuresLeaveNoFile()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, err);
        put("notes.txt", "hello");
        Gesture g;
        const QByteArray good = g.vpa();
        put("good.vpa", good);
        // Rows with old.png as the output show that a failure leaves an existing picture
        // unchanged.
        put("short.vpa", good.left(good.size() - 40));
        put("settings.vpa", good.left(20));
        g.animation = QByteArray(100, 'x');
        put("nogif.vpa", g.vpa());
        g = Gesture();
        // A GIF header followed by 50 bytes that are no image data, so the file gets past the
        // header but can't be decoded.
        g.button = QByteArray("GIF89a\x14\x00\x14\x00", 10) + QByteArray(50, 'b');
        put("nobutton.vpa", g.vpa());
        g = Gesture();
        g.width = 0;
        put("zero.vpa", g.vpa());
        put("old.png", "old");
        // The listing taken before the run must match afterwards, so a failure may leave no new or
        // partial file behind.
        const QStringList before = everythingIn(dir.path());

        const Run r = run(args);
        QCOMPARE(r.err, err);
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(r.exitCode, exitCode);
        QCOMPARE(readFile(path("old.png")), QByteArray("old"));
        QCOMPARE(everythingIn(dir.path()), before);
    }

    // The installed entry's command line draws the gesture for its type.
    void thumbnailerEntry()
    {
        // The entry's keys, as the desktop entry format reads them.
        QMap<QString, QString> keys;
        const QList<QByteArray> lines =
            readFile(QStringLiteral(MIMECRAFT_SOURCE_DIR "/cli/mimecraft.thumbnailer")).split('\n');
        QCOMPARE(lines.value(0), QByteArray("[Thumbnailer Entry]"));
        // Each line after the group header is split at its first '='; a line with no key before an
        // '=' is skipped.
        for (const QByteArray &line : lines.mid(1))
            if (const qsizetype at = line.indexOf('='); at > 0)
                keys.insert(QString::fromUtf8(line.left(at)), QString::fromUtf8(line.mid(at + 1)));
        QCOMPARE(keys.value(QStringLiteral("MimeType")),
                 QStringLiteral("application/x-vpa-gesture;"));
        QCOMPARE(keys.value(QStringLiteral("TryExec")), QStringLiteral("mimecraft-cli"));
        // The Exec line is split into words before %i, %o and %s are replaced, so a path with a
        // space in it stays one argument, as the name "wave gesture.vpa" tests.
        QStringList command = keys.value(QStringLiteral("Exec")).split(QLatin1Char(' '));
        QCOMPARE(command.takeFirst(), QStringLiteral("mimecraft-cli"));
        put("wave gesture.vpa", Gesture().vpa());
        put("old.png", "an older picture");
        for (QString &word : command)
            word.replace(QStringLiteral("%i"), path("wave gesture.vpa"))
                .replace(QStringLiteral("%o"), path("old.png"))
                .replace(QStringLiteral("%s"), QStringLiteral("256"));
        const Run r = run(command);
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.exitCode, 0);
        // The default 16 by 12 frame at size 256 is enlarged 16 times to 256 by 192, and the older
        // file is replaced by the new picture.
        QCOMPARE(QImage(path("old.png"), "PNG").size(), QSize(256, 192));
        // Only the two files remain, so the command leaves nothing else in the folder.
        QCOMPARE(everythingIn(dir.path()), QStringList({"old.png", "wave gesture.vpa"}));
    }
};

QTEST_GUILESS_MAIN(TestCliThumbnail)
#include "tst_cli_thumbnail.moc"
