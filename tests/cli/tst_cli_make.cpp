// SPDX-License-Identifier: GPL-3.0-or-later
// mimecraft-cli make as a user runs it when something is wrong: each failure
// says what and leaves no gesture (and nothing in the temporary folder)
// behind; usage errors and settings the strip can't hold name the option. The whole way from
// sources to a gesture the window plays is tested in tests/window/tst_from_sources.cpp.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <csignal>

#include <sys/wait.h>

#include "tests/support/fixtures.h"
#include "tests/support/program_run.h"

namespace {

using Run = mimecraft::testing::ProgramRun;

} // namespace

// Each slot runs the built mimecraft-cli in a folder of its own and judges it only by its exit
// code, standard output, standard error and the files left behind.
class TestCliMake : public QObject {
    Q_OBJECT

private:
    // The folder the tool runs in, holding the fixtures that init writes; path() and run() both
    // resolve names against it, so the argument lists use bare file names.
    mimecraft::testing::ProgramFolder dir{QStringLiteral(MIMECRAFT_CLI_PATH)};
    QTemporaryDir scratch; // the temporary folder make runs with

    QString path(const QString &name) const { return dir.filePath(name); }
    Run run(const QStringList &args) const { return dir.run(args); }

private slots:
    void init()
    {
        // Each test starts from an empty folder and a usable scratch folder, so any leftover file
        // found later was made by the run under test.
        QVERIFY(scratch.isValid() && dir.empty());
        // Pointing the tool's temporary folder at scratch lets tests list it afterwards and prove
        // that nothing was left there.
        dir.temporaryFolder = scratch.path();
        // A strip of five 40-pixel frames (one image: a GIF of one frame).
        QVERIFY(mimecraft::testing::writeGif(path("strip.gif"), 200, 30));
        // A text file gives every input option a file that opens but is not the kind it expects.
        QVERIFY(mimecraft::testing::writeFile(path("notes.txt"), "not a picture\n"));
        // Half a second of mono 16-bit tone at 22050 Hz needs no resampling under the make bound:
        // 22050 × 2 bytes × 0.5 s = 22050 bytes, plus the 44-byte WAV header, gives the 22094
        // bytes checked below.
        QVERIFY(mimecraft::testing::writeFile(
            path("tone.wav"), mimecraft::testing::makeToneWav(500, 22050, 16, 1, 0.5)));
    }

    void madeFromAStillGif()
    {
        // Every optional part is used at once, so the report has a Strip, a Button and a Sound
        // section in that order.
        const Run r = run({"make", "g.vpa", "--tag", "hi", "--from", "strip.gif", "--sound",
                           "tone.wav", "--loop", "--sound-frame", "0"});
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.startsWith("Strip: 1 frame of 200 x 30 pixels, "), r.out.constData());
        // A 200 × 30 picture scaled to 20 wide keeps its proportions, 30 × 20 / 200 = 3 rows, and
        // is centred in a 20 × 20 button.
        QVERIFY(r.out.contains("\nButton (from the first frame): Read 200 x 30 pixels; drawn 20 "
                               "x 3 in 20 x 20 on transparency, "));
        QVERIFY(r.out.contains("\nSound: Read 16-bit PCM, 22050 Hz, 1 channel.\nChose 22050 Hz "
                               "16 bits, mono: 0.50 s in 22094 bytes.\n"));
        QVERIFY(r.out.endsWith("g.vpa has been created.\n"));
        // The gesture is read back with info and check, not by its bytes, so the test holds
        // however the file is laid out.
        const Run info = run({"info", "g.vpa"});
        QVERIFY2(info.out.contains("Flags: 0x09 (Loop, Sound)\nAnWidth: 200\n"),
                 info.out.constData());
        QVERIFY(info.out.contains("SoundFrame: 0\n"));
        // An empty report from check means no problems were found.
        QCOMPARE(run({"check", "g.vpa"}).out, QByteArray());
        // A successful make also leaves nothing behind in the temporary folder.
        QCOMPARE(QDir(scratch.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList());
    }

    // Runtime failures exit with 1 and usage errors with 2, and each message begins with the
    // program name and then the file or the subcommand; only that prefix is pinned, so the reason
    // the system gives may vary.
    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("err");

