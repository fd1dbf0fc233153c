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

// The largest animation read, and the largest sound read from standard
// input; larger ones are refused.
inline constexpr std::size_t MaxSourceBytes = std::size_t(64) << 20;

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

// What is wrong with the file at `path`, in the one form of the tool's
// messages: "mimecraft-cli: FILE: what is wrong", on one line.
void printProblem(std::ostream &err, const std::string &path, const std::string &text);

// An error report in that form: the error's own file, or else `path` when
// given, and the error's description.
void printError(std::ostream &err, const MimeError &error, const std::string &path = {});

// Prints that there wasn't memory enough to work on the file at `path`, the
// way printError prints an error of that file.
void printOutOfMemory(std::ostream &err, const std::string &path);

// "-" as a file: standard input where a command reads one file, standard
// output where it writes one. A file really named "-" is reached as "./-".
bool isStream(const std::string &path);

// Reads the file at `path`, or standard input for "-", never more than
// `limit` + 1 bytes: a longer result tells the caller it is too big. Throws
// MimeError naming `path`.
Bytes readInput(const std::string &path, std::size_t limit);

// Reads a gesture file, or standard input for "-", with memory bounded by
// the largest gesture: nullopt when it doesn't begin as a gesture does.
// Throws GestureTooBigError or MimeError.
std::optional<Bytes> readGestureInput(const std::string &path);

// Where a command's reports go: standard output, or standard error when
// standard output carries the data the command makes, or nowhere when
// `quiet`.
std::ostream &reportStream(bool quiet, const std::string &output, std::ostream &out,
                           std::ostream &err);

// Reads the gesture file `path` for a command that draws it; a file that
// can't be read or isn't a gesture is reported on `err` and gives nullopt.
std::optional<Bytes> readGestureToDraw(const std::string &path, std::ostream &err);

// Writes a command's output file with the safe write, keeping a file already
// there unless `replace`; "-" writes the bytes to `out`, which is refused
// when `out` is a terminal. A failure is reported on `err` and gives false.
bool writeOutputFile(const std::string &path, std::span<const std::uint8_t> bytes, bool replace,
                     std::ostream &out, std::ostream &err);

// A message of the core (line breaks as CR LF) on one line.
std::string terminalText(const std::string &messageText);

// Prints the outcome of a build of `output` as the build command does; the
// result is the exit status.
int reportBuild(const BuildOutcome &outcome, const std::string &output, std::ostream &out,
                std::ostream &err);

// Builds `inputs` into `output` with the build's checks and messages,
// replacing a file there only when `replace`; "-" writes the gesture to
// `out`. Success is told on `report`; the result is the exit status.
int buildGesture(BuildInputs inputs, const std::string &output, bool replace, std::ostream &out,
                 std::ostream &report, std::ostream &err);

// One gesture file read into memory, and the view of it.
struct LoadedGesture {
    Bytes image;
    GestureView gesture; // points into image
};

// Reads and parses one gesture file ("-": standard input); reports a
// failure on `err` and returns nullopt.
std::optional<LoadedGesture> loadGesture(const std::string &path, std::ostream &err);

// Text as a JSON string, quotes included. Bytes that aren't UTF-8 become
// \udc80 to \udcff, as Python's "surrogateescape" reads them.
std::string jsonString(std::string_view text);

// A whole number from `low` to `high` written as decimal digits alone.
std::optional<int> parseWholeNumber(std::string_view text, int low, int high);

// Takes the option the scanner stands on into `form` when it is one of the
// settings that build and make share: the check boxes (--loop, --reverse,
// --transparent, --one-time) and the numbers (--red, --green, --blue,
// --loop-to, --sound-frame). nullopt for another option; otherwise the
// mistake, or an empty text when there is none.
std::optional<std::string> takeSetting(ArgumentScanner &scan, GestureForm &form);

// What build and make do with an argument before their own options: the one
// output file, --help (printing `help()` on `out`) and the settings
// takeSetting takes. `taken` says the argument was one of these; `exitStatus`
// ends the run (the help printed, or a usage error said on `err`).
struct ArgumentTaken {
    bool taken = false;
    std::optional<int> exitStatus;
};
ArgumentTaken takeGestureArgument(ArgumentScanner &scan, GestureForm &form,
                                  std::optional<std::string> &output, std::string_view command,
                                  std::string (*help)(), std::ostream &out, std::ostream &err);

// The mistake, if any, in the value of a setting that build and make take as
// a number (--width, --red, --green, --blue, --loop-to, --sound-frame): it
// must be a whole decimal number in the setting's range. An empty value is
// an empty box, which the build's own checks judge. nullopt for another
// option.
std::optional<std::string> settingNumberProblem(std::string_view name, const std::string &value);

} // namespace mimecraft::cli
