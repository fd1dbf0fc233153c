// SPDX-License-Identifier: GPL-3.0-or-later
// The GIF reader on small GIFs built code by code: what it decodes (screen,
// palettes, image rectangles, graphic control, indices in display order) and
// what it refuses, with the fast check agreeing every time.
#include <QtTest>

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "gesture/gif_reader.h"

using namespace mimecraft;

namespace {

// LZW codes packed as a GIF stores them: least significant bit first, each
// as wide as the decoder expects at that point (one bit more than the code
// size to start with, one more each time the next table entry needs it, at
// most 12; a clear code starts over).
QByteArray packCodes(int codeSize, const std::vector<int> &codes)
{
    const int clear = 1 << codeSize;
    int next = clear + 2;
    int bits = codeSize + 1;
    QByteArray out;
    std::uint32_t window = 0;
    int windowBits = 0;
    for (const int code : codes) {
        window |= std::uint32_t(code) << windowBits;
        windowBits += bits;
        while (windowBits >= 8) {
            out.append(char(window & 0xFF));
            window >>= 8;
            windowBits -= 8;
        }
        if (code == clear) {
            next = clear + 2;
            bits = codeSize + 1;
        } else if (next < 4097 && ++next > (1 << bits) && bits < 12) {
            ++bits;
        }
    }
    if (windowBits > 0)
        out.append(char(window & 0xFF));
    return out;
}

// Data cut into sub-blocks of at most `most` bytes, then the empty one.
QByteArray subBlocks(const QByteArray &data, int most = 255)
{
    QByteArray out;
    for (qsizetype at = 0; at < data.size(); at += most) {
        const QByteArray part = data.mid(at, most);
        out.append(char(part.size())).append(part);
    }
    return out.append('\0');
}

void le16(QByteArray &b, int v)
{
    b.append(char(v & 0xFF)).append(char((v >> 8) & 0xFF));
}

// A palette of 2^bits colours: colour i is (i, 2i, 3i).
QByteArray palette(int bits)
{
    QByteArray out;
    for (int i = 0; i < (1 << bits); ++i)
        out.append(char(i)).append(char(2 * i)).append(char(3 * i));
    return out;
}

// The header and logical screen; paletteBits 0: no global palette.
QByteArray screen(int width, int height, int paletteBits = 2)
{
    QByteArray b("GIF89a");
    le16(b, width);
    le16(b, height);
    b.append(char(paletteBits ? 0x80 | (paletteBits - 1) : 0)).append('\0').append('\0');
    if (paletteBits)
        b.append(palette(paletteBits));
    return b;
}

struct Image {
    int left = 0, top = 0, width = 1, height = 1;
    bool interlaced = false;
    int localBits = 0; // 0: no local palette
    int codeSize = 2;
    std::vector<int> codes; // LZW codes; the image's data is these, packed
    int blockSize = 255;
};

QByteArray image(const Image &i)
{
    QByteArray b(",");
    le16(b, i.left);
    le16(b, i.top);
    le16(b, i.width);
    le16(b, i.height);
    b.append(char((i.localBits ? 0x80 | (i.localBits - 1) : 0) | (i.interlaced ? 0x40 : 0)));
    if (i.localBits)
        b.append(palette(i.localBits));
    b.append(char(i.codeSize));
    return b.append(subBlocks(packCodes(i.codeSize, i.codes), i.blockSize));
}

QByteArray control(int disposal, int delay, int transparent)
{
    QByteArray b("\x21\xF9\x04", 3);
    b.append(char((disposal << 2) | (transparent >= 0 ? 1 : 0)));
    le16(b, delay);
    return b.append(char(transparent >= 0 ? transparent : 0)).append('\0');
}

// Code size 2: clear 4, end 5, the first table entry 6.
constexpr int Clear = 4;
constexpr int End = 5;

// What the reader made of a GIF, as one line per part.
QString describe(const GifStream &s)
{
    QString out = QStringLiteral("screen %1x%2 global %3 background %4\n")
                      .arg(s.screenWidth)
                      .arg(s.screenHeight)
                      .arg(s.globalPalette.size())
                      .arg(s.backgroundIndex);
    for (const GifImage &i : s.images) {
        out += QStringLiteral("image %1,%2 %3x%4%5 local %6 disposal %7 transparent %8 delay %9:")
                   .arg(i.left)
                   .arg(i.top)
                   .arg(i.width)
                   .arg(i.height)
                   .arg(i.interlaced ? " interlaced" : "")
                   .arg(i.localPalette.size())
                   .arg(i.disposal)
                   .arg(i.transparentIndex)
                   .arg(i.delayCentiseconds);
        for (const std::uint8_t index : i.indices)
            out += QStringLiteral(" %1").arg(index);
        out += '\n';
    }
    return out;
}

std::span<const std::uint8_t> span(const QByteArray &b)
{
    return {reinterpret_cast<const std::uint8_t *>(b.constData()), std::size_t(b.size())};
}

// Literal codes that fill the table of code size 2 without a clear code: the
// first pixel and 4090 more, pixel i being i % 3. Entry 6 + k then stands for
// pixels k and k + 1.
std::vector<int> fillingCodes()
{
    std::vector<int> codes{Clear};
    for (int i = 0; i <= 4090; ++i)
        codes.push_back(i % 3);
    return codes;
}

QString fillingPixels()
{
    QString out;
    for (int i = 0; i <= 4090; ++i)
        out += QStringLiteral(" %1").arg(i % 3);
    return out;
}

// Codes for `pixels` zeros, as few as code size 2 allows: each code stands
// for one pixel more than the one before until the table is full, then the
// last entry (4091 zeros) again and again.
std::vector<int> runOfZeros(int pixels)
{
    std::vector<int> codes{Clear, 0};
    int decoded = 1;
    for (int next = 6; decoded < pixels; next = std::min(next + 1, 4095)) {
        codes.push_back(next);
        decoded += next - 4;
    }
    codes.push_back(End);
    return codes;
}

} // namespace

