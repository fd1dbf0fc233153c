// SPDX-License-Identifier: GPL-3.0-or-later
// What the commands of mimecraft-cli share: the exit statuses, one way to
// tell files from options, the same messages for every command's mistakes and
// errors, and the reading of a gesture and the writing of an output file
// behind them.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gesture/build.h"
#include "gesture/errors.h"
#include "gesture/files.h"
#include "gesture/gesture_file.h"

namespace mimecraft::cli {

enum ExitStatus : int {
    ExitSuccess = 0,
    ExitFailure = 1, // a check or a file failed
    ExitUsage = 2,   // the command line itself is wrong
};

// Walks a command's arguments in order. "--" ends the options: what follows
// it are files, as are "-" alone and anything not starting with '-'.
class ArgumentScanner {
public:
    explicit ArgumentScanner(const std::vector<std::string> &args)
        : args_(args)
    {}

    // Moves to the next argument, passing over the "--" that ends the
    // options; false when none is left.
    bool next();
    // The argument as given.
    const std::string &argument() const { return args_[current_]; }
    bool isFile() const { return isFile_; }
    // --help or -h.
    bool isHelp() const;
    // An option's name: the argument up to its '=', if any.
    std::string name() const;
    // Whether the option was given as --name=value.
    bool hasValue() const;
    // The option's value: after its '=', or else the next argument, which
    // is then passed over; nullopt when no argument follows.
    std::optional<std::string> takeValue();

private:
    const std::vector<std::string> &args_;
    std::size_t next_ = 0;
    std::size_t current_ = 0;
    bool optionsEnded_ = false;
    bool isFile_ = false;
};

// Reports a mistake on the command line of `command` (the program's own
// when empty) and where to find its help; returns the usage exit status.
int usageFailure(std::ostream &err, std::string_view command, const std::string &text);

// The mistake, if any, in the files given to a command that reads one file
// (`what`, such as "picture file") and writes another; empty when there
// are just two.
std::string fileCountProblem(const std::vector<std::string> &files, const std::string &what);

// An error report; one about a file names it first: the error's own file,
// or else `path` when given.
void printError(std::ostream &err, const MimeError &error, const std::string &path = {});

// Prints that there wasn't memory enough to work on the file at `path`, the
// way printError prints an error of that file.
void printOutOfMemory(std::ostream &err, const std::string &path);

// Reads the gesture file `path` for a command that draws it; a file that
// can't be read or isn't a gesture is reported on `err` and gives nullopt.
std::optional<Bytes> readGestureToDraw(const std::string &path, std::ostream &err);

// Writes a command's output file with the safe write, keeping a file already
// there unless `replace`; a failure is reported on `err` and gives false.
bool writeOutputFile(const std::string &path, std::span<const std::uint8_t> bytes, bool replace,
                     std::ostream &err);

// A message of the core (line breaks as CR LF) as terminal text.
std::string terminalText(const std::string &messageText);

// Prints the outcome of a build of `output` as the build command does; the
// result is the exit status.
int reportBuild(const BuildOutcome &outcome, const std::string &output, std::ostream &out,
                std::ostream &err);

// One gesture file read into memory, and the view of it.
struct LoadedGesture {
    Bytes image;
    GestureView gesture; // points into image
};

// Reads and parses one gesture file; reports a failure on `err` ("Not a
// gesture file." after `prefix`) and returns nullopt.
std::optional<LoadedGesture> loadGesture(const std::string &path, const std::string &prefix,
                                         std::ostream &err);

// A whole number from `low` to `high` written as decimal digits alone.
std::optional<int> parseWholeNumber(std::string_view text, int low, int high);

// The mistake, if any, in the value of a setting that build and make take as
// a number (--width, --red, --green, --blue, --loop-to, --sound-frame): it
// must be a whole decimal number in the setting's range. An empty value is
// an empty box, which the build's own checks judge. nullopt for another
// option.
std::optional<std::string> settingNumberProblem(std::string_view name, const std::string &value);

} // namespace mimecraft::cli
