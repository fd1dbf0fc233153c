// SPDX-License-Identifier: GPL-3.0-or-later
// The operating system's file calls, in one place. The rest of the core works
// with these few operations and never includes a system header: every call
// reports failure as the errno value it ended in (0 for success), which the
// callers turn into the program's error numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mimecraft::posix {

// An open file or folder, closed when it goes out of scope.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(int fd)
        : fd_(fd)
    {}
    ~FileHandle();
    FileHandle(FileHandle &&other) noexcept;
    FileHandle &operator=(FileHandle &&other) noexcept;
    FileHandle(const FileHandle &) = delete;
    FileHandle &operator=(const FileHandle &) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int get() const { return fd_; }
    // Closes now and gives close's own result (a delayed write error shows
    // here): 0 or an errno value.
    int close();

private:
    int fd_ = -1;
};

enum class EntryType { Missing, Regular, Directory, Link, Other };

struct EntryStatus {
    EntryType type = EntryType::Missing;
    std::uint64_t size = 0;
    unsigned mode = 0;        // permission bits
    unsigned owner = 0;       // the owning user's id
    std::uint64_t inode = 0;  // which file it is on its file system
    std::uint64_t device = 0; // the file system it is on
};

// The status of the entry at path, after following links (a dangling link is
// Missing) or of the entry itself (a link is Link). Returns 0 or an errno
// value; a missing entry gives ENOENT with type Missing.
int statusOf(const std::string &path, EntryStatus &status, bool followLinks = true);
int statusOf(const FileHandle &file, EntryStatus &status);

// Opens an existing file for reading without blocking on a pipe and without
// becoming its terminal. Returns 0 or an errno value.
int openForReading(const std::string &path, FileHandle &file);

// Reads up to `size` bytes (retrying on interruption); `got` is 0 at the end.
int readSome(const FileHandle &file, std::uint8_t *buffer, std::size_t size, std::size_t &got);
// The same at `offset` from the start, leaving the file's position where it was.
int readSomeAt(const FileHandle &file, std::uint64_t offset, std::uint8_t *buffer, std::size_t size,
               std::size_t &got);

// Writes every byte (retrying on interruption and short writes).
int writeAll(const FileHandle &file, std::span<const std::uint8_t> bytes);

int changeMode(const FileHandle &file, unsigned mode);
int syncFile(const FileHandle &file);

// Operations inside one open folder: `name` is a single entry of that folder,
// so that a path too long to be named whole still works.

// Opens a folder (following a link to it).
int openFolder(const std::string &path, FileHandle &folder);

int statusAt(const FileHandle &folder, const std::string &name, EntryStatus &status,
             bool followLinks);

// Opens the entry `name` of the folder for reading, as openForReading, but
// never through a link.
int openForReadingAt(const FileHandle &folder, const std::string &name, FileHandle &file);

// 0 when the calling user may write to the entry, else an errno value.
int writeAccessAt(const FileHandle &folder, const std::string &name);

// Opens the folder `name` inside `folder`, never through a link; with
// `create`, makes it first (only its owner may use it) when nothing stands
// there.
int openFolderAt(const FileHandle &folder, const std::string &name, bool create, FileHandle &sub);

// Removes the folder `name` inside `folder` when it is empty (ENOTEMPTY or
// EEXIST otherwise).
int removeFolderAt(const FileHandle &folder, const std::string &name);

// A new file without a name in the folder (O_TMPFILE), open for writing; it
// disappears with its handle unless linked. EOPNOTSUPP, EISDIR or EINVAL when
// the file system can't make one.
int createUnnamedIn(const FileHandle &folder, unsigned mode, FileHandle &file);

// Gives an unnamed file the name `name` in the folder; EEXIST when an entry
// (a dangling link included) already stands there.
int linkUnnamed(const FileHandle &file, const FileHandle &folder, const std::string &name);

// Creates a new named file that must not exist yet (mode narrowed by the
// umask).
int createNewAt(const FileHandle &folder, const std::string &name, unsigned mode, FileHandle &file);

enum class RenameMode {
    Replace,   // whatever stands at `to` is replaced
    NoReplace, // EEXIST when an entry stands at `to`
    Exchange,  // the two entries change places (both must exist)
};
// Moves the entry `from` of one folder to `to` in another (or the same) folder
// of the same file system. EINVAL or ENOSYS when the file system can't do
// NoReplace or Exchange.
int renameAt(const FileHandle &fromFolder, const std::string &from, const FileHandle &toFolder,
             const std::string &to, RenameMode mode);

// A second name for the entry `from` itself (a link is not followed).
int linkAt(const FileHandle &fromFolder, const std::string &from, const FileHandle &toFolder,
           const std::string &to);

int removeAt(const FileHandle &folder, const std::string &name);

// The names in the folder that begin with `prefix` ("." and ".." left out).
int namesIn(const FileHandle &folder, std::vector<std::string> &names,
            std::string_view prefix = {});

// False only when no process of that id exists.
bool processExists(long pid);

// This process's id (part of the names of named temporaries).
long processId();

// The user this process acts as (the owner of the files it creates).
unsigned userId();

} // namespace mimecraft::posix
