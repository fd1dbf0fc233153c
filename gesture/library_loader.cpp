// SPDX-License-Identifier: GPL-3.0-or-later
// mimecraft-cli's internal libraries, opened with dlopen on first use.
#include "gesture/library_loader.h"

#include <algorithm>
#include <string_view>

#include <dlfcn.h>
#include <unistd.h>

namespace mimecraft {

namespace {

// The header every table starts with (MIMECRAFT_TABLE_HEAD).
struct TableHead {
    unsigned version;
    unsigned size;
};

// The running program's own folder, from the link the kernel keeps to it.
std::string programFolder()
{
    std::string path(4096, '\0');
    const ssize_t length = ::readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= path.size())
        return ".";
    path.resize(static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string(slash == 0 ? "/" : ".")
                                                    : path.substr(0, slash);
}

[[noreturn]] void refuse(const std::string &path, std::string_view reason)
{
    // dlerror starts with the path, which the message names already.
    const std::string prefix = path + ": ";
    if (reason.starts_with(prefix))
        reason.remove_prefix(prefix.size());
    throw LibraryLoadError(path, std::string(reason));
}

} // namespace

std::string internalLibraryPath(const char *file)
{
    // The folder's "../" steps taken here, so that a message names the file
    // plainly.
    std::string folder = programFolder();
    std::string_view steps = MIMECRAFT_LIBRARIES_FROM_BIN;
    while (steps.starts_with("../")) {
        const std::size_t slash = folder.rfind('/');
        if (slash == std::string::npos || folder == "/")
            break;
        folder.resize(std::max<std::size_t>(slash, 1));
        steps.remove_prefix(3);
    }
    if (folder != "/")
        folder += '/';
    return folder + std::string(steps) + "/" + file + ".so";
}

const void *loadLibraryTable(const char *file, const char *entry, unsigned version,
                             std::size_t size)
{
    const std::string path = internalLibraryPath(file);
    void *library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char *reason = ::dlerror();
        refuse(path, reason ? reason : "unknown error");
    }
    using Entry = const void *(*)();
    const auto call = reinterpret_cast<Entry>(::dlsym(library, entry));
    if (!call)
        refuse(path, std::string("it lacks ") + entry);
    const void *table = call();
    const auto *head = static_cast<const TableHead *>(table);
    if (!head || head->version != version || head->size != size)
        refuse(path, "it is from another version of the program");
    return table;
}

} // namespace mimecraft
