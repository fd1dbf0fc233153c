// SPDX-License-Identifier: GPL-3.0-or-later
// The button maker on pictures drawn by the tests (PNGs written by Qt, GIFs by
// giflib through the core's writer): each result read back with our GIF
// reader is a 20 x 20 GIF whose picture is the source scaled to fit, centred
// on transparency, pixel for pixel where the scale is a whole factor.
#include <cmath>
#include <vector>

#include <QBuffer>
#include <QImage>
#include <QtTest>

#include "gesture/errors.h"
#include "gesture/gif_codec.h"
#include "media/gesture_button.h"

using namespace mimecraft;

namespace {

std::span<const std::uint8_t> bytesOf(const QByteArray &b)
{
    return {reinterpret_cast<const std::uint8_t *>(b.constData()), std::size_t(b.size())};
}

// The CRC of a PNG chunk.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= quint8(byte);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320 & (0 - (crc & 1)));
    }
    return ~crc;
}

QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A picture of w x h pixels, each colour given by `colour(x, y)` as ARGB.
template <typename Colour>
QImage drawn(int w, int h, Colour colour)
{
    QImage image(w, h, QImage::Format_ARGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, colour(x, y));
    return image;
}

// Pixel art: a different opaque colour for every pixel of a small grid.
QRgb artColour(int x, int y)
{
    return qRgb(40 + x * 11 % 200, 30 + y * 13 % 200, (x * 7 + y * 5) % 256);
}

// The button read back with the program's GIF reader.
RgbaPicture readBack(const GestureButton &button)
{
    const std::optional<RgbaPicture> picture = decodeGifPicture(button.gif);
    if (!picture)
        qFatal("the button doesn't decode");
    return *picture;
}

QRgb rgbAt(const RgbaPicture &p, int x, int y)
{
    const Rgba &c = p.at(x, y);
    return qRgb(c.red, c.green, c.blue);
}

bool opaqueAt(const RgbaPicture &p, int x, int y)
{
    return p.at(x, y).alpha != 0;
}

// A GIF of one colour on a screen of w x h pixels.
QByteArray gifOf(int w, int h)
{
    const std::vector<Rgb> palette{{10, 20, 30}, {40, 50, 60}};
    const std::vector<std::vector<std::uint8_t>> pictures{
        std::vector<std::uint8_t>(std::size_t(w) * std::size_t(h), 1)};
    const GifAnimationStep step{0, 0};
    const Bytes gif =
        encodeGifAnimation(w, h, palette, std::nullopt, pictures, std::span(&step, 1));
    return QByteArray(reinterpret_cast<const char *>(gif.data()), qsizetype(gif.size()));
}

GestureButton buttonOf(const QByteArray &bytes)
{
    return makeGestureButton(readPicture(bytesOf(bytes)));
}

} // namespace

class TestGestureButton : public QObject {
    Q_OBJECT

private slots:
    void placement_data();
    void placement();
    void wholeFactorsKeepEveryPixel_data();
    void wholeFactorsKeepEveryPixel();
    void reductionAveragesArea();
    void softEdgesDrawnWhereHalfCovered();
    void gifSourceWithTransparency();
    void manyColoursReduced();
    void refused_data();
    void refused();
    void largestPicture();
};

void TestGestureButton::placement_data()
{
    QTest::addColumn<QSize>("source");
    QTest::addColumn<QRect>("visible"); // the opaque part of the source
    QTest::addColumn<QRect>("drawn");   // where it lands in the button

    QTest::newRow("20 x 20 as it is")
        << QSize(20, 20) << QRect(0, 0, 20, 20) << QRect(0, 0, 20, 20);
    QTest::newRow("10 x 10 doubled") << QSize(10, 10) << QRect(0, 0, 10, 10) << QRect(0, 0, 20, 20);
    QTest::newRow("7 x 5 doubled, centred")
        << QSize(7, 5) << QRect(0, 0, 7, 5) << QRect(3, 5, 14, 10);
    QTest::newRow("16 x 16 kept, centred")
        << QSize(16, 16) << QRect(0, 0, 16, 16) << QRect(2, 2, 16, 16);
    QTest::newRow("wide 80 x 40 halved twice")
        << QSize(80, 40) << QRect(0, 0, 80, 40) << QRect(0, 5, 20, 10);
    QTest::newRow("tall 30 x 120") << QSize(30, 120) << QRect(0, 0, 30, 120) << QRect(7, 0, 5, 20);
    QTest::newRow("a sprite in a corner of a large canvas")
        << QSize(300, 200) << QRect(250, 150, 10, 5) << QRect(0, 5, 20, 10);
    QTest::newRow("one pixel") << QSize(64, 64) << QRect(31, 40, 1, 1) << QRect(0, 0, 20, 20);
}

