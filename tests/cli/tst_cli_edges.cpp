// SPDX-License-Identifier: GPL-3.0-or-later
// mimecraft-cli at the edges a hostile user or an unlucky moment brings:
// links planted at an output or in the extract folder, pipes given as inputs,
// a file size limit, extracts that fail half-way, runs killed at random
// moments, two builds racing for one name, inputs that grow or are huge,
// paths as long as the system allows, and control bytes in names.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

#include <sys/stat.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "gesture/files.h"
#include "tests/support/fixtures.h"
#include "tests/support/program_run.h"

extern char **environ;

namespace {

struct Run : mimecraft::testing::ProgramRun {
    long maxRssKb = 0;
};

QByteArray filled(int size, const QByteArray &head, char fill)
{
    QByteArray bytes = head;
    bytes.append(QByteArray(size - int(head.size()), fill));
    return bytes;
}

QByteArray buttonGif(char fill = 'b')
{
    return filled(120, QByteArray("GIF89a\x14\x00\x14\x00", 10), fill);
}

QByteArray animationGif(int size, char fill = 'a')
{
    return filled(size, QByteArray("GIF89a\x40\x01\x14\x00", 10), fill);
}

QByteArray wavSound(int size, char fill = 'w')
{
    QByteArray head("RIFF\0\0\0\0WAVE", 12);
    const quint32 chunk = quint32(size - 8);
    for (int i = 0; i < 4; ++i)
        head[4 + i] = char((chunk >> (8 * i)) & 0xFF);
    return filled(size, head, fill);
}

void appendLength(QByteArray &v, qsizetype n)
{
    v.append(char((n >> 8) & 0xFF)).append(char(n & 0xFF));
}

// A gesture with a sound, laid out byte by byte.
QByteArray gesture(const QByteArray &button, const QByteArray &animation, const QByteArray &wav)
{
    QByteArray v("VPAG0100", 8);
    v.append('\x02').append("Hi");
    v.append(QByteArray(3, '\0'));
    v.append('\x0D').append('\0');
    v.append(QByteArray("\x20\xFF\x00\x80\x00\x00", 6));
    v.append(QByteArray(31, '\0'));
    appendLength(v, button.size());
    v.append(button).append(QByteArray(2, '\0'));
    appendLength(v, animation.size());
    v.append(animation).append(QByteArray(2, '\0'));
    appendLength(v, wav.size() & 0xFFFF);
    v.append(wav);
    return v;
}

// The three pieces of the gesture that extract tests take apart ("new") and
// of the one whose pieces already stand in the folder ("old").
struct Pieces {
    QByteArray button, animation, sound;
    QByteArray gesture() const { return ::gesture(button, animation, sound); }
};

Pieces newPieces()
{
    return {buttonGif('B'), animationGif(60000, 'A'), wavSound(60000, 'W')};
}

Pieces oldPieces()
{
    return {buttonGif('o'), animationGif(500, 'o'), wavSound(700, 'o')};
}

// Every command that writes a file, with OUT standing for its output (the
// inputs are those realInputs() puts in the folder).
struct Writer {
    const char *name;
    QStringList args;
    bool hasForce;
};

QList<Writer> writers()
{
    return {
        {"build",
         {"build", "OUT", "--tag", "Hi", "--width", "20", "--animation", "anim.gif", "--button",
          "button.gif", "--sound", "tone.wav"},
         true},
        {"make", {"make", "OUT", "--tag", "Hi", "--from", "anim.gif", "--sound", "tone.wav"}, true},
        {"strip", {"strip", "anim.gif", "OUT"}, true},
        {"button", {"button", "button.gif", "OUT"}, true},
        {"sound", {"sound", "tone.wav", "OUT"}, true},
        {"animate", {"animate", "real.vpa", "OUT"}, true},
        {"thumbnail", {"thumbnail", "real.vpa", "OUT"}, false},
    };
}

QStringList withOutput(QStringList args, const QString &output)
{
    args.replace(args.indexOf("OUT"), output);
    return args;
}

QStringList hiddenEntries(const QString &folder)
{
    QStringList hidden;
    for (const QString &name : mimecraft::testing::everythingIn(folder))
        if (name.startsWith('.'))
            hidden << name;
    return hidden;
}

} // namespace

