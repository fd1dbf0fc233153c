// SPDX-License-Identifier: GPL-3.0-or-later
// The folder walk shared by the tree check and the gesture search.
#include "folder_walk.h"

#include <algorithm>

namespace mimecraft {

bool endsWithVpa(const std::string &name)
{
    if (name.size() < 4)
        return false;
    std::string tail = name.substr(name.size() - 4);
    for (char &c : tail)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return tail == ".vpa";
}

std::string midSentence(std::string description)
{
    if (!description.empty() && description[0] >= 'A' && description[0] <= 'Z'
        && !(description.size() > 1 && description[1] >= 'A' && description[1] <= 'Z'))
        description[0] = static_cast<char>(description[0] - 'A' + 'a');
    return description;
}

std::string joinPath(const std::string &folder, const std::string &name)
{
    if (!folder.empty() && folder.back() == '/')
        return folder + name;
    return folder + "/" + name;
}

void FolderWalk::walkFolder(const std::string &path, const posix::EntryIdentity &id)
{
    for (const auto &[ancestor, ancestorPath] : ancestors_) {
        if (ancestor.sameEntry(id)) {
            loop(path, ancestorPath);
            return;
        }
    }
    // A folder reached a second time by another link has been walked.
    if (!visited_.emplace(id.device, id.inode).second)
        return;

    std::vector<posix::FolderEntry> listed;
    if (const int err = posix::listFolder(path, listed)) {
        folderUnreadable(path, err);
        return;
    }
    folderListed(path);
    std::sort(
        listed.begin(), listed.end(),
        [](const posix::FolderEntry &a, const posix::FolderEntry &b) { return a.name < b.name; });
    ancestors_.emplace_back(id, path);
    for (const posix::FolderEntry &entry : listed) {
        if (stopped())
            break;
        std::string child = joinPath(path, entry.name);
        // A file or a device as the listing tells it needs no look of its
        // own; links, folders and the untold are looked at.
        if (entry.type == posix::EntryType::Regular) {
            file(std::move(child), entry.name);
            continue;
        }
        if (entry.type == posix::EntryType::Other)
            continue;
        posix::EntryIdentity childId;
        if (const int err = posix::identityOf(child, childId)) {
            entryUnreadable(child, entry.name, err);
            continue;
        }
        if (childId.type == posix::EntryType::Regular) {
            file(std::move(child), entry.name);
        } else if (childId.type == posix::EntryType::Directory) {
            walkFolder(child, childId);
            backIn(path);
        }
        // Devices, pipes and sockets are never opened.
    }
    ancestors_.pop_back();
}

} // namespace mimecraft
