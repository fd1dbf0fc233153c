// SPDX-License-Identifier: GPL-3.0-or-later
// The .vpa layout: the worked examples byte for byte, the sound length field,
// round trips, files that are not gestures and files cut short.
#include <QtTest>

#include <random>

#include "gesture/errors.h"
#include "gesture/gesture_file.h"
#include "tests/support/error_number.h"

using namespace mimecraft;
using testing::errorNumberOf;

namespace {

// Filler where byte i is (7i + seed) mod 256: seed 1 gives 1, 8, 15, and so on. Different seeds
// make each piece distinct, so a piece read from the wrong place fails the comparison.
Bytes pattern(std::size_t size, unsigned seed)
{
    Bytes b(size);
    for (std::size_t i = 0; i < size; ++i)
        b[i] = static_cast<std::uint8_t>((i * 7 + seed) & 0xFF);
    return b;
}

// A WAV image of `size` bytes whose RIFF chunk size is size - 8 (as much of
// the header as fits).
Bytes wavOfSize(std::size_t size)
{
    Bytes w = pattern(size, 3);
    // The chunk size is size - 8, so wavOfSize(1000) stores 992 as E0 03 00 00, little-endian.
    const std::uint32_t chunk = static_cast<std::uint32_t>(size - 8);
    const char head[] = {'R', 'I', 'F', 'F'};
    std::copy(head, head + 4, w.begin());
    // For an image shorter than eight bytes the loop stops at its end, so only the chunk bytes
    // that fit are written.
    for (std::size_t i = 0; i < 4 && 4 + i < size; ++i)
        w[4 + i] = static_cast<std::uint8_t>((chunk >> (8 * i)) & 0xFF);
    return w;
}

// Lets QCOMPARE compare and print serialized images next to the hex-built expectations.
QByteArray qb(const Bytes &b)
{
    return QByteArray(reinterpret_cast<const char *>(b.data()), static_cast<qsizetype>(b.size()));
}

Bytes bytesOf(const QByteArray &a)
{
    return Bytes(a.begin(), a.end());
}

// The gesture of the worked example: "Hi", loop and transparent colour.
GestureFile workedExample()
{
    // Loop and transparent give the flag byte 05. FlagSound is not set, so neither the sound
    // length nor a WAV is written.
    GestureFile g;
    g.tagLine = "Hi";
    g.flags = FlagLoop | FlagTrans;
    g.anWidth = 32;
    g.red = 255;
    g.green = 128;
    g.blue = 0;
    g.loopTo = 0;
    g.soundFrame = 0;
    g.buttonGif = pattern(120, 1);
    g.animationGif = pattern(300, 2);
    return g;
}

// The worked example's bytes, written out field by field.
QByteArray workedExampleBytes()
{
    // With n = 2 the bytes run: magic at 0..7, tag length at 8, tag at 9..10, three reserved
    // bytes, flags at 14, one reserved byte, then frame width 32 at 16. After that come red 255,
    // blue 0, green 128, loop-to and sound frame at 17..21.
    QByteArray expected = QByteArray::fromHex("5650414730313030"
                                              "02"
                                              "4869"
                                              "000000"
                                              "05"
                                              "00"
                                              "20"
                                              "FF"
                                              "00"
                                              "80"
                                              "00"
                                              "00");
    // The 31 reserved zero bytes fill offsets 22..52, which puts the button length at 51 + n.
    expected += QByteArray(31, '\0');
    // Button length 120, big-endian 00 78, at 53..54, then the button at 55..174.
    expected += QByteArray::fromHex("0078") + qb(pattern(120, 1));
    // Two zero bytes follow the button. Then come the animation length 300 (01 2C) at 177..178 and
    // the animation at 179..478.
    expected += QByteArray::fromHex("0000") + QByteArray::fromHex("012C") + qb(pattern(300, 2));
    // Two trailing zeros end the image at 481 bytes: 59 fixed bytes plus n, B and A.
    expected += QByteArray::fromHex("0000");
    return expected;
}

} // namespace

// Needed so the _data functions can hold whole gestures in a column.
Q_DECLARE_METATYPE(GestureFile)

class GestureFileTest : public QObject {
    Q_OBJECT

private slots:
    // Byte-exact output of the serializer, and what it refuses.
    void workedExampleWithoutSound();
    void workedExampleWithSound();
    void soundLengthField_data();
    void soundLengthField();
    void wavWithTrailingBytes();
    void longTagLine();
    void clearedFlagsKeepValues();
    void serializeRefuses_data();
    void serializeRefuses();
    void serializeAcceptsLimits();
    void tagLineCodePage();

