// Whole-file reads and writes, the existence test and the atomic replacement
// of a file, on the POSIX layer so that every failure carries its error number.
#include "files.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <random>

#include "errors.h"
#include "posix_file.h"

namespace mimecraft {

namespace {

using posix::EntryStatus;
using posix::EntryType;
using posix::FileHandle;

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

// Opens an existing file for reading; a directory, device, pipe or socket is
// refused with error 75 (never blocks on a pipe).
FileHandle openForReading(const std::string &path)
{
    if (path.empty())
        throw errorFromErrno(ENOENT);
    FileHandle fd;
    if (const int err = posix::openForReading(path, fd))
        throw errorFromErrno(err, path);
    EntryStatus st;
    if (const int err = posix::statusOf(fd, st))
        throw errorFromErrno(err, path);
    if (st.type != EntryType::Regular) {
        if (st.type == EntryType::Directory)
            throw errorFromErrno(EISDIR, path);
        throw MimeError(ErrPathFileAccess);
    }
    return fd;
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
                  (counter.fetch_add(1) ^ static_cast<unsigned>(posix::processId())) & 0xFFFFu);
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
    EntryStatus st;
    return posix::statusOf(path, st) == 0 && st.type == EntryType::Regular;
}

bool regularFileAt(const std::string &path)
{
    EntryStatus st;
    return !path.empty() && posix::statusOf(path, st) == 0 && st.type == EntryType::Regular;
}

std::uint64_t fileLength(const std::string &path)
{
    if (path.empty())
        throw errorFromErrno(ENOENT);
    EntryStatus st;
    if (const int err = posix::statusOf(path, st))
        throw errorFromErrno(err, path);
    if (st.type == EntryType::Directory)
        throw errorFromErrno(EISDIR, path);
    if (st.type != EntryType::Regular)
        throw MimeError(ErrPathFileAccess);
    return st.size;
}

Bytes readWholeFile(const std::string &path)
{
    const FileHandle fd = openForReading(path);
    EntryStatus st;
    Bytes data;
    if (posix::statusOf(fd, st) == 0 && st.size > 0)
        data.reserve(static_cast<std::size_t>(st.size));
    // Read to the end rather than trusting the size: the file may change.
    std::uint8_t chunk[65536];
    for (;;) {
        std::size_t got = 0;
        if (const int err = posix::readSome(fd, chunk, sizeof chunk, got))
            throw errorFromErrno(err, path);
        if (got == 0)
            break;
        data.insert(data.end(), chunk, chunk + got);
    }
    return data;
}

void writeFileAtomically(const std::string &path, std::span<const std::uint8_t> bytes)
{
    if (path.empty())
        throw errorFromErrno(ENOENT);

    // A link is followed so that the file it names is replaced, not the link.
    std::string target = path;
    EntryStatus entry;
    if (posix::statusOf(path, entry, false) == 0 && entry.type == EntryType::Link) {
        if (std::string resolved = posix::resolvedPath(path); !resolved.empty())
            target = resolved;
    }
    EntryStatus old;
    const bool hadOld = posix::statusOf(target, old) == 0;
    if (hadOld && old.type == EntryType::Directory)
        throw errorFromErrno(EISDIR, target);
    // Renaming over a file needs only the folder's write permission; a file
    // that may not be written to is refused, as opening it for writing would.
    if (hadOld) {
        if (const int err = posix::writeAccess(target))
            throw errorFromErrno(err, target);
    }

    // A new, uniquely named file next to the target; the mode 0666 is
    // narrowed by the umask, or the old file's permission bits are kept.
    std::string temp;
    FileHandle fd;
    for (int attempt = 0; attempt < 100 && !fd.isOpen(); ++attempt) {
        temp = temporaryNameFor(target);
        const int err = posix::createNew(temp, 0666, fd);
        if (err != 0 && err != EEXIST && err != EINTR)
            throw errorFromErrno(err, target);
    }
    if (!fd.isOpen())
        throw errorFromErrno(EEXIST, target);

    try {
        if (hadOld && old.type == EntryType::Regular)
            posix::changeMode(fd, old.mode); // best effort: keep the old bits
        if (const int err = posix::writeAll(fd, bytes))
            throw errorFromErrno(err);
        if (const int err = posix::syncFile(fd); err != 0 && err != EINVAL && err != EROFS)
            throw errorFromErrno(err, target);
        if (const int err = fd.close())
            throw errorFromErrno(err, target);
        if (const int err = posix::renameEntry(temp, target))
            throw errorFromErrno(err, target);
    } catch (...) {
        posix::removeEntry(temp);
        throw;
    }

    // Make the new name durable too (best effort).
    FileHandle folder;
    if (posix::openFolder(folderOf(target), folder) == 0)
        posix::syncFile(folder);
}

void writeWholeFile(const std::string &path, std::span<const std::uint8_t> bytes)
{
    if (path.empty())
        throw errorFromErrno(ENOENT);
    FileHandle fd;
    if (const int err = posix::createOrTruncate(path, 0666, fd))
        throw errorFromErrno(err, path);
    if (const int err = posix::writeAll(fd, bytes))
        throw errorFromErrno(err);
    if (const int err = fd.close())
        throw errorFromErrno(err, path);
}

} // namespace mimecraft
