// SPDX-License-Identifier: GPL-3.0-or-later
// mimecraft-cli in a pipeline: "-" reads standard input and writes standard
// output for every command that reads or writes one file, with the same
// result as the files named; a missing file, a file that isn't a gesture and
// a full disk each give one line that names the program and the file;
// --quiet prints nothing on success; info --json and strip --json are read
// back with a JSON parser.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QtTest>

#include "tests/support/fixtures.h"
#include "tests/support/program_run.h"

namespace {

using Run = mimecraft::testing::ProgramRun;

} // namespace

class TestCliStreams : public QObject {
    Q_OBJECT

private:
    mimecraft::testing::ProgramFolder dir{QStringLiteral(MIMECRAFT_CLI_PATH)};

    QString path(const QString &name) const { return dir.filePath(name); }
    QByteArray read(const QString &name) const { return mimecraft::testing::readFile(path(name)); }

    // Runs the tool with standard input read from `in` (nothing when empty)
    // and standard output written to `outFile` (captured when empty).
    Run run(const QStringList &args, const QString &in = {}, const QString &outFile = {}) const
    {
        QProcess process;
        dir.prepare(process, args);
        process.setStandardInputFile(in.isEmpty() ? QProcess::nullDevice() : path(in));
        if (!outFile.isEmpty())
            process.setStandardOutputFile(outFile);
        return mimecraft::testing::runToEnd(process, 60000);
    }

    static QStringList buildArgs(const QString &out)
    {
        return {"build",       out,        "--tag",    "Hi",         "--width", "32",
                "--animation", "anim.gif", "--button", "button.gif", "--loop"};
    }

private slots:
    void init()
    {
        QVERIFY(dir.empty());
        using namespace mimecraft::testing;
        QVERIFY(writeGif(path("anim.gif"), 64, 20, 32));
        QVERIFY(writeGif(path("button.gif"), 20, 20, 10));
        QVERIFY(writeFile(path("tone.wav"), makeToneWav(400, 11025, 16, 1, 0.5)));
        QVERIFY(writeFile(path("notes.txt"), "not a gesture\n"));
        QCOMPARE(run(buildArgs("g.vpa")).exitCode, 0);
    }

    // "-" as the input gives what the file named gives: the same output,
    // or the same file.
    void standardInput_data()
    {
        QTest::addColumn<QStringList>("piped");   // reads "-"; writes a.* or prints
        QTest::addColumn<QStringList>("named");   // reads the file; writes b.* or prints
        QTest::addColumn<QString>("input");       // what standard input holds
        QTest::addColumn<QStringList>("compare"); // files a.* and b.*; none: standard output
        QTest::newRow("info") << QStringList{"info", "-"} << QStringList{"info", "g.vpa"} << "g.vpa"
                              << QStringList{};
        QTest::newRow("check") << QStringList{"check", "-"} << QStringList{"check", "g.vpa"}
                               << "g.vpa" << QStringList{};
        QTest::newRow("extract") << QStringList{"extract", "-", "-C", "a"}
                                 << QStringList{"extract", "g.vpa", "-C", "b"} << "g.vpa"
                                 << QStringList{"button.gif", "animation.gif"};
        QTest::newRow("animate") << QStringList{"animate", "-", "a.gif"}
                                 << QStringList{"animate", "g.vpa", "b.gif"} << "g.vpa"
                                 << QStringList{".gif"};
        QTest::newRow("thumbnail")
            << QStringList{"thumbnail", "-", "a.png"} << QStringList{"thumbnail", "g.vpa", "b.png"}
            << "g.vpa" << QStringList{".png"};
        QTest::newRow("strip") << QStringList{"strip", "-", "a.gif"}
                               << QStringList{"strip", "anim.gif", "b.gif"} << "anim.gif"
                               << QStringList{".gif"};
        QTest::newRow("button") << QStringList{"button", "-", "a.gif"}
                                << QStringList{"button", "anim.gif", "b.gif"} << "anim.gif"
                                << QStringList{".gif"};
        QTest::newRow("sound") << QStringList{"sound", "-", "a.wav"}
                               << QStringList{"sound", "tone.wav", "b.wav"} << "tone.wav"
                               << QStringList{".wav"};
    }
    void standardInput()
    {
        QFETCH(QStringList, piped);
        QFETCH(QStringList, named);
        QFETCH(QString, input);
        QFETCH(QStringList, compare);
        const Run a = run(piped, input);
        const Run b = run(named);
        QCOMPARE(a.exitCode, 0);
        QCOMPARE(b.exitCode, 0);
        QCOMPARE(a.err, QByteArray());
        if (compare.isEmpty()) {
            QCOMPARE(a.out, b.out);
            return;
        }
        for (const QString &name : compare) {
            const bool inFolder = !name.startsWith('.');
            const QByteArray made = read(inFolder ? "a/" + name : "a" + name);
            QVERIFY(!made.isEmpty());
            QCOMPARE(made, read(inFolder ? "b/" + name : "b" + name));
        }
    }