class TestCliEdges : public QObject {
    Q_OBJECT

private:
    QTemporaryDir dir;

    QString path(const QString &name) const { return dir.filePath(name); }

    void put(const QString &name, const QByteArray &bytes) const
    {
        QVERIFY2(mimecraft::testing::writeFile(path(name), bytes), qPrintable(name));
    }

    QByteArray read(const QString &name) const { return mimecraft::testing::readFile(path(name)); }

    // Runs the tool in the scratch folder; `limitFileSize` > 0 caps the size
    // of the files it may write (writes beyond fail with EFBIG).
    Run run(const QStringList &args, qint64 limitFileSize = 0) const
    {
        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.setProgram(QStringLiteral(MIMECRAFT_CLI_PATH));
        p.setArguments(args);
        if (limitFileSize > 0) {
            p.setChildProcessModifier([limitFileSize] {
                std::signal(SIGXFSZ, SIG_IGN);
                rlimit limit{rlim_t(limitFileSize), rlim_t(limitFileSize)};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            });
        }
        Run r;
        static_cast<mimecraft::testing::ProgramRun &>(r) = mimecraft::testing::runToEnd(p, 60000);
        return r;
    }

    // Starts the tool in the scratch folder with its output thrown away.
    pid_t spawn(const QStringList &args) const
    {
        std::vector<QByteArray> storage;
        storage.push_back(QByteArray(MIMECRAFT_CLI_PATH));
        for (const QString &a : args)
            storage.push_back(QFile::encodeName(a));
        std::vector<char *> argv;
        for (QByteArray &a : storage)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = -1;
        if (posix_spawn(&pid, MIMECRAFT_CLI_PATH, &actions, nullptr, argv.data(), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        return pid;
    }

    // Runs the tool and measures its peak memory (the tool's own, from wait4).
    Run runMeasured(const QStringList &args) const
    {
        Run r;
        const QString outFile = path(".measured.out"), errFile = path(".measured.err");
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int out =
                ::open(QFile::encodeName(outFile).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int err =
                ::open(QFile::encodeName(errFile).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out < 0 || err < 0 || ::chdir(QFile::encodeName(dir.path()).constData()) != 0)
                ::_exit(127);
            ::dup2(out, 1);
            ::dup2(err, 2);
            std::vector<QByteArray> storage{QByteArray(MIMECRAFT_CLI_PATH)};
            for (const QString &a : args)
                storage.push_back(QFile::encodeName(a));
            std::vector<char *> argv;
            for (QByteArray &a : storage)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(MIMECRAFT_CLI_PATH, argv.data());
            ::_exit(127);
        }
        int status = 0;
        rusage usage{};
        if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid)
            return r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -2;
        r.out = mimecraft::testing::readFile(outFile);
        r.err = mimecraft::testing::readFile(errFile);
        r.maxRssKb = usage.ru_maxrss;
        QFile::remove(outFile);
        QFile::remove(errFile);
        return r;
    }

    // Inputs every command takes: an animation of four 20-pixel frames, a
    // button, a tone and a gesture built from them.
    void realInputs() const
    {
        put("anim.gif", mimecraft::testing::makeGif(80, 20, 20));
        put("button.gif", mimecraft::testing::makeGif(20, 20));
        put("tone.wav", mimecraft::testing::makeToneWav(300, 11025, 8, 1, 0.5));
        const Run r = run(withOutput(writers().front().args, "real.vpa"));
        QVERIFY2(r.exitCode == 0, r.err.constData());
    }

    void putPieces(const QString &folder, const Pieces &p) const
    {
        put(folder + "/button.gif", p.button);
        put(folder + "/animation.gif", p.animation);
        put(folder + "/sound.wav", p.sound);
    }

private slots:
    void init()
    {
        QVERIFY(dir.isValid());
        mimecraft::testing::emptyFolder(dir.path());
    }

    // A link planted under a piece's name is replaced by the piece; the file
    // it pointed to keeps its bytes. A link naming the folder itself is
    // followed: the user named it.
    void extractReplacesPlantedLinks_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("pointsTo");
        QTest::newRow("button.gif to a file") << "button.gif"
                                              << "victim";
        QTest::newRow("animation.gif to a file") << "animation.gif"
                                                 << "victim";
        QTest::newRow("sound.wav to a file") << "sound.wav"
                                             << "victim";
        QTest::newRow("sound.wav dangling") << "sound.wav"
                                            << "nothing";
        QTest::newRow("button.gif to a folder") << "button.gif"
                                                << "elsewhere";
    }

