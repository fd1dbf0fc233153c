// File operations of the core: the existence test, lengths, whole-file reads
// and the atomic replacement of a gesture file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace mimecraft {

using Bytes = std::vector<std::uint8_t>;

// A file "exists" when the name is a regular file (after following links)
// whose own name does not start with "." (a hidden file). Directories,
// devices, sockets and an empty name don't count.
bool fileExists(const std::string &path);

// True when a regular file (after following links) stands at path, whatever
// its name: the test for "would writing here replace a file".
bool regularFileAt(const std::string &path);

// Length in bytes; throws MimeError with the file error (53, 70, 75, 76...).
std::uint64_t fileLength(const std::string &path);

// Reads the whole file in one go; throws MimeError on failure.
Bytes readWholeFile(const std::string &path);

// Writes bytes to path so that the path either keeps its old content whole or
// holds exactly the new bytes: a new file is written in the same folder and
// renamed over the target. On failure nothing stray is left behind and a
// MimeError with the file error (61 disk full, 70 permission denied, ...) is
// thrown. An existing target's permission bits are kept; a target that may not
// be written to is refused with 70 (permission denied) and left as it is.
void writeFileAtomically(const std::string &path, std::span<const std::uint8_t> bytes);

// Creates or replaces a file with the bytes (used for the program's own
// temporary and music files); throws MimeError on failure.
void writeWholeFile(const std::string &path, std::span<const std::uint8_t> bytes);

} // namespace mimecraft
