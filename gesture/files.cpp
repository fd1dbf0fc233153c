// SPDX-License-Identifier: GPL-3.0-or-later
// Bounded reads, the existence test and the one safe-write routine, on the
// POSIX layer so that every failure carries its error number.
#include "files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <random>
#include <utility>

#include "posix_file.h"

namespace mimecraft {

namespace {

using posix::EntryStatus;
using posix::EntryType;
using posix::FileHandle;
using posix::RenameMode;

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
FileHandle openRegularFile(const std::string &path, EntryStatus &st)
{
    if (path.empty())
        throw errorFromErrno(ENOENT);
    FileHandle fd;
    if (const int err = posix::openForReading(path, fd))
        throw errorFromErrno(err, path);
    if (const int err = posix::statusOf(fd, st))
        throw errorFromErrno(err, path);
    if (st.type != EntryType::Regular) {
        if (st.type == EntryType::Directory)
            throw errorFromErrno(EISDIR, path);
        throw MimeError(ErrPathFileAccess, errorDescription(ErrPathFileAccess), path);
    }
    return fd;
}

// The program's named temporaries are ".mimecraft-PID-RANDOM.tmp", and the
// record of a write of several files put in place together is
// ".mimecraft-PID-RANDOM.intent". The marker keeps every other program's
// files out of the clean-up; the process id lets a later write tell a killed
// run's leftover from a file still in use.
constexpr std::string_view OwnMarker = ".mimecraft-";
// The named entries of the program's own are made in this hidden folder of the
// folder written to, so that what killed runs left is found by looking up one
// name and listing a folder of a few entries, never the user's whole folder.
// It is removed again when the last write using it is done.
constexpr const char *WorkFolderName = ".mimecraft-work";
constexpr std::string_view TemporaryEnding = ".tmp";
constexpr std::string_view IntentEnding = ".intent";
constexpr std::size_t RandomLength = 12;

std::string ownName(std::string_view ending)
{
    static std::atomic<unsigned> counter{0};
    thread_local std::mt19937_64 rng{
        std::random_device{}()
        ^ static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count())};
    char middle[48];
    std::snprintf(middle, sizeof middle, "%ld-%08llx%04x", posix::processId(),
                  static_cast<unsigned long long>(rng() & 0xFFFFFFFFull),
                  counter.fetch_add(1) & 0xFFFFu);
    std::string name(OwnMarker);
    name += middle;
    name += ending;
    return name;
}

std::string temporaryName()
{
    return ownName(TemporaryEnding);
}

// What a name in a folder is to the clean-up.
struct OwnEntry {
    enum class Kind { None, Temporary, Intent } kind = Kind::None;
    long pid = 0;
};

// Reads ".mimecraft-PID-RANDOM.tmp" or ".intent"; anything else is None.
OwnEntry ownEntry(std::string_view entry)
{
    OwnEntry own;
    if (entry.substr(0, OwnMarker.size()) != OwnMarker)
        return own;
    std::string_view rest = entry.substr(OwnMarker.size());
    OwnEntry::Kind kind = OwnEntry::Kind::None;
    for (const auto &[ending, k] : {std::pair{TemporaryEnding, OwnEntry::Kind::Temporary},
                                    std::pair{IntentEnding, OwnEntry::Kind::Intent}}) {
        if (rest.size() > ending.size() && rest.substr(rest.size() - ending.size()) == ending) {
            rest.remove_suffix(ending.size());
            kind = k;
            break;
        }
    }
    const std::size_t dash = rest.find('-');
    if (kind == OwnEntry::Kind::None || dash == 0 || dash == std::string_view::npos || dash > 10
        || rest.size() - dash - 1 != RandomLength)
        return own;
    long pid = 0;
    for (const char c : rest.substr(0, dash)) {
        if (c < '0' || c > '9')
            return own;
        pid = pid * 10 + (c - '0');
    }
    for (const char c : rest.substr(dash + 1)) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return own;
    }
    if (pid <= 0)
        return own;
    own.kind = kind;
    own.pid = pid;
    return own;
}

