// SPDX-License-Identifier: GPL-3.0-or-later
// The file operations: the existence test, whole-file reads with their error
// numbers, and the atomic replacement that never leaves a half-written file.
#include <QtTest>

#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "gesture/errors.h"
#include "gesture/files.h"
#include "tests/support/error_number.h"
#include "tests/support/file_calls.h"
#include "tests/support/fixtures.h"
#include "tests/support/unprivileged_user.h"

using namespace mimecraft;
using testing::errorNumberOf;

namespace {

// Writes the bytes through the test-support helper. On failure QVERIFY2 marks the running test
// failed with the path as its message and returns only from this helper, so the caller carries on.
void put(const QString &path, const QByteArray &bytes)
{
    QVERIFY2(testing::writeFile(path, bytes), qPrintable(path));
}

// Gives reproducible content of any size: byte i is (i * 13 + 5) mod 256, so the bytes run 5, 18,
// 31, and byte 20 is 265 mod 256 = 9. Any shorter pattern is a prefix of a longer one, so the
// tests compare whole contents, not just the start.
Bytes pattern(std::size_t size)
{
    Bytes b(size);
    for (std::size_t i = 0; i < size; ++i)
        b[i] = static_cast<std::uint8_t>(i * 13 + 5);
    return b;
}

// QByteArray's pointer-and-size constructor copies the bytes, so the result outlives b and
// QCOMPARE can print it.
QByteArray qb(const Bytes &b)
{
    return QByteArray(reinterpret_cast<const char *>(b.data()), static_cast<qsizetype>(b.size()));
}

// Turns a Qt path into the std::string that the mimecraft file functions take, encoded as UTF-8 by
// toStdString.
std::string s(const QString &q)
{
    return q.toStdString();
}

// Folder fixture: a file, a hidden file, a folder, links, a pipe.
struct Fixture {
    // Removed with everything in it when the fixture is destroyed, so each test row starts from a
    // fresh folder.
    QTemporaryDir dir;
    // Joins with a slash and does no cleaning, so "plain.gif/" keeps its trailing slash and "x/y"
    // reaches into a subfolder.
    QString path(const QString &name) const { return dir.path() + "/" + name; }
    // Lays out every kind of entry the existence, read and length rows name. The links use
    // absolute targets in the same folder. Nothing ever creates gone.gif, so dangling.gif points
    // at nothing.
    Fixture()
    {
        // 12 bytes, the length that lengths() expects for this file and for the link to it.
        put(path("plain.gif"), "GIF89a-plain");
        put(path(".hidden.gif"), "GIF89a-hidden");
        put(path("empty.wav"), QByteArray());
        QDir(dir.path()).mkdir("folder");
        QDir(dir.path()).mkdir(".hiddenfolder");
        put(path(".hiddenfolder/inside.gif"), "inside");
        QFile::link(path("plain.gif"), path("link.gif"));
        QFile::link(path("folder"), path("linkdir"));
        QFile::link(path("gone.gif"), path("dangling.gif"));
        QFile::link(path("plain.gif"), path(".hiddenlink.gif"));
        ::mkfifo(s(path("pipe")).c_str(), 0600);
    }
};

// Sets a resource limit for the life of the guard.
class LimitGuard {
public:
    // Copies the saved limits and changes only the soft value, so the hard limit stays as it was
    // and the destructor can put the soft limit back.
    LimitGuard(int resource, rlim_t soft)
        : resource_(resource)
    {
        ::getrlimit(resource_, &old_);
        rlimit now = old_;
        now.rlim_cur = soft;
        ::setrlimit(resource_, &now);
    }
    // Restores both the soft and the hard value exactly as getrlimit reported them.
    ~LimitGuard() { ::setrlimit(resource_, &old_); }

private:
    int resource_;
    // Zero-initialised, so the destructor always passes defined values to setrlimit.
    rlimit old_{};
};

// The id of a process that has ended (a child already reaped).
long deadProcessId()
{
    // _exit ends the child at once, without atexit handlers or stdio flushing. waitpid then reaps
    // it, so the returned id belongs to no living process, which is what the sweep tests need.
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return long(child);
}

} // namespace

// Every slot that has a matching _data slot runs once for each row that the _data slot adds.
class FilesTest : public QObject {
    Q_OBJECT

private slots:
    void existence_data();
    void existence();
    void reading_data();
    void reading();
    void lengths();

    void atomicWriteCreates();
    void atomicWriteReplacesAndKeepsMode_data();
    void atomicWriteReplacesAndKeepsMode();
    void atomicWriteReplacesLink_data();
    void atomicWriteReplacesLink();
    void atomicWriteFailureKeepsOldFile_data();
    void atomicWriteFailureKeepsOldFile();
    void atomicWriteOntoFolder();
    void plainWrite();
    void withoutUnnamedFiles_data();
    void withoutUnnamedFiles();
    void syncsFollowDurability_data();
    void syncsFollowDurability();

    void boundedRead_data();
    void boundedRead();
    void readOnlyWithMagic_data();
    void readOnlyWithMagic();
    void keepExisting_data();
    void keepExisting();
    void folderWriteIsAllOrNothing_data();
    void folderWriteIsAllOrNothing();
    void leftoversOfKilledRunsAreSwept_data();
    void leftoversOfKilledRunsAreSwept();
    void workFolderNameTakenByOthers_data();
    void workFolderNameTakenByOthers();
    void interruptedCommitIsFinished_data();
    void interruptedCommitIsFinished();
};

