// SPDX-License-Identifier: GPL-3.0-or-later
// Walking a folder tree in name order, depth first, links followed: each
// folder is listed once however many links lead to it, and a folder link that
// leads back into its own path is reported rather than followed. What is done
// with the files and the failures is the caller's.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "posix_folder.h"

namespace mimecraft {

// Whether a name ends in ".vpa", in any letter case.
bool endsWithVpa(const std::string &name);

// An error's description as it reads after "can't be read: ": its first
// letter lower-cased, unless the first word is an abbreviation ("I/O").
std::string midSentence(std::string description);

// `name` in `folder`, with one '/' between them.
std::string joinPath(const std::string &folder, const std::string &name);

class FolderWalk {
public:
    virtual ~FolderWalk() = default;

    // Walks the folder at `path` (whose identity is `id`) and every folder
    // below it.
    void walkFolder(const std::string &path, const posix::EntryIdentity &id);

protected:
    // A file (or a link to one) in a folder walked.
    virtual void file(std::string path, const std::string &name) = 0;
    // A folder that is one of the folders it is in, `ancestorPath`.
    virtual void loop(const std::string &path, const std::string &ancestorPath) = 0;
    // A folder that can't be listed (an errno value).
    virtual void folderUnreadable(const std::string &path, int err) = 0;
    // An entry that can't be looked at (an errno value): ENOENT for a
    // dangling link, ELOOP for a link that leads round in a circle.
    virtual void entryUnreadable(const std::string &path, const std::string &name, int err) = 0;
    // A folder listed, before its entries are looked at.
    virtual void folderListed(const std::string &path) { (void)path; }
    // Back in `path` after walking a folder inside it.
    virtual void backIn(const std::string &path) { (void)path; }
    // Looked at before every entry: true ends the walk.
    virtual bool stopped() const { return false; }

private:
    std::vector<std::pair<posix::EntryIdentity, std::string>> ancestors_;
    std::set<std::pair<std::uint64_t, std::uint64_t>> visited_; // device, inode
};

} // namespace mimecraft
