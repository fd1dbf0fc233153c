// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/unprivileged_user.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace mimecraft::testing {

namespace {

// True when any user may run the program at `path`: every folder on the way
// may be passed through, and the file read and run.
bool runnableByAnyone(const QString &path)
{
    // A relative path is refused. The file needs read and execute for others, and every folder
    // above it needs execute for others. The walk goes upward, e.g. "/a/b/prog" checks "/a/b",
    // then "/a", then "/", and stops there.
    if (!path.startsWith(QLatin1Char('/')))
        return false;
    struct stat st {};
    const QByteArray file = QFile::encodeName(path);
    if (::stat(file.constData(), &st) != 0
        || (st.st_mode & (S_IROTH | S_IXOTH)) != (S_IROTH | S_IXOTH))
        return false;
    for (QString folder = QFileInfo(path).path();; folder = QFileInfo(folder).path()) {
        if (::stat(QFile::encodeName(folder).constData(), &st) != 0 || !(st.st_mode & S_IXOTH))
            return false;
        if (folder == QStringLiteral("/"))
            return true;
    }
}

} // namespace

// The effective user id is checked, not the real one.
bool runningAsSuperuser()
{
    return ::geteuid() == 0;
}

// Reruns the current test row in a new process of this test program, started through setpriv as
// the user nobody. started stays false only when setpriv or the user nobody is missing. Any later
// failure sets started and explains itself in output.
UnprivilegedRun runRowAsUnprivilegedUser()
{
    UnprivilegedRun result;
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    const passwd *nobody = ::getpwnam("nobody");
    if (setpriv.isEmpty() || !nobody)
        return result;
    const uid_t user = nobody->pw_uid;
    const gid_t group = nobody->pw_gid;

    // The program itself where nobody can run it (so that it finds what lies
    // beside it), else a copy; a folder of nobody's own for its temporary
    // files and its runtime folder.
    QTemporaryDir place;
    // The canonical path of /proc/self/exe is the real file of the running program, with links
    // resolved.
    const QString self = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const bool inPlace = runnableByAnyone(self);
    const QString program = inPlace ? self : place.filePath(QStringLiteral("test-program"));
    const QString temporary = place.filePath(QStringLiteral("tmp"));
    const QString runtime = place.filePath(QStringLiteral("runtime"));
    const QString log = place.filePath(QStringLiteral("output"));
    // The folder is opened to others with 0755 so nobody can reach the copy and its folders. tmp
    // and runtime are handed to nobody, and runtime is then closed to everyone else with 0700.
    if (!place.isValid() || (!inPlace && !QFile::copy(self, program)) || !QDir().mkdir(temporary)
        || !QDir().mkdir(runtime) || ::chmod(QFile::encodeName(place.path()).constData(), 0755) != 0
        || (!inPlace && ::chmod(QFile::encodeName(program).constData(), 0755) != 0)
        || ::chown(QFile::encodeName(temporary).constData(), user, group) != 0
        || ::chown(QFile::encodeName(runtime).constData(), user, group) != 0
        || ::chmod(QFile::encodeName(runtime).constData(), 0700) != 0) {
        result.started = true;
        result.output = QStringLiteral("can't prepare the run as the user nobody");
        return result;
    }

    const QString function = QString::fromLatin1(QTest::currentTestFunction());
    const QString tag = QString::fromUtf8(QTest::currentDataTag());
    // The row is named "function" or "function:tag", the single argument that has the test program
    // run only that row.
    const QString row = tag.isEmpty() ? function : function + ':' + tag;
    const QList<QByteArray> args{QFile::encodeName(setpriv),
                                 "--reuid=" + QByteArray::number(user),
                                 "--regid=" + QByteArray::number(group),
                                 "--clear-groups",
                                 QFile::encodeName(program),
                                 row.toUtf8()};
    // argv points into the buffers of args, which live until after execv.
    std::vector<char *> argv;
    for (const QByteArray &a : args)
        argv.push_back(const_cast<char *>(a.constData()));
    argv.push_back(nullptr);
    // The paths are encoded before fork, so the child only opens, duplicates, sets variables and
    // execs.
    const QByteArray logPath = QFile::encodeName(log);
    const QByteArray tmpdir = QFile::encodeName(temporary);
    const QByteArray runtimeDir = QFile::encodeName(runtime);

    const pid_t child = ::fork();
    if (child == 0) {
        // The child sends standard output and standard error both to the log file, and exits with
        // 127 when the file can't be opened or the exec fails.
        const int out = ::open(logPath.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0)
            ::_exit(127);
        ::dup2(out, 1);
        ::dup2(out, 2);
        ::setenv("TMPDIR", tmpdir.constData(), 1);
        ::setenv("XDG_RUNTIME_DIR", runtimeDir.constData(), 1);
        ::setenv("HOME", tmpdir.constData(), 1);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    // A failed fork or wait counts as started, with the reason as output.
    if (child < 0 || ::waitpid(child, &status, 0) != child) {
        result.started = true;
        result.output = QStringLiteral("can't start the row as the user nobody");
        return result;
    }
    result.started = true;
    QFile printed(log);
    if (printed.open(QIODevice::ReadOnly))
        result.output = QString::fromUtf8(printed.readAll());
    // The row passed when the child ended well and said so for that row
    // (not skipped, not left out).
    const QString passed = QStringLiteral("::") + function + '(' + tag + ')';
    bool saidPass = false;
    for (const QString &line : result.output.split('\n'))
        saidPass =
            saidPass || (line.startsWith(QStringLiteral("PASS   : ")) && line.endsWith(passed));
    // A pass needs a normal exit with status 0 as well as the PASS line, so a skipped row or a
    // crash after the line fails.
    result.passed = WIFEXITED(status) && WEXITSTATUS(status) == 0 && saidPass;
    // The printed output is prefixed with the row name so a failure shows which row ran as nobody.
    result.output =
        QStringLiteral("as the user nobody (") + row + QStringLiteral("):\n") + result.output;
    return result;
}

} // namespace mimecraft::testing