// fileExists answers true only for a regular file, reached directly or through a link, whose own
// name has no leading dot. A dot on a parent folder does not count, as the row inside
// .hiddenfolder shows. Folders, pipes, devices, dangling links and a trailing slash all give
// false.
void FilesTest::existence_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("exists");
    QTest::newRow("regular file") << "plain.gif" << true;
    QTest::newRow("empty file") << "empty.wav" << true;
    QTest::newRow("empty name") << "" << false;
    QTest::newRow("missing") << "missing.gif" << false;
    QTest::newRow("folder") << "folder" << false;
    QTest::newRow("hidden file") << ".hidden.gif" << false;
    QTest::newRow("file in a hidden folder") << ".hiddenfolder/inside.gif" << true;
    QTest::newRow("link to a file") << "link.gif" << true;
    QTest::newRow("hidden link to a file") << ".hiddenlink.gif" << false;
    QTest::newRow("link to a folder") << "linkdir" << false;
    QTest::newRow("dangling link") << "dangling.gif" << false;
    QTest::newRow("pipe") << "pipe" << false;
    QTest::newRow("trailing slash") << "plain.gif/" << false;
    QTest::newRow("device") << "/dev/null" << false;
}

void FilesTest::existence()
{
    QFETCH(QString, name);
    QFETCH(bool, exists);
    Fixture fx;
    // An empty name stays an empty path. Absolute names (only /dev/null here) are used as they
    // are. Every other name is resolved inside the fixture folder.
    const QString path = name.isEmpty() ? QString() : name.startsWith('/') ? name : fx.path(name);
    QCOMPARE(fileExists(s(path)), exists);
}

// An error of 0 means the read must succeed with the content given. Hidden files still read, even
// though fileExists rejects them. The pipe has no writer, and the expected ErrPathFileAccess shows
// the read reports an error instead of blocking.
void FilesTest::reading_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<int>("error");
    QTest::newRow("regular file") << "plain.gif" << QByteArray("GIF89a-plain") << 0;
    QTest::newRow("hidden file reads") << ".hidden.gif" << QByteArray("GIF89a-hidden") << 0;
    QTest::newRow("empty file") << "empty.wav" << QByteArray() << 0;
    QTest::newRow("through a link") << "link.gif" << QByteArray("GIF89a-plain") << 0;
    QTest::newRow("missing") << "missing.gif" << QByteArray() << int(ErrFileNotFound);
    QTest::newRow("missing folder") << "nofolder/x.gif" << QByteArray() << int(ErrPathNotFound);
    QTest::newRow("file as folder") << "plain.gif/x.gif" << QByteArray() << int(ErrPathNotFound);
    QTest::newRow("dangling link") << "dangling.gif" << QByteArray() << int(ErrFileNotFound);
    QTest::newRow("folder") << "folder" << QByteArray() << int(ErrPathFileAccess);
    QTest::newRow("pipe, without waiting") << "pipe" << QByteArray() << int(ErrPathFileAccess);
    QTest::newRow("empty name") << "" << QByteArray() << int(ErrFileNotFound);
    // "@unreadable" is a marker rather than a fixture name; reading() swaps in a file that it
    // creates with mode 0.
    QTest::newRow("unreadable") << "@unreadable" << QByteArray() << int(ErrPermissionDenied);
}

void FilesTest::reading()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(int, error);
    Fixture fx;
    QString path = name.isEmpty() ? QString() : fx.path(name);
    // The locked file is created after the unprivileged-user macro, because a privileged user can
    // read a file whatever its mode bits say.
    if (name == "@unreadable") {
        MIMECRAFT_RUN_AS_UNPRIVILEGED_USER();
        path = fx.path("locked.gif");
        put(path, "locked");
        // An empty Permissions set gives the file mode 0, so no one but a privileged user may open
        // it.
        QFile::setPermissions(path, QFileDevice::Permissions());
    }
    // errorNumberOf runs the lambda and yields the error number of what it throws. It yields 0
    // when nothing is thrown, which is why the successful cases are compared by content instead.
    if (error == 0) {
        QCOMPARE(qb(readWholeFile(s(path))), content);
    } else {
        QCOMPARE(errorNumberOf([&] { readWholeFile(s(path)); }), error);
    }
}

void FilesTest::lengths()
{
    Fixture fx;
    // "GIF89a-plain" is 12 bytes. The link on the next line gives the same 12, so the length is
    // that of the file the link points to.
    QCOMPARE(fileLength(s(fx.path("plain.gif"))), std::uint64_t(12));
    QCOMPARE(fileLength(s(fx.path("link.gif"))), std::uint64_t(12));
    QCOMPARE(fileLength(s(fx.path("empty.wav"))), std::uint64_t(0));
    QCOMPARE(errorNumberOf([&] { fileLength(s(fx.path("missing.gif"))); }), int(ErrFileNotFound));
    QCOMPARE(errorNumberOf([&] { fileLength(s(fx.path("folder"))); }), int(ErrPathFileAccess));
    // An empty path reports the same error as a missing file, just as readWholeFile does.
    QCOMPARE(errorNumberOf([&] { fileLength(""); }), int(ErrFileNotFound));
}

// With umask 022 a newly created file should get 0666 & ~022 = 0644. The 70000-byte image is
// larger than 64 KiB. everythingIn must list only new.vpa, so no temporary stays behind.
void FilesTest::atomicWriteCreates()
{
    QTemporaryDir dir;
    const QString target = dir.path() + "/new.vpa";
    // umask returns the previous mask, which is put back right after the write so later tests see
    // the process's usual mask.
    const mode_t mask = ::umask(022);
    const Bytes image = pattern(70000);
    writeFileAtomically(s(target), image);
    ::umask(mask);

    QCOMPARE(testing::readFile(target), qb(image));
    QCOMPARE(testing::everythingIn(dir.path()), QStringList{"new.vpa"});
    struct stat st {};
    QCOMPARE(::stat(s(target).c_str(), &st), 0);
    QCOMPARE(int(st.st_mode & 07777), 0644);
}

// A write that doesn't wait for the disk (a thumbnail) replaces the file just
// as whole as one that does.
void FilesTest::atomicWriteReplacesAndKeepsMode_data()
{
    QTest::addColumn<Durability>("durability");
    QTest::newRow("synced") << Durability::Synced;
    QTest::newRow("cache") << Durability::Cache;
}

