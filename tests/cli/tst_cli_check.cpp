// SPDX-License-Identifier: GPL-3.0-or-later
// mimecraft-cli check and animate as a user runs them: a separate process, its
// exit status and what it prints; animate's GIF decoded again with giflib and
// compared with the animation the gesture was made from.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <fcntl.h>
#include <gif_lib.h>
#include <unistd.h>

#include "tests/support/fixtures.h"
#include "tests/support/gif_animation.h"
#include "tests/support/gif_bombs.h"
#include "tests/support/program_run.h"

using namespace mimecraft::testing;

namespace {

using Run = mimecraft::testing::ProgramRun;

// Runs the tool; with asUser, as an unprivileged user when the test runs as
// the superuser (whom permissions don't stop), so that an unreadable folder
// is unreadable.
Run runCli(const QString &workDir, const QStringList &args, bool asUser = false)
{
    QProcess p;
    p.setWorkingDirectory(workDir);
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    // setpriv is used only when all three hold: asUser is asked for, the effective uid is 0, and
    // setpriv is found on the PATH. In any other case the program runs as the current user, so a
    // superuser without setpriv can still read every folder.
    if (asUser && ::geteuid() == 0 && !setpriv.isEmpty()) {
        p.setProgram(setpriv);
        // --clear-groups drops the superuser's supplementary groups too, so only the given uid and
        // gid decide what can be read; the program and its arguments follow setpriv's own options.
        p.setArguments(QStringList{"--reuid=65534", "--regid=65534", "--clear-groups",
                                   QStringLiteral(MIMECRAFT_CLI_PATH)}
                       + args);
    } else {
        p.setProgram(QStringLiteral(MIMECRAFT_CLI_PATH));
        p.setArguments(args);
    }
    return runToEnd(p, 60000);
}

// A pixel as 0xAARRGGBB; 0 where nothing is drawn.
using Pixel = quint32;

// Alpha is always 0xFF, so opaque black is 0xFF000000 and stays distinct from 0, the value
// decodeGif gives a transparent pixel.
Pixel rgb(int r, int g, int b)
{
    return 0xFF000000u | (quint32(r) << 16) | (quint32(g) << 8) | quint32(b);
}

// Writes the high byte first, as vpa() lays out its length fields; any bits above 16 are lost.
void appendBe16(QByteArray &b, int v)
{
    b.append(char((v >> 8) & 0xFF));
    b.append(char(v & 0xFF));
}

// The parts of a gesture file, laid out byte by byte by vpa().
struct Gesture {
    QByteArray tag = "Hi";
    quint8 flags = 0x01;
    quint8 width = 16;
    quint8 red = 0, green = 0, blue = 0;
    quint8 loopTo = 0;
    quint8 soundFrame = 0;
    QByteArray button = makeGif(20, 20);
    QByteArray animation = makeGif(64, 12, 16); // four 16-pixel frames
    QByteArray wav;                             // with FlagSound
    int soundLengthField = -1;                  // -1: the WAV's length