void TestGestureButton::placement()
{
    QFETCH(QSize, source);
    QFETCH(QRect, visible);
    QFETCH(QRect, drawn);

    const QImage image = ::drawn(source.width(), source.height(), [&](int x, int y) {
        return visible.contains(x, y) ? qRgb(200, 30, 30) : qRgba(0, 0, 0, 0);
    });
    const GestureButton button = buttonOf(pngOf(image));
    const RgbaPicture out = readBack(button);
    QCOMPARE(out.width, 20);
    QCOMPARE(out.height, 20);
    QCOMPARE(QRect(0, 0, 20, 20).contains(drawn), true);
    QCOMPARE(button.transparent, drawn != QRect(0, 0, 20, 20));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            QCOMPARE(opaqueAt(out, x, y), drawn.contains(x, y));
            if (opaqueAt(out, x, y))
                QCOMPARE(rgbAt(out, x, y), qRgb(200, 30, 30));
        }
}

void TestGestureButton::wholeFactorsKeepEveryPixel_data()
{
    QTest::addColumn<int>("side");   // of the pixel art
    QTest::addColumn<int>("stored"); // the factor it is stored at
    QTest::addColumn<int>("shown");  // the factor in the button

    QTest::newRow("10 x 10 enlarged twice") << 10 << 1 << 2;
    QTest::newRow("5 x 5 enlarged four times") << 5 << 1 << 4;
    QTest::newRow("10 x 10 stored at 4x, reduced by averaging to 2x") << 10 << 4 << 2;
    QTest::newRow("5 x 5 stored at 8x, reduced to 4x") << 5 << 8 << 4;
}

void TestGestureButton::wholeFactorsKeepEveryPixel()
{
    QFETCH(int, side);
    QFETCH(int, stored);
    QFETCH(int, shown);

    const QImage art = drawn(side * stored, side * stored,
                             [&](int x, int y) { return artColour(x / stored, y / stored); });
    const RgbaPicture out = readBack(buttonOf(pngOf(art)));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            QVERIFY(opaqueAt(out, x, y));
            QCOMPARE(rgbAt(out, x, y), artColour(x / shown, y / shown));
        }
}

void TestGestureButton::reductionAveragesArea()
{
    // 60 x 60 of fine vertical stripes, black and white, and a 3 x 3 block of
    // pure red at a button pixel's place: each button pixel is the mean of
    // its 3 x 3 source pixels (a 50/50 grey is not a stripe picked by chance).
    const QImage image = drawn(60, 60, [](int x, int y) {
        if (x / 3 == 4 && y / 3 == 7)
            return qRgb(255, 0, 0);
        return x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    });
    const RgbaPicture out = readBack(buttonOf(pngOf(image)));
    QCOMPARE(rgbAt(out, 4, 7), qRgb(255, 0, 0));
    for (int x = 0; x < 20; ++x) {
        // Three stripes in each pixel: two white and one black, or the other way.
        const int expected = x % 2 ? 170 : 85;
        const QRgb c = rgbAt(out, x, 0);
        QVERIFY2(std::abs(qRed(c) - expected) <= 1 && qRed(c) == qGreen(c) && qGreen(c) == qBlue(c),
                 qPrintable(QStringLiteral("x %1: %2").arg(x).arg(qRed(c))));
    }
}

void TestGestureButton::softEdgesDrawnWhereHalfCovered()
{
    // A 40 x 40 disc of blue, antialiased, on nothing but four corner pixels
    // of the least alpha (so the picture isn't trimmed). Halved: a pixel is
    // drawn where its 2 x 2 source pixels are at least half covered, and the
    // transparent surroundings don't darken the edge.
    const QImage image = drawn(40, 40, [](int x, int y) {
        if ((x == 0 || x == 39) && (y == 0 || y == 39))
            return qRgba(255, 255, 255, 1);
        const double d = std::hypot(x + 0.5 - 20, y + 0.5 - 20);
        const int alpha = int(std::clamp((18.0 - d) * 255.0 + 127.5, 0.0, 255.0));
        return qRgba(0, 0, 255, alpha);
    });
    const RgbaPicture out = readBack(buttonOf(pngOf(image)));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const double d = std::hypot(x + 0.5 - 10, y + 0.5 - 10);
            if (d < 8.5)
                QVERIFY(opaqueAt(out, x, y));
            if (d > 9.5)
                QVERIFY(!opaqueAt(out, x, y));
            if (opaqueAt(out, x, y))
                QCOMPARE(rgbAt(out, x, y), qRgb(0, 0, 255));
        }
}