    // Round trips in both directions, and the bytes the parser skips.
    void serializeThenParse_data();
    void serializeThenParse();
    void parseThenSerialize_data();
    void parseThenSerialize();
    void reservedBytesIgnored();

    // Inputs that are not gestures, are cut short, or are damaged.
    void notAGesture_data();
    void notAGesture();
    void truncated_data();
    void truncated();
    void lengthsBeyondTheEnd();
    void damagedInputsNeverCrash();
};

void GestureFileTest::workedExampleWithoutSound()
{
    const Bytes image = serializeGesture(workedExample());
    // 59 fixed bytes + 2 tag bytes + 120 + 300 = 481.
    QCOMPARE(image.size(), std::size_t(481));
    QCOMPARE(qb(image), workedExampleBytes());
}

void GestureFileTest::workedExampleWithSound()
{
    GestureFile g = workedExample();
    // FlagSound is bit 0x08 of the flag byte: the stored 05 at offset 14 becomes 0D. The sound
    // length S and the WAV then follow the trailing zeros.
    g.flags |= FlagSound;
    g.wav = wavOfSize(1000);
    // Checks the helper: bytes 4..5, read little-endian, hold 1000 - 8.
    QCOMPARE(int(g.wav[4]) | (int(g.wav[5]) << 8), 992);

    QByteArray expected = workedExampleBytes();
    expected[12 + 2] = char(0x0D);
    // S is 03E8, that is the chunk size 992 plus 8, so the image grows by 2 + 1000 to 1483 bytes.
    expected += QByteArray::fromHex("03E8") + qb(g.wav);

    const Bytes image = serializeGesture(g);
    QCOMPARE(image.size(), std::size_t(1483));
    QCOMPARE(qb(image), expected);
}

void GestureFileTest::soundLengthField_data()
{
    QTest::addColumn<QByteArray>("chunkSize"); // bytes 4..7 of the WAV
    QTest::addColumn<QByteArray>("field");     // S as stored, big-endian
    // S is the low 16 bits of the little-endian chunk size plus 8, modulo 65536, stored
    // big-endian. So 0x01F8 + 8 = 0x0200 and 0xFFF8 + 8 wraps to 0. Of F0 00 FF FF only 0x00F0
    // counts, which gives 0x00F8.
    QTest::newRow("992") << QByteArray::fromHex("E0030000") << QByteArray::fromHex("03E8");
    QTest::newRow("0x01F8 carries")
        << QByteArray::fromHex("F8010000") << QByteArray::fromHex("0200");
    QTest::newRow("0xFFF8 wraps") << QByteArray::fromHex("F8FF0000") << QByteArray::fromHex("0000");
    QTest::newRow("0x01F7 no carry")
        << QByteArray::fromHex("F7010000") << QByteArray::fromHex("01FF");
    QTest::newRow("high bytes ignored")
        << QByteArray::fromHex("F000FFFF") << QByteArray::fromHex("00F8");
    QTest::newRow("0x12345678") << QByteArray::fromHex("78563412") << QByteArray::fromHex("5680");
}

void GestureFileTest::soundLengthField()
{
    QFETCH(QByteArray, chunkSize);
    QFETCH(QByteArray, field);

    GestureFile g = workedExample();
    g.flags |= FlagSound;
    // The WAV is only a 16-byte head. S comes from its chunk size, not from the number of WAV
    // bytes actually written.
    g.wav = bytesOf(QByteArray("RIFF") + chunkSize + QByteArray("WAVEfmt "));
    const Bytes image = serializeGesture(g);
    // S starts where the image without sound would end: 59 + n + B + A = 481.
    const std::size_t at = 59 + 2 + 120 + 300;
    QCOMPARE(image.size(), at + 2 + g.wav.size());
    QCOMPARE(qb(image).mid(qsizetype(at), 2), field);
    // The exported soundLengthField returns the same value the image stores, read big-endian.
    QCOMPARE(int(mimecraft::soundLengthField(g.wav)), (uchar(field[0]) << 8) | uchar(field[1]));
}

