// SPDX-License-Identifier: GPL-3.0-or-later
// What the commands of mimecraft-cli share.
#include "command_kit.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <map>

#include <unistd.h>

#include "gesture/check.h"
#include "gesture/gesture_file.h"
#include "gesture/gesture_limits.h"
#include "gesture_pieces.h"

namespace mimecraft::cli {

// An argument is a file when options have ended, when it is shorter than two characters ("-" and
// "" included) or when it doesn't begin with '-'. The first "--" is consumed without being
// returned and ends options; any later "--" comes back as a file. E.g. {"-q", "--", "-x"} yields
// "-q" as an option and "-x" as a file.
bool ArgumentScanner::next()
{
    while (next_ < args_.size()) {
        current_ = next_++;
        const std::string &arg = args_[current_];
        isFile_ = optionsEnded_ || arg.size() < 2 || arg[0] != '-';
        if (isFile_ || arg != "--")
            return true;
        optionsEnded_ = true;
    }
    return false;
}

// A file argument never counts as help, so "--help" after "--" is a file name.
bool ArgumentScanner::isHelp() const
{
    return !isFile_ && (argument() == "--help" || argument() == "-h");
}

// Text before the first '=', or the whole argument: "--red=12" gives "--red".
std::string ArgumentScanner::name() const
{
    return argument().substr(0, argument().find('='));
}

bool ArgumentScanner::hasValue() const
{
    return argument().find('=') != std::string::npos;
}

// The value is the text after the first '=' if there is one; otherwise the next argument is
// consumed whatever it starts with ("--jobs -3" takes "-3"), and argument() then returns that
// value. Nothing is returned when no argument is left.
std::optional<std::string> ArgumentScanner::takeValue()
{
    const std::size_t eq = argument().find('=');
    if (eq != std::string::npos)
        return argument().substr(eq + 1);
    if (next_ >= args_.size())
        return std::nullopt;
    current_ = next_++;
    return args_[current_];
}

// For command "check" and text "no file or folder given" this prints "mimecraft-cli: check: no
// file or folder given" and then "Try 'mimecraft-cli check --help' for more information."; an
// empty command drops both the name and its colon.
int usageFailure(std::ostream &err, std::string_view command, const std::string &text)
{
    const std::string named = command.empty() ? std::string() : " " + std::string(command);
    err << "mimecraft-cli:" << (command.empty() ? "" : named + ":") << " " << text << "\n"
        << "Try 'mimecraft-cli" << named << " --help' for more information.\n";
    return ExitUsage;
}

// Returns an empty string for exactly two files; with one, it is taken as the input, so the
// missing one is the output.
std::string fileCountProblem(const std::vector<std::string> &files, const std::string &what)
{
    if (files.empty())
        return "no " + what + " given";
    if (files.size() == 1)
        return "no output file given";
    if (files.size() > 2)
        return "give one " + what + " and one output file";
    return {};
}

void printProblem(std::ostream &err, const std::string &path, const std::string &text)
{
    err << "mimecraft-cli: " << printableText(path) << ": " << terminalText(text) << "\n";
}

void printError(std::ostream &err, const MimeError &error, const std::string &path)
{
    // The path carried by the error wins over the one given; with neither, the message names no
    // file.
    const std::string &named = error.path().empty() ? path : error.path();
    if (named.empty())
        err << "mimecraft-cli: " << terminalText(error.description()) << "\n";
    else
        printProblem(err, named, error.description());
}

void printOutOfMemory(std::ostream &err, const std::string &path)
{
    printError(err, MimeError(ErrOutOfMemory, errorDescription(ErrOutOfMemory), path));
}

bool isStream(const std::string &path)
{
    return path == "-";
}

Bytes readInput(const std::string &path, std::size_t limit)
{
    if (!isStream(path))
        return readFileAtMost(path, limit);
    Bytes data;
    // Up to limit + 1 bytes are read from standard input, so a caller can tell an input past the
    // limit from one exactly at it by comparing the size with the limit.
    const std::size_t most = limit + 1;
    std::size_t used = 0;
    while (used < most) {
        // Memory follows what is read: the buffer grows as the bytes come.
        data.resize(std::min(most, std::max<std::size_t>(used * 2, 65536)));
        const ssize_t got = ::read(STDIN_FILENO, data.data() + used, data.size() - used);
        if (got < 0) {
            // A read interrupted by a signal is retried; any other failure throws with this path.
            if (errno == EINTR)
                continue;
            throw errorFromErrno(errno, path);
        }
        if (got == 0)
            break;
        used += std::size_t(got);
    }
    data.resize(used);
    return data;
}

// Throws GestureTooBigError for a standard input past MaxGestureFileLength, and returns nothing
// when the bytes don't parse as a gesture.
std::optional<Bytes> readGestureInput(const std::string &path)
{
    if (!isStream(path))
        return readGestureImage(path);
    Bytes bytes = readInput(path, MaxGestureFileLength);
    if (bytes.size() > MaxGestureFileLength)
        throw GestureTooBigError(path);
    if (!parseGestureView(bytes))
        return std::nullopt;
    return bytes;
}

std::ostream &reportStream(bool quiet, const std::string &output, std::ostream &out,
                           std::ostream &err)
{
    // A stream without a buffer takes every write and keeps none of it.
    static std::ostream nowhere(nullptr);
    if (quiet)
        return nowhere;
    return isStream(output) ? err : out;
}

// Errors are printed here and give nothing. Bytes that are read but don't parse get, as their
// message, the first problem checkGesture reports for empty input.
std::optional<Bytes> readGestureToDraw(const std::string &path, std::ostream &err)
{
    std::optional<Bytes> bytes;
    try {
        bytes = readGestureInput(path);
    } catch (const MimeError &error) {
        printError(err, error);
        return std::nullopt;
    }
    if (!bytes)
        printProblem(err, path, checkGesture({}).front().text);
    return bytes;
}

bool writeOutputFile(const std::string &path, std::span<const std::uint8_t> bytes, bool replace,
                     std::ostream &out, std::ostream &err)
{
    if (isStream(path)) {
        // The terminal refusal applies only when `out` is the process's std::cout; any other
        // stream is always written.
        if (&out == &std::cout && ::isatty(STDOUT_FILENO) == 1) {
            err << "mimecraft-cli: -: standard output is a terminal; redirect it or give a "
                   "file name\n";
            return false;
        }
        out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
        // errno is cleared before the flush so a failure reports the flush's own errno, or "write
        // error" when it set none.
        errno = 0;
        out.flush();
        if (!out) {
            err << "mimecraft-cli: -: " << (errno ? std::strerror(errno) : "write error") << "\n";
            return false;
        }
        return true;
    }
    try {
        // FileExistsError is caught before the general MimeError handler so an existing file gets
        // the --force hint.
        writeFileAtomically(path, bytes, replace ? ExistingFile::Replace : ExistingFile::Keep);
    } catch (const FileExistsError &) {
        printProblem(err, path, "already exists; add --force to replace it");
        return false;
    } catch (const MimeError &error) {
        printError(err, error);
        return false;
    }
    return true;
}

// Each LF, or CR LF pair, becomes one space and trailing spaces are dropped: "a\r\nb\n" gives "a
// b". A CR not followed by LF is kept.
std::string terminalText(const std::string &messageText)
{
    std::string text;
    text.reserve(messageText.size());
    for (std::size_t i = 0; i < messageText.size(); ++i) {
        if (messageText[i] == '\r' && i + 1 < messageText.size() && messageText[i + 1] == '\n')
            continue; // CR LF is a line break as LF is
        text += messageText[i] == '\n' ? ' ' : messageText[i];
    }
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// Only Built writes to `out`; every other kind prints on `err` and returns ExitFailure.
int reportBuild(const BuildOutcome &outcome, const std::string &output, std::ostream &out,
                std::ostream &err)
{
    switch (outcome.kind) {
    case BuildOutcome::Kind::Built:
        out << printableText(output) << " has been created.\n";
        return ExitSuccess;
    case BuildOutcome::Kind::Declined:
        printProblem(err, output, "already exists; add --force to replace it");
        return ExitFailure;
    case BuildOutcome::Kind::CheckFailed:
        // The window's words, about the gesture being built.
        printProblem(err, output, outcome.message.text);
        return ExitFailure;
    case BuildOutcome::Kind::Error: {
        // The window's error report ends in a labelled line with the error's
        // description: that says what is wrong.
        const std::string &report = outcome.message.text;
        // Takes what follows the first ": " on the last line; with no line break the whole report
        // is searched, and with no ": " the whole report is printed. E.g. "Saving failed.\nReason:
        // disk full" prints "disk full".
        const std::size_t lastBreak = report.rfind('\n');
        const std::size_t label = report.find(": ", lastBreak == std::string::npos ? 0 : lastBreak);
        printProblem(err, outcome.errorPath.empty() ? output : outcome.errorPath,
                     label == std::string::npos ? report : report.substr(label + 2));
        return ExitFailure;
    }
    }
    // Reached only for a kind value outside the four cases.
    return ExitFailure;
}

int buildGesture(BuildInputs inputs, const std::string &output, bool replace, std::ostream &out,
                 std::ostream &report, std::ostream &err)
{
    // `inputs` is taken by value, so setting outputPath here leaves the caller's copy unchanged.
    inputs.outputPath = output;
    // The overwrite question: --force answers Yes, otherwise No.
    if (!isStream(output))
        return reportBuild(runBuild(inputs, [replace](const Message &) { return replace; }), output,
                           report, err);
    Bytes image;
    // For "-" the overwrite question is always answered Yes; the image is built in memory and
    // written to `out` only if the build succeeded.
    const BuildOutcome outcome = composeBuild(
        inputs, [](const Message &) { return true; }, image);
    if (outcome.kind != BuildOutcome::Kind::Built)
        return reportBuild(outcome, output, report, err);
    return writeOutputFile(output, image, true, out, err) ? ExitSuccess : ExitFailure;
}

// The bytes are moved into LoadedGesture and parsed again from there, so `gesture` comes from the
// bytes the result keeps, not from the moved-from local; that second parse is of bytes that
// already parsed.
std::optional<LoadedGesture> loadGesture(const std::string &path, std::ostream &err)
{
    try {
        std::optional<Bytes> image = readGestureInput(path);
        std::optional<GestureView> gesture;
        if (image)
            gesture = parseGestureView(*image);
        if (!gesture) {
            printProblem(err, path, checkGesture({}).front().text);
            return std::nullopt;
        }
        LoadedGesture loaded{std::move(*image), {}};
        loaded.gesture = *parseGestureView(loaded.image);
        return loaded;
    } catch (const GestureTooBigError &) {
        printProblem(err, path,
                     "Gesture file is too big (more than " + std::to_string(MaxGestureFileLength)
                         + " bytes).");
    } catch (const MimeError &error) {
        // The error is rebuilt with `path`, so the message names the input as given.
        printError(err, MimeError(error.number(), error.description(), path));
    }
    return std::nullopt;
}

std::string jsonString(std::string_view text)
{
    std::string out = "\"";
    auto escapeUnit = [&out](unsigned unit) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\u%04x", unit);
        out += hex;
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
            ++i;
            continue;
        }
        if (c < 0x20 || c == 0x7F) {
            escapeUnit(c);
            ++i;
            continue;
        }
        if (c < 0x80) {
            out += char(c);
            ++i;
            continue;
        }
        // A whole, shortest-form UTF-8 sequence passes; any other byte is
        // escaped on its own.
        std::size_t length = 0;
        char32_t codePoint = 0;
        // Lead bytes C2–DF, E0–EF and F0–F4 start two-, three- and four-byte sequences; C0, C1,
        // F5–FF and stray continuation bytes keep length 0 and are escaped.
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
            codePoint = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            codePoint = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            codePoint = c & 0x07;
        }
        // A sequence is whole only if it fits in the text and each following byte has the form
        // 10xxxxxx; the code point grows six bits at a time, e.g. C3 A9 gives (3 << 6) | 0x29 =
        // 0xE9.
        bool whole = length > 0 && i + length <= text.size();
        for (std::size_t k = 1; whole && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            whole = (next & 0xC0) == 0x80;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Overlong three- and four-byte forms, UTF-16 surrogates and values past U+10FFFF are
        // refused: E0 80 80 decodes to 0 and is escaped byte by byte.
        if (whole
            && ((length == 3 && (codePoint < 0x800 || (codePoint >= 0xD800 && codePoint <= 0xDFFF)))
                || (length == 4 && (codePoint < 0x10000 || codePoint > 0x10FFFF))))
            whole = false;
        if (!whole) {
            escapeUnit(0xDC00 + c);
            ++i;
            continue;
        }
        if (isLayoutControl(codePoint)) {
            // Escaped as text mode escapes it: a terminal or a viewer of the
            // JSON would otherwise act on it.
            escapeUnit(unsigned(codePoint));
            i += length;
            continue;
        }
        // A whole sequence is copied as its original bytes.
        out.append(text.substr(i, length));
        i += length;
    }
    out += '"';
    return out;
}

