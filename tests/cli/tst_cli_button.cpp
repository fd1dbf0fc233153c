// SPDX-License-Identifier: GPL-3.0-or-later
// mimecraft-cli button as a user runs it: what it says, the GIF it leaves
// (read back by Qt), its refusals and its usage errors.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/support/fixtures.h"
#include "tests/support/program_run.h"

namespace {

using Run = mimecraft::testing::ProgramRun;

} // namespace

// Runs the command-line program as a separate process in a folder of its own, and checks its
// stdout, stderr, exit code and the 20 x 20 GIF it leaves.
class TestCliButton : public QObject {
    Q_OBJECT

private:
    // The ProgramFolder is built with the program's path, so run() starts that program with this
    // folder as its working folder and bare names like "b.gif" name files in it.
    mimecraft::testing::ProgramFolder dir{QStringLiteral(MIMECRAFT_CLI_PATH)};

    QString path(const QString &name) const { return dir.filePath(name); }
    Run run(const QStringList &args) const { return dir.run(args); }

private slots:
    void init()
    {
        // Each test requires dir.empty() to succeed and then writes the same three inputs, so no
        // test can be passed by a b.gif that another test left.
        QVERIFY(dir.empty());
        // A 64 x 32 PNG: a red left half and a blue right half.
        QImage picture(64, 32, QImage::Format_ARGB32);
        for (int x = 0; x < 64; ++x)
            for (int y = 0; y < 32; ++y)
                picture.setPixel(x, y, x < 32 ? qRgb(255, 0, 0) : qRgb(0, 0, 255));
        QVERIFY(picture.save(path("wide.png")));
        // A 200 x 16 strip GIF of five 40-pixel frames.
        QVERIFY(mimecraft::testing::writeGif(path("strip.gif"), 200, 16));
        QVERIFY(mimecraft::testing::writeFile(path("notes.txt"), "not a picture\n"));
    }

    void saysWhatItDid_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QByteArray>("said");
        QTest::addColumn<QRect>("drawn");

        // 64 x 32 scaled to 20 pixels wide is 20 x 10; centred in the 20-pixel height it starts at
        // y (20 - 10) / 2 = 5, so rows 5 to 14 are opaque.
        QTest::newRow("PNG") << "wide.png"
                             << QByteArray("Read 64 x 32 pixels; drawn 20 x 10 in 20 x 20 on "
                                           "transparency, 2 colours.\n")
                             << QRect(0, 5, 20, 10);
        // 200 x 16 at 20 pixels wide is 20 x 1.6, drawn as 2 rows and centred at y 9. The expected
        // text stops before the colour count, which this row leaves open.
        QTest::newRow("GIF") << "strip.gif"
                             << QByteArray("Read 200 x 16 pixels; drawn 20 x 2 in 20 x 20 on "
                                           "transparency, ")
                             << QRect(0, 9, 20, 2);
    }

    void saysWhatItDid()
    {
        QFETCH(QString, source);
        QFETCH(QByteArray, said);
        QFETCH(QRect, drawn);

        const Run r = run({"button", source, "b.gif"});
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.startsWith(said), r.out.constData());
        // The start and the end of the output are checked apart, so the GIF row needs no fixed
        // colour count.
        QVERIFY2(r.out.endsWith(" colours.\nb.gif has been created.\n"), r.out.constData());
        QImage button(path("b.gif"));
        QCOMPARE(button.size(), QSize(20, 20));
        // A pixel must be fully opaque exactly when it lies inside the drawn rectangle, which
        // checks both where the picture went and that the margin around it is not drawn.
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                QCOMPARE(qAlpha(button.pixel(x, y)) == 255, drawn.contains(x, y));
    }

    void existingOutputKeptWithoutForce()
    {
        // Four bytes that no picture has, so reading them back shows the file was not touched.
        QVERIFY(mimecraft::testing::writeFile(path("b.gif"), "mine"));
        const Run r = run({"button", "wide.png", "b.gif"});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err,
                 QByteArray("mimecraft-cli: b.gif: already exists; add --force to replace it\n"));
        QCOMPARE(mimecraft::testing::readFile(path("b.gif")), QByteArray("mine"));
        // The same command with --force succeeds and leaves a real 20 x 20 button in place of the
        // four bytes.
        QCOMPARE(run({"button", "--force", "wide.png", "b.gif"}).exitCode, 0);
        QCOMPARE(QImage(path("b.gif")).size(), QSize(20, 20));
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("err");

        QTest::newRow("not a picture")
            << QStringList{"button", "notes.txt", "b.gif"} << 1
            << QByteArray("mimecraft-cli: notes.txt: Not a GIF or PNG picture.\n");
        // Only this prefix is fixed; failures() compares with startsWith, so whatever follows the
        // file name is left open.
        QTest::newRow("missing") << QStringList{"button", "gone.png", "b.gif"} << 1
                                 << QByteArray("mimecraft-cli: gone.png: ");
        // Usage errors exit with 2, unlike the failures on a file, which exit with 1.
        QTest::newRow("no files") << QStringList{"button"} << 2
                                  << QByteArray("mimecraft-cli: button: no picture file given\n");
        QTest::newRow("no output") << QStringList{"button", "wide.png"} << 2
                                   << QByteArray("mimecraft-cli: button: no output file given\n");
        QTest::newRow("unknown option")
            << QStringList{"button", "--size", "wide.png", "b.gif"} << 2
            << QByteArray("mimecraft-cli: button: unknown option '--size'\n");
    }

    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, err);
        const Run r = run(args);
        QCOMPARE(r.exitCode, exitCode);
        // startsWith rather than equality, so a row may leave out any text after its message.
        QVERIFY2(r.err.startsWith(err), r.err.constData());
        QCOMPARE(r.out, QByteArray());
        // No failing run may leave an output file behind.
        QVERIFY(!QFile::exists(path("b.gif")));
    }

    void help()
    {
        const Run r = run({"button", "--help"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.startsWith("Usage: mimecraft-cli button [OPTIONS] IN OUT.gif\n"));
        // The general help lists the button command with its two arguments.
        QVERIFY(run({"--help"}).out.contains("  button IN OUT.gif"));
    }
};

QTEST_GUILESS_MAIN(TestCliButton)
#include "tst_cli_button.moc"
