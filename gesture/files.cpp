// Whole-file reads and writes, the existence test and the atomic replacement
// of a file, on POSIX calls so that every failure carries its error number.
#include "files.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <random>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "errors.h"

namespace mimecraft {

namespace {

// The last component of a path ("" when the path ends in a slash).
std::string baseName(const std::string &path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string folderOf(const std::string &path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

class Fd {
public:
    explicit Fd(int fd)
        : fd_(fd)
    {}
    ~Fd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    int get() const { return fd_; }
    // Closes now and reports close's own failure (a delayed write error).
    int close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd);
    }

private:
    int fd_;
};

// Opens an existing file for reading; a directory, device, pipe or socket is
// refused with error 75 (never blocks on a pipe).
int openForReading(const std::string &path)
{
    if (path.empty())
        throw errorFromErrno(ENOENT);
    int fd;
    do {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        throw errorFromErrno(errno, path);
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        const int err = errno;
        ::close(fd);
        throw errorFromErrno(err, path);
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(fd);
        if (S_ISDIR(st.st_mode))
            throw errorFromErrno(EISDIR, path);
        throw MimeError(ErrPathFileAccess);
    }
    return fd;
}

void writeAll(int fd, std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw errorFromErrno(errno);
        }
        if (n == 0)
            throw errorFromErrno(ENOSPC);
        done += static_cast<std::size_t>(n);
    }
}

std::string temporaryNameFor(const std::string &target)
{
    static std::atomic<unsigned> counter{0};
    thread_local std::mt19937_64 rng{
        std::random_device{}()
        ^ static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, "%08llx%04x",
                  static_cast<unsigned long long>(rng() & 0xFFFFFFFFull),
                  (counter.fetch_add(1) ^ static_cast<unsigned>(::getpid())) & 0xFFFFu);
    std::string folder = folderOf(target);
    std::string name = baseName(target);
    if (name.size() > 200)
        name.resize(200);
    return (folder == "/" ? std::string("/") : folder + "/") + "." + name + "." + suffix + ".tmp";
}

} // namespace

bool fileExists(const std::string &path)
{
    if (path.empty())
        return false;
    const std::string name = baseName(path);
    if (name.empty() || name.front() == '.')
        return false;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return false;
    return S_ISREG(st.st_mode);
}

bool regularFileAt(const std::string &path)
{
    struct stat st {};
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::uint64_t fileLength(const std::string &path)
{
    if (path.empty())
        throw errorFromErrno(ENOENT);
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        throw errorFromErrno(errno, path);
    if (S_ISDIR(st.st_mode))
        throw errorFromErrno(EISDIR, path);
    if (!S_ISREG(st.st_mode))
        throw MimeError(ErrPathFileAccess);
    return static_cast<std::uint64_t>(st.st_size);
}

Bytes readWholeFile(const std::string &path)
{
    Fd fd(openForReading(path));
    struct stat st {};
    Bytes data;
    if (::fstat(fd.get(), &st) == 0 && st.st_size > 0)
        data.reserve(static_cast<std::size_t>(st.st_size));
    // Read to the end rather than trusting the size: the file may change.
    std::uint8_t chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw errorFromErrno(errno, path);
        }
        if (n == 0)
            break;
        data.insert(data.end(), chunk, chunk + n);
    }
    return data;
}

void writeFileAtomically(const std::string &path, std::span<const std::uint8_t> bytes)
{
    if (path.empty())
        throw errorFromErrno(ENOENT);

    // A link is followed so that the file it names is replaced, not the link.
    std::string target = path;
    struct stat lst {};
    if (::lstat(path.c_str(), &lst) == 0 && S_ISLNK(lst.st_mode)) {
        if (char *resolved = ::realpath(path.c_str(), nullptr)) {
            target = resolved;
            std::free(resolved);
        }
    }
    struct stat old {};
    const bool hadOld = ::stat(target.c_str(), &old) == 0;
    if (hadOld && S_ISDIR(old.st_mode))
        throw errorFromErrno(EISDIR, target);
    // Renaming over a file needs only the folder's write permission; a file
    // that may not be written to is refused, as opening it for writing would.
    if (hadOld && ::access(target.c_str(), W_OK) != 0)
        throw errorFromErrno(errno, target);

    // A new, uniquely named file next to the target; the mode 0666 is
    // narrowed by the umask, or the old file's permission bits are kept.
    std::string temp;
    int rawFd = -1;
    for (int attempt = 0; attempt < 100 && rawFd < 0; ++attempt) {
        temp = temporaryNameFor(target);
        rawFd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (rawFd < 0 && errno != EEXIST && errno != EINTR)
            throw errorFromErrno(errno, target);
    }
    if (rawFd < 0)
        throw errorFromErrno(EEXIST, target);

    Fd fd(rawFd);
    try {
        if (hadOld && S_ISREG(old.st_mode))
            ::fchmod(fd.get(), old.st_mode & 07777); // best effort: keep the old bits
        writeAll(fd.get(), bytes);
        if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != EROFS)
            throw errorFromErrno(errno, target);
        if (fd.close() != 0)
            throw errorFromErrno(errno, target);
        if (::rename(temp.c_str(), target.c_str()) != 0)
            throw errorFromErrno(errno, target);
    } catch (...) {
        ::unlink(temp.c_str());
        throw;
    }

    // Make the new name durable too (best effort).
    const int dirFd = ::open(folderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}

void writeWholeFile(const std::string &path, std::span<const std::uint8_t> bytes)
{
    if (path.empty())
        throw errorFromErrno(ENOENT);
    int rawFd;
    do {
        rawFd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666);
    } while (rawFd < 0 && errno == EINTR);
    if (rawFd < 0)
        throw errorFromErrno(errno, path);
    Fd fd(rawFd);
    writeAll(fd.get(), bytes);
    if (fd.close() != 0)
        throw errorFromErrno(errno, path);
}

} // namespace mimecraft