// The leading-digit test refuses signs and spaces, which from_chars would partly accept, the whole
// text must be consumed, and out-of-range or overflowing values give nothing: "007" gives 7, "12x"
// and "-1" give nothing.
std::optional<int> parseWholeNumber(std::string_view text, int low, int high)
{
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high)
        return std::nullopt;
    return value;
}

// Gives nothing when the argument is none of these settings, an empty string when it was taken,
// otherwise the usage problem to print. Check boxes take no value ("--loop=1" is refused); number
// settings are stored as their text once settingNumberProblem passes them.
std::optional<std::string> takeSetting(ArgumentScanner &scan, GestureForm &form)
{
    const std::string name = scan.name();
    const std::map<std::string_view, GestureFlag> checkBoxes = {
        {"--loop", FlagLoop},
        {"--reverse", FlagReverse},
        {"--transparent", FlagTrans},
        {"--one-time", FlagOneTimeOnly},
    };
    if (const auto box = checkBoxes.find(name); box != checkBoxes.end()) {
        if (scan.hasValue())
            return name + " takes no value";
        form.options.set(box->second);
        return std::string();
    }
    const std::map<std::string_view, std::string *> numbers = {
        {"--red", &form.red},
        {"--green", &form.green},
        {"--blue", &form.blue},
        {"--loop-to", &form.loopTo},
        {"--sound-frame", &form.soundFrame},
    };
    const auto number = numbers.find(name);
    if (number == numbers.end())
        return std::nullopt;
    const std::optional<std::string> value = scan.takeValue();
    if (!value)
        return name + " needs a value";
    if (std::optional<std::string> problem = settingNumberProblem(name, *value))
        return problem;
    *number->second = *value;
    return std::string();
}

