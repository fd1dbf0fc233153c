// SPDX-License-Identifier: GPL-3.0-or-later
// A program run to its end as a separate process, the way a user or a script
// runs it, with what it printed.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <utility>

namespace mimecraft::testing {

struct ProgramRun {
    int exitCode = -1; // -1: didn't start or didn't end in time; -2: crashed
    QByteArray out;
    QByteArray err;
};

// Starts `process` (its program, arguments, folder and environment already
// set) and waits up to `timeoutMs` for its end.
ProgramRun runToEnd(QProcess &process, int timeoutMs);

// Runs `program` with `args` in the folder `workDir`.
ProgramRun runProgram(const QString &program, const QStringList &args, const QString &workDir,
                      int timeoutMs = 60000);

// The folder a test runs a program in: a temporary folder, emptied before
// each test, with the program started inside it.
class ProgramFolder {
public:
    explicit ProgramFolder(QString program)
        : program_(std::move(program))
    {}

    // Empties the folder; false when it can't be made.
    bool empty() const;
    QString path() const { return dir_.path(); }
    QString filePath(const QString &name) const { return dir_.filePath(name); }
    // Runs the program in the folder with TMPDIR set to `temporaryFolder`
    // when it isn't empty.
    void prepare(QProcess &process, const QStringList &args) const;
    ProgramRun run(const QStringList &args, int timeoutMs = 30000) const;

    QString temporaryFolder;

private:
    QString program_;
    QTemporaryDir dir_;
};

} // namespace mimecraft::testing
