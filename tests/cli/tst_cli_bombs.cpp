// Picture bombs: GIFs of a few kilobytes that declare screens and images of
// millions of pixels, inside gestures and as the pictures the pieces are
// made from. Each command either refuses them before it allocates or draws
// them within its memory bound (64 MiB; 32 MiB for the thumbnailer, which a
// file manager runs on every gesture it shows), read from getrusage for the
// command run as a child of a small program.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/support/fixtures.h"
#include "tests/support/gif_bombs.h"
#include "tests/support/program_run.h"

using mimecraft::testing::bombGif;
using mimecraft::testing::BombImage;

namespace {

QByteArray bytes(const std::vector<std::uint8_t> &v)
{
    return QByteArray(reinterpret_cast<const char *>(v.data()), qsizetype(v.size()));
}

// A gesture of these pieces, laid out field by field.
QByteArray gesture(const QByteArray &button, const QByteArray &animation, quint8 flags,
                   quint8 frameWidth)
{
    const auto be16 = [](QByteArray &v, qsizetype n) {
        v.append(char((n >> 8) & 0xFF)).append(char(n & 0xFF));
    };
    QByteArray v("VPAG0100");
    v.append('\x02').append("Hi").append(QByteArray(3, '\0'));
    v.append(char(flags)).append('\0');
    v.append(char(frameWidth)).append(QByteArray(5, '\0')).append(QByteArray(31, '\0'));
    be16(v, button.size());
    v.append(button).append(QByteArray(2, '\0'));
    be16(v, animation.size());
    v.append(animation).append(QByteArray(2, '\0'));
    return v;
}

// The bombs: a 4096 x 4096 screen holding one pixel, and four
// 4096 x 4096 images that each restore what was under them.
QByteArray onePixelOnHugeScreen()
{
    return bytes(bombGif(4096, 4096, {BombImage{0, 0, 1, 1}}));
}

QByteArray fourHugeFrames()
{
    const BombImage frame{0, 0, 4096, 4096, 3};
    return bytes(bombGif(4096, 4096, {frame, frame, frame, frame}));
}

// As large as each command takes: a gesture's strip of 2439 x 1024 pixels,
// and a source picture of 2048 x 2048 with sixteen images of its size
// (67108864 pixels together), each restoring what was under it, none
// delayed, so that its first picture composes them all.
QByteArray largestStrip()
{
    return bytes(bombGif(2439, 1024, {BombImage{0, 0, 2439, 1024}}));
}

QByteArray largestSource()
{
    return bytes(
        bombGif(2048, 2048, std::vector<BombImage>(16, BombImage{0, 0, 2048, 2048, 3, 0})));
}

constexpr int Loop = 0x01, Reverse = 0x02;

} // namespace

class TestCliBombs : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;

    QString path(const QString &name) const { return dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        const QByteArray button = bytes(bombGif(20, 20, {BombImage{0, 0, 20, 20}}));
        const QMap<QString, QByteArray> files{
            {"tiny-bomb.vpa", gesture(onePixelOnHugeScreen(), onePixelOnHugeScreen(), 0, 255)},
            {"frames-bomb.vpa", gesture(fourHugeFrames(), fourHugeFrames(), 0, 255)},
            {"largest.vpa", gesture(button, largestStrip(), Loop | Reverse, 255)},
            {"frames-bomb.gif", fourHugeFrames()},
            {"largest-source.gif", largestSource()},
        };
        for (auto file = files.begin(); file != files.end(); ++file)
            QVERIFY(mimecraft::testing::writeFile(path(file.key()), file.value()));
    }

    void withinMemory_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<int>("mostKiB");

        constexpr int Thumbnailer = 32 * 1024, Command = 64 * 1024;
        QTest::newRow("thumbnail, one pixel on a huge screen")
            << QStringList{"thumbnail", "tiny-bomb.vpa", "t.png"} << 1 << Thumbnailer;
        QTest::newRow("thumbnail, four huge frames")
            << QStringList{"thumbnail", "frames-bomb.vpa", "t.png"} << 1 << Thumbnailer;
        QTest::newRow("thumbnail, the largest strip at the largest size")
            << QStringList{"thumbnail", "largest.vpa", "t.png", "-s", "1024"} << 0 << Thumbnailer;
        QTest::newRow("animate, four huge frames")
            << QStringList{"animate", "--force", "frames-bomb.vpa", "a.gif"} << 1 << Command;
        QTest::newRow("animate, the largest strip looping and reversing")
            << QStringList{"animate", "--force", "largest.vpa", "a.gif"} << 0 << Command;
        QTest::newRow("check, four huge frames")
            << QStringList{"check", "frames-bomb.vpa"} << 1 << Command;
        QTest::newRow("info, four huge frames")
            << QStringList{"info", "frames-bomb.vpa"} << 0 << Command;
        QTest::newRow("button, four huge frames")
            << QStringList{"button", "--force", "frames-bomb.gif", "b.gif"} << 1 << Command;
        QTest::newRow("button, the largest source")
            << QStringList{"button", "--force", "largest-source.gif", "b.gif"} << 0 << Command;
        QTest::newRow("strip, four huge frames")
            << QStringList{"strip", "--force", "frames-bomb.gif", "s.gif"} << 1 << Command;
        QTest::newRow("strip, the largest source")
            << QStringList{"strip", "--force", "--height", "127", "largest-source.gif", "s.gif"}
            << 0 << Command;
    }

    void withinMemory()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(int, mostKiB);
        const mimecraft::testing::ProgramRun r = mimecraft::testing::runProgram(
            QStringLiteral(MIMECRAFT_PEAK_MEMORY_PATH),
            QStringList{QStringLiteral(MIMECRAFT_CLI_PATH)} + args, dir.path(), 120000);
        QVERIFY2(r.exitCode == 0, r.err.constData());
        const QList<QByteArray> figures = r.out.trimmed().split(' ');
        QCOMPARE(figures.size(), 2);
        const int peak = figures[0].toInt();
        QVERIFY2(figures[1].toInt() == exitCode, r.err.constData());
        QVERIFY2(peak > 0 && peak < mostKiB,
                 qPrintable(QStringLiteral("%1 KiB at most, %2 KiB used").arg(mostKiB).arg(peak)));
    }
};

QTEST_GUILESS_MAIN(TestCliBombs)
#include "tst_cli_bombs.moc"