void GestureFileTest::wavWithTrailingBytes()
{
    GestureFile g = workedExample();
    g.flags |= FlagSound;
    g.wav = wavOfSize(1000);
    const Bytes trailer = pattern(37, 9);
    // The 37 extra bytes lie past the RIFF chunk. S still says 1000, yet all 1037 WAV bytes are
    // written and parsed back. So the parser takes the WAV to the end of the file, not by S.
    g.wav.insert(g.wav.end(), trailer.begin(), trailer.end());

    const Bytes image = serializeGesture(g);
    QCOMPARE(image.size(), std::size_t(1483 + 37));
    QCOMPARE(qb(image).mid(481, 2), QByteArray::fromHex("03E8")); // S follows the header
    const auto back = parseGesture(image);
    QVERIFY(back.has_value());
    QCOMPARE(back->wav, g.wav);
}

void GestureFileTest::longTagLine()
{
    GestureFile g = workedExample();
    // With 140 characters the count byte is 0x8C and the flags move to 12 + 140 = 152. Every field
    // after the tag shifts by n.
    g.tagLine = std::string(140, 'x');
    const Bytes image = serializeGesture(g);
    QCOMPARE(int(image[8]), 0x8C);
    QCOMPARE(int(image[152]), 0x05);
    QCOMPARE(image.size(), std::size_t(59 + 140 + 120 + 300));
}

void GestureFileTest::clearedFlagsKeepValues()
{
    GestureFile g = workedExample();
    // With every flag cleared, the frame width, colours, loop-to and sound frame are still written
    // as given. The WAV is dropped, so the size stays 481.
    g.flags = GestureFlags::fromByte(0);
    g.anWidth = 40;
    g.red = 1;
    g.blue = 2;
    g.green = 3;
    g.loopTo = 4;
    g.soundFrame = 5;
    g.wav = wavOfSize(100); // not written: no FlagSound
    const Bytes image = serializeGesture(g);
    QCOMPARE(qb(image).mid(12 + 2, 8), QByteArray::fromHex("0000"
                                                           "28"
                                                           "01"
                                                           "02"
                                                           "03"
                                                           "04"
                                                           "05"));
    QCOMPARE(image.size(), std::size_t(481));
}

void GestureFileTest::serializeRefuses_data()
{
    QTest::addColumn<GestureFile>("gesture");
    GestureFile g = workedExample();
    // 256 is one past what the single count byte can hold.
    g.tagLine = std::string(256, 'a');
    QTest::newRow("tag line of 256") << g;
    g = workedExample();
    // The tag must convert to Windows-1252: a character outside it, or UTF-8 that stops
    // mid-sequence, is refused.
    g.tagLine = "\xE4\xB8\x80"; // U+4E00
    QTest::newRow("tag line outside Windows-1252") << g;
    g = workedExample();
    g.tagLine = "ab\xC3";
    QTest::newRow("malformed UTF-8") << g;
    g = workedExample();
    // 65536 is one past what the 16-bit length fields can hold.
    g.buttonGif = pattern(65536, 1);
    QTest::newRow("button of 65536") << g;
    g = workedExample();
    g.animationGif = pattern(65536, 1);
    QTest::newRow("animation of 65536") << g;
    g = workedExample();
    g.flags |= FlagSound;
    QTest::newRow("sound flag, no WAV") << g;
    // wavOfSize(6) then pop_back leaves 5 bytes, one short of the 6 that serializeAcceptsLimits
    // shows are accepted.
    g.wav = wavOfSize(6);
    g.wav.pop_back();
    QTest::newRow("sound flag, WAV of 5") << g;
}

void GestureFileTest::serializeRefuses()
{
    QFETCH(GestureFile, gesture);
    // Each row must make serializeGesture throw an error whose number is ErrInvalidArgument.
    QCOMPARE(errorNumberOf([&] { serializeGesture(gesture); }), int(ErrInvalidArgument));
}

void GestureFileTest::serializeAcceptsLimits()
{
    GestureFile g = workedExample();
    g.tagLine.clear();
    // The tag limit counts converted characters. Each euro sign is three UTF-8 bytes but one
    // Windows-1252 byte, so 255 of them fit the count byte.
    for (int i = 0; i < 255; ++i)
        g.tagLine += "\xE2\x82\xAC"; // 255 characters, 765 UTF-8 bytes
    g.buttonGif = pattern(65535, 4);
    g.animationGif = pattern(65535, 5);
    g.flags |= FlagSound;
    // Six bytes of non-RIFF filler satisfy FlagSound, so the serializer does not check for a RIFF
    // head.
    g.wav = pattern(6, 6);
    const Bytes image = serializeGesture(g);
    // 59 fixed bytes + 2 for S + n + B + A + W.
    QCOMPARE(image.size(), std::size_t(61 + 255 + 65535 + 65535 + 6));
    QCOMPARE(int(image[8]), 255);
    // The button length at 51 + n holds 65535 as FF FF.
    QCOMPARE(qb(image).mid(51 + 255, 2), QByteArray::fromHex("FFFF"));
    const auto back = parseGesture(image);
    QVERIFY(back.has_value());
    QCOMPARE(*back, g);
}

