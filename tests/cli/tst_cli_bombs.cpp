// SPDX-License-Identifier: GPL-3.0-or-later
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

class TestCliBombs : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;

    QString path(const QString &name) const { return dir.filePath(name); }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        for (const auto &[name, bytes] : mimecraft::testing::bombFiles())
            QVERIFY(mimecraft::testing::writeFile(
                path(QString::fromStdString(name)),
                QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()))));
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
            << QStringList{"thumbnail", "largest-strip.vpa", "t.png", "-s", "1024"} << 0
            << Thumbnailer;
        QTest::newRow("animate, four huge frames")
            << QStringList{"animate", "--force", "frames-bomb.vpa", "a.gif"} << 1 << Command;
        QTest::newRow("animate, the largest strip looping and reversing")
            << QStringList{"animate", "--force", "largest-strip.vpa", "a.gif"} << 0 << Command;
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
#ifdef MIMECRAFT_SANITIZED
        // The sanitizers' shadow memory and quarantine count as the
        // program's: the bound holds for the program as it is shipped.
        Q_UNUSED(mostKiB);
        QVERIFY(peak > 0);
#else
        QVERIFY2(peak > 0 && peak < mostKiB,
                 qPrintable(QStringLiteral("%1 KiB at most, %2 KiB used").arg(mostKiB).arg(peak)));
#endif
    }

    // Where memory runs out all the same (here under a limit on the address
    // space), the message names the file that was being worked on.
    void outOfMemoryNamesTheFile_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("err");
        QTest::newRow("strip") << QStringList{"strip", "--height", "127", "largest-source.gif",
                                              "s.gif"}
                               << QByteArray("mimecraft-cli: largest-source.gif: Out of memory\n");
        QTest::newRow("button") << QStringList{"button", "largest-source.gif", "b.gif"}
                                << QByteArray("mimecraft-cli: largest-source.gif: Out of memory\n");
    }

    void outOfMemoryNamesTheFile()
    {
#ifdef MIMECRAFT_SANITIZED
        QSKIP("the sanitizers need more address space than the limit leaves");
#endif
        QFETCH(QStringList, args);
        QFETCH(QByteArray, err);
        QFile::remove(path(args.last()));
        const mimecraft::testing::ProgramRun r = mimecraft::testing::runProgram(
            QStringLiteral("sh"),
            QStringList{"-c", "ulimit -v 30000 && exec \"$0\" \"$@\"",
                        QStringLiteral(MIMECRAFT_CLI_PATH)}
                + args,
            dir.path());
        QCOMPARE(r.err, err);
        QCOMPARE(r.exitCode, 1);
        QVERIFY(!QFile::exists(path(args.last())));
    }
};

QTEST_GUILESS_MAIN(TestCliBombs)
#include "tst_cli_bombs.moc"
