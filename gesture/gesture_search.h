// SPDX-License-Identifier: GPL-3.0-or-later
// Searching a folder tree for gesture files, as the Find window does: every
// file that begins with the gesture magic is a gesture whatever its name, and
// a file named ".vpa" that isn't one is listed as a problem, as are folders
// that can't be read and folder links that lead back into their own path.
// The search can be stopped from another thread at any moment.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "check.h"
#include "files.h"

namespace mimecraft {

// One line of the search's list.
struct FoundGesture {
    std::string path;
    bool isFolder = false;                // a folder that couldn't be searched
    bool isGesture = false;               // begins with "VPAG0100"
    std::uint64_t size = 0;               // bytes (0 for a folder)
    std::string tagLine;                  // UTF-8; empty when it can't be read
    Bytes button;                         // the button piece as stored (may not decode)
    std::vector<GestureProblem> problems; // empty: the host will take it
};

// How far a search has come.
struct SearchProgress {
    std::size_t folders = 0; // folders listed
    std::size_t files = 0;   // files looked at
    std::size_t found = 0;   // gestures found (lines of files that aren't one, and of
                             // folders that couldn't be searched, aside)
    std::string folder;      // the folder being searched
};

struct GestureSearchOptions {
    // Set (from any thread) to end the search; what was found so far is
    // returned. Looked at before every folder and every file.
    const std::atomic<bool> *stop = nullptr;
    // Called on the searching thread with each line as it is found.
    std::function<void(const FoundGesture &)> found;
    // Called on the searching thread about every `progressEvery` files and
    // whenever a folder is entered.
    std::function<void(const SearchProgress &)> progress;
    std::size_t progressEvery = 256;
};

// Searches `folder` and every folder below it (links followed, each folder
// once). The lines come back sorted by path.
std::vector<FoundGesture> searchGestures(const std::string &folder,
                                         const GestureSearchOptions &options = {});

} // namespace mimecraft