// Gives {true, status} when the command should end with that status, {true, nullopt} when the
// argument was taken, and a default-made value when it isn't recognised here. A second file
// argument is a usage error.
ArgumentTaken takeGestureArgument(ArgumentScanner &scan, GestureForm &form,
                                  std::optional<std::string> &output, std::string_view command,
                                  std::string (*help)(), std::ostream &out, std::ostream &err)
{
    if (scan.isFile()) {
        if (output)
            return {true, usageFailure(err, command,
                                       "more than one output file given ('" + *output + "' and '"
                                           + scan.argument() + "')")};
        output = scan.argument();
        return {true, std::nullopt};
    }
    if (scan.isHelp()) {
        out << help();
        return {true, ExitSuccess};
    }
    if (const std::optional<std::string> setting = takeSetting(scan, form)) {
        if (!setting->empty())
            return {true, usageFailure(err, command, *setting)};
        return {true, std::nullopt};
    }
    return {};
}

// Gives nothing when the value is empty, is within range, or the name is not in the table; "--red"
// with "256" gives "--red takes a whole number from 0 to 255, not '256'".
std::optional<std::string> settingNumberProblem(std::string_view name, const std::string &value)
{
    struct Range {
        std::string_view name;
        int low, high;
    };
    // A byte of the gesture holds each of the settings but the frame width.
    constexpr int ByteMost = 255;
    constexpr Range ranges[] = {
        {"--width", MinFrameWidth, MaxFrameWidth},
        {"--red", 0, ByteMost},
        {"--green", 0, ByteMost},
        {"--blue", 0, ByteMost},
        {"--loop-to", 0, ByteMost},
        {"--sound-frame", 0, ByteMost},
    };
    for (const Range &range : ranges) {
        if (range.name != name)
            continue;
        if (value.empty() || parseWholeNumber(value, range.low, range.high))
            return std::nullopt;
        return std::string(name) + " takes a whole number from " + std::to_string(range.low)
               + " to " + std::to_string(range.high) + ", not '" + printableText(value) + "'";
    }
    return std::nullopt;
}

} // namespace mimecraft::cli