constexpr std::string_view IntentHeading = "mimecraft intent 1\n";

// One file of an intent record.
struct IntentLine {
    bool keep = false;
    std::uint64_t inode = 0;
    std::string temporary;
    std::string name;
};

// Reads a whole number up to the next blank; false when there is none.
bool readNumber(std::string_view &text, std::uint64_t &value)
{
    constexpr std::uint64_t Most = ~std::uint64_t(0);
    value = 0;
    std::size_t i = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const auto digit = static_cast<std::uint64_t>(text[i] - '0');
        if (value > (Most - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    if (i == 0 || i >= text.size() || text[i] != ' ')
        return false;
    text.remove_prefix(i + 1);
    return true;
}

// The files an intent record lists; a record that is damaged anywhere lists
// none, so that nothing is renamed on its word.
std::vector<IntentLine> readIntent(std::string_view text)
{
    std::vector<IntentLine> lines;
    if (text.substr(0, IntentHeading.size()) != IntentHeading)
        return {};
    text.remove_prefix(IntentHeading.size());
    while (!text.empty()) {
        IntentLine line;
        if (text.size() < 2 || (text[0] != 'R' && text[0] != 'K') || text[1] != ' ')
            return {};
        line.keep = text[0] == 'K';
        text.remove_prefix(2);
        std::uint64_t length = 0;
        if (!readNumber(text, line.inode))
            return {};
        const std::size_t blank = text.find(' ');
        if (blank == std::string_view::npos)
            return {};
        line.temporary = std::string(text.substr(0, blank));
        text.remove_prefix(blank + 1);
        if (!readNumber(text, length) || length == 0 || length >= text.size()
            || text[length] != '\n')
            return {};
        line.name = std::string(text.substr(0, length));
        text.remove_prefix(length + 1);
        if (ownEntry(line.temporary).kind != OwnEntry::Kind::Temporary || line.name == "."
            || line.name == ".." || line.name.find('/') != std::string::npos
            || line.name.find('\0') != std::string::npos)
            return {};
        lines.push_back(std::move(line));
    }
    return lines;
}

bool unnamedFilesUsable()
{
    // Linking an unnamed file goes through /proc/self/fd.
    static const bool usable = [] {
        EntryStatus st;
        return posix::statusOf("/proc/self/fd", st) == 0 && st.type == EntryType::Directory;
    }();
    return usable;
}

} // namespace

FileExistsError::FileExistsError(const std::string &path)
    : MimeError(ErrFileAlreadyExists, errorDescription(ErrFileAlreadyExists), path)
{}

FileHandle openInputFile(const std::string &path)
{
    EntryStatus st;
    return openRegularFile(path, st);
}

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

bool entryStandsAt(const std::string &path)
{
    if (path.empty())
        return false;
    EntryStatus entry;
    return posix::statusOf(path, entry, false) == 0 && entry.type != EntryType::Directory;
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
        throw MimeError(ErrPathFileAccess, errorDescription(ErrPathFileAccess), path);
    return st.size;
}

namespace {

// Reads on from `used` bytes already in `data`, never past limit + 1 bytes.
void readOn(const FileHandle &fd, const std::string &path, std::uint64_t sizeNow, std::size_t limit,
            Bytes &data, std::size_t used)
{
    const std::size_t most = limit + 1;
    // The size only sizes the buffer; the bytes read decide.
    data.resize(std::max(used, sizeNow < most ? static_cast<std::size_t>(sizeNow) : most));
    while (used < most) {
        if (used == data.size())
            data.resize(std::min(most, std::max<std::size_t>(used * 2, 65536)));
        std::size_t got = 0;
        if (const int err = posix::readSome(fd, data.data() + used, data.size() - used, got))
            throw errorFromErrno(err, path);
        if (got == 0)
            break;
        used += got;
    }
    data.resize(used);
}

} // namespace

Bytes readFileAtMost(const std::string &path, std::size_t limit)
{
    EntryStatus st;
    const FileHandle fd = openRegularFile(path, st);
    Bytes data;
    readOn(fd, path, st.size, limit, data, 0);
    return data;
}

std::optional<Bytes> readFileStartingWith(const std::string &path, std::string_view magic,
                                          std::size_t limit)
{
    EntryStatus st;
    const FileHandle fd = openRegularFile(path, st);
    Bytes data(magic.size());
    std::size_t used = 0;
    while (used < magic.size()) {
        std::size_t got = 0;
        if (const int err = posix::readSome(fd, data.data() + used, magic.size() - used, got))
            throw errorFromErrno(err, path);
        if (got == 0)
            return std::nullopt;
        used += got;
    }
    if (!std::equal(magic.begin(), magic.end(), data.begin(),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }))
        return std::nullopt;
    readOn(fd, path, st.size, limit, data, used);
    return data;
}

