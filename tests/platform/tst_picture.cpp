// SPDX-License-Identifier: GPL-3.0-or-later
// Picture loading: good GIFs load at their size; anything the GIF reader
// refuses is error 50003 (even where Qt would draw it); unreadable files give
// the file error.
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "gesture/errors.h"
#include "media/gif_strip.h"
#include "platform/picture.h"
#include "tests/support/error_number.h"
#include "tests/support/fixtures.h"
#include "tests/support/gif_animation.h"
#include "tests/support/unprivileged_user.h"

using namespace mimecraft;
using mimecraft::testing::makeGif;
using mimecraft::testing::writeFile;

class TestPicture : public QObject {
    Q_OBJECT

private slots:
    void init();
    void goodGifLoadsAtItsSize_data();
    void goodGifLoadsAtItsSize();
    void zeroSizeImageIsPassedOver();
    void stripTakesWhatTheWindowDraws_data();
    void stripTakesWhatTheWindowDraws();
    void stripFramesDiffer();
    void imagesWithoutDelayShowTogether();
    void undecodableIsBadPicture_data();
    void undecodableIsBadPicture();
    void unreadableFileGivesFileError_data();
    void unreadableFileGivesFileError();
    void permissionDenied();

private:
    int errorOf(const QString &path);
    std::unique_ptr<QTemporaryDir> dir_;
};

void TestPicture::init()
{
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

int TestPicture::errorOf(const QString &path)
{
    return testing::errorNumberOf([&] { loadPicture(path); });
}

void TestPicture::goodGifLoadsAtItsSize_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");

    QTest::newRow("button 20x20") << 20 << 20;
    QTest::newRow("strip 400x30") << 400 << 30;
    QTest::newRow("strip 2240x30") << 2240 << 30;
    QTest::newRow("one pixel") << 1 << 1;
}

void TestPicture::goodGifLoadsAtItsSize()
{
    QFETCH(int, width);
    QFETCH(int, height);
    const QString path = dir_->filePath(QStringLiteral("good.gif"));
    QVERIFY(writeFile(path, makeGif(width, height)));
    const QPixmap picture = loadPicture(path);
    QCOMPARE(picture.size(), QSize(width, height));
}

void TestPicture::zeroSizeImageIsPassedOver()
{
    // An image of 0 x 5 pixels before the picture, as browsers show it.
    QByteArray gif = makeGif(40, 30);
    const qsizetype firstImage = 13 + 24;
    QCOMPARE(gif.at(firstImage), ',');
    gif.insert(firstImage, QByteArray(",\0\0\0\0\0\0\5\0\0\2\1\x44\0", 14));
    const QString path = dir_->filePath(QStringLiteral("zero.gif"));
    QVERIFY(writeFile(path, gif));
    QCOMPARE(loadPicture(path).size(), QSize(40, 30));
}

void TestPicture::stripTakesWhatTheWindowDraws_data()
{
    // A picture of 40 x 30 pixels with image blocks put before it: one rule
    // decides for the window and for the strip maker.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("drawn");

    const QByteArray gif = makeGif(40, 30);
    const qsizetype firstImage = 13 + 24;
    QCOMPARE(gif.at(firstImage), ',');
    // An image block of width x height at 0,0 whose data is its code size
    // and the end of its data, nothing else.
    auto emptyImage = [](int width, int height) {
        return QByteArray(",\0\0\0\0", 5) + char(width) + '\0' + char(height) + '\0'
               + QByteArray("\0\2\0", 3);
    };
    auto before = [&](const QByteArray &blocks) {
        QByteArray b = gif;
        return b.insert(firstImage, blocks);
    };
    const QByteArray noPicture = gif.left(firstImage);
    QTest::newRow("an image of zero width") << before(emptyImage(0, 5)) << true;
    QTest::newRow("an image of zero height") << before(emptyImage(5, 0)) << true;
    QTest::newRow("an image of zero size") << before(emptyImage(0, 0)) << true;
    QTest::newRow("an image without data") << before(emptyImage(5, 5)) << false;
    QTest::newRow("only an image of zero size") << noPicture + emptyImage(0, 0) + ';' << false;
    QTest::newRow("no image at all") << noPicture + ';' << false;
}

void TestPicture::stripTakesWhatTheWindowDraws()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, drawn);
    const QString path = dir_->filePath(QStringLiteral("blocks.gif"));
    QVERIFY(writeFile(path, bytes));
    QCOMPARE(errorOf(path), drawn ? 0 : int(ErrBadPicture));
    const StripResult strip =
        makeStrip(std::span(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                            std::size_t(bytes.size())),
                  StripOptions{});
    QVERIFY2(strip.gif.has_value() == drawn, strip.problem.c_str());
    if (drawn)
        QCOMPARE(strip.frameCount, 1);
}