    QByteArray vpa() const
    {
        // With the default two-character tag, the fixed part comes to 53 bytes: 8 of magic, a
        // length byte, the tag, 3 zeros, the flags and a zero, width, red, blue, green, loop
        // frame, sound frame and 31 zeros. The button's length field then brings the offset to 55,
        // where the button's bytes begin.
        QByteArray v("VPAG0100");
        // The tag's length takes one byte, so a tag of 141 characters is still written with its
        // true length.
        v.append(char(tag.size())).append(tag);
        v.append(QByteArray(3, '\0'));
        v.append(char(flags)).append('\0');
        // The colour bytes go in the order red, blue, green.
        v.append(char(width)).append(char(red)).append(char(blue)).append(char(green));
        v.append(char(loopTo)).append(char(soundFrame));
        v.append(QByteArray(31, '\0'));
        appendBe16(v, int(button.size()));
        // Each GIF is followed by two zero bytes, so the animation's length field starts 2 bytes
        // after the button ends and its data starts 4 bytes after.
        v.append(button).append(QByteArray(2, '\0'));
        appendBe16(v, int(animation.size()));
        v.append(animation).append(QByteArray(2, '\0'));
        // A sound length and the WAV are appended only with flag bit 0x08; without it, wav is left
        // out even when set.
        if (flags & 0x08) {
            // A soundLengthField of -1 writes the WAV's real length, cut to 16 bits. Any other
            // value is written as given, so a row can make the field disagree with the sound.
            appendBe16(v, soundLengthField >= 0 ? soundLengthField : int(wav.size() & 0xFFFF));
            v.append(wav);
        }
        return v;
    }
};

// A default gesture whose flags are replaced by 0x08 alone, which clears 0x01, carrying a WAV from
// makeWav(400), 444 bytes long.
Gesture withSound()
{
    Gesture g;
    g.flags = 0x08;
    g.wav = makeWav(400);
    return g;
}

// A GIF made exactly `size` bytes long by a comment block before its trailer.
QByteArray gifOfSize(QByteArray gif, int size)
{
    // The trailer ';' is dropped so that the comment extension, introduced by 0x21 0xFE, comes
    // before the trailer appended at the end.
    gif.chop(1); // the trailer
    gif.append("\x21\xFE", 2);
    // The 2 bytes taken off are the block terminator and trailer appended last, so left counts
    // exactly the sub-block bytes still needed.
    int left = size - int(gif.size()) - 2; // the comment's sub-blocks
    while (left > 0) {
        // A sub-block takes one byte more than it holds; none may be empty.
        const int holds = left > 256 ? (left - 256 >= 2 ? 255 : 253) : left - 1;
        // At most 255 bytes go in a sub-block. With exactly 257 left, a full block of 256 bytes
        // would leave 1, which could only be an empty block, so 254 bytes are taken and the final
        // 3 make a block holding 2.
        gif.append(char(holds)).append(QByteArray(holds, 'c'));
        left -= holds + 1;
    }
    return gif.append('\0').append(';');
}

// A WAV whose data chunk comes after a chunk of odd length, with the pad
// byte that keeps chunks on even offsets.
QByteArray wavWithOddChunk()
{
    // The first 36 bytes of makeWav's output are its RIFF header and format chunk, so the new
    // chunk goes just before the data chunk.
    const QByteArray plain = makeWav(400);
    // The 14 inserted bytes are a chunk id, a length of 5, five bytes of content and one pad byte.
    QByteArray wav = plain.left(36) + QByteArray("LIST\x05\0\0\0abcde\0", 14) + plain.mid(36);
    // The RIFF size counts everything after its own 8 bytes, 14 more than makeWav wrote; it is
    // stored little-endian at bytes 4 to 7.
    const int riff = int(wav.size()) - 8;
    for (int i = 0; i < 4; ++i)
        wav[4 + i] = char((riff >> (8 * i)) & 0xFF);
    return wav;
}

// Takes the array by value and returns the changed copy; at + 1 must still lie inside it.
QByteArray setLe16(QByteArray b, int at, int v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
    return b;
}

// One image of a decoded GIF: its pixels (0 where transparent) and its delay.
struct Shown {
    // The pixels of one image in raster order, at the image's own width and height; decodeGif does
    // not place them on the screen.
    QList<Pixel> pixels;
    int delay = 0;
};

struct DecodedGif {
    int width = 0;
    int height = 0;
    QList<Shown> images;
    // Set only once DGifSlurp succeeds; a failed open leaves the sizes at 0 and the list of images
    // empty.
    bool ok = false;
};

// The giflib read callback: it copies up to wanted bytes from the front of the QByteArray in
// UserData and removes them, so each call goes on where the last stopped. Near the end it returns
// fewer bytes, down to 0.
int readBytes(GifFileType *gif, GifByteType *buffer, int wanted)
{
    auto *source = static_cast<QByteArray *>(gif->UserData);
    const int n = int(qMin<qsizetype>(wanted, source->size()));
    memcpy(buffer, source->constData(), size_t(n));
    source->remove(0, n);
    return n;
}

// Every image of a GIF at its place on the screen (images here cover it).
DecodedGif decodeGif(QByteArray bytes)
{
    // bytes is a copy, so readBytes can use it up without touching the caller's array.
    DecodedGif d;
    int error = 0;
    // &bytes becomes the UserData that readBytes reads from; bytes outlives the handle, which is
    // closed before the function returns.
    GifFileType *gif = DGifOpen(&bytes, readBytes, &error);
    if (!gif)
        return d;
    if (DGifSlurp(gif) == GIF_OK) {
        d.ok = true;
        d.width = gif->SWidth;
        d.height = gif->SHeight;
        for (int i = 0; i < gif->ImageCount; ++i) {
            const SavedImage &image = gif->SavedImages[i];
            // Zero-initialised with no transparent index, so an image without a graphics control
            // block is read with delay 0 and every pixel drawn.
            GraphicsControlBlock gcb{};
            gcb.TransparentColor = NO_TRANSPARENT_COLOR;
            DGifSavedExtensionToGCB(gif, i, &gcb);
            // A local colour table takes precedence over the global one.
            const ColorMapObject *map =
                image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
            Shown shown;
            shown.delay = gcb.DelayTime;
            const int count = image.ImageDesc.Width * image.ImageDesc.Height;
            for (int p = 0; p < count; ++p) {
                const int index = image.RasterBits[p];
                // Three cases give 0: the transparent index, no colour table at all, and an index
                // past the end of the table.
                if (index == gcb.TransparentColor || !map || index >= map->ColorCount) {
                    shown.pixels.append(0);
                } else {
                    const GifColorType &c = map->Colors[index];
                    shown.pixels.append(rgb(c.Red, c.Green, c.Blue));
                }
            }
            d.images.append(shown);
        }
    }
    // Closed whether or not DGifSlurp succeeded.
    DGifCloseFile(gif, &error);
    return d;
}

} // namespace

// Each test builds gestures or GIFs in a temporary folder, runs the program there as a separate
// process and compares what it prints and writes byte for byte.
class TestCliCheck : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;

    QString path(const QString &name) const { return dir.filePath(name); }
    // Runs the program as the current user; only the link-loop test calls runCli with asUser to
    // switch users.
    Run run(const QStringList &args) const { return runCli(dir.path(), args); }

    void put(const QString &name, const QByteArray &bytes) const
    {
        // Creates the name's parent folders first, so nested names such as
        // "gestures/deeper/sounded.vpa" can be written in one call.
        QVERIFY(QDir(dir.path()).mkpath(QFileInfo(path(name)).path()));
        QVERIFY(writeFile(path(name), bytes));
    }