class GifReaderTest : public QObject {
    Q_OBJECT

private slots:
    void decodes_data();
    void decodes();
    void clearCodeForgetsAFullTable();
    void refuses_data();
    void refuses();
};

void GifReaderTest::decodes_data()
{
    QTest::addColumn<QByteArray>("gif");
    QTest::addColumn<QString>("expected");

    QTest::newRow("literal codes, row by row")
        << screen(3, 2) + image({.width = 3, .height = 2, .codes = {Clear, 0, 1, 2, 3, 0, 1, End}})
               + ";"
        << "screen 3x2 global 4 background 0\n"
           "image 0,0 3x2 local 0 disposal 0 transparent -1 delay 0: 0 1 2 3 0 1\n";

    // 6 is used as it is being defined: the string of 1 plus its own first
    // pixel (1 1); 7 likewise the string of 6 plus 1 (1 1 1).
    QTest::newRow("codes for strings, one used as it is being defined")
        << screen(6, 1) + image({.width = 6, .codes = {Clear, 1, 6, 7, End}}) + ";"
        << "screen 6x1 global 4 background 0\n"
           "image 0,0 6x1 local 0 disposal 0 transparent -1 delay 0: 1 1 1 1 1 1\n";

    QTest::newRow("rows of an interlaced image in display order")
        << screen(1, 10)
               + image({.width = 1,
                        .height = 10,
                        .interlaced = true,
                        // stored rows: 0 8 | 4 | 2 6 | 1 3 5 7 9, row r holding r % 4
                        .codes = {Clear, 0, 0, 0, 2, 2, 1, 3, 1, 3, 1, End}})
               + ";"
        << "screen 1x10 global 4 background 0\n"
           "image 0,0 1x10 interlaced local 0 disposal 0 transparent -1 delay 0: "
           "0 1 2 3 0 1 2 3 0 1\n";

    QTest::newRow("images with offsets, a local palette and graphic controls")
        << screen(4, 4, 0) + control(2, 10, 1)
               + image({.left = 1,
                        .top = 2,
                        .width = 2,
                        .height = 1,
                        .localBits = 1,
                        .codeSize = 2,
                        .codes = {Clear, 1, 0, End}})
               + QByteArray("\x21\xFE\x02hi\x00", 6) + control(1, 300, -1)
               + image({.left = 3, .top = 3, .codes = {Clear, 3, End}}) + ";"
        << "screen 4x4 global 0 background 0\n"
           "image 1,2 2x1 local 2 disposal 2 transparent 1 delay 10: 1 0\n"
           "image 3,3 1x1 local 0 disposal 1 transparent -1 delay 300: 3\n";

    // A graphic control applies to the image after it and to no other.
    QTest::newRow("a graphic control before the first of two images only")
        << screen(2, 1) + control(2, 50, 1) + image({.width = 2, .codes = {Clear, 1, 2, End}})
               + image({.width = 2, .codes = {Clear, 2, 1, End}}) + ";"
        << "screen 2x1 global 4 background 0\n"
           "image 0,0 2x1 local 0 disposal 2 transparent 1 delay 50: 1 2\n"
           "image 0,0 2x1 local 0 disposal 0 transparent -1 delay 0: 2 1\n";

    QTest::newRow("pixels past the last one, codes after them and extra sub-blocks ignored")
        << screen(3, 1)
               + image({.width = 3, .codes = {Clear, 2, 6, 6, 6, 6, 2, 1, End}, .blockSize = 1})
               + ";"
        << "screen 3x1 global 4 background 0\n"
           "image 0,0 3x1 local 0 disposal 0 transparent -1 delay 0: 2 2 2\n";

    QTest::newRow("an image without an end code")
        << screen(2, 1) + image({.width = 2, .codes = {Clear, 3, 2}}) + ";"
        << "screen 2x1 global 4 background 0\n"
           "image 0,0 2x1 local 0 disposal 0 transparent -1 delay 0: 3 2\n";

    {
        // The table fills (entries 6 to 4095) and the codes go on at 12 bits
        // without a clear code: the last entry and the first keep their
        // strings, and nothing new is defined.
        std::vector<int> codes = fillingCodes();
        for (const int code : {4095, 6, 1, 4095, End})
            codes.push_back(code);
        QString pixels = fillingPixels();
        // 4095 = pixels 4089 and 4090; 6 = pixels 0 and 1.
        pixels += QStringLiteral(" %1 %2 0 1 1 %1 %2").arg(4089 % 3).arg(4090 % 3);
        QTest::newRow("a full table going on without a clear code")
            << screen(4098, 1) + image({.width = 4098, .codes = codes}) + ";"
            << "screen 4098x1 global 4 background 0\n"
               "image 0,0 4098x1 local 0 disposal 0 transparent -1 delay 0:"
                   + pixels + "\n";
    }
    {
        std::vector<int> cleared = fillingCodes();
        for (const int code : {Clear, 2, 6, End}) // after the clear, 6 = 2 2
            cleared.push_back(code);
        QTest::newRow("a clear code after a full table starts over")
            << screen(4094, 1) + image({.width = 4094, .codes = cleared}) + ";"
            << "screen 4094x1 global 4 background 0\n"
               "image 0,0 4094x1 local 0 disposal 0 transparent -1 delay 0:"
                   + fillingPixels() + " 2 2 2\n";
    }

    QTest::newRow("images of zero size skipped")
        << screen(2, 2) + image({.width = 0, .height = 5, .codes = {Clear, 1, 1, End}})
               + image({.width = 2, .height = 1, .codes = {Clear, 1, 2, End}})
               + image({.width = 3, .height = 0, .codes = {}}) + ";"
        << "screen 2x2 global 4 background 0\n"
           "image 0,0 2x1 local 0 disposal 0 transparent -1 delay 0: 1 2\n";

    QTest::newRow("a code size of 8 and a screen the image lies outside of")
        << screen(1, 1, 8)
               + image(
                   {.left = 9, .top = 9, .width = 2, .codeSize = 8, .codes = {256, 200, 7, 257}})
               + ";"
        << "screen 1x1 global 256 background 0\n"
           "image 9,9 2x1 local 0 disposal 0 transparent -1 delay 0: 200 7\n";
}