void GestureFileTest::tagLineCodePage()
{
    GestureFile g = workedExample();
    // Eight characters, stored in Windows-1252 as the literal below shows (euro 0x80, é 0xE9) and
    // read back as the same UTF-8.
    g.tagLine = "5 \xE2\x82\xAC caf\xC3\xA9"; // "5 € café"
    const Bytes image = serializeGesture(g);
    QCOMPARE(int(image[8]), 8);
    QCOMPARE(qb(image).mid(9, 8), QByteArray("5 \x80 caf\xE9"));
    const auto back = parseGesture(image);
    QVERIFY(back.has_value());
    QCOMPARE(back->tagLine, g.tagLine);
}

void GestureFileTest::serializeThenParse_data()
{
    QTest::addColumn<GestureFile>("gesture");
    QTest::newRow("worked example") << workedExample();
    GestureFile g = workedExample();
    // Sound, one-time-only and reverse are set while loop and transparency are clear. The colour
    // values are distinct, so mixing up red, blue and green fails a field comparison.
    g.flags = FlagSound | FlagOneTimeOnly | FlagReverse;
    g.wav = wavOfSize(1000);
    g.red = 10;
    g.green = 20;
    g.blue = 30;
    g.loopTo = 7;
    g.soundFrame = 9;
    QTest::newRow("with sound, distinct colours") << g;
    // A default-constructed GestureFile must also survive the round trip.
    g = GestureFile{};
    QTest::newRow("all empty") << g;
    g = workedExample();
    // Every bit of the flag byte is set, FlagSound included, so at least a 6-byte WAV is needed.
    g.flags = GestureFlags::fromByte(0xFF);
    g.wav = pattern(6, 1);
    QTest::newRow("every flag bit") << g;
    g = workedExample();
    // NUL, other control characters, U+0081 and U+0178 must all come back unchanged through the
    // code page.
    g.tagLine = std::string("\x00\x01\x7F", 3) + "\xC2\x81\xC5\xB8";
    QTest::newRow("control and unassigned characters") << g;
}

void GestureFileTest::serializeThenParse()
{
    QFETCH(GestureFile, gesture);
    const auto back = parseGesture(serializeGesture(gesture));
    QVERIFY(back.has_value());
    // The single fields are compared first, so a failure names the field before the whole-record
    // comparison.
    QCOMPARE(back->tagLine, gesture.tagLine);
    QCOMPARE(back->flags, gesture.flags);
    QCOMPARE(back->red, gesture.red);
    QCOMPARE(back->green, gesture.green);
    QCOMPARE(back->blue, gesture.blue);
    QCOMPARE(*back, gesture);
}

void GestureFileTest::parseThenSerialize_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::newRow("worked example") << workedExampleBytes();

    QByteArray withSound = workedExampleBytes();
    // Offsets 14, 17, 18 and 19 are flags, red, blue and green. 0x0D adds FlagSound, which calls
    // for the S and WAV appended below.
    withSound[14] = char(0x0D);
    withSound[17] = char(0x11); // red
    withSound[18] = char(0x22); // blue
    withSound[19] = char(0x33); // green
    withSound += QByteArray::fromHex("03E8") + qb(wavOfSize(1000));
    QTest::newRow("with sound") << withSound;

    // A minimal 59-byte file: empty tag, flag byte 0x10, frame width 1, red 2, blue 3, green 4,
    // loop-to 5, sound frame 6. Button and animation lengths are zero.
    QByteArray bare = QByteArray("VPAG0100") + QByteArray(1, '\0') + QByteArray(3, '\0')
                      + QByteArray::fromHex("10"
                                            "00"
                                            "01"
                                            "02"
                                            "03"
                                            "04"
                                            "05"
                                            "06");
    bare += QByteArray(31, '\0')
            + QByteArray::fromHex("0000"
                                  "0000"
                                  "0000"
                                  "0000");
    QTest::newRow("no tag, no pieces") << bare;
}