std::optional<std::size_t> readFileStartingWith(const std::string &path, std::string_view magic,
                                                std::size_t limit, Bytes &buffer)
{
    // Files up to this size are asked for whole in the first read.
    constexpr std::uint64_t ReadAtOnce = 256 * 1024;
    EntryStatus st;
    const FileHandle fd = openRegularFile(path, st);
    const std::size_t most = limit + 1;
    std::size_t wanted = magic.size();
    if (st.size < ReadAtOnce)
        wanted = std::max(wanted, std::min(most, static_cast<std::size_t>(st.size) + 1));
    if (buffer.size() < wanted)
        buffer.resize(wanted);
    std::size_t used = 0;
    while (used < magic.size()) {
        std::size_t got = 0;
        if (const int err = posix::readSome(fd, buffer.data() + used, wanted - used, got))
            throw errorFromErrno(err, path);
        if (got == 0)
            return std::nullopt;
        used += got;
    }
    if (!std::equal(magic.begin(), magic.end(), buffer.begin(),
                    [](char a, std::uint8_t b) { return static_cast<std::uint8_t>(a) == b; }))
        return std::nullopt;
    // On to the end, but never past limit + 1 bytes.
    while (used < most) {
        if (used == buffer.size())
            buffer.resize(std::min(most, std::max<std::size_t>(used * 2, 65536)));
        std::size_t got = 0;
        if (const int err = posix::readSome(fd, buffer.data() + used,
                                            std::min(buffer.size(), most) - used, got))
            throw errorFromErrno(err, path);
        if (got == 0)
            break;
        used += got;
    }
    return used;
}

Bytes readWholeFile(const std::string &path)
{
    return readFileAtMost(path, static_cast<std::size_t>(-1) - 1);
}

// ---------------------------------------------------------------------------
// The safe write

struct FolderWrite::State {
    std::string folderPath;
    FileHandle folder;

    struct Pending {
        std::string name;
        ExistingFile existing = ExistingFile::Replace;
        FileHandle file;            // the new content, unnamed or under `temporary`
        std::string temporary;      // a name of ours in the folder, when it has one
        bool entryWasThere = false; // an entry stood at `name` when the file was added
        // After placing: what the entry held before, kept under `temporary`
        // until the commit is complete.
        enum class Placed { No, Created, Exchanged, Replaced } placed = Placed::No;
    };
    std::vector<Pending> pending;
    bool exchange = true; // keep the old entries until every file is in place
    Durability durability = Durability::Synced;
    std::string intent; // the intent record of the commit under way, while it stands

    FileHandle work;           // the work folder, while it is open
    bool workIsFolder = false; // no usable work folder: named entries go in the folder

    // Where the named entries of ours are: the work folder, or the folder
    // itself when something else stands at the work folder's name.
    const FileHandle &own() const { return work.isOpen() ? work : folder; }