void GifReaderTest::decodes()
{
    QFETCH(QByteArray, gif);
    QFETCH(QString, expected);
    const GifReadResult result = readGif(span(gif));
    QVERIFY2(result.stream.has_value(), result.problem.c_str());
    QCOMPARE(describe(*result.stream), expected);
    QCOMPARE(gifProblem(span(gif)), std::optional<std::string>());
}

// After a clear code nothing of the table before it is left, however full it
// was: the codes after it decode the same after a full table as after a
// short one, the last entry (4095) included, which comes before it is
// defined again.
void GifReaderTest::clearCodeForgetsAFullTable()
{
    // After the clear: 2038 pixel codes, five codes each used as it is being
    // defined (2043 to 2047, of 2 to 6 pixels), then 4095, not defined yet:
    // the previous string (6 pixels) and one more. The codes have grown to
    // 12 bits by then.
    std::vector<int> after{Clear};
    for (int m = 0; m < 2038; ++m)
        after.push_back(m % 3);
    for (int code = 2043; code <= 2047; ++code)
        after.push_back(code);
    after.push_back(4095);
    after.push_back(End);
    const int afterPixels = 2038 + (2 + 3 + 4 + 5 + 6) + 7;

    std::vector<int> full = fillingCodes(); // 4091 pixels, entries 6 to 4095
    full.insert(full.end(), after.begin(), after.end());
    std::vector<int> shortTable{Clear, 1, 2};
    shortTable.insert(shortTable.end(), after.begin(), after.end());
    const QByteArray afterFull =
        screen(4091 + afterPixels, 1) + image({.width = 4091 + afterPixels, .codes = full}) + ";";
    const QByteArray afterShort =
        screen(2 + afterPixels, 1) + image({.width = 2 + afterPixels, .codes = shortTable}) + ";";

    const GifReadResult fromFull = readGif(span(afterFull));
    const GifReadResult fromShort = readGif(span(afterShort));
    QVERIFY2(fromFull.stream.has_value(), fromFull.problem.c_str());
    QVERIFY2(fromShort.stream.has_value(), fromShort.problem.c_str());
    QCOMPARE(gifProblem(span(afterFull)), std::optional<std::string>());
    QCOMPARE(gifProblem(span(afterShort)), std::optional<std::string>());
    const std::vector<std::uint8_t> &a = fromFull.stream->images.at(0).indices;
    const std::vector<std::uint8_t> &b = fromShort.stream->images.at(0).indices;
    QCOMPARE(std::vector<std::uint8_t>(a.end() - afterPixels, a.end()),
             std::vector<std::uint8_t>(b.end() - afterPixels, b.end()));
    QCOMPARE(b[0], std::uint8_t(1));
}