        const QStringList base{"make", "g.vpa", "--tag", "hi"};
        QTest::newRow("animation not a GIF") << base + QStringList{"--from", "notes.txt"} << 1
                                             << QByteArray("mimecraft-cli: notes.txt: ");
        QTest::newRow("animation missing") << base + QStringList{"--from", "gone.gif"} << 1
                                           << QByteArray("mimecraft-cli: gone.gif: ");
        QTest::newRow("button not a picture")
            << base + QStringList{"--from", "strip.gif", "--button", "notes.txt"} << 1
            << QByteArray("mimecraft-cli: notes.txt: Not a GIF or PNG picture.\n");
        QTest::newRow("sound not a sound")
            << base + QStringList{"--from", "strip.gif", "--sound", "notes.txt"} << 1
            << QByteArray("mimecraft-cli: notes.txt: Not a sound that can be read");
        // An empty tag passes option parsing, so it reaches the build's own check, which exits
        // with 1 and names the output file rather than the subcommand.
        QTest::newRow("the build's own check")
            << QStringList{"make", "g.vpa", "--tag", "", "--from", "strip.gif"} << 1
            << QByteArray("mimecraft-cli: g.vpa: Tag Line not entered.\n");
        QTest::newRow("no animation")
            << base << 2 << QByteArray("mimecraft-cli: make: no animation given");
        QTest::newRow("no tag line") << QStringList{"make", "g.vpa", "--from", "strip.gif"} << 2
                                     << QByteArray("mimecraft-cli: make: no tag line given");
        QTest::newRow("a cut without a sound")
            << base + QStringList{"--from", "strip.gif", "--start", "1"} << 2
            << QByteArray("mimecraft-cli: make: --start and --length need a sound");
        // A range whose end comes before its start is refused while the options are parsed.
        QTest::newRow("bad frames") << base + QStringList{"--from", "strip.gif", "--frames", "3-2"}
                                    << 2 << QByteArray("mimecraft-cli: make: --frames takes");
        // Frame heights from 1 to 1024: at the limits the option is taken
        // (what fails is the missing tag line), past them it is refused.
        const QStringList untagged{"make", "g.vpa", "--from", "strip.gif"};
        QTest::newRow("height 1024 taken") << untagged + QStringList{"--height", "1024"} << 2
                                           << QByteArray("mimecraft-cli: make: no tag line given");
        QTest::newRow("height 1 taken") << untagged + QStringList{"--height", "1"} << 2
                                        << QByteArray("mimecraft-cli: make: no tag line given");
        QTest::newRow("height 1025")
            << base + QStringList{"--from", "strip.gif", "--height", "1025"} << 2
            << QByteArray("mimecraft-cli: make: --height takes a whole "
                          "number from 1 to 1024");
        QTest::newRow("height 0") << base + QStringList{"--from", "strip.gif", "--height", "0"} << 2
                                  << QByteArray("mimecraft-cli: make: --height takes a whole "
                                                "number from 1 to 1024");
        QTest::newRow("unknown option") << base + QStringList{"--width", "40"} << 2
                                        << QByteArray("mimecraft-cli: make: unknown option");
        // Settings are numbers a byte holds, and frames the strip has; the
        // strip here has one frame (0).
        const QStringList strip = base + QStringList{"--from", "strip.gif"};
        // --red is checked only together with --transparent here, so the range check is what
        // fails, not a colour given without transparency.
        QTest::newRow("a colour past a byte")
            << strip + QStringList{"--transparent", "--red", "256"} << 2
            << QByteArray(
                   "mimecraft-cli: make: --red takes a whole number from 0 to 255, not '256'\n");
        QTest::newRow("a sound frame past a byte")
            << strip + QStringList{"--sound-frame", "-1"} << 2
            << QByteArray(
                   "mimecraft-cli: make: --sound-frame takes a whole number from 0 to 255, not "
                   "'-1'\n");
        // Loop and sound frames are checked against the strip once it is read, so they fail with
        // 1, not 2, although the message names the option.
        QTest::newRow("a loop past the last frame")
            << strip + QStringList{"--loop", "--loop-to", "1"} << 1
            << QByteArray("mimecraft-cli: make: --loop-to: it loops back to frame 1, past the "
                          "last frame (0, counting from 0)\n");
        QTest::newRow("a sound past the last frame")
            << strip + QStringList{"--sound", "tone.wav", "--sound-frame", "1"} << 1
            << QByteArray("mimecraft-cli: make: --sound-frame: the sound starts on frame 1, past "
                          "the last frame (0, counting from 0)\n");
    }

    // Whatever fails, and at whatever stage, no g.vpa may appear and the temporary folder must
    // stay empty.
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, err);
        const Run r = run(args);
        QCOMPARE(r.exitCode, exitCode);
        // Printing the real standard error on a mismatch shows which message the tool gave
        // instead.
        QVERIFY2(r.err.startsWith(err), r.err.constData());
        QVERIFY(!QFile::exists(path("g.vpa")));
        QCOMPARE(QDir(scratch.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList());
    }

    // The same settings at their limits are made.
    void settingsAtTheirLimits_data()
    {
        QTest::addColumn<QStringList>("settings");
        QTest::newRow("--red 255") << QStringList{"--transparent", "--red", "255"};
        QTest::newRow("--loop-to the last frame") << QStringList{"--loop", "--loop-to", "0"};
        // Without --loop the loop target is not checked against the strip's frames, so 200 is
        // taken although the strip has only frame 0.
        QTest::newRow("a loop-to without --loop") << QStringList{"--loop-to", "200"};
    }

    void settingsAtTheirLimits()
    {
        QFETCH(QStringList, settings);
        const Run r =
            run(QStringList{"make", "g.vpa", "--tag", "hi", "--from", "strip.gif"} + settings);
        QVERIFY2(r.exitCode == 0, r.err.constData());
        QVERIFY(run({"check", "g.vpa"}).out.isEmpty());
    }

    // make keeps its pieces in memory: killed by any signal at any moment, it
    // leaves nothing in the temporary folder, and at most the whole gesture.
    void killedLeavesNothing_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGKILL") << int(SIGKILL);
    }

    // One clean run is timed first; then twenty runs are each killed after a random pause within
    // that time, so the signal lands at a different stage of the work each time.
    void killedLeavesNothing()
    {
        QFETCH(int, signal);
        const QStringList args{"make",      "g.vpa",   "--tag",    "hi",     "--from",
                               "strip.gif", "--sound", "tone.wav", "--force"};
        QElapsedTimer timer;
        timer.start();
        // The clean run's output is the only whole gesture a killed run may leave.
        QCOMPARE(run(args).exitCode, 0);
        const QByteArray made = mimecraft::testing::readFile(path("g.vpa"));
        // The pause bound is at least 1000 µs, so bounded() never gets zero even when the clean
        // run finishes very fast.
        const qint64 runMicros = std::max<qint64>(timer.nsecsElapsed() / 1000, 1000);
        for (int i = 0; i < 20; ++i) {
            // Removing the gesture before each run means any g.vpa found afterwards was written by
            // the killed run.
            QFile::remove(path("g.vpa"));
            QProcess p;
            dir.prepare(p, args);
            p.start();
            QVERIFY(p.waitForStarted());
            QThread::usleep(QRandomGenerator::global()->bounded(runMicros));
            ::kill(pid_t(p.processId()), signal);
            // Even SIGKILL must end the process within 30 s; a run that finished before the signal
            // arrived is fine as well.
            QVERIFY(p.waitForFinished(30000));
            // Hidden and system entries are listed as well, so a dot-named temporary file would
            // also be caught.
            QCOMPARE(QDir(scratch.path())
                         .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden
                                    | QDir::System),
                     QStringList());
            const QStringList left = mimecraft::testing::everythingIn(dir.path());
            // Either only the three fixtures are left, or the complete gesture identical byte for
            // byte to the clean run's; a partial file fails.
            QVERIFY2(left == (QStringList{"notes.txt", "strip.gif", "tone.wav"})
                         || (left == (QStringList{"g.vpa", "notes.txt", "strip.gif", "tone.wav"})
                             && mimecraft::testing::readFile(path("g.vpa")) == made),
                     qPrintable(left.join(' ')));
        }
    }

    void existingGestureKeptWithoutForce()
    {
        // Placeholder content that is not a gesture shows that the refusal depends only on the
        // file existing, and that the file is left unchanged.
        QVERIFY(mimecraft::testing::writeFile(path("g.vpa"), "mine"));
        const QStringList args{"make", "g.vpa", "--tag", "hi", "--from", "strip.gif"};
        const Run r = run(args);
        QCOMPARE(r.exitCode, 1);
        QVERIFY(
            r.err.endsWith("mimecraft-cli: g.vpa: already exists; add --force to replace it\n"));
        QCOMPARE(mimecraft::testing::readFile(path("g.vpa")), QByteArray("mine"));
        // The same command with --force replaces the file and succeeds.
        QCOMPARE(run(args + QStringList{"--force"}).exitCode, 0);
    }

    void help()
    {
        const Run r = run({"make", "--help"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.startsWith("Usage: mimecraft-cli make OUT.vpa --tag TEXT --from ANIMATION"));
        // The top-level help lists make with the same synopsis as its own usage line.
        QVERIFY(run({"--help"}).out.contains("  make OUT.vpa --tag TEXT --from ANIMATION"));
    }
};

QTEST_GUILESS_MAIN(TestCliMake)
#include "tst_cli_make.moc"
