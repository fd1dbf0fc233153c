// SPDX-License-Identifier: GPL-3.0-or-later
// The shared objects each command of mimecraft-cli loads, as the loader
// reports them (LD_DEBUG=libs): the light commands load the C and C++
// runtimes and nothing else, thumbnail adds libpng and zlib only, sound of a
// plain WAV adds only the resampler (libsndfile only for the sounds our own
// WAV reader leaves to it), and no command loads a library it doesn't use. A library that can't be
// loaded is told in one line naming its file.
#include <algorithm>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "tests/support/fixtures.h"
#include "tests/support/program_run.h"

using namespace mimecraft::testing;

namespace {

// The C and C++ runtimes: the C library's own pieces, the C++ library and
// its helper.
const QStringList Runtimes = {"ld-linux",      "libc.so",  "libm.so",      "libdl.so",
                              "libpthread.so", "librt.so", "libstdc++.so", "libgcc_s.so"};

bool startsWithAny(const QString &name, const QStringList &prefixes)
{
    for (const QString &prefix : prefixes)
        if (name.startsWith(prefix))
            return true;
    return false;
}

// The file names of the shared objects a run looked up or initialised.
QSet<QString> loadedObjects(const QByteArray &debugOutput)
{
    static const QRegularExpression line(
        QStringLiteral(R"((?:calling init: |find library=)([^ \[\n]+))"));
    QSet<QString> names;
    auto matches = line.globalMatch(QString::fromLocal8Bit(debugOutput));
    while (matches.hasNext())
        names.insert(QFileInfo(matches.next().captured(1)).fileName());
    return names;
}

} // namespace