private slots:
    void init()
    {
        QVERIFY(dir.isValid());
        // QtTest calls init before every test function, so each test starts from the folder
        // emptyFolder leaves.
        emptyFolder(dir.path());
    }

    void brokenGesture_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("problem");

        // good is a valid gesture; each row below changes or cuts it in one way, so that one
        // problem is reported.
        const QByteArray good = Gesture().vpa();
        {
            QByteArray other = good;
            // Bytes 6 and 7 are the last two characters of the magic, which becomes "VPAG0200".
            other[6] = '0';
            other[7] = '2';
            QTest::newRow("other version")
                << other << "not a gesture file (it doesn't begin with \"VPAG0100\")";
        }
        // 40 bytes ends inside the 55 bytes that come before the button.
        QTest::newRow("cut in the settings")
            << good.left(40) << "the file is cut short in its settings (it ends after 40 bytes)";
        {
            const int buttonSize = int(Gesture().button.size());
            // The 55 bytes of settings and button length, plus 10 bytes of the button.
            QTest::newRow("cut in the button")
                << good.left(55 + 10)
                << QString("the file is cut short in the button (10 of %1 bytes)").arg(buttonSize);
            // The 4 bytes are the two zeros after the button and the animation's length field.
            const int animationAt = 55 + buttonSize + 4;
            // One byte past the button ends inside the two zero bytes after it.
            QTest::newRow("cut before the animation")
                << good.left(55 + buttonSize + 1) << "the file is cut short before the animation";
            QTest::newRow("cut in the animation")
                << good.left(animationAt + 100)
                << QString("the file is cut short in the animation (100 of %1 bytes)")
                       .arg(Gesture().animation.size());
        }
        // Drops one of the two zero bytes after the animation.
        QTest::newRow("closing bytes missing")
            << good.left(good.size() - 1) << "the file is cut short after the animation";
        {
            Gesture g = withSound();
            const QByteArray sounded = g.vpa();
            // Cutting the WAV and one byte more leaves half of the two-byte sound length field.
            QTest::newRow("cut before the sound") << sounded.left(sounded.size() - g.wav.size() - 1)
                                                  << "the file is cut short before the sound";
        }
        // Seven stray bytes where a sound would go, with no 0x08 flag to announce one.
        QTest::newRow("bytes after the animation")
            << good + QByteArray(7, 'x')
            << "7 bytes follow the animation, but the sound flag is not set";
        {
            Gesture g;
            // 0x40 is added to the default 0x01 and is the only bit the message names.
            g.flags = 0x01 | 0x40;
            QTest::newRow("unknown flag bits") << g.vpa() << "unknown flag bits are set (0x40)";
        }
        {
            Gesture g;
            g.tag = "";
            QTest::newRow("empty tag line") << g.vpa() << "the tag line is empty";
            g.tag = QByteArray(141, 't');
            QTest::newRow("tag line too long")
                << g.vpa() << "the tag line has 141 characters, more than 140";
        }
        {
            Gesture g;
            // A GIF signature and a 20 x 20 screen, then 100 bytes the decoder can't take as the
            // rest of a GIF.
            g.button = QByteArray("GIF89a\x14\x00\x14\x00", 10) + QByteArray(100, 'b');
            QTest::newRow("button not a GIF")
                << g.vpa() << "the button is not a GIF that can be decoded";
            // The first 60 bytes of a valid button, so the decoder runs out of data.
            g.button = makeGif(20, 20).left(60);
            QTest::newRow("button GIF cut off")
                << g.vpa() << "the button is not a GIF that can be decoded";
            g.button = makeGif(21, 20);
            QTest::newRow("button 21 x 20")
                << g.vpa() << "the button is 21 x 20 pixels, not 20 x 20";
            // The low byte of 276 is 20, so only a check of the whole 16-bit height reports this
            // button.
            g.button = makeGif(20, 276);
            QTest::newRow("button 20 x 276")
                << g.vpa() << "the button is 20 x 276 pixels, not 20 x 20";
            // Clearing the button writes a button length of 0.
            g.button.clear();
            QTest::newRow("no button") << g.vpa() << "the button is empty";
        }
        {
            Gesture g;
            g.animation = QByteArray(300, 'a');
            QTest::newRow("animation not a GIF")
                << g.vpa() << "the animation is not a GIF that can be decoded";
            // Padded by a comment block to 65002 bytes, one more than the limit the message names.
            g.animation = gifOfSize(makeGif(64, 12, 16), 65002);
            QTest::newRow("animation too big")
                << g.vpa()
                << QString("the animation is %1 bytes, more than the 65001 a gesture may hold")
                       .arg(g.animation.size());
        }
        {
            Gesture g;
            g.width = 0;
            QTest::newRow("frame width 0") << g.vpa() << "the frame width is 0";
            // One pixel wider than the default 64-pixel strip.
            g.width = 65;
            QTest::newRow("frame wider than the strip")
                << g.vpa() << "the frame width (65 pixels) is wider than the strip (64 pixels)";
            // 64 / 24 leaves 16 pixels over, so the strip is no whole number of frames.
            g.width = 24;
            QTest::newRow("strip not whole frames")
                << g.vpa() << "the strip (64 pixels wide) is not a whole number of 24-pixel frames";
        }
        {
            Gesture g;
            // The default strip of 64 pixels in 16-pixel frames has frames 0 to 3, so 4 is the
            // first frame past the end.
            g.loopTo = 4;
            QTest::newRow("loop-back frame past the end")
                << g.vpa() << "it loops back to frame 4, past the last frame (3, counting from 0)";
            Gesture s = withSound();
            s.soundFrame = 9;
            QTest::newRow("sound frame past the end")
                << s.vpa()
                << "the sound starts on frame 9, past the last frame (3, counting from 0)";
        }
        {
            Gesture g = withSound();
            // Only the first four bytes change; the rest of the header stays as makeWav wrote it.
            g.wav = QByteArray("RIFX", 4) + makeWav(400).mid(4);
            QTest::newRow("sound not a WAV")
                << g.vpa() << "the sound is not a WAV file (no RIFF WAVE header)";
            // Offset 20 holds the WAV's format field; 3 is written there in place of plain PCM.
            g.wav = setLe16(makeWav(400), 20, 3);
            QTest::newRow("sound not PCM")
                << g.vpa() << "the sound is not plain PCM (format 0x0003)";
            // Only the 36 bytes of header and format chunk remain, and the RIFF size at offset 4
            // is set to 36 - 8 = 28 so that it agrees with the shorter file, leaving the missing
            // data chunk as the one problem.
            g.wav = makeWav(400).left(36);
            g.wav = setLe16(g.wav, 4, 28);
            QTest::newRow("sound without samples") << g.vpa() << "the sound has no data chunk";
            // Ten bytes appended after the data, which the RIFF size doesn't count.
            g.wav = makeWav(400) + QByteArray(10, 'z');
            QTest::newRow("RIFF length short of the sound")
                << g.vpa() << "the sound's RIFF header gives it 444 bytes, but it has 454";
            g.wav = makeWav(400);
            // The real WAV is 444 bytes, so a length field of 400 falls 44 short.
            g.soundLengthField = 400;
            QTest::newRow("sound length field wrong")
                << g.vpa()
                << "the gesture's sound length field says 400 bytes, but the sound has 444";
            // makeWav(n) gives n + 44 bytes, here 65002; soundLengthField goes back to -1 so the
            // length field is right and only the size is reported.
            g.wav = makeWav(65002 - 44);
            g.soundLengthField = -1;
            QTest::newRow("sound too big")
                << g.vpa() << "the sound is 65002 bytes, more than the 65001 a gesture may hold";
        }
    }

    // Each fault gives its one line and nothing else.
    void brokenGesture()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problem);
        put("broken.vpa", bytes);
        const Run r = run({"check", "broken.vpa"});
        // The whole report goes to stdout as one line beginning with the file name, and stderr
        // stays empty even though the exit code is 1.
        QCOMPARE(r.out, ("broken.vpa: " + problem + "\n").toUtf8());
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.exitCode, 1);
    }

    // A strip the preview's scroll bar can't span, or taller than a gesture's
    // strip may be, is flagged; one of the largest size passes.
    void stripSize_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("frameWidth");
        QTest::addColumn<QByteArray>("out");

        // Each frame width divides its strip's width (2439 = 9 x 271, 2440 = 244 x 10, 4080 = 255
        // x 16) and fits in the one-byte width field, so the strip's size is the only rule broken.
        QTest::newRow("the largest strip") << 2439 << 1024 << 9 << QByteArray();
        QTest::newRow("a pixel wider")
            << 2440 << 1024 << 244
            << QByteArray("g.vpa: the strip is 2440 x 1024 pixels, larger than a gesture's "
                          "2439 x 1024\n");
        QTest::newRow("a pixel higher")
            << 2439 << 1025 << 9
            << QByteArray("g.vpa: the strip is 2439 x 1025 pixels, larger than a gesture's "
                          "2439 x 1024\n");
        QTest::newRow("4080 x 4096")
            << 4080 << 4096 << 255
            << QByteArray("g.vpa: the strip is 4080 x 4096 pixels, larger than a gesture's "
                          "2439 x 1024\n");
    }

    void stripSize()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, frameWidth);
        QFETCH(QByteArray, out);
        Gesture g;
        g.width = quint8(frameWidth);
        // bombGif writes a screen of the given size with one image at 0, 0 that covers all of it.
        const std::vector<std::uint8_t> strip = mimecraft::testing::bombGif(
            width, height, {mimecraft::testing::BombImage{0, 0, width, height}});
        g.animation =
            QByteArray(reinterpret_cast<const char *>(strip.data()), qsizetype(strip.size()));
        put("g.vpa", g.vpa());
        const Run r = run({"check", "g.vpa"});
        QCOMPARE(r.out, out);
        // An empty expected report means a clean gesture and exit 0; any report means exit 1.
        QCOMPARE(r.exitCode, out.isEmpty() ? 0 : 1);
    }

    void cleanFolderSaysNothing()
    {
        put("gestures/plain.vpa", Gesture().vpa());
        put("gestures/deeper/sounded.vpa", withSound().vpa());
        Gesture keyed;
        // Flags 0x02, 0x04 and 0x10 on top of 0x01 must all pass, with the loop going back to
        // frame 3, the last of four.
        keyed.flags = 0x01 | 0x02 | 0x04 | 0x10;
        keyed.loopTo = 3;
        // The extension is in capitals.
        put("gestures/deeper/keyed.VPA", keyed.vpa());
        // A button with an image of 0 x 5 pixels before its picture, as
        // browsers show it (and the window).
        Gesture zeroSized;
        // Inserted after the first 13 + 24 bytes of the button: an image descriptor of width 0 and
        // height 5, followed by one small data sub-block and its terminator.
        zeroSized.button.insert(13 + 24, QByteArray(",\0\0\0\0\0\0\5\0\0\2\1\x44\0", 14));
        put("gestures/zero-sized-image.vpa", zeroSized.vpa());
        // Files that aren't gestures are passed over in folders.
        put("gestures/readme.txt", "not a gesture");
        put("gestures/strip.gif", makeGif(64, 12));
        // An empty file with no extension, among the files that aren't gestures.
        put("gestures/empty", QByteArray());

        Run r = run({"check", "gestures"});
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.exitCode, 0);

        // A folder and a file inside it are both named; the JSON report of a clean run is an empty
        // array, not empty output.
        r = run({"check", "--json", "gestures", "gestures/plain.vpa"});
        QCOMPARE(r.out, QByteArray("[]\n"));
        QCOMPARE(r.exitCode, 0);

        // As many threads as the option allows.
        r = run({"check", "--jobs", "1024", "gestures"});
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.exitCode, 0);
    }

    // Gestures at the edge of each rule are clean.
    void cleanAtTheLimits_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        {
            Gesture g;
            // 140 characters is the longest tag allowed; 141 is reported in brokenGesture.
            g.tag = QByteArray(140, 't');
            QTest::newRow("a tag line of 140 characters") << g.vpa();
            g.tag = "t";
            QTest::newRow("a tag line of one character") << g.vpa();
        }
        {
            Gesture g;
            g.width = 64;
            // One frame exactly as wide as the default 64-pixel strip.
            QTest::newRow("one frame as wide as the strip") << g.vpa();
            // 255 is the largest width the one-byte field holds, here with a strip that is one
            // frame of that width.
            g.animation = makeGif(255, 12, 255);
            g.width = 255;
            QTest::newRow("one frame of 255 pixels") << g.vpa();
            g.animation = makeGif(64, 12, 16);
            // Width 1 makes 64 frames, numbered 0 to 63, so the loop and the sound both start on
            // the last one; 0x08 turns the sound on.
            g.width = 1;
            g.flags = 0x01 | 0x08;
            g.loopTo = 63;
            g.soundFrame = 63;
            g.wav = makeWav(400);
            QTest::newRow("frames of 1 pixel, looping and sounding from the last") << g.vpa();
        }
        {
            Gesture g = withSound();
            // withSound() clears 0x01, so it is set again here along with a loop back to frame 3.
            g.flags |= 0x01;
            g.loopTo = 3;
            g.soundFrame = 3;
            QTest::newRow("loop and sound from the last of four frames") << g.vpa();
            g.wav = wavWithOddChunk();
            QTest::newRow("a WAV with an odd-length chunk before its data") << g.vpa();
            // 44 header bytes plus 64957 bytes of samples make exactly 65001, the largest sound
            // the rules allow.
            g.wav = makeWav(65001 - 44);
            QTest::newRow("a sound of 65001 bytes") << g.vpa();
        }
        {
            Gesture g;
            // The same padding as the 65002-byte row in brokenGesture, one byte shorter.
            g.animation = gifOfSize(makeGif(64, 12, 16), 65001);
            QTest::newRow("an animation of 65001 bytes") << g.vpa();
        }
        {
            Gesture g;
            // 255 is the largest value each colour byte holds.
            g.red = g.green = g.blue = 255;
            g.flags = 0x01 | 0x04;
            QTest::newRow("a transparent colour of 255, 255, 255") << g.vpa();
        }
    }

    void cleanAtTheLimits()
    {
        QFETCH(QByteArray, bytes);
        put("edge.vpa", bytes);
        const Run r = run({"check", "edge.vpa"});
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.exitCode, 0);
    }

    void namedFilesAreAlwaysChecked()
    {
        put("notes.txt", "hello");
        // A file with the magic that no gesture could be as large as.
        put("huge.vpa", QByteArray("VPAG0100") + QByteArray(1 << 20, 'x'));
        // The files are named as notes, missing, huge but reported sorted by name. The .txt file
        // is checked though it isn't a gesture, the missing one gets a line of its own, and
        // huge.vpa's 8 bytes of magic plus 1048576 more exceed the 1048576 the message names.
        const Run r = run({"check", "notes.txt", "missing.vpa", "huge.vpa"});
        QCOMPARE(
            r.out,
            QByteArray("huge.vpa: the file is larger than any gesture can be (over 1048576 bytes)\n"
                       "missing.vpa: it can't be read: no such file or directory\n"
                       "notes.txt: not a gesture file (it doesn't begin with \"VPAG0100\")\n"));
        QCOMPARE(r.exitCode, 1);
    }

    // A folder tree with a link back to its top, a link to itself, an
    // unreadable folder and broken gestures: the run ends, everything is
    // reported once, sorted by path, whatever the number of threads.
    void treeWithLinkLoopAndUnreadableFolder()
    {
        Gesture bad;
        bad.width = 0;
        put("tree/a/bad.vpa", bad.vpa());
        put("tree/a/good.vpa", Gesture().vpa());
        put("tree/b/locked/hidden.vpa", bad.vpa());
        put("tree/b/other.vpa", QByteArray("VPAG0100"));
        put("tree/not-a-gesture.vpa", "text");
        // tree/a/up points to tree, which holds it, so following it would lead round for ever.
        QVERIFY(QFile::link("..", path("tree/a/up")));
        // self points to itself; dangling points to nothing and has no line in the expected
        // report.
        QVERIFY(QFile::link("self", path("tree/self")));
        QVERIFY(QFile::link("nowhere", path("tree/dangling")));
        // No permission bits at all on tree/b/locked.
        QVERIFY(QFile::setPermissions(path("tree/b/locked"), QFileDevice::Permissions()));
        // The superuser runs the tool as an unprivileged user, who needs to
        // reach the tree; should that be impossible, the folder is read.
        QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner
                                                      | QFile::ExeOwner | QFile::ReadOther
                                                      | QFile::ExeOther));
        // The probe tells the two cases apart: the unprivileged run either reads the locked folder
        // or reports it unreadable. Any other output means the tree couldn't be reached at all.
        // The test folder itself was opened to others just above so that the unprivileged user can
        // reach it.
        const QByteArray probe = runCli(dir.path(), {"check", "tree/b/locked"}, true).out;
        const bool lockedReadable = probe == "tree/b/locked/hidden.vpa: the frame width is 0\n";
        if (!lockedReadable
            && probe != "tree/b/locked: the folder can't be read: permission denied\n") {
            // Owner read and execute are given back so the temporary folder can be removed after
            // the skip.
            QFile::setPermissions(path("tree/b/locked"), QFile::ReadOwner | QFile::ExeOwner);
            QSKIP("the test folder can't be reached as an unprivileged user");
        }

        // Sorted by path, which both job counts must match.
        QByteArray expected = "tree/a/bad.vpa: the frame width is 0\n"
                              "tree/a/up: a link loop: this folder leads back to tree\n";
        if (lockedReadable)
            expected += "tree/b/locked/hidden.vpa: the frame width is 0\n";
        else
            expected += "tree/b/locked: the folder can't be read: permission denied\n";
        expected +=
            "tree/b/other.vpa: the file is cut short in its settings (it ends after 8 bytes)\n"
            "tree/not-a-gesture.vpa: not a gesture file (it doesn't begin with \"VPAG0100\")\n"
            "tree/self: the link leads round in a loop\n";

        // One thread and three must give the same report in the same order.
        for (const char *jobs : {"1", "3"}) {
            const Run r = runCli(dir.path(), {"check", "--jobs", jobs, "tree"}, true);
            QCOMPARE(r.out, expected);
            QCOMPARE(r.err, QByteArray());
            QCOMPARE(r.exitCode, 1);
        }
        // Gives the owner back full rights on both folders, so the temporary folder can be
        // removed.
        QFile::setPermissions(path("tree/b/locked"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // The comparisons have passed by now; the skip only marks that the report of an unreadable
        // folder was not the line checked.
        if (lockedReadable)
            QSKIP("permissions don't keep a folder from being read here: the report of an "
                  "unreadable folder went untested");
    }

    void jsonForScripts()
    {
        Gesture g;
        g.button = makeGif(21, 20);
        // 0x81 is 0x01 with 0x80, an unknown bit; with the 21-pixel button this gives two problems
        // in one file.
        g.flags = 0x81;
        // Quotes in the file name must survive JSON escaping, which the parsed "file" field
        // checks.
        put("two \"faults\".vpa", g.vpa());
        const Run r = run({"check", "--json", "."});
        QCOMPARE(r.exitCode, 1);
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(r.out, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonArray problems = doc.array();
        // Both problems of the one file are listed, the flag problem before the button problem.
        QCOMPARE(problems.size(), 2);
        const QJsonObject first = problems[0].toObject();
        QCOMPARE(first["file"].toString(), QString("./two \"faults\".vpa"));
        QCOMPARE(first["code"].toString(), QString("unknown-flags"));
        QCOMPARE(first["problem"].toString(), QString("unknown flag bits are set (0x80)"));
        QCOMPARE(problems[1].toObject()["code"].toString(), QString("button-size"));
    }

    // A file name that isn't UTF-8: shown as it is on the terminal, and in
    // JSON with each stray byte as \udc80 to \udcff.
    void namesThatArentUtf8()
    {
        Gesture g;
        g.width = 0;
        // The byte 0xFF is added to the encoded path so the name isn't UTF-8; the file is made
        // with POSIX calls because a QString can't carry that byte.
        const QByteArray name = QFile::encodeName(path("x")) + "\xff.vpa";
        const QByteArray bytes = g.vpa();
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, bytes.constData(), size_t(bytes.size())), ssize_t(bytes.size()));
        ::close(fd);

        const Run text = run({"check", "."});
        const Run json = run({"check", "--json", "."});
        ::unlink(name.constData()); // a name Qt can't give back
        // The text output passes the stray byte through unchanged.
        QCOMPARE(text.out, QByteArray("./x\xff.vpa: the frame width is 0\n"));
        QVERIFY2(json.out.contains("{\"file\": \"./x\\udcff.vpa\", \"code\": \"frame-width-zero\""),
                 json.out.constData());
    }

    // Characters that change how a terminal lays out the text around them
    // (controls, direction overrides, line separators) are escaped in a
    // name, alike in text and in JSON.
    void layoutControlsInNames_data()
    {
        QTest::addColumn<QString>("character");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("json");

        QTest::newRow("C1 control")
            << QString(QChar(0x9B)) << QByteArray("\\x9B") << QByteArray("\\u009b");
        QTest::newRow("right-to-left override")
            << QString(QChar(0x202E)) << QByteArray("\\u202E") << QByteArray("\\u202e");
        QTest::newRow("line separator")
            << QString(QChar(0x2028)) << QByteArray("\\u2028") << QByteArray("\\u2028");
        QTest::newRow("paragraph separator")
            << QString(QChar(0x2029)) << QByteArray("\\u2029") << QByteArray("\\u2029");
        QTest::newRow("left-to-right isolate")
            << QString(QChar(0x2066)) << QByteArray("\\u2066") << QByteArray("\\u2066");
        QTest::newRow("right-to-left mark")
            << QString(QChar(0x200F)) << QByteArray("\\u200F") << QByteArray("\\u200f");
        // The joiner is not escaped, so both outputs carry its three UTF-8 bytes unchanged.
        QTest::newRow("zero width joiner, shown as it is")
            << QString(QChar(0x200D)) << QByteArray("\xE2\x80\x8D") << QByteArray("\xE2\x80\x8D");
    }

    void layoutControlsInNames()
    {
        QFETCH(QString, character);
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, json);
        Gesture g;
        g.width = 0;
        // A gesture with frame width 0, so its name appears in the report.
        put("a" + character + "b.vpa", g.vpa());
        const Run plain = run({"check", "."});
        QCOMPARE(plain.out, "./a" + text + "b.vpa: the frame width is 0\n");
        const Run scripted = run({"check", "--json", "."});
        QVERIFY2(scripted.out.contains("{\"file\": \"./a" + json + "b.vpa\""),
                 scripted.out.constData());
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(scripted.out, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        // The JSON escape decodes back to the exact character put in the name.
        QCOMPARE(doc.array()[0].toObject()["file"].toString(), "./a" + character + "b.vpa");
    }

    void checkUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("nothing to check")
            << QStringList{"check"} << QByteArray("no file or folder given");
        QTest::newRow("unknown option")
            << QStringList{"check", "--fast", "."} << QByteArray("unknown option '--fast'");
        // --jobs comes last, with no value after it.
        QTest::newRow("jobs without a number")
            << QStringList{"check", ".", "--jobs"} << QByteArray("--jobs needs a number");
        // The --jobs=N form is parsed too, and 0 is below the range.
        QTest::newRow("jobs of 0") << QStringList{"check", "--jobs=0", "."}
                                   << QByteArray("--jobs takes a number from 1 to 1024, not '0'");
        QTest::newRow("jobs of 1025")
            << QStringList{"check", "--jobs", "1025", "."}
            << QByteArray("--jobs takes a number from 1 to 1024, not '1025'");
    }

    void checkUsage()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, message);
        const Run r = run(args);
        // Usage errors exit with 2 and write only to stderr; anything after the first line is left
        // open.
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.out, QByteArray());
        QVERIFY2(r.err.startsWith("mimecraft-cli: check: " + message + "\n"), r.err.constData());
    }

    void animateRoundTrip_data()
    {
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("frameWidth");
        QTest::addColumn<QStringList>("options");
        // Frames shown, each with its delay in hundredths of a second.
        QTest::addColumn<QList<int>>("shown");
        QTest::addColumn<QList<int>>("delays");

        // In the plain run each frame lasts 20 hundredths and the last has delay 0.
        QTest::newRow("plain") << 5 << 16 << QStringList() << QList<int>{0, 1, 2, 3, 4}
                               << QList<int>{20, 20, 20, 20, 0};
        // From frame 4 on, each image lasts 25 hundredths until the final frame 0 at 0.
        QTest::newRow("reverse") << 5 << 16 << QStringList{"--reverse"}
                                 << QList<int>{0, 1, 2, 3, 4, 3, 2, 1, 0}
                                 << QList<int>{20, 20, 20, 20, 25, 25, 25, 25, 0};
        // Three replays after the first run; the replay shows frame 0 at
        // once in place of the last frame, which only the last run shows.
        QTest::newRow("loop") << 3 << 16 << QStringList{"--loop"}
                              << QList<int>{0, 1, 0, 1, 0, 1, 0, 1, 2}
                              << QList<int>{20, 20, 20, 20, 20, 20, 20, 20, 0};
        // --one-time plays the frames once, with no replays.
        QTest::newRow("loop, sound one time only") << 3 << 16 << QStringList{"--loop", "--one-time"}
                                                   << QList<int>{0, 1, 2} << QList<int>{20, 20, 0};
        // Both timers run together after each end: the reverse timer pulls
        // the position back to frame 0 once, then stops.
        QTest::newRow("loop and reverse")
            << 3 << 16 << QStringList{"--loop", "--reverse"}
            << QList<int>{0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 2, 1, 0}
            << QList<int>{20, 20, 20, 5, 15, 20, 20, 5, 15, 20, 20, 5, 15, 20, 25, 25, 0};
        // With 12-pixel frames the GIF holds one image, frame 0 with delay 0, though --loop is
        // set.
        QTest::newRow("frames of 12 pixels stand still")
            << 4 << 12 << QStringList{"--loop"} << QList<int>{0} << QList<int>{0};
        // A single frame gives one image even with --reverse.
        QTest::newRow("one frame")
            << 1 << 16 << QStringList{"--reverse"} << QList<int>{0} << QList<int>{0};
    }

    // Strip, build, animate: an animated GIF made into a film strip, the
    // strip into a gesture, the gesture into a GIF again gives back the
    // animation's frames in the preview's order and timing.
    void animateRoundTrip()
    {
        QFETCH(int, frames);
        QFETCH(int, frameWidth);
        QFETCH(QStringList, options);
        QFETCH(QList<int>, shown);
        QFETCH(QList<int>, delays);

        // Each frame is drawn by blocks with its own last argument, 40 + k; the matching below
        // tells frames apart by their pixels.
        Animation animation{frameWidth, 10, paletteOf(12, 5), {}};
        for (int k = 0; k < frames; ++k)
            animation.images.push_back(blocks(0, 0, frameWidth, 10, 12, 40 + k));
        const std::vector<std::uint8_t> animationBytes = writeAnimation(animation);
        const QByteArray original(reinterpret_cast<const char *>(animationBytes.data()),
                                  qsizetype(animationBytes.size()));
        put("animation.gif", original);
        put("button.gif", makeGif(20, 20));
        // The frames go through strip, build and animate in turn, each run checked before the next
        // starts.
        Run r = run({"strip", "animation.gif", "strip.gif"});
        QCOMPARE(r.exitCode, 0);
        r = run(QStringList{"build", "g.vpa", "--tag", "t", "--width", QString::number(frameWidth),
                            "--animation", "strip.gif", "--button", "button.gif"}
                + options);
        QCOMPARE(r.exitCode, 0);
        r = run({"animate", "g.vpa", "g.gif"});
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.out, QByteArray("g.gif has been created.\n"));
        QCOMPARE(r.exitCode, 0);

        // Source and result are decoded by the same code, so equal pixels compare equal whatever
        // palette each GIF uses.
        const DecodedGif source = decodeGif(original);
        const DecodedGif gif = decodeGif(readFile(path("g.gif")));
        QVERIFY(source.ok && gif.ok);
        QCOMPARE(source.images.size(), frames);
        // The GIF's screen is one frame wide and as high as the frames.
        QCOMPARE(gif.width, frameWidth);
        QCOMPARE(gif.height, 10);
        QList<int> gotFrames, gotDelays;
        for (const Shown &image : gif.images) {
            // Each image is matched to the first source frame with identical pixels; -1 marks an
            // image that matches none, and the comparison with shown then fails.
            int which = -1;
            for (int k = 0; k < frames && which < 0; ++k)
                if (image.pixels == source.images[k].pixels)
                    which = k;
            gotFrames.append(which);
            gotDelays.append(image.delay);
        }
        QCOMPARE(gotFrames, shown);
        QCOMPARE(gotDelays, delays);
    }

    // A run of more images than a GIF holds that repeats itself (40 frames
    // that loop and reverse show 1719 images) gives its start and one round,
    // played over and over, and says so; 1000 images or fewer are played
    // through as they are.
    void animateLongRunLoopsOneRound()
    {
        // 40 frames of 13 pixels; with --loop and --reverse the preview's run is longer than the
        // GIF takes.
        Animation animation{13, 10, paletteOf(12, 5), {}};
        for (int k = 0; k < 40; ++k)
            animation.images.push_back(blocks(0, 0, 13, 10, 12, 40 + k));
        const std::vector<std::uint8_t> animationBytes = writeAnimation(animation);
        const QByteArray original(reinterpret_cast<const char *>(animationBytes.data()),
                                  qsizetype(animationBytes.size()));
        put("animation.gif", original);
        put("button.gif", makeGif(20, 20));
        QCOMPARE(run({"strip", "animation.gif", "strip.gif"}).exitCode, 0);
        QCOMPARE(run({"build", "g.vpa", "--tag", "t", "--width", "13", "--animation", "strip.gif",
                      "--button", "button.gif", "--loop", "--reverse"})
                     .exitCode,
                 0);
        const Run r = run({"animate", "g.vpa", "g.gif"});
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.out, QByteArray("The preview shows the same 41 frames 40 times over: the GIF "
                                   "shows them once and plays over and over.\n"
                                   "g.gif has been created.\n"));
        QCOMPARE(r.exitCode, 0);

        const QByteArray bytes = readFile(path("g.gif"));
        // The NETSCAPE2.0 application extension with a loop count of 0, which GIF players take as
        // repeat for ever.
        QVERIFY(bytes.contains(QByteArray("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00", 19)));
        const DecodedGif source = decodeGif(original);
        const DecodedGif gif = decodeGif(bytes);
        QVERIFY(source.ok && gif.ok);
        QList<int> shown, delays;
        for (const Shown &image : gif.images) {
            // Every matching source frame is appended, so one image could add more than one entry.
            for (int k = 0; k < 40; ++k)
                if (image.pixels == source.images[k].pixels)
                    shown.append(k);
            delays.append(image.delay);
        }
        QList<int> expectedShown, expectedDelays;
        // Frames 0 to 38 at 20 hundredths, then 0, 1, 0 at 20, 5 and 15: 42 images in all, after
        // which the GIF starts again.
        for (int k = 0; k <= 38; ++k)
            expectedShown.append(k), expectedDelays.append(20);
        expectedShown << 0 << 1 << 0;
        expectedDelays << 20 << 5 << 15;
        QCOMPARE(shown, expectedShown);
        QCOMPARE(delays, expectedDelays);
    }

    // With the transparent colour set, pixels of that colour are not drawn;
    // without it, they are.
    void animateTransparentColour()
    {
        // makeGif paints its second stripe pure red (255, 0, 0).
        put("strip.gif", makeGif(32, 8, 16));
        // The key colour set below is pure red, the colour of the strip's second stripe.
        put("button.gif", makeGif(20, 20));
        const QStringList build{
            "build",    "g.vpa",      "--tag", "t",   "--width", "16", "--animation", "strip.gif",
            "--button", "button.gif", "--red", "255", "--green", "0",  "--blue",      "0"};
        for (const bool keyed : {true, false}) {
            // Removed so that each build writes a new g.vpa; animate takes --force because the
            // first pass leaves g.gif behind.
            QFile::remove(path("g.vpa"));
            QCOMPARE(run(keyed ? build + QStringList{"--transparent"} : build).exitCode, 0);
            QCOMPARE(run({"animate", "--force", "g.vpa", "g.gif"}).exitCode, 0);
            const DecodedGif gif = decodeGif(readFile(path("g.gif")));
            QVERIFY(gif.ok);
            // A 32-pixel strip in 16-pixel frames gives two images.
            QCOMPARE(gif.images.size(), 2);
            const QList<Pixel> &second = gif.images[1].pixels;
            // Rows 0 to 2 of the second frame are red, row 3 the next colour.
            QCOMPARE(second[0], keyed ? Pixel(0) : rgb(255, 0, 0));
            // second[0] is row 0, column 0; 3 * 16 is row 3, column 0 of the 16-pixel-wide frame.
            QCOMPARE(second[3 * 16], rgb(0, 255, 0));
            // The first frame's black is drawn in both passes, so only the key colour turns
            // transparent.
            QCOMPARE(gif.images[0].pixels[0], rgb(0, 0, 0));
        }
    }

    void animateFailures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("err");
        QTest::newRow("not a gesture") << QStringList{"animate", "notes.txt", "out.gif"} << 1
                                       << QByteArray("mimecraft-cli: notes.txt: not a gesture file "
                                                     "(it doesn't begin with \"VPAG0100\")\n");
        QTest::newRow("animation not a GIF")
            << QStringList{"animate", "nogif.vpa", "out.gif"} << 1
            << QByteArray(
                   "mimecraft-cli: nogif.vpa: the animation is not a GIF that can be decoded\n");
        QTest::newRow("frame width 0")
            << QStringList{"animate", "zero.vpa", "out.gif"} << 1
            << QByteArray(
                   "mimecraft-cli: zero.vpa: the frame width is 0, so there is no frame to show\n");
        QTest::newRow("output exists")
            << QStringList{"animate", "good.vpa", "old.gif"} << 1
            << QByteArray("mimecraft-cli: old.gif: already exists; add --force to replace it\n");
        QTest::newRow("missing input") << QStringList{"animate", "missing.vpa", "out.gif"} << 1
                                       << QByteArray("mimecraft-cli: missing.vpa: No such "
                                                     "file or directory\n");
        // A usage error adds a line pointing to the command's help and exits with 2.
        QTest::newRow("one file only")
            << QStringList{"animate", "good.vpa"} << 2
            << QByteArray("mimecraft-cli: animate: no output file given\n"
                          "Try 'mimecraft-cli animate --help' for more information.\n");
    }

    void animateFailures()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, err);
        // The inputs are written for every row, because init empties the folder before each one.
        put("notes.txt", "hello");
        Gesture g;
        put("good.vpa", g.vpa());
        // good.vpa is already written, so g is reused with 100 bytes of 'x' as its animation.
        g.animation = QByteArray(100, 'x');
        put("nogif.vpa", g.vpa());
        // Reset so that zero.vpa differs from good.vpa only in its frame width.
        g = Gesture();
        g.width = 0;
        put("zero.vpa", g.vpa());
        put("old.gif", "old");

        const Run r = run(args);
        QCOMPARE(r.err, err);
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(r.exitCode, exitCode);
        // No failure touches old.gif or writes out.gif, and the folder holds just the five inputs
        // afterwards.
        QCOMPARE(readFile(path("old.gif")), QByteArray("old"));
        QVERIFY(!QFile::exists(path("out.gif")));
        QCOMPARE(everythingIn(dir.path()),
                 QStringList({"good.vpa", "nogif.vpa", "notes.txt", "old.gif", "zero.vpa"}));
    }

    void helpTexts()
    {
        // The help of both commands starts with a usage line naming the command, and the general
        // help lists each with its arguments.
        for (const QString &command : {QStringLiteral("check"), QStringLiteral("animate")}) {
            const Run r = run({command, "--help"});
            QCOMPARE(r.exitCode, 0);
            QVERIFY(r.out.startsWith("Usage: mimecraft-cli " + command.toUtf8()));
        }
        const Run r = run({"--help"});
        QVERIFY(r.out.contains("  check [--json] PATH..."));
        QVERIFY(r.out.contains("  animate IN.vpa OUT.gif"));
    }
};

QTEST_GUILESS_MAIN(TestCliCheck)
#include "tst_cli_check.moc"
