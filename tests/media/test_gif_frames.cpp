// SPDX-License-Identifier: GPL-3.0-or-later
// Composing an animation's frames where ImageMagick can't be the judge (it
// fills what a first image leaves undrawn with the background colour, and
// draws no picture of several images), and the bounds on what composing may
// take.
#include <QtTest>

#include "media/gif_frames.h"
#include "media/gif_strip.h"
#include "tests/support/gif_animation.h"

using namespace mimecraft;
using namespace mimecraft::testing;

namespace {

Image solid(int left, int top, int width, int height, int index)
{
    Image image;
    image.left = left;
    image.top = top;
    image.width = width;
    image.height = height;
    image.indices.assign(std::size_t(width) * std::size_t(height), index);
    return image;
}

const std::vector<Colour> Palette{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}};
constexpr Rgba Red{255, 0, 0, 255}, Green{0, 255, 0, 255}, Blue{0, 0, 255, 255};
constexpr Rgba Clear{};

} // namespace

class TestGifFrames : public QObject {
    Q_OBJECT

private slots:
    void undrawnIsTransparent()
    {
        // The first image covers the middle only.
        Animation a{6, 4, Palette, {solid(2, 1, 2, 2, 0), solid(0, 0, 1, 1, 2)}};
        const GifFramesResult result = composeGifFrames(writeAnimation(a));
        QCOMPARE(result.problem, std::string());
        QCOMPARE(result.frames.size(), std::size_t(2));
        QCOMPARE(result.frames[0].at(0, 0), Clear);
        QCOMPARE(result.frames[0].at(2, 1), Red);
        QCOMPARE(result.frames[0].at(5, 3), Clear);
        QCOMPARE(result.frames[1].at(0, 0), Blue);
        QCOMPARE(result.frames[1].at(3, 2), Red);
    }

    void disposalOfAFirstImage()
    {
        // Restoring what was under the first image gives the empty screen;
        // clearing it does the same.
        for (int disposal : {2, 3}) {
            Animation a{4, 4, Palette, {solid(0, 0, 4, 4, 1), solid(3, 3, 1, 1, 2)}};
            a.images[0].disposal = disposal;
            const GifFramesResult result = composeGifFrames(writeAnimation(a));
            QCOMPARE(result.frames.size(), std::size_t(2));
            QCOMPARE(result.frames[0].at(1, 1), Green);
            QCOMPARE(result.frames[1].at(1, 1), Clear);
            QCOMPARE(result.frames[1].at(3, 3), Blue);
        }
    }

    void firstPictureTakesImagesWithoutDelay()
    {
        // Three tiles of delay 0 and a fourth after a delay: the picture
        // shown first is the three tiles together.
        Animation a{6, 2, Palette, {}};
        for (int i = 0; i < 4; ++i) {
            a.images.push_back(solid(i * 2 % 6, 0, 2, 2, i % 3));
            a.images.back().delay = i == 2 ? 10 : 0;
        }
        const std::optional<RgbaPicture> picture = gifFirstPicture(writeAnimation(a));
        QVERIFY(picture);
        QCOMPARE(picture->at(0, 0), Red);
        QCOMPARE(picture->at(2, 1), Green);
        QCOMPARE(picture->at(5, 0), Blue);
        // An animation whose first image has a delay shows that image alone.
        a.images[0].delay = 10;
        QCOMPARE(gifFirstPicture(writeAnimation(a))->at(2, 1), Clear);
    }

    void hugeScreensAreRefusedUnallocated()
    {
        // A screen of 65535 x 65535 in a file of a few bytes: refused by the
        // reader before anything of that size exists.
        std::vector<std::uint8_t> gif{'G', 'I', 'F', '8', '9', 'a',  0xFF, 0xFF, 0xFF, 0xFF,
                                      0,   0,   0,   ',', 0,   0,    0,    0,    1,    0,
                                      1,   0,   0,   2,   2,   0x44, 0x01, 0,    ';'};
        QVERIFY(!composeGifFrames(gif).problem.empty());
        QVERIFY(!gifFirstPicture(gif));
        const StripResult strip = makeStrip(gif, StripOptions{});
        QVERIFY(!strip.gif);
        QVERIFY2(strip.problem.find("too large") != std::string::npos, strip.problem.c_str());
        QCOMPARE(animationFrameCount(gif), 0);

        // A screen of no height shows nothing: no strip is made of it.
        gif[8] = gif[9] = 0;
        gif[6] = 43, gif[7] = 0;
        QCOMPARE(animationFrameCount(gif), 1);
        QVERIFY(!makeStrip(gif, StripOptions{}).gif);

        // Many small images on a large screen: every frame is the whole
        // screen, too many to keep together, though each decodes.
        Animation a{2048, 2048, Palette, {}};
        for (int i = 0; i < 5; ++i)
            a.images.push_back(solid(i, 0, 1, 1, 0));
        const std::vector<std::uint8_t> many = writeAnimation(a);
        QCOMPARE(animationFrameCount(many), 5);
        QVERIFY(composeGifFrames(many).frames.empty());
        QVERIFY(!composeGifFrames(many).problem.empty());

        // A strip is made of an animation of a screen up to 2048 x 2048
        // pixels; one of a pixel more is refused before it is composed.
        a.images.resize(1);
        QVERIFY(makeStrip(writeAnimation(a), StripOptions{.height = 100}).gif);
        a.width = 2049;
        const StripResult wider = makeStrip(writeAnimation(a), StripOptions{.height = 100});
        QVERIFY(!wider.gif);
        QCOMPARE(wider.problem, std::string("The animation can't be read: its screen of 2049 x "
                                            "2048 pixels is too large to show."));
    }

    // The first picture composes the images that follow without a delay on
    // one canvas, decoding one image at a time, and only as many of the
    // screen's columns as are asked for.
    void firstPictureOfTheLeftColumns()
    {
        Animation a{6, 2, Palette, {solid(0, 0, 6, 2, 1), solid(4, 0, 2, 2, 2)}};
        a.images[0].delay = 0;
        const std::vector<std::uint8_t> gif = writeAnimation(a);
        const std::optional<RgbaPicture> all = gifFirstPicture(gif);
        const std::optional<RgbaPicture> left = gifFirstPicture(gif, GifBudget{}, 4);
        QVERIFY(all && left);
        QCOMPARE(left->width, 4);
        QCOMPARE(left->height, 2);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x)
                QCOMPARE(left->at(x, y), all->at(x, y));
        QCOMPARE(all->at(5, 1), all->at(5, 0));
        QVERIFY(!(all->at(5, 1) == all->at(0, 1)));
        // A budget smaller than the screen refuses it.
        QVERIFY(!gifFirstPicture(gif, GifBudget{11, 100}));
        QVERIFY(gifFirstPicture(gif, GifBudget{12, 16}));
        QVERIFY(!gifFirstPicture(gif, GifBudget{12, 15}));
    }
};

QTEST_GUILESS_MAIN(TestGifFrames)
#include "test_gif_frames.moc"
