// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/offer_files.h"

#include <system_error>

#include <unistd.h>

#include "gesture/errors.h"

namespace mimecraft {

// For a bare name such as "clip.gif" the parent path is empty, so the current directory is tested
// instead; any failed write check, a missing folder included, sends the pieces to programFolder
// with beside false.
OfferFolder offerFolder(const std::string &chosenPath, const std::string &programFolder)
{
    std::filesystem::path folder = std::filesystem::path(chosenPath).parent_path();
    if (folder.empty())
        folder = ".";
    if (::access(folder.c_str(), W_OK) == 0)
        return OfferFolder{folder, true};
    return OfferFolder{std::filesystem::path(programFolder), false};
}

bool standsAt(const std::string &path)
{
    std::error_code error;
    // symlink_status does not follow links, so a dangling link counts as standing; an error other
    // than absence gives type none, which also counts.
    return std::filesystem::symlink_status(path, error).type()
           != std::filesystem::file_type::not_found;
}

std::string writeOffered(const std::string &path, const Bytes &bytes,
                         const std::string &programFolder)
{
    try {
        writeFileAtomically(path, bytes);
        return path;
    } catch (const MimeError &error) {
        // Only a refused permission falls back; any other MimeError goes on to the caller.
        if (error.number() != ErrPermissionDenied)
            throw;
    }
    // Only the file name is kept: a refused "/music/clip.png" goes to programFolder/clip.png, and
    // a failure there is thrown.
    const std::string moved =
        (std::filesystem::path(programFolder) / std::filesystem::path(path).filename()).string();
    writeFileAtomically(moved, bytes);
    return moved;
}

} // namespace mimecraft
