// SPDX-License-Identifier: GPL-3.0-or-later
// A program run to its end as a separate process, the way a user or a script
// runs it, with what it printed.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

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

} // namespace mimecraft::testing
