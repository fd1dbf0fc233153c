// SPDX-License-Identifier: GPL-3.0-or-later
// File operations of the core: the existence test, lengths, bounded reads and
// the one safe-write routine through which every file of the program and of
// mimecraft-cli is written.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "errors.h"
#include "posix_file.h"

namespace mimecraft {

using Bytes = std::vector<std::uint8_t>;

// A file "exists" when the name is a regular file (after following links)
// whose own name does not start with "." (a hidden file). Directories,
// devices, sockets and an empty name don't count.
bool fileExists(const std::string &path);

// True when a regular file (after following links) stands at path, whatever
// its name: the test for "would writing here replace a file".
bool regularFileAt(const std::string &path);

// True when writing to path without replacing would find an entry there: a
// file (hidden ones too) or a link, wherever it points (a write replaces the
// link itself). A folder doesn't count (writing there fails anyway).
bool entryStandsAt(const std::string &path);

// Opens an input for reading without ever waiting (a pipe with no writer is
// not waited on) and refuses at once what isn't a regular file: a folder with
// the system's "Is a directory", a pipe, device or socket with 75. Throws
// MimeError naming path. For a reader that needs the descriptor itself.
posix::FileHandle openInputFile(const std::string &path);

// Length in bytes; throws MimeError with the file error (53, 70, 75, 76...).
std::uint64_t fileLength(const std::string &path);

// Reads the file, but never more than limit + 1 bytes: a result longer than
// `limit` tells the caller the file is too big, however it grew meanwhile.
// Memory follows what is read, not what the file claims. Throws MimeError.
Bytes readFileAtMost(const std::string &path, std::size_t limit);

// Reads a file only when it begins with `magic`: when it doesn't (or is
// shorter), nothing past those first bytes is read and the answer is nullopt.
// Otherwise at most limit + 1 bytes, as readFileAtMost. Throws MimeError.
std::optional<Bytes> readFileStartingWith(const std::string &path, std::string_view magic,
                                          std::size_t limit);

// The same reading into a buffer kept from call to call, so that reading many
// files allocates nothing: the bytes read are the first ones of `buffer`
// (which may be longer), as many as the answer says. A file small enough to
// be anything of ours is read in one go, magic and all.
std::optional<std::size_t> readFileStartingWith(const std::string &path, std::string_view magic,
                                                std::size_t limit, Bytes &buffer);

// Reads the whole file; throws MimeError on failure. Only for files whose
// size the program controls: user input goes through readFileAtMost.
Bytes readWholeFile(const std::string &path);

// Thrown by a write that may not replace (ExistingFile::Keep) when an entry
// already stands at the target: error 58, "File already exists".
class FileExistsError : public MimeError {
public:
    explicit FileExistsError(const std::string &path);
};

// What a write does with an entry already standing at its target.
enum class ExistingFile {
    Replace, // the entry is replaced whole (a file, or the link itself)
    Keep,    // the file is created only if nothing stands there yet, in one
             // step; otherwise FileExistsError and nothing changes
};

// Whether a write waits for the disk. Either way the target holds its old
// content or exactly the new bytes, never a mix, for anyone reading it.
enum class Durability {
    Synced, // the new content and its name are synced to the disk before the
            // write returns, so that they survive a crash of the machine
    Cache,  // no syncs: for a file that is simply made again when it is lost
            // (a thumbnail a file manager asks for once per file, where the
            // two syncs would cost more than all of the drawing)
};

// Writes several files into one folder as one step: every file is first
// written in full, unnamed (O_TMPFILE where the file system allows, else a
// hidden named temporary), and synced once; commit() then puts them all in
// place, each replacing the directory entry of its name (a link standing
// there is replaced, never written through), and syncs the folder once. When
// anything fails, the folder is left as it was: entries already replaced get
// their old content back. Before several files are put in place, an intent
// record listing them is put in the folder; a run killed at any moment thus
// leaves either none of its files in place or a record from which the next
// write into the folder (FolderWrite's constructor) puts the rest in place,
// so that the folder never keeps a mix of old and new. That next write also
// removes the named temporaries killed runs left: only names of the
// program's own making (".mimecraft-PID-RANDOM.tmp" and ".intent"), owned by
// the same user, whose process is gone. Nobody else's file is ever removed.
// The named temporaries and records live in the hidden work folder
// ".mimecraft-work" of the folder, made when needed and removed when empty,
// so that the next write finds them without listing the folder.
class FolderWrite {
public:
    // Opens the folder (a link to a folder is followed). Throws MimeError.
    explicit FolderWrite(const std::string &folder, Durability durability = Durability::Synced);
    ~FolderWrite();
    FolderWrite(const FolderWrite &) = delete;
    FolderWrite &operator=(const FolderWrite &) = delete;

    // Writes the bytes of the file `name` (one entry of the folder) now, so
    // that a full disk shows here, before anything is put in place. `mode` is
    // narrowed by the umask. Throws MimeError naming folder/name.
    void add(const std::string &name, std::span<const std::uint8_t> bytes,
             ExistingFile existing = ExistingFile::Replace, unsigned mode = 0666);
    // The same with the bytes given as runs written one after the other.
    void add(const std::string &name, std::span<const std::span<const std::uint8_t>> runs,
             ExistingFile existing = ExistingFile::Replace, unsigned mode = 0666);

    // Puts every added file in place, in the order added. Throws MimeError
    // (FileExistsError for ExistingFile::Keep) with the folder as it was.
    void commit();

    // The path of an entry as the user named the folder: folder/name.
    std::string pathOf(const std::string &name) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Writes bytes to path through FolderWrite: the path either keeps its old
// content whole or holds exactly the new bytes, and nothing is left beside
// it. The entry at path is what is replaced: a link standing there is
// replaced by the new file, and the file it points to is neither opened nor
// changed (with ExistingFile::Keep any entry at path, a link included,
// counts as existing).
// An existing target's permission bits are kept; a target that may not be
// written to is refused with 70 (permission denied) and left as it is.
void writeFileAtomically(const std::string &path, std::span<const std::uint8_t> bytes,
                         ExistingFile existing = ExistingFile::Replace,
                         Durability durability = Durability::Synced);
// The same with the bytes given as runs written one after the other.
void writeFileAtomically(const std::string &path,
                         std::span<const std::span<const std::uint8_t>> runs,
                         ExistingFile existing = ExistingFile::Replace,
                         Durability durability = Durability::Synced);

// The program's own files (temporaries, the music file) go through the same
// routine; kept as a name of its own for those callers.
void writeWholeFile(const std::string &path, std::span<const std::uint8_t> bytes);

} // namespace mimecraft
