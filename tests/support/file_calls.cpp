// SPDX-License-Identifier: GPL-3.0-or-later
// The stand-ins for the C library's fsync, fdatasync and open calls. They go
// to the kernel directly (syscall), so that they work the same whichever
// library would otherwise have answered.
#undef _FORTIFY_SOURCE // open and openat are defined here, not wrapped

#include "tests/support/file_calls.h"

#include <atomic>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

std::atomic<int> fileSyncs{0};
std::atomic<int> folderSyncs{0};

int refusedWith()
{
    static const int fromEnvironment = [] {
        const char *value = std::getenv("MIMECRAFT_TEST_UNNAMED_FILES");
        return value && std::strcmp(value, "refused") == 0 ? EOPNOTSUPP : 0;
    }();
    return fromEnvironment;
}

std::atomic<int> refusal{-1}; // -1: as the environment says

void countSync(int fd)
{
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))
        ++folderSyncs;
    else
        ++fileSyncs;
}

int openAt(int folder, const char *path, int flags, mode_t mode)
{
    if ((flags & O_TMPFILE) == O_TMPFILE) {
        const int error = refusal.load() >= 0 ? refusal.load() : refusedWith();
        if (error != 0) {
            errno = error;
            return -1;
        }
    }
    return int(::syscall(SYS_openat, folder, path, flags, mode));
}

// The mode argument is there only when the flags create a file.
mode_t modeArgument(int flags, va_list args)
{
    if ((flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE)
        return mode_t(va_arg(args, unsigned));
    return 0;
}

} // namespace

namespace mimecraft::testing {

void startCountingSyncs()
{
    fileSyncs = 0;
    folderSyncs = 0;
}

SyncCount syncsCounted()
{
    return SyncCount{fileSyncs.load(), folderSyncs.load()};
}

void refuseUnnamedFiles(int error)
{
    refusal = error;
}

} // namespace mimecraft::testing

extern "C" {

int fsync(int fd)
{
    countSync(fd);
    return int(::syscall(SYS_fsync, fd));
}

int fdatasync(int fd)
{
    countSync(fd);
    return int(::syscall(SYS_fdatasync, fd));
}

int openat(int folder, const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    return openAt(folder, path, flags, mode);
}

int openat64(int folder, const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    return openAt(folder, path, flags, mode);
}

int open(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    return openAt(AT_FDCWD, path, flags, mode);
}

int open64(const char *path, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeArgument(flags, args);
    va_end(args);
    return openAt(AT_FDCWD, path, flags, mode);
}

} // extern "C"