// The old file is 5000 bytes and the new one 100. Reading back exactly 100 bytes shows nothing of
// the old tail survives. Mode 0640 comes from the old file, not from the umask.
void FilesTest::atomicWriteReplacesAndKeepsMode()
{
    QFETCH(Durability, durability);
    QTemporaryDir dir;
    const QString target = dir.path() + "/old.vpa";
    put(target, QByteArray(5000, 'o'));
    ::chmod(s(target).c_str(), 0640);

    writeFileAtomically(s(target), pattern(100), ExistingFile::Replace, durability);
    QCOMPARE(testing::readFile(target), qb(pattern(100)));
    QCOMPARE(testing::everythingIn(dir.path()), QStringList{"old.vpa"});
    struct stat st {};
    QCOMPARE(::stat(s(target).c_str(), &st), 0);
    QCOMPARE(int(st.st_mode & 07777), 0640);
}

// The entry named is replaced: a link standing there becomes the new file,
// and what it points to is neither opened nor changed, with or without
// permission to replace (without it the link counts as a file).
void FilesTest::atomicWriteReplacesLink_data()
{
    QTest::addColumn<QString>("pointsTo");
    QTest::addColumn<bool>("replace");
    // Each of the three links is tried both with permission to replace and without it, which makes
    // six rows.
    for (const bool replace : {true, false}) {
        const char *how = replace ? "replaced" : "kept";
        QTest::addRow("a link to a file, %s", how) << "real/g.vpa" << replace;
        QTest::addRow("a dangling link, %s", how) << "real/none.vpa" << replace;
        QTest::addRow("a link to a folder, %s", how) << "real" << replace;
    }
}

// Whatever the row, real/g.vpa keeps "old" and real holds nothing new. So neither the file behind
// the link nor the folder behind it is written through the link.
void FilesTest::atomicWriteReplacesLink()
{
    QFETCH(QString, pointsTo);
    QFETCH(bool, replace);
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("real");
    put(dir.path() + "/real/g.vpa", "old");
    const QString link = dir.path() + "/g.vpa";
    // The link target is absolute, which symLinkTarget later compares against.
    QVERIFY(QFile::link(dir.path() + "/" + pointsTo, link));

    const int error = errorNumberOf([&] {
        writeFileAtomically(s(link), pattern(10),
                            replace ? ExistingFile::Replace : ExistingFile::Keep);
    });
    QCOMPARE(testing::readFile(dir.path() + "/real/g.vpa"), QByteArray("old"));
    QCOMPARE(testing::everythingIn(dir.path() + "/real"), QStringList{"g.vpa"});
    // The extra parentheses stop the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(testing::everythingIn(dir.path()), (QStringList{"g.vpa", "real"}));
    if (replace) {
        QCOMPARE(error, 0);
        QVERIFY(!QFileInfo(link).isSymLink());
        QCOMPARE(testing::readFile(link), qb(pattern(10)));
    } else {
        // Without permission to replace, even a dangling link counts as an existing file, and the
        // link keeps its target.
        QCOMPARE(error, int(ErrFileAlreadyExists));
        QCOMPARE(QFileInfo(link).symLinkTarget(), dir.path() + "/" + pointsTo);
    }
}

// A write that fails, at the start or half-way, leaves the old file whole and
// nothing else in its folder.
void FilesTest::atomicWriteFailureKeepsOldFile_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("error");
    // With the soft file-size limit at 65536 bytes, writing 200000 bytes fails part-way. The old
    // 3000-byte file must still read back whole.
    QTest::newRow("file size limit, half-way") << "fsize" << int(ErrPathFileAccess);
    QTest::newRow("no file handles left") << "nofile" << int(ErrPathFileAccess);
    QTest::newRow("read-only folder") << "readonly" << int(ErrPermissionDenied);
    QTest::newRow("write-protected file") << "protected" << int(ErrPermissionDenied);
}

// In every row the old file must keep its 3000 'k' bytes and remain the only entry in the folder,
// so a failed write removes its temporary.
void FilesTest::atomicWriteFailureKeepsOldFile()
{
    QFETCH(QString, how);
    QFETCH(int, error);

    QTemporaryDir dir;
    const QString target = dir.path() + "/keep.vpa";
    const QByteArray old(3000, 'k');
    put(target, old);
    const Bytes image = pattern(200000);

    int got = 0;
    if (how == "fsize") {
        // Writes beyond 64 KiB fail with EFBIG (the signal is ignored).
        auto previous = std::signal(SIGXFSZ, SIG_IGN);
        {
            // The guard's scope closes before the signal handler is restored, so the size limit is
            // lifted first.
            LimitGuard limit(RLIMIT_FSIZE, 65536);
            got = errorNumberOf([&] { writeFileAtomically(s(target), image); });
        }
        std::signal(SIGXFSZ, previous);
    } else if (how == "nofile") {
        // dup returns the lowest free descriptor number. If 0 to 4 are open it returns 5, and a
        // soft limit of 5 then allows only 0 to 4, all of them in use, so any open inside the
        // write fails. This relies on descriptor 0 being open, which QVERIFY checks.
        const int lowest = ::dup(0);
        QVERIFY(lowest >= 0);
        ::close(lowest);
        LimitGuard limit(RLIMIT_NOFILE, rlim_t(lowest));
        got = errorNumberOf([&] { writeFileAtomically(s(target), image); });
    } else if (how == "protected") {
        // The folder is writable, so a rename alone would replace the file.
        MIMECRAFT_RUN_AS_UNPRIVILEGED_USER();
        ::chmod(s(target).c_str(), 0444);
        // The file is mode 0444 while its folder stays writable. The expected ErrPermissionDenied
        // shows writeFileAtomically honours the file's own write permission before renaming over
        // it.
        got = errorNumberOf([&] { writeFileAtomically(s(target), image); });
    } else {
        // A 0555 folder blocks creating any entry in it, so the write fails at the start. Mode
        // 0755 is restored afterwards so QTemporaryDir can delete the folder.
        MIMECRAFT_RUN_AS_UNPRIVILEGED_USER();
        ::chmod(s(dir.path()).c_str(), 0555);
        got = errorNumberOf([&] { writeFileAtomically(s(target), image); });
        ::chmod(s(dir.path()).c_str(), 0755);
    }

    QCOMPARE(got, error);
    QCOMPARE(testing::readFile(target), old);
    QCOMPARE(testing::everythingIn(dir.path()), QStringList{"keep.vpa"});
}

