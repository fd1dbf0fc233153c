// SPDX-License-Identifier: GPL-3.0-or-later
// The lock that gives the program folder's temporary files to one running
// copy: a second copy, in this process or another, keeps its pieces apart.
#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/pieces_folder.h"
#include "tests/support/fixtures.h"

using namespace mimecraft;

class TestPiecesFolder : public QObject {
    Q_OBJECT

private slots:
    void firstCopyUsesProgramFolder();
    void secondCopyGetsPrivateFolderRemovedAtEnd();
    void privateFolderInTheRuntimeFolder_data();
    void privateFolderInTheRuntimeFolder();
    void folderFreedWhenFirstCopyEnds();
    void lockHeldByAnotherProcess();
};

void TestPiecesFolder::firstCopyUsesProgramFolder()
{
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("program"));
    PiecesFolder pieces(program);
    QCOMPARE(pieces.path(), program);
    QVERIFY(!pieces.isPrivate());
    QCOMPARE(pieces.path(), program); // decided once
    // Only the hidden lock file is added to the program folder.
    QCOMPARE(testing::everythingIn(program),
             QStringList{QLatin1String(PiecesFolder::LockFileName)});
}

void TestPiecesFolder::secondCopyGetsPrivateFolderRemovedAtEnd()
{
    QTemporaryDir dir;
    PiecesFolder first(dir.path());
    QCOMPARE(first.path(), dir.path());

    QString privatePath;
    {
        PiecesFolder second(dir.path());
        privatePath = second.path();
        QVERIFY(second.isPrivate());
        QVERIFY(privatePath != dir.path());
        QVERIFY(QFileInfo(privatePath).isDir());
        QCOMPARE(QFileInfo(privatePath).permissions() & (QFile::ReadOther | QFile::WriteOther),
                 QFile::Permissions());
        // A third copy gets yet another folder.
        PiecesFolder third(dir.path());
        QVERIFY(third.path() != privatePath && third.path() != dir.path());
        QVERIFY(testing::writeFile(privatePath + QStringLiteral("/ButtonTemp.gif"), "b"));
        QVERIFY(testing::writeFile(privatePath + QStringLiteral("/WAVTemp.wav"), "w"));
    }
    QVERIFY(!QFileInfo::exists(privatePath));
    // The first copy still holds the program folder.
    QCOMPARE(first.path(), dir.path());
}

void TestPiecesFolder::privateFolderInTheRuntimeFolder_data()
{
    // $XDG_RUNTIME_DIR as set: "<made>" a folder the test makes, "" unset.
    QTest::addColumn<QString>("runtime");
    QTest::addColumn<bool>("inRuntime");
    QTest::newRow("runtime folder") << "<made>" << true;
    QTest::newRow("unset") << "" << false;
    QTest::newRow("relative") << "runtime" << false;
    QTest::newRow("missing") << "/nonexistent-runtime-folder" << false;
}

// A second copy's pieces go with the user's session where it has a runtime
// folder, and to the temporary folder otherwise.
void TestPiecesFolder::privateFolderInTheRuntimeFolder()
{
    QFETCH(QString, runtime);
    QFETCH(bool, inRuntime);
    QTemporaryDir dir;
    const QString made = dir.filePath(QStringLiteral("runtime"));
    QVERIFY(QDir().mkpath(made));
    if (runtime == QStringLiteral("<made>"))
        runtime = made;
    const QByteArray before = qgetenv("XDG_RUNTIME_DIR");
    const bool wasSet = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));

    PiecesFolder first(dir.filePath(QStringLiteral("program")));
    QVERIFY(!first.isPrivate());
    PiecesFolder second(dir.filePath(QStringLiteral("program")));
    const QString parent = QFileInfo(second.path()).path();
    if (wasSet)
        qputenv("XDG_RUNTIME_DIR", before);
    else
        qunsetenv("XDG_RUNTIME_DIR");

    QVERIFY(second.isPrivate());
    QCOMPARE(parent, inRuntime ? made : QDir::tempPath());
}

void TestPiecesFolder::folderFreedWhenFirstCopyEnds()
{
    QTemporaryDir dir;
    {
        PiecesFolder first(dir.path());
        QCOMPARE(first.path(), dir.path());
    }
    PiecesFolder next(dir.path());
    QCOMPARE(next.path(), dir.path());
    QVERIFY(!next.isPrivate());
}

void TestPiecesFolder::lockHeldByAnotherProcess()
{
    QTemporaryDir dir;
    int toChild[2];
    int fromChild[2];
    QVERIFY(::pipe(toChild) == 0 && ::pipe(fromChild) == 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // Another running copy: takes the program folder, says so, and waits
        // until the test closes its end of the pipe.
        ::close(toChild[1]);
        PiecesFolder other(dir.path());
        const char answer = other.path() == dir.path() ? 'y' : 'n';
        (void)!::write(fromChild[1], &answer, 1);
        char done;
        (void)!::read(toChild[0], &done, 1);
        ::_exit(0);
    }
    ::close(toChild[0]);
    ::close(fromChild[1]);
    // However this test ends, the other copy is told to end and waited for.
    bool ended = false;
    auto endOther = [&] {
        if (!ended) {
            ended = true;
            ::close(toChild[1]);
            int status = 0;
            ::waitpid(child, &status, 0);
        }
    };
    const auto guard = qScopeGuard(endOther);
    char answer = 0;
    QCOMPARE(::read(fromChild[0], &answer, 1), ssize_t(1));
    QCOMPARE(answer, 'y');
    {
        PiecesFolder mine(dir.path());
        QVERIFY(mine.isPrivate());
        QVERIFY(mine.path() != dir.path());
    }
    endOther();
    // With the other copy gone, the program folder is free again.
    PiecesFolder after(dir.path());
    QCOMPARE(after.path(), dir.path());
}

QTEST_GUILESS_MAIN(TestPiecesFolder)
#include "tst_pieces_folder.moc"