    // Opens the work folder, making it first with `create`. It is used only
    // when it is a folder of this user's, closed to others, on the folder's
    // file system (a rename can't leave it); anything else standing at its
    // name is left alone and the folder itself takes the named entries.
    // ENOENT: no work folder and `create` not given.
    int openWork(bool create)
    {
        if (work.isOpen() || workIsFolder)
            return 0;
        FileHandle sub;
        const int err = posix::openFolderAt(folder, WorkFolderName, create, sub);
        if (err == ELOOP || err == ENOTDIR || (err == EEXIST && create)) {
            workIsFolder = true;
            return 0;
        }
        if (err != 0)
            return err;
        EntryStatus subStatus, folderStatus;
        if (posix::statusOf(sub, subStatus) != 0 || posix::statusOf(folder, folderStatus) != 0
            || subStatus.type != EntryType::Directory || subStatus.owner != posix::userId()
            || subStatus.device != folderStatus.device || (subStatus.mode & 0077) != 0) {
            workIsFolder = true;
            return 0;
        }
        work = std::move(sub);
        return 0;
    }

    // Closes the work folder and removes it when nothing is left in it (a
    // run still using it keeps it).
    void releaseWork()
    {
        if (!work.isOpen())
            return;
        work = FileHandle();
        posix::removeFolderAt(folder, WorkFolderName);
    }