    void extractReplacesPlantedLinks()
    {
        QFETCH(QString, entry);
        QFETCH(QString, pointsTo);
        const Pieces p = newPieces();
        put("g.vpa", p.gesture());
        QVERIFY(QDir(dir.path()).mkpath("real/out"));
        QVERIFY(QDir(dir.path()).mkpath("elsewhere"));
        QVERIFY(QFile::link("real", path("via")));
        put("victim", "root-only secret");
        QVERIFY(QFile::link(path(pointsTo), path("real/out/" + entry)));

        const Run r = run({"extract", "g.vpa", "-C", "via/out"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(read("victim"), QByteArray("root-only secret"));
        QCOMPARE(mimecraft::testing::everythingIn(path("elsewhere")), QStringList{});
        QVERIFY(!QFileInfo::exists(path("nothing")));
        QVERIFY(QFileInfo(path("via")).isSymLink());
        for (const char *name : {"button.gif", "animation.gif", "sound.wav"})
            QVERIFY2(!QFileInfo(path("real/out/" + QString(name))).isSymLink(), name);
        QCOMPARE(read("real/out/button.gif"), p.button);
        QCOMPARE(read("real/out/animation.gif"), p.animation);
        QCOMPARE(read("real/out/sound.wav"), p.sound);
        QCOMPARE(mimecraft::testing::everythingIn(path("real/out")),
                 (QStringList{"animation.gif", "button.gif", "sound.wav"}));
    }

    // An extract that fails at any piece leaves the folder byte for byte as
    // it was, and its message names the piece's file.
    void extractFailureLeavesFolderAsItWas_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("animation.gif is a folder")
            << "folder animation.gif"
            << QByteArray("mimecraft-cli: out/animation.gif: Is a directory\n");
        QTest::newRow("sound.wav is a folder")
            << "folder sound.wav" << QByteArray("mimecraft-cli: out/sound.wav: Is a directory\n");
        QTest::newRow("file size limit") << "fsize"
                                         << QByteArray("mimecraft-cli: out/animation.gif: "
                                                       "File too large\n");
        QTest::newRow("disk full (a small tmpfs)")
            << "tmpfs" << QByteArray("mimecraft-cli: out/sound.wav: No space left on device\n");
    }

    void extractFailureLeavesFolderAsItWas()
    {
        QFETCH(QString, how);
        QFETCH(QByteArray, message);
        put("g.vpa", newPieces().gesture());
        QVERIFY(QDir(dir.path()).mkdir("out"));
        bool mounted = false;
        if (how == "tmpfs") {
            // Room for the old pieces and the new button and animation, not
            // for the new sound as well.
            mounted = ::mount("tmpfs", QFile::encodeName(path("out")).constData(), "tmpfs", 0,
                              "size=128k,mode=0755")
                      == 0;
            if (!mounted)
                QSKIP("can't mount a small tmpfs here; the file size limit row fills the disk's "
                      "place");
        }
        putPieces("out", oldPieces());
        QVERIFY(QFile::link("button.gif", path("out/link.gif")));
        if (how.startsWith("folder ")) {
            const QString name = how.mid(7);
            QVERIFY(QFile::remove(path("out/" + name)));
            QVERIFY(QDir(path("out")).mkdir(name));
            put("out/" + name + "/inside", "kept");
        }
        const auto before = mimecraft::testing::folderSnapshot(path("out"));

        const Run r = run({"extract", "g.vpa", "-C", "out"}, how == "fsize" ? 30000 : 0);
        const auto after = mimecraft::testing::folderSnapshot(path("out"));
        if (mounted)
            ::umount(QFile::encodeName(path("out")).constData());
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out, QByteArray());
        QVERIFY2(r.err.startsWith(message), r.err.constData());
        QCOMPARE(after, before);
    }

