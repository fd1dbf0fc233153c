// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_run.h"

namespace mimecraft::testing {

ProgramRun runToEnd(QProcess &process, int timeoutMs)
{
    process.start();
    ProgramRun r;
    if (!process.waitForStarted() || !process.waitForFinished(timeoutMs))
        return r;
    r.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -2;
    r.out = process.readAllStandardOutput();
    r.err = process.readAllStandardError();
    return r;
}

ProgramRun runProgram(const QString &program, const QStringList &args, const QString &workDir,
                      int timeoutMs)
{
    QProcess process;
    process.setWorkingDirectory(workDir);
    process.setProgram(program);
    process.setArguments(args);
    return runToEnd(process, timeoutMs);
}

} // namespace mimecraft::testing