void TestGestureButton::gifSourceWithTransparency()
{
    // A 10 x 10 GIF whose colour 0 is transparent: a frame of it around a
    // 6 x 6 square of the other colours. The frame is left out as a margin.
    const std::vector<Rgb> palette{{0, 0, 0}, {10, 200, 10}, {250, 250, 0}};
    std::vector<std::uint8_t> indices(100, 0);
    for (int y = 2; y < 8; ++y)
        for (int x = 2; x < 8; ++x)
            indices[std::size_t(y * 10 + x)] = std::uint8_t(1 + (x + y) % 2);
    const std::vector<std::vector<std::uint8_t>> pictures{indices};
    const GifAnimationStep step{0, 0};
    const Bytes gif = encodeGifAnimation(10, 10, palette, 0, pictures, std::span(&step, 1));

    const GestureButton button = makeGestureButton(readPicture(gif));
    QCOMPARE(button.sourceWidth, 6);
    QCOMPARE(button.width, 18);
    const RgbaPicture out = readBack(button);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool inside = x >= 1 && x < 19 && y >= 1 && y < 19;
            QCOMPARE(opaqueAt(out, x, y), inside);
            if (inside) {
                const int sx = 2 + (x - 1) / 3, sy = 2 + (y - 1) / 3;
                const Rgb &want = palette[std::size_t(1 + (sx + sy) % 2)];
                QCOMPARE(out.at(x, y), (Rgba{want.red, want.green, want.blue, 255}));
            }
        }
}

void TestGestureButton::manyColoursReduced()
{
    // 400 colours, one a pixel, on a grid of steps of 12 in red and green
    // with blue all over the place: reduced to 256 (nothing is transparent),
    // each pixel near its own colour, the closest colours merged.
    const QImage image = drawn(20, 20, [](int x, int y) {
        return qRgb(x * 12 + (y % 3), y * 12 + (x % 5), (x * 37 + y * 91) % 256);
    });
    const GestureButton button = buttonOf(pngOf(image));
    QVERIFY(button.reduced);
    QVERIFY(!button.transparent);
    QCOMPARE(button.colours, 256);
    const RgbaPicture out = readBack(button);
    double total = 0;
    int worst = 0;
    int exact = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) {
            const QRgb want = image.pixel(x, y);
            const QRgb got = rgbAt(out, x, y);
            const int d = std::abs(qRed(want) - qRed(got)) + std::abs(qGreen(want) - qGreen(got))
                          + std::abs(qBlue(want) - qBlue(got));
            total += d;
            worst = std::max(worst, d);
            exact += d == 0;
        }
    qDebug("%d exact, worst %d, mean %.1f (sum over the channels)", exact, worst, total / 400);
    // At least the colours left alone (256 groups of 400 colours: at least
    // 112) are exact, and no pixel is far from its colour.
    QVERIFY2(exact >= 112, qPrintable(QString::number(exact)));
    QVERIFY2(worst <= 40, qPrintable(QString::number(worst)));
    QVERIFY2(total / 400 < 21, qPrintable(QString::number(total / 400)));
}

void TestGestureButton::refused_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("words");

    const QByteArray png = pngOf(drawn(8, 8, artColour));
    QTest::newRow("text") << QByteArray("hello") << "Not a GIF or PNG picture.";
    QTest::newRow("PNG cut short") << png.left(png.size() / 2) << "doesn't decode";
    QTest::newRow("GIF header only")
        << QByteArray("GIF89a\x14\0\x14\0\0\0\0", 13) << "doesn't decode";
    QTest::newRow("nothing visible")
        << pngOf(drawn(30, 30, [](int, int) { return qRgba(1, 2, 3, 0); })) << "no visible pixel";

    // A PNG header declaring 65535 x 65535 pixels (its checksum right):
    // refused before its pixels are allocated.
    QByteArray huge = pngOf(drawn(1, 1, artColour));
    huge[16] = huge[17] = huge[20] = huge[21] = 0;
    huge[18] = huge[19] = huge[22] = huge[23] = char(0xFF);
    const quint32 crc = crc32(huge.mid(12, 17));
    for (int i = 0; i < 4; ++i)
        huge[29 + i] = char(crc >> (24 - 8 * i));
    QTest::newRow("PNG of 65535 x 65535") << huge << "too large (65535 x 65535 pixels)";
    // A picture of more than 2048 x 2048 pixels, as a PNG or a GIF.
    QTest::newRow("PNG of 2049 x 2048")
        << pngOf(drawn(2049, 2048, artColour)) << "too large (2049 x 2048 pixels)";
    QTest::newRow("GIF of 2049 x 2048")
        << gifOf(2049, 2048) << "its screen of 2049 x 2048 pixels is too large to show";
}

// A picture of 2048 x 2048 pixels, the largest a button is made from.
void TestGestureButton::largestPicture()
{
    for (const QByteArray &bytes : {pngOf(drawn(2048, 2048, artColour)), gifOf(2048, 2048)}) {
        const RgbaPicture picture = readPicture(bytesOf(bytes));
        QCOMPARE(picture.width, 2048);
        QCOMPARE(picture.height, 2048);
    }
}

void TestGestureButton::refused()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, words);
    try {
        buttonOf(bytes);
        QFAIL("no error");
    } catch (const MimeError &error) {
        QCOMPARE(error.number(), ErrInvalidArgument);
        QVERIFY2(QString::fromStdString(error.description()).contains(words),
                 error.description().c_str());
    }
}

QTEST_GUILESS_MAIN(TestGestureButton)
#include "test_gesture_button.moc"