    // "-" as the output writes to standard output the bytes the file named
    // gets; what the command tells goes to standard error, without "has been
    // created".
    void standardOutput_data()
    {
        QTest::addColumn<QStringList>("args"); // OUT stands for the output
        QTest::addColumn<QString>("file");     // the named output
        QTest::newRow("build") << buildArgs("OUT") << "b.vpa";
        QTest::newRow("make") << QStringList{"make", "OUT", "--tag", "Hi", "--from", "anim.gif"}
                              << "b.vpa";
        QTest::newRow("strip") << QStringList{"strip", "anim.gif", "OUT"} << "b.gif";
        QTest::newRow("button") << QStringList{"button", "anim.gif", "OUT"} << "b.gif";
        QTest::newRow("sound") << QStringList{"sound", "tone.wav", "OUT"} << "b.wav";
        QTest::newRow("animate") << QStringList{"animate", "g.vpa", "OUT"} << "b.gif";
        QTest::newRow("thumbnail") << QStringList{"thumbnail", "g.vpa", "OUT"} << "b.png";
    }
    void standardOutput()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, file);
        QStringList piped = args, named = args;
        piped.replace(args.indexOf("OUT"), "-");
        named.replace(args.indexOf("OUT"), file);
        const Run toFile = run(named);
        QCOMPARE(toFile.exitCode, 0);
        const Run toOut = run(piped);
        QCOMPARE(toOut.exitCode, 0);
        QCOMPARE(toOut.out, read(file));
        QVERIFY(!toOut.err.contains("created"));
        QVERIFY(!QFile::exists(path("-")));
        // Its reports are the named run's, but for the line that names the file.
        QCOMPARE(toOut.err
                     + toFile.out.right(toFile.out.size() - toFile.out.lastIndexOf('\n', -2) - 1),
                 toFile.out + toFile.err);
    }

    // Every command: a missing file and a full disk each give exit status 1
    // and one line naming the program and the file; a file that isn't a
    // gesture, where a gesture is read, too.
    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("outFile");  // standard output, when not captured
        QTest::addColumn<QByteArray>("named"); // the file the message names
        const QString full = QStringLiteral("/dev/full");
        for (const char *command : {"info", "extract", "check", "animate", "thumbnail"}) {
            const QString name = QString::fromLatin1(command);
            if (name == "check") // a missing file is one of its problems, on standard output
                continue;
            const QStringList out = name == "animate"     ? QStringList{"o.gif"}
                                    : name == "thumbnail" ? QStringList{"o.png"}
                                                          : QStringList{};
            QTest::newRow(qPrintable(name + " of a missing file"))
                << QStringList{name, "missing.vpa"} + out << QString() << QByteArray("missing.vpa");
            QTest::newRow(qPrintable(name + " of a file that isn't a gesture"))
                << QStringList{name, "notes.txt"} + out << QString() << QByteArray("notes.txt");
        }
        QTest::newRow("strip of a missing file") << QStringList{"strip", "missing.gif", "o.gif"}
                                                 << QString() << QByteArray("missing.gif");
        QTest::newRow("button of a missing file") << QStringList{"button", "missing.png", "o.gif"}
                                                  << QString() << QByteArray("missing.png");
        QTest::newRow("sound of a missing file") << QStringList{"sound", "missing.wav", "o.wav"}
                                                 << QString() << QByteArray("missing.wav");
        QTest::newRow("build of a missing animation")
            << QStringList{"build", "o.vpa",       "--tag",       "Hi",       "--width",
                           "32",    "--animation", "missing.gif", "--button", "button.gif"}
            << QString() << QByteArray("o.vpa");
        QTest::newRow("make of a missing animation")
            << QStringList{"make", "o.vpa", "--tag", "Hi", "--from", "missing.gif"} << QString()
            << QByteArray("missing.gif");
        QTest::newRow("info to a full disk")
            << QStringList{"info", "g.vpa"} << full << QByteArray("standard output");
        for (const QStringList &args :
             {buildArgs("-"), QStringList{"strip", "anim.gif", "-"},
              QStringList{"button", "anim.gif", "-"}, QStringList{"sound", "tone.wav", "-"},
              QStringList{"animate", "g.vpa", "-"}, QStringList{"thumbnail", "g.vpa", "-"},
              QStringList{"make", "-", "--tag", "Hi", "--from", "anim.gif"}})
            QTest::newRow(qPrintable(args.front() + " to a full disk"))
                << args << full << QByteArray("-");
    }
    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, outFile);
        QFETCH(QByteArray, named);
        const Run r = run(args, {}, outFile);
        QCOMPARE(r.exitCode, 1);
        // Its last line; what make told before it went to standard error
        // because standard output carries the gesture.
        const QByteArray last = r.err.mid(r.err.lastIndexOf('\n', -2) + 1);
        QVERIFY2(last.startsWith("mimecraft-cli: " + named + ": "), r.err.constData());
        QVERIFY2(r.err.count('\n') == 1 || args.front() == "make", r.err.constData());
        QVERIFY(!QFile::exists(path("o.vpa")) && !QFile::exists(path("o.gif")));
    }

    // Data is never written to a terminal: run on one (script(1) gives the
    // tool a pseudo-terminal), "-" as the output is refused.
    void terminalRefused_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("build") << buildArgs("-");
        QTest::newRow("animate") << QStringList{"animate", "g.vpa", "-"};
        QTest::newRow("strip") << QStringList{"strip", "anim.gif", "-"};
    }
    void terminalRefused()
    {
        QFETCH(QStringList, args);
        QString command = QStringLiteral("'" MIMECRAFT_CLI_PATH "'");
        for (const QString &arg : args)
            command += " '" + arg + "'";
        QProcess process;
        process.setWorkingDirectory(dir.path());
        process.setProgram("script");
        process.setArguments({"-qec", command, "/dev/null"});
        const Run r = mimecraft::testing::runToEnd(process, 60000);
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out.trimmed(), QByteArray("mimecraft-cli: -: standard output is a terminal; "
                                             "redirect it or give a file name"));
    }

    // --quiet and -q: nothing but the file on success.
    void quiet_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("file");
        QTest::newRow("build") << buildArgs("o.vpa") + QStringList{"--quiet"} << "o.vpa";
        QTest::newRow("make") << QStringList{"make", "o.vpa",  "-q",      "--tag",
                                             "Hi",   "--from", "anim.gif"}
                              << "o.vpa";
        QTest::newRow("strip") << QStringList{"strip", "-q", "anim.gif", "o.gif"} << "o.gif";
        QTest::newRow("button") << QStringList{"button", "--quiet", "anim.gif", "o.gif"} << "o.gif";
        QTest::newRow("sound") << QStringList{"sound", "--quiet", "tone.wav", "o.wav"} << "o.wav";
        QTest::newRow("animate") << QStringList{"animate", "-q", "g.vpa", "o.gif"} << "o.gif";
        QTest::newRow("strip --json")
            << QStringList{"strip", "-q", "--json", "anim.gif", "o.gif"} << "o.gif";
    }
    void quiet()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, file);
        const Run r = run(args);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(r.err, QByteArray());
        QVERIFY(!read(file).isEmpty());
    }

    // info --json: every value of each gesture, as info shows it in text.
    void infoJson()
    {
        QVERIFY(run({"build",         "s.vpa",
                     "--tag",         "Caf\xC3\xA9 \"x\"",
                     "--width",       "16",
                     "--animation",   "anim.gif",
                     "--button",      "button.gif",
                     "--sound",       "tone.wav",
                     "--reverse",     "--transparent",
                     "--red",         "7",
                     "--green",       "8",
                     "--blue",        "9",
                     "--loop-to",     "2",
                     "--sound-frame", "3",
                     "--one-time"})
                    .exitCode
                == 0);
        const Run r = run({"info", "--json", "g.vpa", "s.vpa"});
        QCOMPARE(r.exitCode, 0);
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(r.out, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        const QJsonArray all = doc.array();
        QCOMPARE(all.size(), 2);
        const QJsonObject g = all[0].toObject(), s = all[1].toObject();
        QCOMPARE(g["file"].toString(), QStringLiteral("g.vpa"));
        QCOMPARE(g["tagLine"].toString(), QStringLiteral("Hi"));
        QCOMPARE(g["flags"].toInt(), 1);
        QCOMPARE(g["loop"].toBool(), true);
        QCOMPARE(g["sound"].toBool(), false);
        QVERIFY(g["soundBytes"].isNull());
        QCOMPARE(g["frameWidth"].toInt(), 32);
        QCOMPARE(g["frames"].toInt(), 2);
        QCOMPARE(s["tagLine"].toString(), QString::fromUtf8("Caf\xC3\xA9 \"x\""));
        QCOMPARE(s["flags"].toInt(), 0x02 | 0x04 | 0x08 | 0x10);
        for (const char *flag : {"reverse", "transparent", "sound", "oneTimeOnly"})
            QVERIFY2(s[flag].toBool(), flag);
        QCOMPARE(s["loop"].toBool(), false);
        QCOMPARE(s["frameWidth"].toInt(), 16);
        QCOMPARE(s["frames"].toInt(), 4);
        // The values and sizes are those the text shows.
        const QByteArray text = run({"info", "s.vpa"}).out;
        const QList<QPair<const char *, const char *>> lines = {
            {"red", "Red: %1\n"},
            {"green", "Green: %1\n"},
            {"blue", "Blue: %1\n"},
            {"loopTo", "LoopTo: %1\n"},
            {"soundFrame", "SoundFrame: %1\n"},
            {"frameWidth", "AnWidth: %1\n"},
            {"buttonBytes", "Button: %1 bytes\n"},
            {"animationBytes", "Animation: %1 bytes\n"},
            {"soundBytes", "Sound: %1 bytes\n"}};
        for (const auto &[member, line] : lines)
            QVERIFY2(text.contains(QString::fromLatin1(line).arg(s[member].toInt()).toUtf8()),
                     member);
        QCOMPARE(s["red"].toInt(), 7);
        QCOMPARE(s["soundFrame"].toInt(), 3);
        // No gesture: an empty array; a failure is told on standard error.
        const Run none = run({"info", "--json", "notes.txt"});
        QCOMPARE(none.exitCode, 1);
        QCOMPARE(QJsonDocument::fromJson(none.out).array().size(), 0);
    }

    // strip --json: what was made, matching the GIF written.
    void stripJson()
    {
        const Run r = run({"strip", "--json", "--max-bytes", "100", "anim.gif", "o.gif"});
        QCOMPARE(r.exitCode, 0);
        QJsonParseError error;
        const QJsonObject o = QJsonDocument::fromJson(r.out, &error).object();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(o["file"].toString(), QStringLiteral("o.gif"));
        QCOMPARE(o["bytes"].toInt(), read("o.gif").size());
        const QByteArray gif = read("o.gif");
        const int width = quint8(gif[6]) | quint8(gif[7]) << 8;
        const int height = quint8(gif[8]) | quint8(gif[9]) << 8;
        QCOMPARE(o["frameWidth"].toInt() * o["frames"].toInt(), width);
        QCOMPARE(o["frameHeight"].toInt(), height);
        QVERIFY(o["colours"].toInt() >= 1);
        QVERIFY(o["transparentColour"].isNull());
        QVERIFY(o["steps"].isArray());
        // The frame width is the one the text report gives.
        const Run text = run({"strip", "--max-bytes", "100", "anim.gif", "t.gif"});
        QVERIFY(text.out.contains("Frame width: " + QByteArray::number(o["frameWidth"].toInt())
                                  + "\n"));
        for (const QJsonValue &step : o["steps"].toArray())
            QVERIFY(text.out.contains(step.toString().toUtf8() + "\n"));
    }

    // The README's pipeline: a strip made on standard output, read by build
    // through a named pipe of the shell, the gesture piped into info.
    void pipeline()
    {
        QProcess shell;
        shell.setWorkingDirectory(dir.path());
        const QString cli = QStringLiteral(MIMECRAFT_CLI_PATH);
        shell.start("sh", {"-c",
                           "\"$0\" strip anim.gif - | cat > piped.gif && "
                           "\"$0\" build - --tag Hi --width 32 --animation piped.gif "
                           "--button button.gif | cat | \"$0\" info --json -",
                           cli});
        QVERIFY(shell.waitForFinished(60000));
        QCOMPARE(shell.exitCode(), 0);
        const QJsonArray all = QJsonDocument::fromJson(shell.readAllStandardOutput()).array();
        QCOMPARE(all.size(), 1);
        QCOMPARE(all[0].toObject()["frames"].toInt(), 2);
    }
};

QTEST_GUILESS_MAIN(TestCliStreams)
#include "tst_cli_streams.moc"