    // Runs killed at random moments leave every target whole (old or new)
    // and no temporary behind once a run has completed in that folder.
    void killedRunsLeaveNoTemporary_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("build --force") << "build";
        QTest::newRow("extract") << "extract";
    }

    void killedRunsLeaveNoTemporary()
    {
        QFETCH(QString, command);
        QVERIFY(QDir(dir.path()).mkdir("out"));
        const QString out = path("out");
        QStringList args;
        QStringList targets;
        QMap<QString, QByteArrayList> allowed;
        if (command == "build") {
            put("button.gif", buttonGif());
            put("anim.gif", animationGif(65001));
            put("sound.wav", wavSound(65001));
            const QStringList common{
                "--width",          "32",      "--animation",     path("anim.gif"), "--button",
                path("button.gif"), "--sound", path("sound.wav"), "--force"};
            QCOMPARE(run(QStringList{"build", out + "/g.vpa", "--tag", "Old"} + common).exitCode,
                     0);
            const QByteArray old = read("out/g.vpa");
            args = QStringList{"build", out + "/g.vpa", "--tag", "New"} + common;
            QCOMPARE(run(args).exitCode, 0);
            allowed["g.vpa"] = {old, read("out/g.vpa")};
            put("out/g.vpa", old);
            targets << "g.vpa";
        } else {
            const Pieces older = oldPieces(), newer = newPieces();
            put("g.vpa", newer.gesture());
            putPieces("out", older);
            allowed["button.gif"] = {older.button, newer.button};
            allowed["animation.gif"] = {older.animation, newer.animation};
            allowed["sound.wav"] = {older.sound, newer.sound};
            args = QStringList{"extract", path("g.vpa"), "-C", out};
            targets << "animation.gif"
                    << "button.gif"
                    << "sound.wav";
        }

        // How long one run takes here, so that the kills spread over all of it.
        QElapsedTimer timer;
        timer.start();
        const pid_t probe = spawn(args);
        if (probe < 0)
            QSKIP("can't start the tool with posix_spawn here");
        int status = 0;
        ::waitpid(probe, &status, 0);
        const qint64 runMicros = std::max<qint64>(timer.nsecsElapsed() / 1000, 200);

        int leftAfterKill = 0, maxLeft = 0;
        constexpr int Kills = 250;
        for (int i = 0; i < Kills; ++i) {
            const pid_t pid = spawn(args);
            QVERIFY(pid > 0);
            ::usleep(useconds_t(QRandomGenerator::global()->bounded(runMicros)));
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            for (const QString &t : targets)
                QVERIFY2(allowed[t].contains(read("out/" + t)), qPrintable(t + " is torn"));
            const int left = int(hiddenEntries(out).size());
            leftAfterKill += left > 0 ? 1 : 0;
            maxLeft = std::max(maxLeft, left);
        }
        qInfo("%d runs of about %lld us killed; %d left a temporary for the next run to "
              "remove (at most %d at once)",
              Kills, runMicros, leftAfterKill, maxLeft);
        // A run removes what earlier killed runs left before it writes, so
        // leftovers never pile up: at most one run's, one per target and,
        // for several targets, the record of what goes where.
        QVERIFY(maxLeft <= int(targets.size()) + (targets.size() > 1 ? 1 : 0));

        QCOMPARE(run(args).exitCode, 0);
        QCOMPARE(mimecraft::testing::everythingIn(out), targets);
    }

    // Every writer replaces the entry it was given: a link standing at OUT
    // is replaced by the new file and whatever it points to is never opened.
    // Without --force the link counts as an existing file.
    void linkAtOutput_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("force");
        QTest::addColumn<QString>("pointsTo");
        for (const Writer &w : writers()) {
            for (const bool force : {false, true}) {
                if (!force && !w.hasForce)
                    continue; // it always replaces
                for (const char *to : {"victim", "nothing", "elsewhere"}) {
                    QStringList args = w.args;
                    if (force && w.hasForce)
                        args << "--force";
                    QTest::addRow("%s%s, a link to %s", w.name,
                                  force && w.hasForce ? " --force" : "", to)
                        << args << force << QString(to);
                }
            }
        }
    }

    void linkAtOutput()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, force);
        QFETCH(QString, pointsTo);
        realInputs();
        put("victim", "root-only secret");
        QVERIFY(QDir(dir.path()).mkdir("elsewhere"));
        QVERIFY(QFile::link(pointsTo, path("out")));

        const Run r = run(withOutput(args, "out"));
        QCOMPARE(read("victim"), QByteArray("root-only secret"));
        QCOMPARE(mimecraft::testing::everythingIn(path("elsewhere")), QStringList{});
        QVERIFY(!QFileInfo::exists(path("nothing")));
        QCOMPARE(hiddenEntries(dir.path()), QStringList{});
        if (force) {
            QVERIFY2(r.exitCode == 0, r.err.constData());
            const QFileInfo out(path("out"));
            QVERIFY(!out.isSymLink() && out.isFile() && out.size() > 0);
        } else {
            QCOMPARE(r.exitCode, 1);
            QVERIFY2(
                r.err.endsWith("mimecraft-cli: out: already exists; add --force to replace it\n"),
                r.err.constData());
            QCOMPARE(QFileInfo(path("out")).symLinkTarget(), path(pointsTo));
        }
    }

    // A pipe given as any input of any command is refused at once, never
    // waited on, and nothing is written.
    void pipeAsInput_data()
    {
        QTest::addColumn<QStringList>("args");
        const QStringList build{"build", "out.vpa",     "--tag",    "Hi",       "--width",
                                "20",    "--animation", "anim.gif", "--button", "button.gif"};
        const QStringList make{"make", "out.vpa", "--tag", "Hi", "--from"};
        QTest::newRow("build --animation") << (build + QStringList{"--animation", "pipe"});
        QTest::newRow("build --button") << (build + QStringList{"--button", "pipe"});
        QTest::newRow("build --sound") << (build + QStringList{"--sound", "pipe"});
        QTest::newRow("make --from") << (make + QStringList{"pipe"});
        QTest::newRow("make --button") << (make + QStringList{"anim.gif", "--button", "pipe"});
        QTest::newRow("make --sound") << (make + QStringList{"anim.gif", "--sound", "pipe"});
        QTest::newRow("strip") << QStringList{"strip", "pipe", "out.gif"};
        QTest::newRow("button") << QStringList{"button", "pipe", "out.gif"};
        QTest::newRow("sound") << QStringList{"sound", "pipe", "out.wav"};
        QTest::newRow("animate") << QStringList{"animate", "pipe", "out.gif"};
        QTest::newRow("thumbnail") << QStringList{"thumbnail", "pipe", "out.png"};
        QTest::newRow("info") << QStringList{"info", "pipe"};
        QTest::newRow("extract") << QStringList{"extract", "pipe", "-C", "pieces"};
        QTest::newRow("check") << QStringList{"check", "pipe"};
    }

    void pipeAsInput()
    {
        QFETCH(QStringList, args);
        realInputs();
        QVERIFY(QDir(dir.path()).mkdir("pieces"));
        QCOMPARE(::mkfifo(QFile::encodeName(path("pipe")).constData(), 0600), 0);
        const auto before = mimecraft::testing::everythingIn(dir.path());

        QElapsedTimer timer;
        timer.start();
        const Run r = run(args);
        QVERIFY2(timer.elapsed() < 20000, "the command waited on the pipe");
        QCOMPARE(r.exitCode, 1);
        QVERIFY(!r.err.isEmpty() || !r.out.isEmpty());
        QCOMPARE(mimecraft::testing::everythingIn(dir.path()), before);
        QCOMPARE(mimecraft::testing::everythingIn(path("pieces")), QStringList{});
    }

    // Under a file size limit (ulimit -f) every writer fails with the file
    // system's own message instead of being killed, and leaves nothing.
    void fileSizeLimit_data()
    {
        QTest::addColumn<QStringList>("args");
        for (const Writer &w : writers())
            QTest::newRow(w.name) << withOutput(w.args, "out");
        QTest::newRow("extract") << QStringList{"extract", "real.vpa", "-C", "pieces"};
    }

    void fileSizeLimit()
    {
        QFETCH(QStringList, args);
        realInputs();
        QVERIFY(QDir(dir.path()).mkdir("pieces"));
        const auto before = mimecraft::testing::everythingIn(dir.path());

        QProcess p;
        p.setWorkingDirectory(dir.path());
        p.setProgram(QStringLiteral(MIMECRAFT_CLI_PATH));
        p.setArguments(args);
        p.setChildProcessModifier([] {
            // The signal as a shell leaves it: the tool itself must ignore it.
            std::signal(SIGXFSZ, SIG_DFL);
            rlimit limit{40, 40};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        });
        const auto r = mimecraft::testing::runToEnd(p, 60000);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains("File too large\n"), r.err.constData());
        QCOMPARE(mimecraft::testing::everythingIn(dir.path()), before);
        QCOMPARE(mimecraft::testing::everythingIn(path("pieces")), QStringList{});
    }

    // Extracts of two gestures in turn, each killed at a random moment: after
    // any kill, the next write into the folder finishes or forgets the
    // interrupted one, so that the folder holds one gesture's pieces whole
    // and nothing else.
    void alternatingExtractsKilled()
    {
        const Pieces first = oldPieces(), second = newPieces();
        put("first.vpa", first.gesture());
        put("second.vpa", second.gesture());
        QVERIFY(QDir(dir.path()).mkdir("out"));
        const QString out = path("out");
        const QStringList targets{"animation.gif", "button.gif", "sound.wav"};
        const auto args = [&](int i) {
            return QStringList{"extract", path(i % 2 ? "second.vpa" : "first.vpa"), "-C", out};
        };
        QCOMPARE(run(args(0)).exitCode, 0);
        const auto whole = [&](const Pieces &p) {
            return read("out/button.gif") == p.button && read("out/animation.gif") == p.animation
                   && read("out/sound.wav") == p.sound;
        };

        QElapsedTimer timer;
        timer.start();
        const pid_t probe = spawn(args(1));
        if (probe < 0)
            QSKIP("can't start the tool with posix_spawn here");
        int status = 0;
        ::waitpid(probe, &status, 0);
        const qint64 runMicros = std::max<qint64>(timer.nsecsElapsed() / 1000, 200);

        // Every other kill aims at the moment the pieces are put in place:
        // soon after the work folder, where the pieces are named and the
        // record of what goes where is made, appears in the folder.
        const int watcher = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
        QVERIFY(watcher >= 0);
        const auto closeWatcher = qScopeGuard([&] { ::close(watcher); });
        QVERIFY(::inotify_add_watch(watcher, QFile::encodeName(out).constData(), IN_CREATE) >= 0);
        const auto recordAppears = [&] {
            alignas(inotify_event) char events[4096];
            for (pollfd ready{watcher, POLLIN, 0}; ::poll(&ready, 1, 2000) > 0;) {
                const ssize_t got = ::read(watcher, events, sizeof events);
                for (ssize_t at = 0; at < got;) {
                    const auto *event = reinterpret_cast<const inotify_event *>(events + at);
                    if (event->len > 0 && QByteArray(event->name) == ".mimecraft-work")
                        return true;
                    at += ssize_t(sizeof(inotify_event) + event->len);
                }
            }
            return false;
        };

        constexpr int Kills = 200;
        int interrupted = 0;
        for (int i = 0; i < Kills; ++i) {
            char drain[4096];
            while (::read(watcher, drain, sizeof drain) > 0) {
            }
            const pid_t pid = spawn(args(i));
            QVERIFY(pid > 0);
            if (i % 2 == 1 && recordAppears())
                ::usleep(useconds_t(QRandomGenerator::global()->bounded(300)));
            else
                ::usleep(useconds_t(QRandomGenerator::global()->bounded(runMicros)));
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            interrupted += hiddenEntries(out).isEmpty() ? 0 : 1;
            {
                // What the next write into the folder does before its own.
                mimecraft::FolderWrite next(QFile::encodeName(out).toStdString());
            }
            QCOMPARE(mimecraft::testing::everythingIn(out), targets);
            QVERIFY2(whole(first) || whole(second), qPrintable(QString("after kill %1").arg(i)));
        }
        qInfo("%d runs of about %lld us killed; %d left work for the next run", Kills, runMicros,
              interrupted);

        QCOMPARE(run(args(0)).exitCode, 0);
        QCOMPARE(mimecraft::testing::everythingIn(out), targets);
        QVERIFY(whole(first));
    }

    // Two builds of one name without --force, started together: exactly one
    // creates the file, the other finds it there, every time.
    void racingBuildsWithoutForce()
    {
        put("button.gif", buttonGif());
        put("anim.gif", animationGif(65001));
        const QStringList args{"build", "g.vpa",       "--tag",    "Hi",       "--width",
                               "32",    "--animation", "anim.gif", "--button", "button.gif"};
        for (int round = 0; round < 40; ++round) {
            QFile::remove(path("g.vpa"));
            QProcess a, b;
            for (QProcess *p : {&a, &b}) {
                p->setWorkingDirectory(dir.path());
                p->start(QStringLiteral(MIMECRAFT_CLI_PATH), args);
            }
            QVERIFY(a.waitForFinished(30000) && b.waitForFinished(30000));
            const QByteArray all = a.readAllStandardOutput() + a.readAllStandardError()
                                   + b.readAllStandardOutput() + b.readAllStandardError();
            QCOMPARE(all.count("g.vpa has been created.\n"), 1);
            QCOMPARE(all.count("mimecraft-cli: g.vpa: already exists; add --force to replace it\n"),
                     1);
            QCOMPARE(a.exitCode() + b.exitCode(), 1);
            QCOMPARE(mimecraft::testing::everythingIn(dir.path()),
                     (QStringList{"anim.gif", "button.gif", "g.vpa"}));
        }
    }

    // A 2 GB sparse file is refused without being read into memory: the magic
    // or the size decides from the first bytes. The memory bound only tells
    // "read whole" (2 GB and more) from "read a bounded part".
    void hugeSparseInputs_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("head");
        QTest::addColumn<QByteArray>("message");
        const QStringList build{"build",   "g.vpa",     "--tag",      "Hi",
                                "--width", "32",        "--button",   "button.gif",
                                "--sound", "sound.wav", "--animation"};
        QTest::newRow("info, with the magic")
            << QStringList{"info", "big"} << QByteArray("VPAG0100")
            << QByteArray(
                   "mimecraft-cli: big: Gesture file is too big (more than 1048576 bytes).\n");
        QTest::newRow("info, without the magic")
            << QStringList{"info", "big"} << QByteArray("GIF89a")
            << QByteArray("mimecraft-cli: big: not a gesture file (it doesn't begin with "
                          "\"VPAG0100\")\n");
        QTest::newRow("extract, with the magic")
            << QStringList{"extract", "big", "-C", "pieces"} << QByteArray("VPAG0100")
            << QByteArray(
                   "mimecraft-cli: big: Gesture file is too big (more than 1048576 bytes).\n");
        QTest::newRow("build, as the animation")
            << (build + QStringList{"big"}) << QByteArray("GIF89a")
            << QByteArray("mimecraft-cli: g.vpa: Animation File is too big.\n");
        QTest::newRow("build, as the sound")
            << (build + QStringList{"anim.gif", "--sound", "big"}) << QByteArray("RIFF")
            << QByteArray("mimecraft-cli: g.vpa: Wav file is too big.\n");
        QTest::newRow("build, as the button")
            << (build + QStringList{"anim.gif", "--button", "big"})
            << QByteArray("GIF89a\x14\x00\x14\x00", 10)
            << QByteArray("mimecraft-cli: big: Invalid procedure call or argument\n");
    }

    void hugeSparseInputs()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, message);
        put("button.gif", buttonGif());
        put("anim.gif", animationGif(300));
        put("sound.wav", wavSound(1000));
        put("big", head);
        QVERIFY(QFile::resize(path("big"), qint64(2) * 1024 * 1024 * 1024));

        const Run r = runMeasured(args);
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.startsWith(message), r.err.constData());
        QVERIFY2(r.maxRssKb < 256 * 1024, qPrintable(QString::number(r.maxRssKb) + " KB"));
        QVERIFY(!QFileInfo::exists(path("g.vpa")) && !QFileInfo::exists(path("pieces")));
    }

    // Paths as long as the system takes (4095 bytes) work: the tool works
    // inside the folder, so temporary names never make them longer.
    void pathsAsLongAsTheSystemTakes_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("length");
        QTest::newRow("build, 4090 characters") << "build" << 4090;
        QTest::newRow("build, 4095 characters") << "build" << 4095;
        QTest::newRow("extract into a folder of 4085 characters") << "extract" << 4085;
    }

    void pathsAsLongAsTheSystemTakes()
    {
        QFETCH(QString, command);
        QFETCH(int, length);
        // The whole path from the root would be too long: everything here is
        // relative to the scratch folder, as the tool's arguments are.
        const QString previous = QDir::currentPath();
        const QString folderRoot = command;
        QVERIFY(QDir::setCurrent(dir.path()));
        const auto restore = qScopeGuard([&] {
            // rm works inside each folder, so it removes what is too deep to name.
            QProcess::execute("rm", QStringList{"-rf", "--", dir.path() + "/" + folderRoot});
            QDir::setCurrent(previous);
        });
        // Folders of 200 characters, then a last name that makes up the length.
        QString folder = folderRoot + "/";
        const QString last = command == "build" ? QString(".vpa") : QString();
        while (length - int(folder.size()) - int(last.size()) > 250)
            folder += QString(200, QChar(char('d' + folder.size() / 201 % 20))) + "/";
        const QString name = QString(length - int(folder.size()) - int(last.size()), 'n') + last;
        QVERIFY(QDir().mkpath(folder));
        const QString target = folder + name;
        QCOMPARE(int(target.size()), length);

        put("button.gif", buttonGif());
        put("anim.gif", animationGif(300));
        if (command == "build") {
            const Run r = run({"build", target, "--tag", "Hi", "--width", "32", "--animation",
                               "anim.gif", "--button", "button.gif"});
            QCOMPARE(r.err, QByteArray());
            QCOMPARE(r.exitCode, 0);
            QCOMPARE(r.out, QFile::encodeName(target) + " has been created.\n");
            QCOMPARE(mimecraft::testing::everythingIn(folder), QStringList{name});
        } else {
            const Pieces p = newPieces();
            put("g.vpa", p.gesture());
            const Run r = run({"extract", "g.vpa", "-C", target});
            QCOMPARE(r.err, QByteArray());
            QCOMPARE(r.exitCode, 0);
            QCOMPARE(mimecraft::testing::everythingIn(target),
                     (QStringList{"animation.gif", "button.gif", "sound.wav"}));
        }
    }

    // Control bytes in a name reach the terminal escaped, as info shows them.
    void successLinesEscaped()
    {
        put("button.gif", buttonGif());
        put("anim.gif", animationGif(300));
        const QString name = QString::fromUtf8("x\x1B[31m.vpa");
        const Run r = run({"build", name, "--tag", "Hi", "--width", "32", "--animation", "anim.gif",
                           "--button", "button.gif"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray("x\\x1B[31m.vpa has been created.\n"));
        QVERIFY(QFileInfo::exists(path(name)));
    }
};

QTEST_GUILESS_MAIN(TestCliEdges)
#include "tst_cli_edges.moc"