// A non-empty folder standing at the target is not replaced: its inner file and the folder listing
// are unchanged. A missing parent folder and an empty path give the same errors as reading.
void FilesTest::atomicWriteOntoFolder()
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("out.vpa");
    put(dir.path() + "/out.vpa/inner", "x");
    QCOMPARE(errorNumberOf([&] { writeFileAtomically(s(dir.path() + "/out.vpa"), pattern(10)); }),
             int(ErrPathFileAccess));
    QCOMPARE(testing::readFile(dir.path() + "/out.vpa/inner"), QByteArray("x"));
    QCOMPARE(testing::everythingIn(dir.path()), QStringList{"out.vpa"});

    QCOMPARE(
        errorNumberOf([&] { writeFileAtomically(s(dir.path() + "/none/out.vpa"), pattern(10)); }),
        int(ErrPathNotFound));
    QCOMPARE(errorNumberOf([&] { writeFileAtomically("", pattern(10)); }), int(ErrFileNotFound));
}

// writeWholeFile writes in place and truncates. The 1000 'z' bytes read back as exactly 10 bytes,
// then as none after an empty write. A folder as the path gives ErrPathFileAccess, and a missing
// parent gives ErrPathNotFound.
void FilesTest::plainWrite()
{
    QTemporaryDir dir;
    const QString target = dir.path() + "/ANGifTemp.gif";
    put(target, QByteArray(1000, 'z'));
    writeWholeFile(s(target), pattern(10));
    QCOMPARE(testing::readFile(target), qb(pattern(10)));
    writeWholeFile(s(target), Bytes{});
    QCOMPARE(testing::readFile(target), QByteArray());
    QCOMPARE(errorNumberOf([&] { writeWholeFile(s(dir.path() + "/none/x.gif"), pattern(1)); }),
             int(ErrPathNotFound));
    QCOMPARE(errorNumberOf([&] { writeWholeFile(s(dir.path()), pattern(1)); }),
             int(ErrPathFileAccess));
}

// On a file system without unnamed files (each answers the request with an
// error of its own), every kind of write still works, through a named
// temporary that doesn't stay behind.
void FilesTest::withoutUnnamedFiles_data()
{
    // Each row's errno value is what the support helper makes the unnamed-file request fail with,
    // one row per kind of refusal.
    QTest::addColumn<int>("refusal");
    QTest::newRow("not supported") << int(EOPNOTSUPP);
    QTest::newRow("taken for a folder") << int(EISDIR);
    QTest::newRow("flag unknown") << int(EINVAL);
}

void FilesTest::withoutUnnamedFiles()
{
    QFETCH(int, refusal);
    QTemporaryDir dir;
    const QString folder = dir.path();
    put(folder + "/old.vpa", "old");
    ::chmod(s(folder + "/old.vpa").c_str(), 0640);
    put(folder + "/kept.vpa", "kept");

    // The refusal is switched off again with -1 before any QCOMPARE. A failing compare returns
    // early and would otherwise leave the refusal active for later tests.
    testing::refuseUnnamedFiles(refusal);
    const int created =
        errorNumberOf([&] { writeFileAtomically(s(folder + "/new.vpa"), pattern(10)); });
    // This row covers the cache path; it replaces old.vpa, which the folder write below replaces
    // again.
    const int replaced = errorNumberOf([&] {
        writeFileAtomically(s(folder + "/old.vpa"), pattern(20), ExistingFile::Replace,
                            Durability::Cache);
    });
    const int keptNew = errorNumberOf(
        [&] { writeFileAtomically(s(folder + "/free.vpa"), pattern(30), ExistingFile::Keep); });
    const int keptOld = errorNumberOf(
        [&] { writeFileAtomically(s(folder + "/kept.vpa"), pattern(40), ExistingFile::Keep); });
    // Two files in one commit: a.gif is new and old.vpa is replaced by 60 bytes. The mode check at
    // the end shows 0640 survives both replacements.
    const int together = errorNumberOf([&] {
        FolderWrite write(s(folder));
        write.add("a.gif", pattern(50));
        write.add("old.vpa", pattern(60));
        write.commit();
    });
    testing::refuseUnnamedFiles(-1);

    QCOMPARE(created, 0);
    QCOMPARE(replaced, 0);
    QCOMPARE(keptNew, 0);
    // Keep still refuses an existing name on this fallback path, and kept.vpa keeps its content.
    QCOMPARE(keptOld, int(ErrFileAlreadyExists));
    QCOMPARE(together, 0);
    QCOMPARE(testing::readFile(folder + "/new.vpa"), qb(pattern(10)));
    QCOMPARE(testing::readFile(folder + "/free.vpa"), qb(pattern(30)));
    QCOMPARE(testing::readFile(folder + "/kept.vpa"), QByteArray("kept"));
    QCOMPARE(testing::readFile(folder + "/a.gif"), qb(pattern(50)));
    QCOMPARE(testing::readFile(folder + "/old.vpa"), qb(pattern(60)));
    struct stat st {};
    QCOMPARE(::stat(s(folder + "/old.vpa").c_str(), &st), 0);
    QCOMPARE(int(st.st_mode & 07777), 0640);
    // Only the five user files remain: no named temporary, no record and no work folder.
    QCOMPARE(testing::everythingIn(folder),
             (QStringList{"a.gif", "free.vpa", "kept.vpa", "new.vpa", "old.vpa"}));
}

