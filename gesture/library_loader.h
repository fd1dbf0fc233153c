// SPDX-License-Identifier: GPL-3.0-or-later
// Loads mimecraft-cli's internal libraries: each holds one table of a C
// library's calls (gesture/library_table.h) and is found beside the running
// program, in the private folder it is installed in.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

namespace mimecraft {

// The path of internal library `file` (such as "png"): in the private
// library folder reached from the running program's own folder, which is the
// same from the build folder and from the installed bin/.
std::string internalLibraryPath(const char *file);

// An internal library that can't be used: missing, damaged, without its
// entry or from another version of the program. Not one of the commands'
// own errors (MimeError): it passes their guards and ends the command, told
// in one line naming the library's file.
class LibraryLoadError : public std::runtime_error {
public:
    LibraryLoadError(std::string path, const std::string &reason)
        : std::runtime_error(reason),
          path_(std::move(path))
    {}
    const std::string &path() const noexcept { return path_; }

private:
    std::string path_;
};

// Loads internal library `file` and returns what its function `entry`
// returns, once the table's version and size match; throws LibraryLoadError
// otherwise.
const void *loadLibraryTable(const char *file, const char *entry, unsigned version,
                             std::size_t size);

} // namespace mimecraft
