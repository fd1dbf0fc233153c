// The operating system's file calls, in one place. The rest of the core works
// with these few operations and never includes a system header: every call
// reports failure as the errno value it ended in (0 for success), which the
// callers turn into the program's error numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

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
    unsigned mode = 0; // permission bits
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

// Writes every byte (retrying on interruption and short writes).
int writeAll(const FileHandle &file, std::span<const std::uint8_t> bytes);

// Creates a new file that must not exist yet (mode narrowed by the umask).
int createNew(const std::string &path, unsigned mode, FileHandle &file);

// Opens a file for writing, creating it or cutting it to nothing.
int createOrTruncate(const std::string &path, unsigned mode, FileHandle &file);

int changeMode(const FileHandle &file, unsigned mode);
int syncFile(const FileHandle &file);
int renameEntry(const std::string &from, const std::string &to);
int removeEntry(const std::string &path);

// Opens a folder (for syncing it after a rename).
int openFolder(const std::string &path, FileHandle &folder);

// The absolute path with every link resolved; empty when it can't be resolved.
std::string resolvedPath(const std::string &path);

// 0 when the calling user may write to the file, else an errno value.
int writeAccess(const std::string &path);

// This process's id (part of the names of named temporaries).
long processId();

} // namespace mimecraft::posix
