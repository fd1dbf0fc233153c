// SPDX-License-Identifier: GPL-3.0-or-later
// Checking gesture files and whole folder trees: the tree is walked in name
// order (links followed, link loops and unreadable folders reported), then
// the files are read and checked in parallel. The outcome doesn't depend on
// the number of threads.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "check.h"

namespace mimecraft {

// One file or folder and what is wrong with it (nothing for a sound gesture).
struct CheckedEntry {
    std::string path;
    std::vector<GestureProblem> problems;
};

struct CheckTreeOptions {
    // Threads that read and check files; 0: one per processor core.
    unsigned threads = 0;
    // Called on the calling thread about every 100 ms while files are
    // checked, with the files done and the files found.
    std::function<void(std::size_t done, std::size_t total)> progress;
};

// Checks the files and folders named. A file named is checked whatever it
// holds; inside folders, a file is checked when it begins with the gesture
// magic or its name ends in ".vpa" (in any letter case), and other files are
// passed over. Every gesture checked has an entry, and so has every path that
// couldn't be read and every folder link that leads back into its own path.
// Entries are sorted by path; a path named twice is checked once.
std::vector<CheckedEntry> checkTree(const std::vector<std::string> &paths,
                                    const CheckTreeOptions &options = {});

} // namespace mimecraft