void GestureFileTest::parseThenSerialize()
{
    QFETCH(QByteArray, file);
    const auto g = parseGesture(bytesOf(file));
    QVERIFY(g.has_value());
    // These inputs hold zeros in every reserved byte, so serializing the parsed gesture must give
    // back the exact file.
    QCOMPARE(qb(serializeGesture(*g)), file);
}

void GestureFileTest::reservedBytesIgnored()
{
    QByteArray file = workedExampleBytes();
    // Offsets 11..13 and 15 are the reserved bytes around the flags. 22, 40 and 52 lie in the
    // 31-byte reserved block.
    for (int at : {11, 12, 13, 15, 22, 40, 52})
        file[at] = char(0xAA);
    // 175 is the first of the two bytes after the button. The last byte is the second trailing
    // zero after the animation.
    file[2 + 53 + 120] = char(0x55);    // after the button
    file[file.size() - 1] = char(0x66); // after the animation
    const auto g = parseGesture(bytesOf(file));
    QVERIFY(g.has_value());
    QCOMPARE(*g, workedExample());
}

void GestureFileTest::notAGesture_data()
{
    QTest::addColumn<QByteArray>("file");
    const QByteArray good = workedExampleBytes();
    QTest::newRow("empty") << QByteArray();
    // The whole eight-byte magic is compared, case included. A file that fails it makes
    // parseGesture return no value rather than throw.
    QTest::newRow("7 bytes of magic") << good.left(7);
    QTest::newRow("other version") << QByteArray("VPAG0101") + good.mid(8);
    QTest::newRow("lower case") << QByteArray("vpag0100") + good.mid(8);
    QByteArray first = good;
    first[0] = 'W';
    QTest::newRow("first byte") << first;
    QByteArray last = good;
    last[7] = '1';
    QTest::newRow("eighth byte") << last;
    // A GIF header, which starts with a different magic.
    QTest::newRow("a GIF") << QByteArray("GIF89a\x14\x00\x14\x00", 10);
}

void GestureFileTest::notAGesture()
{
    QFETCH(QByteArray, file);
    QVERIFY(!parseGesture(bytesOf(file)).has_value());
}

// The example with sound (n = 2, B = 120, A = 300, W = 1000) cut after
// `length` bytes: error 5 while a one-byte field is missing, otherwise the
// pieces as far as they reach.
void GestureFileTest::truncated_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("withSound");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("animation");
    QTest::addColumn<int>("wav");

    // Every cut of up to 178 bytes, through the animation length, is refused. That includes a
    // button cut to nothing at 55.
    auto fails = [](const char *name, int length) {
        QTest::newRow(name) << length << true << int(ErrInvalidArgument) << 0 << 0 << 0;
    };
    fails("magic only", 8);
    fails("inside the tag line", 10);
    fails("before the flags", 14);
    fails("before the frame width", 16);
    fails("before the sound frame", 21);
    fails("inside the reserved block", 40);
    fails("inside the button length", 54);
    fails("button cut to nothing", 55);
    fails("inside the button", 100);
    fails("before the animation length", 177);
    fails("inside the animation length", 178);

    // From offset 179 on, the animation is whatever remains, up to A: a cut at 300 leaves 300 -
    // 179 = 121 bytes. A cut before or inside S leaves no WAV, and each byte after 483 is one WAV
    // byte.
    auto reads = [](const char *name, int length, bool sound, int button, int animation, int wav) {
        QTest::newRow(name) << length << sound << 0 << button << animation << wav;
    };
    reads("animation cut to nothing", 179, true, 120, 0, 0);
    reads("inside the animation", 300, true, 120, 121, 0);
    reads("animation whole, nothing after", 479, true, 120, 300, 0);
    reads("before the sound length", 481, true, 120, 300, 0);
    reads("sound length, no sound", 483, true, 120, 300, 0);
    reads("one sound byte", 484, true, 120, 300, 1);
    reads("whole", 1483, true, 120, 300, 1000);
    // Without FlagSound the image ends at 481, and a cut inside the animation behaves the same:
    // 200 - 179 = 21.
    reads("no sound flag, animation whole", 479, false, 120, 300, 0);
    reads("no sound flag, inside the animation", 200, false, 120, 21, 0);
}

