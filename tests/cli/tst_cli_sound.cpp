// SPDX-License-Identifier: GPL-3.0-or-later
// mimecraft-cli sound as a user runs it: what it says it chose, the WAV it
// leaves, its refusals and its usage errors.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/support/fixtures.h"
#include "tests/support/program_run.h"

using mimecraft::testing::makeToneWav;

namespace {

using Run = mimecraft::testing::ProgramRun;

} // namespace

// The sound subcommand is run in an empty folder holding a 3 s stereo tone, and each test checks
// the exit code, the exact messages and the size of the WAV written.
class TestCliSound : public QObject {
    Q_OBJECT

private:
    // The folder the tool runs in and where the fixtures are written; file names in the arguments
    // are resolved against it.
    mimecraft::testing::ProgramFolder dir{QStringLiteral(MIMECRAFT_CLI_PATH)};

    QString path(const QString &name) const { return dir.filePath(name); }
    Run run(const QStringList &args) const { return dir.run(args); }

private slots:
    void init()
    {
        // Each test needs a fresh folder, so that the file count and the "not created" checks see
        // only this run's files.
        QVERIFY(dir.empty());
        // 3 s of 16-bit stereo at 44100 Hz: 529244 bytes.
        QVERIFY(
            mimecraft::testing::writeFile(path("tone.wav"), makeToneWav(3000, 44100, 16, 2, 0.5)));
        QVERIFY(mimecraft::testing::writeFile(path("notes.txt"), "not a sound\n"));
    }