// A synced write syncs each new file and then its folder; a cache write
// (a thumbnail) syncs nothing.
void FilesTest::syncsFollowDurability_data()
{
    QTest::addColumn<Durability>("durability");
    QTest::addColumn<int>("files"); // written together
    QTest::newRow("synced, one file") << Durability::Synced << 1;
    QTest::newRow("synced, three files") << Durability::Synced << 3;
    QTest::newRow("cache, one file") << Durability::Cache << 1;
    QTest::newRow("cache, three files") << Durability::Cache << 3;
}

void FilesTest::syncsFollowDurability()
{
    QFETCH(Durability, durability);
    QFETCH(int, files);
    QTemporaryDir dir;
    put(dir.path() + "/f0", "old");

    // Counting starts after the old f0 is created, so only the syncs made by this write are
    // counted.
    testing::startCountingSyncs();
    if (files == 1) {
        writeFileAtomically(s(dir.path() + "/f0"), pattern(100), ExistingFile::Replace, durability);
    } else {
        FolderWrite write(s(dir.path()), durability);
        for (int i = 0; i < files; ++i)
            write.add("f" + std::to_string(i), pattern(100));
        write.commit();
    }
    const testing::SyncCount synced = testing::syncsCounted();

    QCOMPARE(testing::readFile(dir.path() + "/f0"), qb(pattern(100)));
    if (durability == Durability::Synced) {
        // The counts are lower bounds because the write may sync more than once per file; only the
        // one-file folder count is required to be exact.
        QVERIFY2(synced.files >= files, qPrintable(QString::number(synced.files)));
        QVERIFY2(synced.folders >= 1, qPrintable(QString::number(synced.folders)));
        // One file replacing another needs the folder synced once: the work
        // folder it passed through holds nothing of the user's afterwards.
        if (files == 1)
            QCOMPARE(synced.folders, 1);
    } else {
        QCOMPARE(synced.files, 0);
        QCOMPARE(synced.folders, 0);
    }
}

// At most limit + 1 bytes are read, whatever the file's size: the caller sees
// "too big" from the bytes it got.
void FilesTest::boundedRead_data()
{
    // The expected size is min(size, limit + 1). For example 65002 bytes read as 65002, and a 2
    // GiB file also reads as 65001 + 1 = 65002. For the empty row, a limit of 10 gives 0.
    QTest::addColumn<qint64>("size");
    QTest::addColumn<int>("limit");
    QTest::addColumn<int>("expected");
    QTest::newRow("smaller") << qint64(100) << 65001 << 100;
    QTest::newRow("exactly the limit") << qint64(65001) << 65001 << 65001;
    QTest::newRow("one over") << qint64(65002) << 65001 << 65002;
    QTest::newRow("2 GB, sparse") << qint64(2) * 1024 * 1024 * 1024 << 65001 << 65002;
    QTest::newRow("empty") << qint64(0) << 10 << 0;
}

void FilesTest::boundedRead()
{
    QFETCH(qint64, size);
    QFETCH(int, limit);
    QFETCH(int, expected);
    QTemporaryDir dir;
    const QString path = dir.path() + "/input";
    put(path, "GIF89a");
    // Resizing extends the 6-byte file with zeros, which makes the 2 GiB case sparse; resizing to
    // 0 empties it.
    QVERIFY(QFile::resize(path, size));
    const Bytes got = readFileAtMost(s(path), std::size_t(limit));
    QCOMPARE(got.size(), std::size_t(expected));
    // Only reads of at least 6 bytes can hold the whole header.
    if (expected >= 6)
        QCOMPARE(qb(got).left(6), QByteArray("GIF89a"));
}

// readFileStartingWith yields nothing unless the file begins with all 8 magic bytes. Otherwise it
// reads at most limit + 1 = 1001 bytes. So 2008 bytes, or 2 GiB with the magic, give 1001, and 7
// bytes give nothing.
void FilesTest::readOnlyWithMagic_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<qint64>("sparseSize");
    QTest::addColumn<bool>("read");
    QTest::addColumn<int>("size");
    QTest::newRow("magic") << QByteArray("VPAG0100xyz") << qint64(0) << true << 11;
    QTest::newRow("magic alone") << QByteArray("VPAG0100") << qint64(0) << true << 8;
    QTest::newRow("shorter than the magic") << QByteArray("VPAG010") << qint64(0) << false << 0;
    QTest::newRow("other bytes") << QByteArray("VPAG0101xyz") << qint64(0) << false << 0;
    QTest::newRow("past the limit")
        << QByteArray("VPAG0100") + QByteArray(2000, 'x') << qint64(0) << true << 1001;
    QTest::newRow("2 GB without the magic")
        << QByteArray("GIF89a") << qint64(2) * 1024 * 1024 * 1024 << false << 0;
    QTest::newRow("2 GB with the magic")
        << QByteArray("VPAG0100") << qint64(2) * 1024 * 1024 * 1024 << true << 1001;
}

void FilesTest::readOnlyWithMagic()
{
    QFETCH(QByteArray, content);
    QFETCH(qint64, sparseSize);
    QFETCH(bool, read);
    QFETCH(int, size);
    QTemporaryDir dir;
    const QString path = dir.path() + "/g.vpa";
    put(path, content);
    if (sparseSize > 0)
        QVERIFY(QFile::resize(path, sparseSize));
    const std::optional<Bytes> got = readFileStartingWith(s(path), "VPAG0100", 1000);
    QCOMPARE(got.has_value(), read);
    if (read)
        QCOMPARE(got->size(), std::size_t(size));

    // The same into a buffer that held a longer file before.
    Bytes buffer(5000, 'z');
    const std::optional<std::size_t> length =
        readFileStartingWith(s(path), "VPAG0100", 1000, buffer);
    QCOMPARE(length.has_value(), read);
    if (read) {
        QCOMPARE(*length, std::size_t(size));
        const QByteArray bytes(reinterpret_cast<const char *>(buffer.data()), qsizetype(*length));
        // For the past-the-limit row, both sides are cut to 1001 bytes. For the 2 GiB row, both
        // are the 8 magic bytes, because the rest of that file is zeros not in content.
        QCOMPARE(bytes.left(content.size()), content.left(size));
    }
}