void GestureFileTest::truncated()
{
    QFETCH(int, length);
    QFETCH(bool, withSound);
    QFETCH(int, error);
    QFETCH(int, button);
    QFETCH(int, animation);
    QFETCH(int, wav);

    GestureFile g = workedExample();
    if (withSound) {
        g.flags |= FlagSound;
        g.wav = wavOfSize(1000);
    }
    const Bytes whole = serializeGesture(g);
    QVERIFY(std::size_t(length) <= whole.size());
    // A copy of exactly `length` bytes, so nothing past the cut is in reach.
    const Bytes cut(whole.begin(), whole.begin() + length);

    if (error != 0) {
        QCOMPARE(errorNumberOf([&] { parseGesture(cut); }), error);
        return;
    }
    const auto back = parseGesture(cut);
    QVERIFY(back.has_value());
    QCOMPARE(back->tagLine, g.tagLine);
    QCOMPARE(back->flags, g.flags);
    QCOMPARE(int(back->buttonGif.size()), button);
    QCOMPARE(int(back->animationGif.size()), animation);
    QCOMPARE(int(back->wav.size()), wav);
    // The pieces read back must be prefixes of the originals.
    QVERIFY(
        std::equal(back->animationGif.begin(), back->animationGif.end(), g.animationGif.begin()));
    QVERIFY(std::equal(back->wav.begin(), back->wav.end(), g.wav.begin()));
}

void GestureFileTest::lengthsBeyondTheEnd()
{
    // A button length of 65535 in a short file: the animation length lies
    // past the end.
    Bytes file = serializeGesture(workedExample());
    // Offsets 53..54 are the button length. A 65535-byte button runs past the 481-byte file, so
    // the animation length can't be read and the parse throws.
    file[53] = 0xFF;
    file[54] = 0xFF;
    QCOMPARE(errorNumberOf([&] { parseGesture(file); }), int(ErrInvalidArgument));

    // An animation length of 65535: the animation runs to the end.
    file = serializeGesture(workedExample());
    // Offsets 177..178 are the animation length. With 65535 the parser takes everything from 179
    // to the end, the two trailing zeros included, rather than failing.
    file[177] = 0xFF;
    file[178] = 0xFF;
    const auto g = parseGesture(file);
    QVERIFY(g.has_value());
    QCOMPARE(g->animationGif.size(), file.size() - 179);

    // A tag length of 255 over a 30-byte file.
    Bytes shortFile = bytesOf(QByteArray("VPAG0100\xFF") + QByteArray(21, 'x'));
    // Magic, a count of 255 and only 21 bytes after it: the tag can't be complete, and that is an
    // error, not a short read.
    QCOMPARE(errorNumberOf([&] { parseGesture(shortFile); }), int(ErrInvalidArgument));
}

// Damaged copies of a real image: every prefix, and random byte changes. The
// reader must answer (a record, not a gesture, or error 5) without reading
// outside the data; run under the sanitizers this catches any stray read.
void GestureFileTest::damagedInputsNeverCrash()
{
    GestureFile g = workedExample();
    g.flags |= FlagSound;
    g.wav = wavOfSize(200);
    const Bytes whole = serializeGesture(g);

    auto probe = [](const Bytes &data) {
        try {
            if (const auto r = parseGesture(data)) {
                // A returned record may not hold more piece bytes than the input has.
                QVERIFY(r->buttonGif.size() <= data.size());
                QVERIFY(r->animationGif.size() + r->buttonGif.size() + r->wav.size()
                        <= data.size());
            }
        } catch (const MimeError &e) {
            // Any exception other than MimeError escapes probe and fails the test. A MimeError
            // must carry the invalid-argument number.
            QCOMPARE(e.number(), int(ErrInvalidArgument));
        }
    };
    // Every prefix, from empty to the whole image.
    for (std::size_t len = 0; len <= whole.size(); ++len) {
        // A copy of exactly len bytes, so that a sanitizer sees its end.
        probe(Bytes(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(len)));
    }
    // The fixed seed makes the same damaged inputs come up on every run.
    std::mt19937 rng(12345);
    for (int round = 0; round < 3000; ++round) {
        Bytes data(whole.begin(),
                   whole.begin() + static_cast<std::ptrdiff_t>(rng() % (whole.size() + 1)));
        const int changes = 1 + int(rng() % 4);
        // Changes land only at offset 8 or later, so the magic stays intact and the parser goes
        // past it. Data of eight bytes or fewer is probed unchanged.
        for (int c = 0; c < changes && data.size() > 8; ++c)
            data[8 + rng() % (data.size() - 8)] = static_cast<std::uint8_t>(rng());
        probe(data);
    }
}

// Runs the tests without creating an application object.
QTEST_APPLESS_MAIN(GestureFileTest)
#include "tst_gesture_file.moc"
