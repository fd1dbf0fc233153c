// SPDX-License-Identifier: GPL-3.0-or-later
// The area scaler on pictures small enough to work out by hand: averages
// weighted by opacity, the half-opaque line, enlarging, the two footprints,
// soft edges, a box inside a larger picture, and the two ways of summing.
#include <QtTest>

#include "gesture/errors.h"
#include "media/picture_scale.h"

using namespace mimecraft;

Q_DECLARE_METATYPE(mimecraft::RgbaPicture)
Q_DECLARE_METATYPE(mimecraft::AreaScale)
Q_DECLARE_METATYPE(mimecraft::PixelBox)

namespace {

RgbaPicture pictureOf(int width, std::vector<Rgba> pixels)
{
    RgbaPicture picture;
    picture.width = width;
    picture.height = int(pixels.size()) / width;
    picture.pixels = std::move(pixels);
    return picture;
}

constexpr Rgba red(int value, int alpha = 255)
{
    return Rgba{std::uint8_t(value), 0, 0, std::uint8_t(alpha)};
}

constexpr Rgba Clear{};
constexpr AreaScale StripRule{ScaleFootprint::Area, ScaleSums::RowsSingle, ScaleEdges::Hard};
constexpr AreaScale ButtonRule{ScaleFootprint::Area, ScaleSums::PixelsDouble, ScaleEdges::Hard};
constexpr AreaScale ThumbnailRule{ScaleFootprint::WholePixels, ScaleSums::PixelsDouble,
                                  ScaleEdges::Soft};

QString described(const RgbaPicture &picture)
{
    QStringList pixels;
    for (const Rgba &p : picture.pixels)
        pixels << QStringLiteral("(%1,%2,%3,%4)").arg(p.red).arg(p.green).arg(p.blue).arg(p.alpha);
    return QStringLiteral("%1 x %2: ").arg(picture.width).arg(picture.height) + pixels.join(' ');
}

} // namespace

class TestPictureScale : public QObject {
    Q_OBJECT

private slots:
    void scaled_data()
    {
        QTest::addColumn<RgbaPicture>("source");
        QTest::addColumn<PixelBox>("box"); // empty: the whole picture
        QTest::addColumn<AreaScale>("rule");
        QTest::addColumn<RgbaPicture>("expected");

        const PixelBox whole{};
        const std::pair<const char *, AreaScale> hardRules[] = {{"strip", StripRule},
                                                                {"button", ButtonRule}};
        for (const auto &[name, rule] : hardRules) {
            const QByteArray n(name);
            QTest::newRow(n + ": a mean on a half rounds up")
                << pictureOf(2, {red(10), red(21)}) << whole << rule << pictureOf(1, {red(16)});
            // The transparent pixel's own colour doesn't bleed in; half
            // opaque is drawn.
            QTest::newRow(n + ": half opaque is drawn, in the opaque colour")
                << pictureOf(2, {red(200), red(100, 0)}) << whole << rule
                << pictureOf(1, {red(200)});
            QTest::newRow(n + ": a partly transparent pixel weighs by its opacity")
                << pictureOf(2, {red(200), red(100, 85)}) << whole << rule
                << pictureOf(1, {red(175)});
            QTest::newRow(n + ": a third opaque is transparent")
                << pictureOf(3, {red(200), Clear, Clear}) << whole << rule << pictureOf(1, {Clear});
            QTest::newRow(n + ": two thirds opaque is drawn")
                << pictureOf(3, {red(200), red(50), Clear}) << whole << rule
                << pictureOf(1, {red(125)});
            QTest::newRow(n + ": alpha 128 at the same size is drawn opaque")
                << pictureOf(1, {red(90, 128)}) << whole << rule << pictureOf(1, {red(90)});
            QTest::newRow(n + ": alpha 127 at the same size is transparent")
                << pictureOf(1, {red(90, 127)}) << whole << rule << pictureOf(1, {Clear});
            QTest::newRow(n + ": area weights of a reduction")
                << pictureOf(3, {red(0), red(90), red(180)}) << whole << rule
                << pictureOf(2, {red(30), red(150)});
            QTest::newRow(n + ": enlarging takes the pixel under each centre")
                << pictureOf(2, {red(1), red(2)}) << whole << rule
                << pictureOf(3, {red(1), red(2), red(2)});
            QTest::newRow(n + ": a box inside the picture")
                << pictureOf(4, {red(250), red(10), red(30), red(250)}) << PixelBox{1, 0, 2, 1}
                << rule << pictureOf(1, {red(20)});
        }
        // Every pixel touched counts whole; enlarging takes the pixel under
        // the top left corner.
        QTest::newRow("thumbnail: whole pixels of a reduction")
            << pictureOf(3, {red(0), red(90), red(180)}) << whole << ThumbnailRule
            << pictureOf(2, {red(45), red(135)});
        QTest::newRow("thumbnail: enlarging takes the pixel under each corner")
            << pictureOf(2, {red(1), red(2)}) << whole << ThumbnailRule
            << pictureOf(3, {red(1), red(1), red(2)});
        QTest::newRow("thumbnail: a quarter opaque is a quarter drawn")
            << pictureOf(2, {Clear, red(40), Clear, Clear}) << whole << ThumbnailRule
            << pictureOf(1, {red(40, 64)});
        QTest::newRow("thumbnail: nothing opaque is transparent")
            << pictureOf(2, {Clear, Clear, Clear, Clear}) << whole << ThumbnailRule
            << pictureOf(1, {Clear});
        QTest::newRow("thumbnail: a whole factor up repeats rows and columns")
            << pictureOf(2, {red(1), red(2), red(3), red(4)}) << whole << ThumbnailRule
            << pictureOf(4, {red(1), red(1), red(2), red(2), red(1), red(1), red(2), red(2), red(3),
                             red(3), red(4), red(4), red(3), red(3), red(4), red(4)});
        // Exactly half of the middle pixel's area is opaque: summed in parts
        // of the new pixel in single precision it comes out a hair over the
        // line, summed by areas in double precision a hair under. The strip
        // and the button each keep the way their pixels have always come out.
        QTest::newRow("strip: a half that rounds to drawn")
            << pictureOf(4, {Clear, Clear, red(170), red(85)}) << whole << StripRule
            << pictureOf(3, {Clear, red(170), red(106)});
        QTest::newRow("button: the same half rounds to transparent")
            << pictureOf(4, {Clear, Clear, red(170), red(85)}) << whole << ButtonRule
            << pictureOf(3, {Clear, Clear, red(106)});
    }

