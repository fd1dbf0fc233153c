// Picture loading: good GIFs load at their size; anything the GIF reader
// refuses is error 50003 (even where Qt would draw it); unreadable files give
// the file error.
#include <unistd.h>

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include "gesture/errors.h"
#include "platform/picture.h"
#include "tests/support/error_number.h"
#include "tests/support/fixtures.h"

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
    void stripFramesDiffer();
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

void TestPicture::stripFramesDiffer()
{
    // The fixture's strips show a different picture in every 40-pixel frame.
    const QString path = dir_->filePath(QStringLiteral("strip.gif"));
    QVERIFY(writeFile(path, makeGif(400, 30)));
    const QImage image = loadPicture(path).toImage();
    for (int frame = 1; frame < 10; ++frame)
        QVERIFY(image.copy(frame * 40, 0, 40, 30) != image.copy((frame - 1) * 40, 0, 40, 30));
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
    if (::geteuid() == 0)
        QSKIP("file permissions don't apply to root");
    const QString path = dir_->filePath(QStringLiteral("locked.gif"));
    QVERIFY(writeFile(path, makeGif(20, 20)));
    QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    QCOMPARE(errorOf(path), 70);
}

QTEST_MAIN(TestPicture)
#include "tst_picture.moc"
