// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window's offers put what they make from a chosen file (the strip
// of an animated GIF, the strip and sound of a clip): beside the file when its
// folder can be written to, otherwise in the program folder; a folder that
// turns out not to take a piece sends it to the program folder too.
#pragma once

#include <filesystem>
#include <string>

#include "gesture/files.h"

namespace mimecraft {

// The folder the pieces made from a chosen file go to.
struct OfferFolder {
    std::filesystem::path folder;
    bool beside = false; // the chosen file's own folder (otherwise the program folder)
};

// The folder for the pieces made from the file at `chosenPath`.
OfferFolder offerFolder(const std::string &chosenPath, const std::string &programFolder);

// Whether a file (or a link) already stands at `path`: the offer's question
// names it before it is replaced.
bool standsAt(const std::string &path);

// Writes `bytes` to `path` through the safe write, replacing a file of its
// name, or to the file of that name in `programFolder` when the folder
// refuses it; returns where it went.
std::string writeOffered(const std::string &path, const Bytes &bytes,
                         const std::string &programFolder);

} // namespace mimecraft
