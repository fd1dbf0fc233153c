// SPDX-License-Identifier: GPL-3.0-or-later
// The thin layer over the POSIX file calls: retries on interruption, close on
// every path, errno values handed back as they are.
#include "posix_file.h"

#include <cerrno>
#include <limits>
#include <utility>

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mimecraft::posix {

namespace {

// errno can still be 0 after some failed calls, so EIO is given instead and a failure never reads
// as the success value 0.
int lastError()
{
    return errno != 0 ? errno : EIO;
}

void fill(const struct stat &st, EntryStatus &status)
{
    // S_ISLNK can only be true when the status came from lstat or AT_SYMLINK_NOFOLLOW. Anything
    // that is not a file, folder or link (a pipe, socket or device) is Other.
    if (S_ISREG(st.st_mode))
        status.type = EntryType::Regular;
    else if (S_ISDIR(st.st_mode))
        status.type = EntryType::Directory;
    else if (S_ISLNK(st.st_mode))
        status.type = EntryType::Link;
    else
        status.type = EntryType::Other;
    // A negative size is reported as 0, so the unsigned field can't wrap round to a huge value.
    status.size = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    // The mask keeps the permission bits with set-user-id, set-group-id and sticky, and drops the
    // file type bits already read into type.
    status.mode = static_cast<unsigned>(st.st_mode & 07777);
    status.owner = static_cast<unsigned>(st.st_uid);
    status.inode = static_cast<std::uint64_t>(st.st_ino);
    status.device = static_cast<std::uint64_t>(st.st_dev);
}

// Opens `path` relative to the folder `at` (AT_FDCWD: the working folder),
// again after an interruption.
int openRetrying(int at, const char *path, int flags, unsigned mode, FileHandle &file)
{
    int fd;
    // The open is repeated while it fails with EINTR, so a signal arriving during a slow open does
    // not count as a failure.
    do {
        fd = ::openat(at, path, flags, static_cast<mode_t>(mode));
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return lastError();
    // The handle is replaced only on success; on failure `file` keeps whatever it held before.
    file = FileHandle(fd);
    return 0;
}

} // namespace

FileHandle::~FileHandle()
{
    // A default or moved-from handle holds -1 and is not closed.
    if (fd_ >= 0)
        ::close(fd_);
}

// The moved-from handle is left at -1, so only one of the two ever closes the descriptor.
FileHandle::FileHandle(FileHandle &&other) noexcept
    : fd_(std::exchange(other.fd_, -1))
{}

FileHandle &FileHandle::operator=(FileHandle &&other) noexcept
{
    // Self-assignment is skipped; otherwise the descriptor would be closed and then kept as the
    // new value.
    if (this != &other) {
        // The descriptor held is closed before the other's is taken, so it doesn't leak.
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

int FileHandle::close()
{
    // The handle is emptied before the close is attempted, so even when close fails the destructor
    // won't close the descriptor a second time.
    const int fd = std::exchange(fd_, -1);
    // An empty or already closed handle gives EBADF without a system call.
    if (fd < 0)
        return EBADF;
    return ::close(fd) == 0 ? 0 : lastError();
}

int statusOf(const std::string &path, EntryStatus &status, bool followLinks)
{
    // The status is reset first, so any failure leaves type Missing with all fields zero.
    status = EntryStatus{};
    struct stat st {};
    // lstat reports a link as itself; stat reports what it leads to and fails with ENOENT for a
    // dangling link.
    const int rc = followLinks ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st);
    if (rc != 0)
        return lastError();
    fill(st, status);
    return 0;
}

int statusOf(const FileHandle &file, EntryStatus &status)
{
    status = EntryStatus{};
    struct stat st {};
    if (::fstat(file.get(), &st) != 0)
        return lastError();
    fill(st, status);
    return 0;
}

int openForReading(const std::string &path, FileHandle &file)
{
    // O_NONBLOCK keeps an open of a FIFO from waiting for a writer. O_NOCTTY stops a terminal from
    // becoming the controlling one. O_CLOEXEC keeps the descriptor out of programs started later.
    return openRetrying(AT_FDCWD, path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0,
                        file);
}

int readSome(const FileHandle &file, std::uint8_t *buffer, std::size_t size, std::size_t &got)
{
    got = 0;
    for (;;) {
        // One read call: a short count is returned as it is, and 0 means the end of the file (or a
        // size of 0).
        const ssize_t n = ::read(file.get(), buffer, size);
        if (n >= 0) {
            got = static_cast<std::size_t>(n);
            return 0;
        }
        // Only EINTR is retried; any other error ends the call with got still 0.
        if (errno != EINTR)
            return lastError();
    }
}

int readSomeAt(const FileHandle &file, std::uint64_t offset, std::uint8_t *buffer, std::size_t size,
               std::size_t &got)
{
    got = 0;
    // An offset off_t can't hold lies past any possible end, so it reads as the end of the file
    // (got 0) rather than as an error.
    if (offset > std::uint64_t(std::numeric_limits<off_t>::max()))
        return 0; // past any end: nothing there
    for (;;) {
        // pread leaves the file position alone, so this can be used on a handle that readSome also
        // reads from.
        const ssize_t n = ::pread(file.get(), buffer, size, off_t(offset));
        if (n >= 0) {
            got = static_cast<std::size_t>(n);
            return 0;
        }
        if (errno != EINTR)
            return lastError();
    }
}

int writeAll(const FileHandle &file, std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        // Each pass writes what is left from `done`. Example: for 10 bytes, a first write taking 6
        // makes the next pass ask for the remaining 4 from byte 6.
        const ssize_t n = ::write(file.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return lastError();
        }
        // A write of 0 bytes on a non-empty request would loop forever, so it is reported as
        // ENOSPC.
        if (n == 0)
            return ENOSPC;
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

int changeMode(const FileHandle &file, unsigned mode)
{
    return ::fchmod(file.get(), static_cast<mode_t>(mode)) == 0 ? 0 : lastError();
}

int syncFile(const FileHandle &file)
{
    return ::fsync(file.get()) == 0 ? 0 : lastError();
}

int openFolder(const std::string &path, FileHandle &folder)
{
    // O_DIRECTORY makes the open fail with ENOTDIR when the path is not a folder. Without
    // O_NOFOLLOW, a link to a folder is followed.
    return openRetrying(AT_FDCWD, path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0, folder);
}

int statusAt(const FileHandle &folder, const std::string &name, EntryStatus &status,
             bool followLinks)
{
    status = EntryStatus{};
    struct stat st {};
    // With followLinks false, AT_SYMLINK_NOFOLLOW reports a link as Link rather than as its
    // target.
    if (::fstatat(folder.get(), name.c_str(), &st, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) != 0)
        return lastError();
    fill(st, status);
    return 0;
}

int openForReadingAt(const FileHandle &folder, const std::string &name, FileHandle &file)
{
    // O_NOFOLLOW makes the open fail (ELOOP) when the entry is a link, unlike openForReading.
    return openRetrying(folder.get(), name.c_str(),
                        O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW, 0, file);
}

int writeAccessAt(const FileHandle &folder, const std::string &name)
{
    // AT_SYMLINK_NOFOLLOW checks the entry itself, not a link's target. Without AT_EACCESS, the
    // check uses the real user and group ids.
    return ::faccessat(folder.get(), name.c_str(), W_OK, AT_SYMLINK_NOFOLLOW) == 0 ? 0
                                                                                   : lastError();
}

int createUnnamedIn(const FileHandle &folder, unsigned mode, FileHandle &file)
{
    // O_TMPFILE opens the folder itself ("." relative to it) and creates in it a file with `mode`
    // and no name.
    return openRetrying(folder.get(), ".", O_TMPFILE | O_WRONLY | O_CLOEXEC | O_NOCTTY, mode, file);
}

int linkUnnamed(const FileHandle &file, const FileHandle &folder, const std::string &name)
{
    // Linking the descriptor's /proc path with AT_SYMLINK_FOLLOW names the file it refers to, not
    // the /proc entry.
    const std::string self = "/proc/self/fd/" + std::to_string(file.get());
    if (::linkat(AT_FDCWD, self.c_str(), folder.get(), name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    const int err = lastError();
    // Without /proc, a caller allowed to link by handle still can.
    if (err == ENOENT && ::linkat(file.get(), "", folder.get(), name.c_str(), AT_EMPTY_PATH) == 0)
        return 0;
    // When both attempts fail, or the first fails with anything but ENOENT, the error from the
    // /proc attempt is returned.
    return err;
}

int createNewAt(const FileHandle &folder, const std::string &name, unsigned mode, FileHandle &file)
{
    return openRetrying(folder.get(), name.c_str(),
                        O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, mode,
                        file);
}

int openFolderAt(const FileHandle &folder, const std::string &name, bool create, FileHandle &sub)
{
    // O_NOFOLLOW with O_DIRECTORY makes the open fail when a link stands at `name`, so only the
    // entry itself is ever used as the folder.
    constexpr int Flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
    int err = openRetrying(folder.get(), name.c_str(), Flags, 0, sub);
    // Any result but ENOENT (success included) is final; a folder is made only when nothing stands
    // there and create was asked for.
    if (err != ENOENT || !create)
        return err;
    // EEXIST is accepted because an entry may appear between the failed open and mkdirat; the
    // second open then decides whether it is a usable folder.
    if (::mkdirat(folder.get(), name.c_str(), 0700) != 0 && errno != EEXIST)
        return lastError();
    // The reopen uses the same flags, so a link or file that appeared there meanwhile still fails.
    return openRetrying(folder.get(), name.c_str(), Flags, 0, sub);
}

int removeFolderAt(const FileHandle &folder, const std::string &name)
{
    return ::unlinkat(folder.get(), name.c_str(), AT_REMOVEDIR) == 0 ? 0 : lastError();
}

int renameAt(const FileHandle &fromFolder, const std::string &from, const FileHandle &toFolder,
             const std::string &to, RenameMode mode)
{
#if defined(RENAME_NOREPLACE)
    unsigned flags = 0;
    // Replace leaves flags at 0 and so uses plain renameat.
    if (mode == RenameMode::NoReplace)
        flags = RENAME_NOREPLACE;
    else if (mode == RenameMode::Exchange)
        flags = RENAME_EXCHANGE;
    const int rc =
        flags == 0 ? ::renameat(fromFolder.get(), from.c_str(), toFolder.get(), to.c_str())
                   : ::renameat2(fromFolder.get(), from.c_str(), toFolder.get(), to.c_str(), flags);
    return rc == 0 ? 0 : lastError();
#else
    // A C library without renameat2 (the browser build's): the two careful
    // modes are missing as on a file system that can't do them.
    if (mode != RenameMode::Replace)
        return ENOSYS;
    return ::renameat(fromFolder.get(), from.c_str(), toFolder.get(), to.c_str()) == 0
               ? 0
               : lastError();
#endif
}

int linkAt(const FileHandle &fromFolder, const std::string &from, const FileHandle &toFolder,
           const std::string &to)
{
    return ::linkat(fromFolder.get(), from.c_str(), toFolder.get(), to.c_str(), 0) == 0
               ? 0
               : lastError();
}

int removeAt(const FileHandle &folder, const std::string &name)
{
    return ::unlinkat(folder.get(), name.c_str(), 0) == 0 ? 0 : lastError();
}

int namesIn(const FileHandle &folder, std::vector<std::string> &names, std::string_view prefix)
{
    names.clear();
    // A second descriptor for the same folder is opened because fdopendir takes over the one it is
    // given and closedir closes it; the caller's handle stays open.
    const int copy = ::openat(folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (copy < 0)
        return lastError();
    DIR *dir = ::fdopendir(copy);
    if (!dir) {
        // fdopendir failed and did not take the descriptor, so it is closed here.
        const int err = lastError();
        ::close(copy);
        return err;
    }
    while (const dirent *entry = ::readdir(dir)) {
        const std::string_view name = entry->d_name;
        // The substr of a name shorter than the prefix is shorter than the prefix and never equal
        // to it; an empty prefix matches every name.
        if (name != "." && name != ".." && name.substr(0, prefix.size()) == prefix)
            names.emplace_back(name);
    }
    ::closedir(dir);
    return 0;
}

bool processExists(long pid)
{
    // Signal 0 sends nothing and only checks. A failure other than ESRCH, such as EPERM for
    // another user's process, still means the process exists.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH;
}

long processId()
{
    return static_cast<long>(::getpid());
}

unsigned userId()
{
    // The effective user id, the one that owns the files this process creates.
    return static_cast<unsigned>(::geteuid());
}

} // namespace mimecraft::posix