    void scaled()
    {
        QFETCH(RgbaPicture, source);
        QFETCH(PixelBox, box);
        QFETCH(AreaScale, rule);
        QFETCH(RgbaPicture, expected);
        const RgbaPicture out =
            box.width == 0 ? scaledArea(source, expected.width, expected.height, rule)
                           : scaledArea(source, box, expected.width, expected.height, rule);
        QVERIFY2(out == expected,
                 qPrintable(described(out) + " instead of " + described(expected)));
    }

    // A box reaching the picture's last column or row is scaled; one pixel
    // further, or a size below 1, is refused before any pixel is read.
    void bounds_data()
    {
        QTest::addColumn<PixelBox>("box");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("scaled");
        QTest::newRow("to the last column") << PixelBox{1, 0, 3, 2} << 2 << true;
        QTest::newRow("one column past") << PixelBox{2, 0, 3, 2} << 2 << false;
        QTest::newRow("to the last row") << PixelBox{0, 1, 4, 1} << 2 << true;
        QTest::newRow("one row past") << PixelBox{0, 1, 4, 2} << 2 << false;
        QTest::newRow("left of the picture") << PixelBox{-1, 0, 2, 2} << 2 << false;
        QTest::newRow("an empty box") << PixelBox{0, 0, 0, 2} << 2 << false;
        QTest::newRow("no width to scale to") << PixelBox{0, 0, 4, 2} << 0 << false;
    }

    void bounds()
    {
        QFETCH(PixelBox, box);
        QFETCH(int, width);
        QFETCH(bool, scaled);
        const RgbaPicture source = pictureOf(4, std::vector<Rgba>(8, red(9)));
        for (const AreaScale &rule : {StripRule, ButtonRule, ThumbnailRule}) {
            try {
                const RgbaPicture out = scaledArea(source, box, width, 1, rule);
                QVERIFY(scaled);
                QCOMPARE(out.pixels, std::vector<Rgba>(std::size_t(width), red(9)));
            } catch (const MimeError &error) {
                QVERIFY2(!scaled, error.what());
                QCOMPARE(error.number(), ErrInvalidArgument);
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestPictureScale)
#include "test_picture_scale.moc"
