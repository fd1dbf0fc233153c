// SPDX-License-Identifier: GPL-3.0-or-later
// The program's error numbers and their descriptions, and the mapping of the
// operating system's file errors onto them.
#include "errors.h"

#include <cerrno>
#include <system_error>
#include <utility>

#include "message.h"
#include "posix_file.h"

namespace mimecraft {

namespace {

// Pairs one of the program's error numbers with its description; errorDescription searches the
// table below for a match.
struct ErrorText {
    int number;
    const char *text;
};

// The one table of descriptions shown by the error report.
constexpr ErrorText ErrorTexts[] = {
    {ErrInvalidArgument, MIMECRAFT_TEXT("Messages", "Invalid procedure call or argument")},
    {ErrOverflow, MIMECRAFT_TEXT("Messages", "Overflow")},
    {ErrOutOfMemory, MIMECRAFT_TEXT("Messages", "Out of memory")},
    {ErrFileNotFound, MIMECRAFT_TEXT("Messages", "File not found")},
    {ErrFileAlreadyExists, MIMECRAFT_TEXT("Messages", "File already exists")},
    {ErrDiskFull, MIMECRAFT_TEXT("Messages", "Disk full")},
    {ErrPermissionDenied, MIMECRAFT_TEXT("Messages", "Permission denied")},
    {ErrPathFileAccess, MIMECRAFT_TEXT("Messages", "Path/File access error")},
    {ErrPathNotFound, MIMECRAFT_TEXT("Messages", "Path not found")},
    {ErrDialogCancelled, MIMECRAFT_TEXT("Messages", "Cancel was selected.")},
    {ErrBadPicture, MIMECRAFT_TEXT("Messages", "Invalid picture")},
};

// Returned by errorDescription for any number not in the table.
constexpr const char *UnknownErrorText =
    MIMECRAFT_TEXT("Messages", "Application-defined or object-defined error");

// Maps an errno value to the program's number; e.g. EROFS gives 70, and any value not listed
// (EISDIR, EIO, ...) gives 75.
int numberForErrno(int errnoValue)
{
    switch (errnoValue) {
    case ENOENT: return ErrFileNotFound;
    case ENOTDIR: return ErrPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return ErrPermissionDenied;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return ErrDiskFull;
    default: return ErrPathFileAccess;
    }
}

// The folder part of a path ("" for a bare name, "/" for a name in the root).
std::string parentFolder(const std::string &path)
{
    // Trailing slashes are stripped, keeping a lone "/", so "a/b//" becomes "a/b" and yields "a",
    // while "/x" yields "/".
    std::string p = path;
    while (p.size() > 1 && p.back() == '/')
        p.pop_back();
    const auto slash = p.rfind('/');
    if (slash == std::string::npos)
        return {};
    if (slash == 0)
        return "/";
    return p.substr(0, slash);
}

} // namespace

std::string errorDescription(int number)
{
    // A linear scan; the first entry with the number wins.
    for (const auto &entry : ErrorTexts) {
        if (entry.number == number)
            return entry.text;
    }
    return UnknownErrorText;
}

// Takes the description from the table and leaves the path empty.
MimeError::MimeError(int number)
    : MimeError(number, errorDescription(number))
{}

// The description also becomes the runtime_error's message, so what() shows the same text.
MimeError::MimeError(int number, std::string description, std::string path)
    : std::runtime_error(description),
      number_(number),
      description_(std::move(description)),
      path_(std::move(path))
{}

MimeError errorFromErrno(int errnoValue)
{
    const int number = numberForErrno(errnoValue);
    // errno 0 has no system message, and a generic text starting "Unknown error" says nothing, so
    // both fall back to the table's description.
    std::string text =
        errnoValue != 0 ? std::generic_category().message(errnoValue) : std::string();
    if (text.empty() || text.rfind("Unknown error", 0) == 0)
        text = errorDescription(number);
    return MimeError(number, std::move(text));
}

MimeError errorFromErrno(int errnoValue, const std::string &path)
{
    // Only ENOENT is refined. For a bare name the folder is "", so no check is made and it stays
    // 53.
    if (errnoValue == ENOENT) {
        // A missing name inside an existing folder is a missing file; a
        // missing folder on the way to it is a missing path.
        const std::string folder = parentFolder(path);
        posix::EntryStatus st;
        // A folder that is missing, can't be examined or is not a directory turns the error into
        // 76, e.g. "/gone/a.vpa" with no "/gone".
        if (!folder.empty()
            && (posix::statusOf(folder, st) != 0 || st.type != posix::EntryType::Directory)) {
            MimeError e = errorFromErrno(ENOENT);
            // The number becomes 76, but the description keeps the system's text for ENOENT.
            return MimeError(ErrPathNotFound, e.description(), path);
        }
    }
    MimeError e = errorFromErrno(errnoValue);
    return MimeError(e.number(), e.description(), path);
}

const char *const ErrorReportSource =
    MIMECRAFT_TEXT("Messages", "Error number: %1\r\nError description: %2");

std::string errorReportText(int number, std::string_view description)
{
    // The number is passed as decimal text in the first place and the description in the second.
    return fillText(ErrorReportSource, {std::to_string(number), std::string(description)});
}

std::string errorReportText(const MimeError &error)
{
    return errorReportText(error.number(), error.description());
}

} // namespace mimecraft