    // Makes a named entry of ours with `make` (0 or an errno value), trying
    // new names while one is taken. A work folder removed meanwhile by a run
    // that finished is made again.
    template <typename Make>
    int makeOwnEntry(std::string &name, Make make)
    {
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (const int err = openWork(true))
                return err;
            std::string candidate = temporaryName();
            const int err = make(candidate);
            if (err == 0) {
                name = std::move(candidate);
                return 0;
            }
            if (err == ENOENT && work.isOpen())
                work = FileHandle();
            else if (err != EEXIST && err != EINTR)
                return err;
        }
        return EEXIST;
    }

    // A new, empty file under a temporary name of ours.
    int createTemporary(unsigned mode, FileHandle &file, std::string &name)
    {
        return makeOwnEntry(name, [&](const std::string &candidate) {
            return posix::createNewAt(own(), candidate, mode, file);
        });
    }

    // Best effort: the names in the folder, and with `ownEntries` first the
    // entries of ours (an intent record must be on the disk before the first
    // file is put in place; once the files are, what is left of ours is only
    // cleared away, and a record that comes back is finished again harmlessly).
    void syncFolder(bool ownEntries = true)
    {
        if (durability != Durability::Synced)
            return;
        if (ownEntries && work.isOpen())
            posix::syncFile(work);
        posix::syncFile(folder);
    }

    void removeTemporary(Pending &p)
    {
        if (!p.temporary.empty())
            posix::removeAt(own(), p.temporary);
        p.temporary.clear();
    }

    // Gives the new content a name of its own in the folder (needed to rename
    // it over an entry that stands there).
    int nameTheContent(Pending &p)
    {
        if (!p.temporary.empty())
            return 0;
        return makeOwnEntry(p.temporary, [&](const std::string &candidate) {
            return posix::linkUnnamed(p.file, own(), candidate);
        });
    }

    // Puts one file in place. Returns 0, or the errno value it failed with
    // (then nothing of this file is left in the folder).
    int place(Pending &p)
    {
        using Placed = Pending::Placed;
        const bool named = !p.temporary.empty();
        if (p.existing == ExistingFile::Keep) {
            int err =
                named ? posix::renameAt(own(), p.temporary, folder, p.name, RenameMode::NoReplace)
                      : posix::linkUnnamed(p.file, folder, p.name);
            if (named && (err == EINVAL || err == ENOSYS)) {
                // No such rename here: a second name can't replace either.
                err = posix::linkAt(own(), p.temporary, folder, p.name);
                if (err == 0)
                    posix::removeAt(own(), p.temporary);
            }
            if (err == 0) {
                p.temporary.clear();
                p.placed = Placed::Created;
            }
            return err;
        }
        if (!named) {
            // Nothing there yet: the unnamed file gets its name in one step.
            const int err = p.entryWasThere ? EEXIST : posix::linkUnnamed(p.file, folder, p.name);
            if (err == 0) {
                p.placed = Placed::Created;
                return 0;
            }
            if (err != EEXIST)
                return err;
            if (const int named = nameTheContent(p))
                return named;
        }
        // The new file and the old entry change places, so that the old one
        // can come back if a later file fails.
        int err = exchange
                      ? posix::renameAt(own(), p.temporary, folder, p.name, RenameMode::Exchange)
                      : EINVAL;
        if (err == 0) {
            p.placed = Placed::Exchanged;
            return 0;
        }
        if (err == EINVAL || err == ENOSYS || err == ENOENT) {
            // No exchange here, or the entry went meanwhile: a plain rename.
            const bool wasGone = err == ENOENT;
            err = posix::renameAt(own(), p.temporary, folder, p.name, RenameMode::Replace);
            if (err == 0) {
                p.temporary.clear();
                p.placed = wasGone ? Placed::Created : Placed::Replaced;
                return 0;
            }
        }
        removeTemporary(p);
        return err;
    }

    void undo(Pending &p)
    {
        using Placed = Pending::Placed;
        switch (p.placed) {
        case Placed::Created: posix::removeAt(folder, p.name); break;
        case Placed::Exchanged:
            if (posix::renameAt(own(), p.temporary, folder, p.name, RenameMode::Exchange) == 0)
                removeTemporary(p);
            break;
        case Placed::Replaced: // the old entry is gone: nothing to bring back
        case Placed::No: break;
        }
        p.placed = Placed::No;
    }

    // The intent record of a commit of several files: for each file its
    // temporary name, the file it is (its inode) and the name it goes to.
    // It is in place, complete and synced, before the first file is, so
    // that a run killed while putting the files in place can be finished by
    // the next write into the folder. One line a file:
    //   R|K INODE TEMPORARY LENGTH NAME
    // (K: the name is only taken when free; LENGTH: of NAME in bytes).
    int writeIntent()
    {
        std::string text(IntentHeading);
        for (const Pending &p : pending) {
            EntryStatus st;
            if (const int err = posix::statusOf(p.file, st))
                return err;
            text += p.existing == ExistingFile::Keep ? 'K' : 'R';
            text += ' ' + std::to_string(st.inode) + ' ' + p.temporary + ' '
                    + std::to_string(p.name.size()) + ' ' + p.name + '\n';
        }
        FileHandle file;
        std::string temporary;
        if (const int err = createTemporary(0600, file, temporary))
            return err;
        int err = posix::writeAll(
            file, {reinterpret_cast<const std::uint8_t *>(text.data()), text.size()});
        if (err == 0 && durability == Durability::Synced) {
            err = posix::syncFile(file);
            if (err == EINVAL || err == EROFS)
                err = 0;
        }
        std::string record = ownName(IntentEnding);
        if (err == 0)
            err = posix::renameAt(own(), temporary, own(), record, RenameMode::NoReplace);
        if (err == EINVAL || err == ENOSYS)
            err = posix::renameAt(own(), temporary, own(), record, RenameMode::Replace);
        if (err != 0) {
            posix::removeAt(own(), temporary);
            return err;
        }
        intent = std::move(record);
        syncFolder();
        return 0;
    }

    void removeIntent()
    {
        if (!intent.empty())
            posix::removeAt(own(), intent);
        intent.clear();
    }

    // Finishes the commit a killed run recorded in `record`: every file it
    // lists that is not in place yet is put there, then the old entries kept
    // under temporary names and the record go.
    void finishIntent(const std::string &record)
    {
        constexpr std::size_t MostRecordBytes = 64 * 1024;
        FileHandle file;
        if (posix::openForReadingAt(own(), record, file) != 0)
            return;
        std::string text(MostRecordBytes + 1, '\0');
        std::size_t used = 0;
        for (std::size_t got = 1; got > 0 && used < text.size(); used += got) {
            if (posix::readSome(file, reinterpret_cast<std::uint8_t *>(text.data()) + used,
                                text.size() - used, got)
                != 0)
                return;
        }
        text.resize(used);
        for (const IntentLine &line : readIntent(text)) {
            EntryStatus st;
            if (posix::statusAt(folder, line.name, st, false) == 0 && st.inode == line.inode) {
                posix::removeAt(own(), line.temporary); // the old entry, if still kept
                continue;
            }
            if (posix::statusAt(own(), line.temporary, st, false) != 0 || st.inode != line.inode)
                continue; // neither here nor there: someone else's change, left alone
            if (line.keep) {
                int err = posix::renameAt(own(), line.temporary, folder, line.name,
                                          RenameMode::NoReplace);
                if (err == EINVAL || err == ENOSYS) {
                    err = posix::linkAt(own(), line.temporary, folder, line.name);
                    if (err == 0 || err == EEXIST)
                        posix::removeAt(own(), line.temporary);
                } else if (err == EEXIST) {
                    posix::removeAt(own(), line.temporary);
                }
            } else {
                posix::renameAt(own(), line.temporary, folder, line.name, RenameMode::Replace);
            }
        }
        posix::removeAt(own(), record);
        syncFolder();
    }

    // Finishes what killed runs of this user left in the folder, then removes
    // their temporaries: only names of the program's own making, owned by
    // this user, whose process no longer exists. Without a work folder there
    // is nothing to look at; with something else at its name, the folder
    // itself is listed.
    void sweepLeftovers()
    {
        if (openWork(false) != 0)
            return;
        std::vector<std::string> names;
        if (posix::namesIn(own(), names, OwnMarker) != 0)
            return;
        const long self = posix::processId();
        const unsigned user = posix::userId();
        const auto leftover = [&](const std::string &entry, OwnEntry::Kind kind) {
            const OwnEntry made = ownEntry(entry);
            if (made.kind != kind || made.pid == self || posix::processExists(made.pid))
                return false;
            EntryStatus st;
            return posix::statusAt(own(), entry, st, false) == 0 && st.type == EntryType::Regular
                   && st.owner == user;
        };
        for (const std::string &entry : names) {
            if (leftover(entry, OwnEntry::Kind::Intent))
                finishIntent(entry);
        }
        for (const std::string &entry : names) {
            if (leftover(entry, OwnEntry::Kind::Temporary))
                posix::removeAt(own(), entry);
        }
        releaseWork();
    }
};