void GifReaderTest::refuses_data()
{
    QTest::addColumn<QByteArray>("gif");
    QTest::addColumn<QString>("problem"); // empty: the GIF decodes (at the edge of a limit)

    const QByteArray plain = screen(2, 1) + image({.width = 2, .codes = {Clear, 1, 2, End}}) + ";";
    QTest::newRow("not a GIF") << QByteArray("GIX89a") + plain.mid(6)
                               << "it doesn't start as a GIF does";
    QTest::newRow("cut in the header") << plain.left(5) << "the GIF is cut short";
    QTest::newRow("cut in the global palette") << plain.left(15) << "the GIF is cut short";
    QTest::newRow("cut in the image data")
        << plain.left(plain.size() - 4) << "the GIF is cut short";
    QTest::newRow("no trailer") << plain.left(plain.size() - 1) << "the GIF is cut short";
    QTest::newRow("cut in an extension")
        << screen(2, 1) + QByteArray("\x21\xFE\x05hi", 5) << "the GIF is cut short";
    QTest::newRow("no image") << screen(2, 1) + control(0, 0, -1) + ";"
                              << "the GIF holds no image";
    QTest::newRow("only images of zero size")
        << screen(2, 1) + image({.width = 0, .codes = {Clear, End}}) + ";"
        << "the GIF holds no image";
    QTest::newRow("an unknown block") << screen(2, 1) + QByteArray(1, '\0') + plain.mid(25)
                                      << "it holds a block that isn't part of a GIF";
    QTest::newRow("a code size over 8")
        << screen(2, 1) + image({.width = 2, .codeSize = 9, .codes = {512, 1, 2, 513}}) + ";"
        << "an image's data starts with a code size GIF doesn't have";
    QTest::newRow("an end code before the last pixel")
        << screen(3, 1) + image({.width = 3, .codes = {Clear, 1, 2, End}}) + ";"
        << "an image's data ends before its last pixel";
    QTest::newRow("the empty sub-block before the last pixel")
        << screen(9, 1) + image({.width = 9, .codes = {Clear, 1, 2}}) + ";"
        << "an image's data ends before its last pixel";
    QTest::newRow("a first code not in the table")
        << screen(2, 1) + image({.width = 2, .codes = {Clear, 7, 1, End}}) + ";"
        << "an image's data is damaged";
    // 7 comes before it is defined (taken for the previous string and a
    // pixel), and the next code defines entry 7 as the string of the code
    // before it, 7 itself: when 7 comes again its chain goes round and round.
    QTest::newRow("a code whose chain loops")
        << screen(9, 1) + image({.width = 9, .codes = {Clear, 0, 7, 1, 7, End}}) + ";"
        << "an image's data is damaged";
    QTest::newRow("a screen too large to show")
        << screen(65535, 65535) + image({.width = 2, .codes = {Clear, 1, 2, End}}) + ";"
        << "its screen of 65535 x 65535 pixels is too large to show";
    QTest::newRow("an image too large to show")
        << screen(2, 1) + image({.width = 5000, .height = 5000, .codes = {Clear, 1, 2, End}}) + ";"
        << "it holds an image of 5000 x 5000 pixels, too large to show";
    {
        // Four images as large as one may be are as many pixels as the
        // images of a GIF may hold together; one pixel more is refused.
        QByteArray many = screen(4096, 4096);
        for (int i = 0; i < 4; ++i)
            many += image({.width = 4096, .height = 4096, .codes = runOfZeros(4096 * 4096)});
        QTest::newRow("images just within the pixels all may hold") << many + ";" << QString();
        many += image({.width = 1, .codes = {Clear, 1, End}});
        QTest::newRow("images too large together")
            << many + ";"
            << "its images hold too many pixels together to show";
    }
}

void GifReaderTest::refuses()
{
    QFETCH(QByteArray, gif);
    QFETCH(QString, problem);
    const GifReadResult result = readGif(span(gif));
    if (problem.isEmpty()) {
        QVERIFY2(result.stream.has_value(), result.problem.c_str());
        QCOMPARE(gifProblem(span(gif)), std::optional<std::string>());
        return;
    }
    QVERIFY(!result.stream.has_value());
    QCOMPARE(QString::fromStdString(result.problem), problem);
    QCOMPARE(gifProblem(span(gif)), std::optional<std::string>(result.problem));
}

QTEST_APPLESS_MAIN(GifReaderTest)
#include "tst_gif_reader.moc"
