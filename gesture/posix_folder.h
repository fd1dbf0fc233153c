// SPDX-License-Identifier: GPL-3.0-or-later
// The operating system's folder calls for walking a tree: listing a folder and
// telling entries apart by their identity, so that a folder reached twice (by
// a link) is known. Failures come back as errno values (0 for success).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "posix_file.h"

namespace mimecraft::posix {

// What stands at a path after following links, and which file it is.
struct EntryIdentity {
    EntryType type = EntryType::Missing;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool sameEntry(const EntryIdentity &other) const
    {
        return device == other.device && inode == other.inode;
    }
};

// Follows links; a dangling link gives ENOENT, a link that leads round in a
// circle ELOOP.
int identityOf(const std::string &path, EntryIdentity &identity);

// The names in a folder, "." and ".." left out, in no particular order.
int listFolder(const std::string &path, std::vector<std::string> &names);

// A name in a folder and what the listing tells of it, without following a
// link: Link for a link, Missing when the listing doesn't say.
struct FolderEntry {
    std::string name;
    EntryType type = EntryType::Missing;
};

// The entries of a folder, "." and ".." left out, in no particular order.
int listFolder(const std::string &path, std::vector<FolderEntry> &entries);

} // namespace mimecraft::posix