void TestPicture::stripFramesDiffer()
{
    // The fixture's strips show a different picture in every 40-pixel frame.
    const QString path = dir_->filePath(QStringLiteral("strip.gif"));
    QVERIFY(writeFile(path, makeGif(400, 30)));
    const QImage image = loadPicture(path).toImage();
    for (int frame = 1; frame < 10; ++frame)
        QVERIFY(image.copy(frame * 40, 0, 40, 30) != image.copy((frame - 1) * 40, 0, 40, 30));
}

void TestPicture::imagesWithoutDelayShowTogether()
{
    // A picture drawn in three images of delay 0 (the last with a
    // transparent colour), then a fourth after a delay, on a screen larger
    // than the three: the picture is the three together, the rest of the
    // screen transparent.
    using namespace mimecraft::testing;
    Animation a{30, 12, {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {1, 2, 3}}, {}};
    for (int i = 0; i < 4; ++i) {
        Image image;
        image.left = i * 8;
        image.width = 8;
        image.height = 10;
        image.indices.assign(80, i % 3);
        image.delay = i < 2 ? 0 : 10;
        a.images.push_back(image);
    }
    a.images[2].indices[0] = 3;
    a.images[2].transparent = 3;
    const QString path = dir_->filePath(QStringLiteral("tiles.gif"));
    const std::vector<std::uint8_t> gif = writeAnimation(a);
    QVERIFY(writeFile(
        path, QByteArray(reinterpret_cast<const char *>(gif.data()), qsizetype(gif.size()))));
    const QImage image = loadPicture(path).toImage().convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(image.size(), QSize(30, 12));
    QCOMPARE(image.pixel(0, 0), qRgb(255, 0, 0));
    QCOMPARE(image.pixel(8, 9), qRgb(0, 255, 0));
    QCOMPARE(image.pixel(17, 5), qRgb(0, 0, 255));
    QCOMPARE(qAlpha(image.pixel(16, 0)), 0); // the third image's transparent pixel
    QCOMPARE(qAlpha(image.pixel(25, 5)), 0); // the fourth image comes later
    QCOMPARE(qAlpha(image.pixel(0, 11)), 0); // no image covers the last rows
}

void TestPicture::undecodableIsBadPicture_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray gif = makeGif(400, 30);
    QVERIFY(gif.size() > 200);
    QTest::newRow("text named .gif") << QByteArray("This is not a picture.\r\n");
    QTest::newRow("empty file") << QByteArray();
    QTest::newRow("header only") << gif.left(6);
    QTest::newRow("screen and palette only") << gif.left(13 + 24);
    // Qt's reader draws a GIF cut off anywhere from its 65th byte on.
    QTest::newRow("cut at 65") << gif.left(65);
    QTest::newRow("cut in the middle") << gif.left(gif.size() / 2);
    QTest::newRow("trailer missing") << gif.left(gif.size() - 1);
    QTest::newRow("screen too large to draw") << [&] {
        QByteArray b = gif;
        b[6] = b[7] = b[8] = b[9] = char(0xFF); // 65535 x 65535
        return b;
    }();
    QTest::newRow("PNG signature") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    QTest::newRow("image data corrupted") << [&] {
        QByteArray b = gif;
        // Past the headers the LZ data starts with its code size: an
        // impossible one can't be decoded.
        const qsizetype lzw = 13 + 24 + 10;
        b[lzw] = char(15);
        return b;
    }();
}

void TestPicture::undecodableIsBadPicture()
{
    QFETCH(QByteArray, bytes);
    const QString path = dir_->filePath(QStringLiteral("bad.gif"));
    QVERIFY(writeFile(path, bytes));
    QCOMPARE(errorOf(path), int(ErrBadPicture));
}

void TestPicture::unreadableFileGivesFileError_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("error");

    QTest::newRow("missing file") << "missing.gif" << 53;
    QTest::newRow("missing folder") << "no-folder/missing.gif" << 76;
    QTest::newRow("a folder") << "folder.gif" << 75;
}

void TestPicture::unreadableFileGivesFileError()
{
    QFETCH(QString, name);
    QFETCH(int, error);
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("folder.gif")));
    QCOMPARE(errorOf(dir_->filePath(name)), error);
}

void TestPicture::permissionDenied()
{
    MIMECRAFT_RUN_AS_UNPRIVILEGED_USER();
    const QString path = dir_->filePath(QStringLiteral("locked.gif"));
    QVERIFY(writeFile(path, makeGif(20, 20)));
    QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    QCOMPARE(errorOf(path), 70);
}

QTEST_MAIN(TestPicture)
#include "tst_picture.moc"