    void saysWhatItChose()
    {
        const Run r = run({"sound", "tone.wav", "out.wav"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err, QByteArray());
        // Rates are tried from highest to lowest until one fits the default 63000-byte bound:
        // 22050 Hz 16-bit mono for 3 s is 132300 + 44 = 132344 bytes, 11025 Hz is 66150 + 44 =
        // 66194, and 8000 Hz is 48000 + 44 = 48044.
        QCOMPARE(r.out, QByteArray("Read 16-bit PCM, 44100 Hz, 2 channels.\n"
                                   "22050 Hz 16 bits would take 132344 bytes, more than 63000.\n"
                                   "11025 Hz 16 bits would take 66194 bytes, more than 63000.\n"
                                   "Chose 8000 Hz 16 bits, mono: 3.00 s in 48044 bytes.\n"
                                   "out.wav has been created.\n"));
        // The size on disk matches the size reported.
        QCOMPARE(QFileInfo(path("out.wav")).size(), 48044);
        // Nothing else is left in the folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);
    }

    void pieceAndBound()
    {
        // --start=1 and "--length 0:00.5" show that both the joined and the separate option form
        // are taken, and a minutes:seconds time as well.
        const Run r = run({"sound", "--start=1", "--length", "0:00.5", "--max-bytes", "8000",
                           "tone.wav", "piece.wav"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains(
                     "Chose 11025 Hz 8 bits, mono: 0.50 s in 5558 bytes, faded in and out.\n"),
                 r.out.constData());
    }

    // The largest bound the option takes is the build's: 11025 Hz at 16
    // bits fits it where the default bound takes 8000 Hz.
    void largestBound()
    {
        // A 2.9 s piece is used because the whole 3 s at 11025 Hz 16-bit (66194 bytes) would
        // exceed even the largest bound of 65001.
        const Run r =
            run({"sound", "--max-bytes", "65001", "--length", "2.9", "tone.wav", "out.wav"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.contains("Chose 11025 Hz 16 bits, mono: 2.90 s in 63990 bytes"),
                 r.out.constData());
        QCOMPARE(QFileInfo(path("out.wav")).size(), 63990);
    }

    void existingOutputKeptWithoutForce()
    {
        QVERIFY(mimecraft::testing::writeFile(path("out.wav"), "old"));
        Run r = run({"sound", "tone.wav", "out.wav"});
        // An existing output is refused with exit status 1, and its bytes are checked unchanged.
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err,
                 QByteArray("mimecraft-cli: out.wav: already exists; add --force to replace it\n"));
        QCOMPARE(mimecraft::testing::readFile(path("out.wav")), QByteArray("old"));
        r = run({"sound", "--force", "tone.wav", "out.wav"});
        QCOMPARE(r.exitCode, 0);
        // The replaced file has the same 48044 bytes as a fresh run, so --force writes a whole new
        // file.
        QCOMPARE(QFileInfo(path("out.wav")).size(), 48044);
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("err");

        QTest::newRow("not a sound")
            << QStringList{"sound", "notes.txt", "out.wav"}
            << QByteArray("mimecraft-cli: notes.txt: Not a sound that can be read (Format not "
                          "recognised.)\n");
        QTest::newRow("missing") << QStringList{"sound", "gone.wav", "out.wav"}
                                 << QByteArray(
                                        "mimecraft-cli: gone.wav: No such file or directory\n");
        // The longest fit is worked out at the cheapest format: (10000 − 44) bytes / 8000 bytes
        // per second ≈ 1.24 s.
        QTest::newRow("too long for the bound")
            << QStringList{"sound", "--max-bytes", "10000", "tone.wav", "out.wav"}
            << QByteArray(
                   "mimecraft-cli: tone.wav: The sound lasts 3.00 s; at most 1.24 s fit in "
                   "10000 bytes (8000 Hz, 8 bits). Cut a piece with --start and --length.\n");
        QTest::newRow("start past the end")
            << QStringList{"sound", "--start", "4", "tone.wav", "out.wav"}
            << QByteArray("mimecraft-cli: tone.wav: The start lies past the end of the sound (3.00 "
                          "s).\n");
        // A folder given as input fails with the system's error text, like a missing file.
        QTest::newRow("a folder") << QStringList{"sound", ".", "out.wav"}
                                  << QByteArray("mimecraft-cli: .: Is a "
                                                "directory\n");
    }

    // Every runtime failure exits with 1 and leaves no out.wav, not even a partial one.
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, err);
        const Run r = run(args);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.startsWith(err), r.err.constData());
        QVERIFY(!QFile::exists(path("out.wav")));
    }

    // The smallest bound is the one a sound of one or two 8-bit samples fits.
    void smallestBound()
    {
        // makeWav(2, 8000) gives the two-sample sound that the smallest bound is meant for.
        QVERIFY(
            mimecraft::testing::writeFile(path("two.wav"), mimecraft::testing::makeWav(2, 8000)));
        // 46 bytes is the 44-byte WAV header plus two 8-bit samples; 45 is refused as a usage
        // error.
        const Run r = run({"sound", "--max-bytes", "46", "two.wav", "out.wav"});
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(QFileInfo(path("out.wav")).size(), 46);
    }

    // A FLAC whose header doesn't give its length: the length said is the
    // sound's, counted to its end.
    void lengthOfSoundThatDoesntSayIt()
    {
        const Run made =
            mimecraft::testing::runProgram("sox", {"tone.wav", "tone.flac"}, dir.path());
        // The test is skipped, not failed, when sox is missing or cannot write FLAC.
        if (made.exitCode != 0)
            QSKIP("sox could not make the FLAC fixture");
        QByteArray flac = mimecraft::testing::readFile(path("tone.flac"));
        // STREAMINFO follows "fLaC" and its 4-byte header; the total sample
        // count is its 36 bits from the low half of byte 13 on.
        QVERIFY(flac.size() > 8 + 18 && flac.startsWith("fLaC"));
        // The high half of byte 13 belongs to the fields before the count and is kept; a count of
        // zero is how FLAC marks the length as unknown.
        flac[8 + 13] = char(flac[8 + 13] & 0xF0);
        for (int i = 14; i < 18; ++i)
            flac[8 + i] = '\0';
        QVERIFY(mimecraft::testing::writeFile(path("tone.flac"), flac));
        // The same bound as the WAV failure row is used, so the same message proves that the tool
        // found 3.00 s by decoding to the end.
        const Run r = run({"sound", "--max-bytes", "10000", "tone.flac", "out.wav"});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err,
                 QByteArray("mimecraft-cli: tone.flac: The sound lasts 3.00 s; at most 1.24 s "
                            "fit in 10000 bytes (8000 Hz, 8 bits). Cut a piece with --start "
                            "and --length.\n"));
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("err");

        QTest::newRow("no files") << QStringList{"sound"} << QByteArray("no sound file given");
        QTest::newRow("no output")
            << QStringList{"sound", "tone.wav"} << QByteArray("no output file given");
        QTest::newRow("negative start") << QStringList{"sound", "--start", "-1", "a", "b"}
                                        << QByteArray("--start takes a time in seconds");
        QTest::newRow("zero length") << QStringList{"sound", "--length", "0", "a", "b"}
                                     << QByteArray("--length must be more than 0");
        QTest::newRow("seconds of a minute") << QStringList{"sound", "--start", "1:75", "a", "b"}
                                             << QByteArray("--start takes a time");
        // The accepted range is 46 to 65001, the smallest and the largest bound tested above.
        QTest::newRow("bound too small for any sound")
            << QStringList{"sound", "--max-bytes", "45", "a", "b"}
            << QByteArray("--max-bytes takes a whole number from 46 to 65001");
        QTest::newRow("bound above the build's")
            << QStringList{"sound", "--max-bytes", "65002", "a", "b"}
            << QByteArray("--max-bytes takes a whole number");
        QTest::newRow("unknown option") << QStringList{"sound", "--rate", "8000", "a", "b"}
                                        << QByteArray("unknown option '--rate'");
    }

    void usageErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, err);
        const Run r = run(args);
        QCOMPARE(r.exitCode, 2);
        // Usage errors exit with 2, and every message names the subcommand after the program.
        QVERIFY2(r.err.startsWith("mimecraft-cli: sound: " + err), r.err.constData());
    }

    void help()
    {
        const Run r = run({"sound", "--help"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.startsWith("Usage: mimecraft-cli sound [OPTIONS] IN OUT.wav\n"));
        // The top-level help lists sound with its synopsis.
        QVERIFY(run({"--help"}).out.contains("  sound IN OUT.wav "));
    }
};

QTEST_GUILESS_MAIN(TestCliSound)
#include "tst_cli_sound.moc"
