// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_run.h"

#include <QDir>

namespace mimecraft::testing {

// Hands back a ProgramRun still at exitCode -1 with empty output when the process fails to start
// or doesn't end within timeoutMs. A crash gives -2. Both outputs are read only after the process
// has ended.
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

// Removes the folder with everything in it, then makes it again at the same path. False when the
// temporary folder was never created or either step fails.
bool ProgramFolder::empty() const
{
    return dir_.isValid() && QDir(dir_.path()).removeRecursively() && QDir().mkpath(dir_.path());
}

// Only a non-empty temporaryFolder replaces the environment, with a copy of the system one plus
// TMPDIR. Otherwise the child inherits the test's environment as it is.
void ProgramFolder::prepare(QProcess &process, const QStringList &args) const
{
    process.setWorkingDirectory(dir_.path());
    if (!temporaryFolder.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TMPDIR"), temporaryFolder);
        process.setProcessEnvironment(env);
    }
    process.setProgram(program_);
    process.setArguments(args);
}

// Each run uses a fresh QProcess set up by prepare(), so no setting carries over from an earlier
// run.
ProgramRun ProgramFolder::run(const QStringList &args, int timeoutMs) const
{
    QProcess process;
    prepare(process, args);
    return runToEnd(process, timeoutMs);
}

} // namespace mimecraft::testing
