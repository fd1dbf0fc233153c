// SPDX-License-Identifier: GPL-3.0-or-later
// Folder listing and entry identities over POSIX.
#include "posix_folder.h"

#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <sys/stat.h>

namespace mimecraft::posix {

namespace {

int lastError()
{
    // EIO is given when errno is 0, so a failure never returns the success value.
    return errno != 0 ? errno : EIO;
}

} // namespace

int identityOf(const std::string &path, EntryIdentity &identity)
{
    // The identity is reset first, so a failure leaves type Missing with zero device and inode.
    identity = EntryIdentity{};
    struct stat st {};
    // stat follows links, so the identity is that of the entry a link leads to, and Link never
    // comes out of this call.
    if (::stat(path.c_str(), &st) != 0)
        return lastError();
    if (S_ISREG(st.st_mode))
        identity.type = EntryType::Regular;
    else if (S_ISDIR(st.st_mode))
        identity.type = EntryType::Directory;
    else
        identity.type = EntryType::Other;
    identity.device = static_cast<std::uint64_t>(st.st_dev);
    identity.inode = static_cast<std::uint64_t>(st.st_ino);
    return 0;
}

namespace {

// Calls `take` with each entry of the folder but "." and "..".
template <typename Take>
int forEachEntry(const std::string &path, Take take)
{
    DIR *dir = ::opendir(path.c_str());
    if (!dir)
        return lastError();
    int result = 0;
    for (;;) {
        // errno is cleared before each readdir because a null result means either the end or an
        // error; only a set errno marks an error.
        errno = 0;
        const dirent *entry = ::readdir(dir);
        if (!entry) {
            if (errno != 0)
                result = errno;
            break;
        }
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        take(*entry);
    }
    ::closedir(dir);
    return result;
}

} // namespace

int listFolder(const std::string &path, std::vector<std::string> &names)
{
    names.clear();
    return forEachEntry(path, [&names](const dirent &entry) { names.emplace_back(entry.d_name); });
}

int listFolder(const std::string &path, std::vector<FolderEntry> &entries)
{
    entries.clear();
    return forEachEntry(path, [&entries](const dirent &entry) {
        EntryType type = EntryType::Missing;
        switch (entry.d_type) {
        case DT_REG: type = EntryType::Regular; break;
        case DT_DIR: type = EntryType::Directory; break;
        case DT_LNK: type = EntryType::Link; break;
        // With DT_UNKNOWN the file system doesn't tell the type, so it stays Missing and the
        // caller must find it out itself.
        case DT_UNKNOWN: break;
        default: type = EntryType::Other; break;
        }
        entries.push_back({entry.d_name, type});
    });
}

} // namespace mimecraft::posix
