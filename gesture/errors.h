// SPDX-License-Identifier: GPL-3.0-or-later
// Run-time errors of Mimecraft: every failure that reaches a command's error
// report carries the program's error number and a plain-English description.
#pragma once

#include <new>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace mimecraft {

// The error numbers the program reports.
enum ErrorNumber : int {
    ErrInvalidArgument = 5,
    ErrOverflow = 6,
    ErrOutOfMemory = 7,
    ErrFileNotFound = 53,
    ErrFileAlreadyExists = 58,
    ErrDiskFull = 61,
    ErrPermissionDenied = 70,
    ErrPathFileAccess = 75,
    ErrPathNotFound = 76,
    ErrDialogCancelled = 32755,
    ErrBadPicture = 50003,
};

// The one table of descriptions. Unknown numbers get "Application-defined or
// object-defined error".
std::string errorDescription(int number);

// A run-time error: number and description, and the file it is about when
// there is one (the window's report doesn't show it; mimecraft-cli names it).
// Thrown by the core, caught by the command handlers (and by the command-line
// companion).
class MimeError : public std::runtime_error {
public:
    explicit MimeError(int number);
    MimeError(int number, std::string description, std::string path = {});
    int number() const noexcept { return number_; }
    const std::string &description() const noexcept { return description_; }
    const std::string &path() const noexcept { return path_; }

private:
    int number_;
    std::string description_;
    std::string path_;
};

// The one error guard of the commands: runs `body` and returns the error it
// ended with, or nothing when it ran to its end. The program's errors come
// back as they were thrown; running out of memory comes back as
// ErrOutOfMemory. Any other exception passes through.
template <typename Body>
std::optional<MimeError> guardErrors(Body &&body)
{
    try {
        body();
        return std::nullopt;
    } catch (const MimeError &error) {
        return error;
    } catch (const std::bad_alloc &) {
        return MimeError(ErrOutOfMemory);
    }
}

// Maps an errno value of a failed file operation to the program's error
// number, keeping the operating system's own description.
MimeError errorFromErrno(int errnoValue);

// The same for an operation on `path`, which the error names: a missing file
// whose folder is missing too is reported as path not found (76) rather than
// file not found (53).
MimeError errorFromErrno(int errnoValue, const std::string &path);

// "Error number: N\r\nError description: text", the text of every command's
// error report, from its source with the two places (a text the window
// translates).
extern const char *const ErrorReportSource;
std::string errorReportText(int number, std::string_view description);
std::string errorReportText(const MimeError &error);

} // namespace mimecraft