// Without permission to replace, any entry standing at the target counts as
// existing (a dangling link too) and stays as it was; a free name is created.
void FilesTest::keepExisting_data()
{
    QTest::addColumn<QString>("standing");
    QTest::addColumn<bool>("created");
    QTest::newRow("nothing") << "" << true;
    QTest::newRow("a file") << "file" << false;
    QTest::newRow("a link to a file") << "link" << false;
    QTest::newRow("a dangling link") << "dangling" << false;
    QTest::newRow("a link to a folder") << "folderlink" << false;
}

// The whole snapshot is compared, so a refused write may neither change the standing entry nor add
// anything beside it. The folder link points back at the test folder itself.
void FilesTest::keepExisting()
{
    QFETCH(QString, standing);
    QFETCH(bool, created);
    QTemporaryDir dir;
    const QString target = dir.path() + "/out.vpa";
    put(dir.path() + "/other.vpa", "other");
    if (standing == "file")
        put(target, "old");
    else if (standing == "link")
        QVERIFY(QFile::link(dir.path() + "/other.vpa", target));
    else if (standing == "dangling")
        QVERIFY(QFile::link(dir.path() + "/gone.vpa", target));
    else if (standing == "folderlink")
        QVERIFY(QFile::link(dir.path(), target));
    const auto before = testing::folderSnapshot(dir.path());

    const int error =
        errorNumberOf([&] { writeFileAtomically(s(target), pattern(50), ExistingFile::Keep); });
    if (created) {
        QCOMPARE(error, 0);
        QCOMPARE(testing::readFile(target), qb(pattern(50)));
        QCOMPARE(testing::everythingIn(dir.path()), (QStringList{"other.vpa", "out.vpa"}));
    } else {
        QCOMPARE(error, int(ErrFileAlreadyExists));
        QCOMPARE(testing::folderSnapshot(dir.path()), before);
    }
}

// Several files written as one step: a failure at any point leaves the folder
// byte for byte as it was, old files, links and all.
void FilesTest::folderWriteIsAllOrNothing_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("error");
    // c.wav stands as a link to victim. It is added only in sound rows, so in the other row the
    // link must survive even the successful write.
    QTest::addColumn<bool>("sound"); // a third file, as a gesture with sound has
    QTest::newRow("a folder in the way") << "folder" << int(ErrPathFileAccess) << true;
    QTest::newRow("file size limit on the second file")
        << "fsize" << int(ErrPathFileAccess) << true;
    // In this row b.gif is added with Keep, and a file of that name appears after add but before
    // commit. The commit therefore fails after a.gif has been moved in and must put the old a.gif
    // back.
    QTest::newRow("a file made meanwhile, after the first is in place")
        << "appears" << int(ErrFileAlreadyExists) << true;
    QTest::newRow("two files, one made meanwhile after the first is in place")
        << "appears" << int(ErrFileAlreadyExists) << false;
}

void FilesTest::folderWriteIsAllOrNothing()
{
    QFETCH(QString, how);
    QFETCH(int, error);
    QFETCH(bool, sound);
    QTemporaryDir dir;
    put(dir.path() + "/a.gif", "old a");
    put(dir.path() + "/victim", "victim");
    QVERIFY(QFile::link(dir.path() + "/victim", dir.path() + "/c.wav"));
    if (how == "folder")
        QVERIFY(QDir(dir.path()).mkdir("b.gif"));
    const auto before = testing::folderSnapshot(dir.path());

    const int got = errorNumberOf([&] {
        FolderWrite write(s(dir.path()));
        write.add("a.gif", pattern(1000));
        // The inner error is caught so the signal handler can be restored, then thrown again.
        // Leaving the block runs the LimitGuard destructor, and the FolderWrite is destroyed
        // uncommitted after a.gif was already added.
        if (how == "fsize") {
            auto previous = std::signal(SIGXFSZ, SIG_IGN);
            LimitGuard limit(RLIMIT_FSIZE, 65536);
            const int inner = errorNumberOf([&] { write.add("b.gif", pattern(100000)); });
            std::signal(SIGXFSZ, previous);
            throw MimeError(inner);
        }
        write.add("b.gif", pattern(2000),
                  how == "appears" ? ExistingFile::Keep : ExistingFile::Replace);
        if (sound)
            write.add("c.wav", pattern(3000));
        if (how == "appears")
            put(dir.path() + "/b.gif", "made meanwhile");
        write.commit();
    });
    QCOMPARE(got, error);
    auto expected = before;
    // Snapshot values are the kind followed by a space and the content, so the file made meanwhile
    // shows as "file " + "made meanwhile".
    if (how == "appears")
        expected["b.gif"] = "file made meanwhile";
    QCOMPARE(testing::folderSnapshot(dir.path()), expected);

    // The same write without the obstacle puts every file in place, the link
    // replaced by a file and its target untouched.
    if (how == "folder")
        QVERIFY(QDir(dir.path()).rmdir("b.gif"));
    if (how == "appears")
        QVERIFY(QFile::remove(dir.path() + "/b.gif"));
    // A second write with the obstacle gone must now put every file in place.
    FolderWrite write(s(dir.path()));
    write.add("a.gif", pattern(1000));
    write.add("b.gif", pattern(2000));
    if (sound)
        write.add("c.wav", pattern(3000));
    write.commit();
    QCOMPARE(testing::readFile(dir.path() + "/a.gif"), qb(pattern(1000)));
    QCOMPARE(testing::readFile(dir.path() + "/b.gif"), qb(pattern(2000)));
    // With sound, c.wav is replaced by a regular file and victim stays "victim". Without it, c.wav
    // is still the link and reads "victim" through it.
    QCOMPARE(QFileInfo(dir.path() + "/c.wav").isSymLink(), !sound);
    QCOMPARE(testing::readFile(dir.path() + "/c.wav"),
             sound ? qb(pattern(3000)) : QByteArray("victim"));
    QCOMPARE(testing::readFile(dir.path() + "/victim"), QByteArray("victim"));
    QCOMPARE(testing::everythingIn(dir.path()), (QStringList{"a.gif", "b.gif", "c.wav", "victim"}));
}