FolderWrite::FolderWrite(const std::string &folder, Durability durability)
    : state_(std::make_unique<State>())
{
    state_->folderPath = folder.empty() ? std::string(".") : folder;
    state_->durability = durability;
    if (const int err = posix::openFolder(state_->folderPath, state_->folder)) {
        // A folder that isn't there (or isn't a folder) is a path not found.
        const MimeError e = errorFromErrno(err, state_->folderPath);
        if (err == ENOENT || err == ENOTDIR)
            throw MimeError(ErrPathNotFound, e.description(), state_->folderPath);
        throw e;
    }
    state_->sweepLeftovers();
}

FolderWrite::~FolderWrite()
{
    for (State::Pending &p : state_->pending)
        state_->removeTemporary(p);
    state_->releaseWork();
}

std::string FolderWrite::pathOf(const std::string &name) const
{
    const std::string &f = state_->folderPath;
    return f.back() == '/' ? f + name : f + "/" + name;
}

void FolderWrite::add(const std::string &name, std::span<const std::uint8_t> bytes,
                      ExistingFile existing, unsigned mode)
{
    const std::span<const std::uint8_t> runs[] = {bytes};
    add(name, runs, existing, mode);
}

void FolderWrite::add(const std::string &name, std::span<const std::span<const std::uint8_t>> runs,
                      ExistingFile existing, unsigned mode)
{
    State &s = *state_;
    const std::string path = pathOf(name);
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
        throw errorFromErrno(EISDIR, path);

    EntryStatus old;
    const bool hadOld = posix::statusAt(s.folder, name, old, false) == 0;
    if (hadOld && old.type == EntryType::Directory)
        throw errorFromErrno(EISDIR, path);
    if (existing == ExistingFile::Keep && hadOld)
        throw FileExistsError(path);
    if (hadOld && old.type == EntryType::Regular) {
        // Renaming over a file needs only the folder's write permission; a
        // file that may not be written to is refused, as opening it would be.
        if (const int err = posix::writeAccessAt(s.folder, name))
            throw errorFromErrno(err, path);
    }

    State::Pending p;
    p.name = name;
    p.existing = existing;
    p.entryWasThere = hadOld;
    int err = unnamedFilesUsable() ? posix::createUnnamedIn(s.folder, mode, p.file) : EOPNOTSUPP;
    if (err == EOPNOTSUPP || err == EISDIR || err == EINVAL) {
        // This file system makes no unnamed files: a hidden named one.
        err = s.createTemporary(mode, p.file, p.temporary);
    }
    if (err != 0)
        throw errorFromErrno(err, path);
    try {
        if (hadOld && old.type == EntryType::Regular)
            posix::changeMode(p.file, old.mode); // best effort: keep the old bits
        for (const auto &run : runs) {
            if ((err = posix::writeAll(p.file, run)))
                throw errorFromErrno(err, path);
        }
        if (s.durability == Durability::Synced && (err = posix::syncFile(p.file)) && err != EINVAL
            && err != EROFS)
            throw errorFromErrno(err, path);
    } catch (...) {
        s.removeTemporary(p);
        throw;
    }
    s.pending.push_back(std::move(p));
}