class TestCliLibraries : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;

    ProgramRun run(const QStringList &args, const QProcessEnvironment &environment) const
    {
        QProcess process;
        process.setProgram(QStringLiteral(MIMECRAFT_CLI_PATH));
        process.setArguments(args);
        process.setWorkingDirectory(dir.path());
        process.setProcessEnvironment(environment);
        return runToEnd(process, 60000);
    }

    ProgramRun runWatched(const QStringList &args) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LD_DEBUG", "libs");
        environment.remove("LD_PRELOAD");
        return run(args, environment);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        QVERIFY(writeGif(dir.filePath("strip.gif"), 64, 16, 16));
        QVERIFY(writeGif(dir.filePath("button.gif"), 20, 20, 5));
        QVERIFY(writeFile(dir.filePath("tone.wav"), makeToneWav(300, 22050, 16, 1, 0.5)));
        // Resampled to fit: 44100 Hz stereo becomes 22050 Hz mono.
        QVERIFY(writeFile(dir.filePath("stereo.wav"), makeToneWav(1000, 44100, 16, 2, 0.5)));
        // Sounds only libsndfile reads, made by sox.
        for (const QStringList &made : {QStringList{"tone.wav", "tone.flac"},
                                        QStringList{"tone.wav", "-b", "8", "tone.aiff"}}) {
            const ProgramRun sox = runProgram("sox", made, dir.path());
            QVERIFY2(sox.exitCode == 0, sox.err.constData());
        }
        const ProgramRun built = runWatched({"build", "g.vpa", "--tag", "Hi", "--width", "16",
                                             "--animation", "strip.gif", "--button", "button.gif"});
        QVERIFY2(built.exitCode == 0, built.err.right(400).constData());
    }

    // `allowed`: what may load beside the runtimes (prefixes of file names);
    // `forbidden`: what must not load, checked when anything else may;
    // `required`: what must load.
    void loadsOnlyWhatItUses_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("onlyAllowed");
        QTest::addColumn<QStringList>("allowed");
        QTest::addColumn<QStringList>("forbidden");
        QTest::addColumn<QStringList>("required");
        const QStringList none;
        const QStringList heavy = {"libsndfile", "libsoxr",     "libimagequant", "libgomp",
                                   "libwebp",    "libpng",      "libz.so",       "libgif",
                                   "sndfile.so", "resample.so", "quantise.so",   "webp.so",
                                   "png.so",     "gif.so"};
        const QStringList pictures = {"libimagequant", "libwebp", "libpng", "libgif",
                                      "quantise.so",   "webp.so", "png.so", "gif.so"};
        const QStringList resampler = {"resample.so", "libsoxr", "libgomp"};
        QTest::newRow("--version") << QStringList{"--version"} << true << none << heavy << none;
        QTest::newRow("info") << QStringList{"info", "g.vpa"} << true << none << heavy << none;
        QTest::newRow("info --json")
            << QStringList{"info", "--json", "g.vpa"} << true << none << heavy << none;
        QTest::newRow("build") << QStringList{"build",    "again.vpa", "--tag",       "Hi",
                                              "--width",  "16",        "--animation", "strip.gif",
                                              "--button", "button.gif"}
                               << true << none << heavy << none;
        QTest::newRow("extract") << QStringList{"extract", "g.vpa", "-C", "pieces"} << true << none
                                 << heavy << none;
        QTest::newRow("check") << QStringList{"check", "g.vpa"} << true << none << heavy << none;
        QTest::newRow("thumbnail") << QStringList{"thumbnail", "g.vpa", "g.png", "-s", "64"} << true
                                   << QStringList{"png.so", "libpng", "libz.so"} << none << none;
        QTest::newRow("animate") << QStringList{"animate", "--force", "g.vpa", "played.gif"} << true
                                 << QStringList{"gif.so", "libgif"} << none << none;
        // A plain WAV is read by our own reader: no libsndfile, no codec.
        QTest::newRow("sound of a plain WAV")
            << QStringList{"sound", "--force", "tone.wav", "made.wav"} << true << resampler << none
            << none;
        QTest::newRow("sound of a plain WAV, resampled")
            << QStringList{"sound", "--force", "stereo.wav", "made.wav"} << true << resampler
            << none << QStringList{"resample.so", "libsoxr"};
        QTest::newRow("sound of a FLAC")
            << QStringList{"sound", "--force", "tone.flac", "made.wav"} << false << none << pictures
            << QStringList{"sndfile.so", "libsndfile", "libFLAC"};
        QTest::newRow("sound of an 8-bit AIFF")
            << QStringList{"sound", "--force", "tone.aiff", "made.wav"} << false << none << pictures
            << QStringList{"sndfile.so", "libsndfile"};
    }

    void loadsOnlyWhatItUses()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, onlyAllowed);
        QFETCH(QStringList, allowed);
        QFETCH(QStringList, forbidden);
        QFETCH(QStringList, required);
        const ProgramRun r = runWatched(args);
        QVERIFY2(r.exitCode == 0, r.err.right(400).constData());
        const QSet<QString> loaded = loadedObjects(r.err);
        QVERIFY2(!loaded.isEmpty(), "the loader reported nothing");
        QStringList wrong;
        for (const QString &name : loaded) {
            if (startsWithAny(name, forbidden)
                || (onlyAllowed && !startsWithAny(name, Runtimes) && !startsWithAny(name, allowed)))
                wrong << name;
        }
        wrong.sort();
        QVERIFY2(wrong.isEmpty(), qPrintable("loaded: " + wrong.join(", ")));
        for (const QString &library : required)
            QVERIFY2(std::any_of(loaded.begin(), loaded.end(),
                                 [&](const QString &name) { return name.startsWith(library); }),
                     qPrintable(library + " was not loaded"));
    }

    // Run from a copy beside a library folder holding a damaged internal
    // library, or none: one line naming the file, status 1, nothing written.
    void missingLibraryNamesItsFile_data()
    {
        QTest::addColumn<QByteArray>("library");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << QByteArray() << "cannot open shared object file";
        QTest::newRow("damaged") << QByteArray("not a library") << "file too short";
        // Another table's library in its place: it loads but lacks the entry.
        const QString gif = QFileInfo(QStringLiteral(MIMECRAFT_CLI_PATH))
                                .dir()
                                .filePath(QStringLiteral(MIMECRAFT_LIBRARIES_FROM_BIN "/gif.so"));
        QTest::newRow("another library") << readFile(gif) << "it lacks mimecraft_png_calls";
    }

    void missingLibraryNamesItsFile()
    {
        QFETCH(QByteArray, library);
        QFETCH(QString, reason);
        QTemporaryDir prefix;
        QVERIFY(QDir().mkpath(prefix.filePath("bin")));
        const QString libraries = QFileInfo(QStringLiteral(MIMECRAFT_CLI_PATH))
                                      .dir()
                                      .filePath(QStringLiteral(MIMECRAFT_LIBRARIES_FROM_BIN));
        const QString copiedLibraries =
            QDir(prefix.filePath("bin")).filePath(QStringLiteral(MIMECRAFT_LIBRARIES_FROM_BIN));
        QVERIFY(QDir().mkpath(copiedLibraries));
        const QString cli = prefix.filePath("bin/mimecraft-cli");
        QVERIFY(QFile::copy(QStringLiteral(MIMECRAFT_CLI_PATH), cli));
        const QString png = QDir::cleanPath(copiedLibraries + "/png.so");
        if (!library.isNull())
            QVERIFY(writeFile(png, library));
        QVERIFY(QFileInfo::exists(libraries + "/png.so"));

        const ProgramRun r =
            runProgram(cli, {"thumbnail", "g.vpa", "missing.png", "-s", "64"}, dir.path());
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out, QByteArray());
        const QString err = QString::fromLocal8Bit(r.err);
        QCOMPARE(err.count('\n'), 1);
        QVERIFY2(err.startsWith("mimecraft-cli: " + png + ": can't be loaded (" + reason),
                 qPrintable(err));
        QVERIFY(!QFileInfo::exists(dir.filePath("missing.png")));
        // The commands that don't need it still run.
        QCOMPARE(runProgram(cli, {"info", "g.vpa"}, dir.path()).exitCode, 0);
    }
};

QTEST_GUILESS_MAIN(TestCliLibraries)
#include "tst_cli_libraries.moc"