// What a killed run left (its process is gone) in the program's work folder
// is removed by the next write into that folder, and the emptied work folder
// with it: only the program's own temporaries, of this user. Files of other
// programs that look alike, anything of a running process, anything that
// isn't a plain file, and anything outside the work folder stay.
void FilesTest::leftoversOfKilledRunsAreSwept_data()
{
    // A name of the program's own shape is ".mimecraft-", a process id, "-", exactly 12 lowercase
    // hex digits, then ".tmp" or ".intent". Each row breaks one condition. The "../" rows resolve
    // into the parent folder, outside the work folder.
    QTest::addColumn<QString>("entry"); // in the work folder, unless it names a folder
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("swept");
    QTest::addColumn<bool>("unprivileged"); // run by a user other than process 1's
    // Computed once when the rows are built, so every row uses the same ended process id.
    const QString dead = QString::number(deadProcessId());
    const QString ours = ".mimecraft-" + dead + "-0123456789ab";
    QTest::newRow("a dead run's temporary") << ours + ".tmp"
                                            << "file" << true << false;
    QTest::newRow("a dead run's temporary outside the work folder") << "../" + ours + ".tmp"
                                                                    << "file" << false << false;
    QTest::newRow("a dead run's damaged record") << ours + ".intent"
                                                 << "file" << true << false;
    // process 1 always runs
    QTest::newRow("a running process's temporary") << ".mimecraft-1-0123456789ab.tmp"
                                                   << "file" << false << false;
    // A process of another user can't be signalled, but it runs all the same.
    QTest::newRow("a running process of another user") << ".mimecraft-1-0123456789ab.tmp"
                                                       << "file" << false << true;
    QTest::newRow("another program's look-alike") << ".notes." + dead + ".0123456789ab.tmp"
                                                  << "file" << false << false;
    QTest::newRow("a random part too short") << ".mimecraft-" + dead + "-0123456789a.tmp"
                                             << "file" << false << false;
    QTest::newRow("a random part not hex") << ".mimecraft-" + dead + "-0123456789aB.tmp"
                                           << "file" << false << false;
    QTest::newRow("no process id") << ".mimecraft--0123456789ab.tmp"
                                   << "file" << false << false;
    QTest::newRow("another ending") << ours + ".tmp~"
                                    << "file" << false << false;
    QTest::newRow("a link of our name") << ours + ".tmp"
                                        << "link" << false << false;
    QTest::newRow("a folder of our name") << ours + ".tmp"
                                          << "folder" << false << false;
    QTest::newRow("another user's temporary") << ours + ".tmp"
                                              << "other user" << false << false;
    QTest::newRow("a hidden file of the user") << "../.out.vpa.keep"
                                               << "file" << false << false;
}

void FilesTest::leftoversOfKilledRunsAreSwept()
{
    QFETCH(QString, entry);
    QFETCH(QString, kind);
    QFETCH(bool, swept);
    QFETCH(bool, unprivileged);
    if (unprivileged)
        MIMECRAFT_RUN_AS_UNPRIVILEGED_USER();
    QTemporaryDir dir;
    const QString work = dir.path() + "/.mimecraft-work";
    QVERIFY(QDir(dir.path()).mkdir(".mimecraft-work"));
    // A 0777 folder at this name is not used as the work folder, as workFolderNameTakenByOthers
    // shows, so 0700 makes this one the folder the write accepts.
    QCOMPARE(::chmod(s(work).c_str(), 0700), 0);
    const QString path = QDir::cleanPath(work + "/" + entry);
    if (kind == "link") {
        put(dir.path() + "/aim", "aim");
        QVERIFY(QFile::link(dir.path() + "/aim", path));
    } else if (kind == "folder") {
        // The folder is made inside work under the entry's own name.
        QVERIFY(QDir(work).mkdir(entry));
    } else {
        put(path, "left");
    }
    if (kind == "other user") {
        // Changing a file's owner needs root, so the row is skipped for anyone else. 65534 here is
        // only some uid and gid other than the runner's.
        if (::geteuid() != 0)
            QSKIP("only root can give a file to another user");
        QCOMPARE(::chown(s(path).c_str(), 65534, 65534), 0);
    }
    const QStringList beforeInWork = testing::everythingIn(work);
    const QStringList before = testing::everythingIn(dir.path());
    // The write goes to the parent folder, not into the work folder; any sweeping happens as part
    // of it.
    writeFileAtomically(s(dir.path() + "/out.vpa"), pattern(10));

    QStringList expectedInWork = beforeInWork;
    if (swept)
        expectedInWork.removeOne(entry);
    QStringList expected = before;
    // An emptied work folder must be gone. For a "../" row the work folder starts empty, so it
    // goes even though nothing was swept. Otherwise its remaining entries are checked.
    if (expectedInWork.isEmpty())
        expected.removeOne(".mimecraft-work"); // nothing left in it: it goes too
    else
        QCOMPARE(testing::everythingIn(work), expectedInWork);
    expected << "out.vpa";
    // Sorted because everythingIn's lists are compared with alphabetical literals throughout.
    expected.sort();
    QCOMPARE(testing::everythingIn(dir.path()), expected);
}