void FolderWrite::commit()
{
    State &s = *state_;
    // One file alone has nothing to roll back: it simply replaces the entry.
    // Several are all named and listed in an intent record first, so that a
    // run killed while putting them in place is finished by the next one.
    s.exchange = s.pending.size() > 1;
    if (s.exchange) {
        for (State::Pending &p : s.pending) {
            if (const int err = s.nameTheContent(p))
                throw errorFromErrno(err, pathOf(p.name));
        }
        if (const int err = s.writeIntent())
            throw errorFromErrno(err, s.folderPath);
    }
    std::size_t done = 0;
    for (; done < s.pending.size(); ++done) {
        State::Pending &p = s.pending[done];
        const int err = s.place(p);
        if (err == 0)
            continue;
        for (std::size_t i = done; i-- > 0;)
            s.undo(s.pending[i]);
        s.removeIntent();
        const std::string path = pathOf(p.name);
        if (err == EEXIST && p.existing == ExistingFile::Keep)
            throw FileExistsError(path);
        throw errorFromErrno(err, path);
    }
    // Every file is in place: the old entries go, then the record, and one
    // sync makes the new names durable (best effort).
    for (State::Pending &p : s.pending)
        s.removeTemporary(p);
    s.pending.clear();
    s.removeIntent();
    s.syncFolder(false);
    s.releaseWork();
}

void writeFileAtomically(const std::string &path, std::span<const std::uint8_t> bytes,
                         ExistingFile existing, Durability durability)
{
    const std::span<const std::uint8_t> runs[] = {bytes};
    writeFileAtomically(path, runs, existing, durability);
}

void writeFileAtomically(const std::string &path,
                         std::span<const std::span<const std::uint8_t>> runs, ExistingFile existing,
                         Durability durability)
{
    if (path.empty())
        throw errorFromErrno(ENOENT);

    // The entry named is replaced, whatever it is: a link standing there is
    // replaced by the new file, and the file it points to is never opened.
    const std::string &target = path;
    const std::string name = baseName(target);
    if (name.empty())
        throw errorFromErrno(EISDIR, path);
    try {
        FolderWrite write(folderOf(target), durability);
        write.add(name, runs, existing);
        write.commit();
    } catch (FileExistsError &) {
        throw FileExistsError(path);
    } catch (MimeError &e) {
        throw MimeError(e.number(), e.description(), path);
    }
}

void writeWholeFile(const std::string &path, std::span<const std::uint8_t> bytes)
{
    writeFileAtomically(path, bytes);
}

} // namespace mimecraft