// Whatever else stands at the work folder's name is left alone, and the
// named entries go into the folder itself: a link (never followed), a file,
// a folder others may write to.
void FilesTest::workFolderNameTakenByOthers_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a link to a folder") << "link";
    QTest::newRow("a file") << "file";
    QTest::newRow("a folder open to everyone") << "open folder";
}

void FilesTest::workFolderNameTakenByOthers()
{
    QFETCH(QString, kind);
    // The link row points the work-folder name into elsewhere, which must stay empty, so the link
    // was never followed.
    QTemporaryDir dir, elsewhere;
    const QString work = dir.path() + "/.mimecraft-work";
    if (kind == "link") {
        QVERIFY(QFile::link(elsewhere.path(), work));
    } else if (kind == "file") {
        put(work, "someone's notes");
    } else {
        QVERIFY(QDir(dir.path()).mkdir(".mimecraft-work"));
        QCOMPARE(::chmod(s(work).c_str(), 0777), 0);
    }
    put(dir.path() + "/b.gif", "old b");
    const QMap<QString, QByteArray> before = testing::folderSnapshot(dir.path());

    // Several files together need an intent record and named temporaries.
    FolderWrite write(s(dir.path()));
    write.add("a.gif", pattern(100));
    write.add("b.gif", pattern(200));
    write.commit();

    QCOMPARE(testing::readFile(dir.path() + "/a.gif"), qb(pattern(100)));
    QCOMPARE(testing::readFile(dir.path() + "/b.gif"), qb(pattern(200)));
    // Only a.gif and b.gif may change, so the entry at the work-folder name is left exactly as it
    // stood.
    QMap<QString, QByteArray> expected = before;
    expected.insert("a.gif", "file " + qb(pattern(100)));
    expected.insert("b.gif", "file " + qb(pattern(200)));
    QCOMPARE(testing::folderSnapshot(dir.path()), expected);
    QCOMPARE(testing::everythingIn(elsewhere.path()), QStringList());
    if (kind == "open folder")
        QCOMPARE(testing::everythingIn(work), QStringList());
}

// A commit of several files killed at any step is finished by the next write
// into the folder: every file of it in place, nothing of it left beside them.
// The killed run's leavings are laid out as a run leaves them: the new files
// under its temporary names, the record of what goes where, and the files
// already put in place changed places with the old ones.
void FilesTest::interruptedCommitIsFinished_data()
{
    // The number of temporaries already exchanged with their targets when the run was killed: 0
    // means none, and 3 means all of them.
    QTest::addColumn<int>("placed");
    QTest::newRow("before the first file is in place") << 0;
    QTest::newRow("after the first file") << 1;
    QTest::newRow("after the second file") << 2;
    QTest::newRow("after every file, before the clean-up") << 3;
}

void FilesTest::interruptedCommitIsFinished()
{
    QFETCH(int, placed);
    QTemporaryDir dir;
    const auto at = [&](const QString &name) { return dir.path() + "/" + name; };
    put(at("a.gif"), "old a");
    put(at("c.wav"), "old c");
    put(at("other"), "someone else's");
    QVERIFY(QDir(dir.path()).mkdir(".mimecraft-work"));
    QCOMPARE(::chmod(s(at(".mimecraft-work")).c_str(), 0700), 0);
    // The prefix ends in 11 zeros, so appending one digit gives the 12 hex characters a sweepable
    // name needs, for example "…-000000000000.tmp" for i = 0 and "9.intent" for the record.
    const QString run =
        ".mimecraft-work/.mimecraft-" + QString::number(deadProcessId()) + "-00000000000";
    const QStringList names{"a.gif", "b.gif", "c.wav"};
    // After the header line, each line reads "R", the temporary's inode from stat, the temporary's
    // name without the work-folder part, the target name's length and the target name, for example
    // "R <inode> .mimecraft-<pid>-000000000001.tmp 5 b.gif".
    QByteArray record = "mimecraft intent 1\n";
    for (int i = 0; i < 3; ++i) {
        const QString temporary = run + QString::number(i) + ".tmp";
        put(at(temporary), qb(pattern(1000 * (i + 1))));
        struct stat st {};
        QCOMPARE(::stat(s(at(temporary)).c_str(), &st), 0);
        record += "R " + QByteArray::number(qulonglong(st.st_ino)) + " "
                  + temporary.section('/', 1).toUtf8() + " " + QByteArray::number(names[i].size())
                  + " " + names[i].toUtf8() + "\n";
    }
    put(at(run + "9.intent"), record);
    // This copies what the run does. RENAME_EXCHANGE swaps with an existing a.gif or c.wav,
    // leaving the old content under the temporary name; b.gif does not exist yet and gets a plain
    // rename. With placed = 2, the work folder then holds "old a", nothing for b.gif, and the new
    // c.wav.
    for (int i = 0; i < placed; ++i) {
        const std::string from = s(at(run + QString::number(i) + ".tmp")), to = s(at(names[i]));
        const bool there = QFileInfo::exists(at(names[i]));
        QCOMPARE(
            ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), there ? RENAME_EXCHANGE : 0),
            0);
    }

    {
        // Constructing a FolderWrite on the folder and destroying it uncommitted is enough to
        // finish the killed commit.
        FolderWrite next(s(dir.path()));
    }
    // The new files are in place, while "other", which the record does not name, is untouched; the
    // work folder, record and old contents are all gone.
    QCOMPARE(testing::everythingIn(dir.path()), (QStringList{"a.gif", "b.gif", "c.wav", "other"}));
    for (int i = 0; i < 3; ++i)
        QCOMPARE(testing::readFile(at(names[i])), qb(pattern(1000 * (i + 1))));
    QCOMPARE(testing::readFile(at("other")), QByteArray("someone else's"));
}

// Runs the slots without creating a Qt application object.
QTEST_APPLESS_MAIN(FilesTest)
#include "tst_files.moc"
