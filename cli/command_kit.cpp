// SPDX-License-Identifier: GPL-3.0-or-later
// What the commands of mimecraft-cli share.
#include "command_kit.h"

#include <charconv>

#include "gesture/check.h"
#include "gesture/gesture_file.h"
#include "gesture/gesture_limits.h"
#include "gesture_pieces.h"

namespace mimecraft::cli {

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

bool ArgumentScanner::isHelp() const
{
    return !isFile_ && (argument() == "--help" || argument() == "-h");
}

std::string ArgumentScanner::name() const
{
    return argument().substr(0, argument().find('='));
}

bool ArgumentScanner::hasValue() const
{
    return argument().find('=') != std::string::npos;
}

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

int usageFailure(std::ostream &err, std::string_view command, const std::string &text)
{
    const std::string named = command.empty() ? std::string() : " " + std::string(command);
    err << "mimecraft-cli:" << (command.empty() ? "" : named + ":") << " " << text << "\n"
        << "Try 'mimecraft-cli" << named << " --help' for more information.\n";
    return ExitUsage;
}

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

void printError(std::ostream &err, const MimeError &error, const std::string &path)
{
    const std::string &named = error.path().empty() ? path : error.path();
    if (!named.empty())
        err << "mimecraft-cli: " << printableText(named) << ": ";
    err << terminalText(errorReportText(error)) << "\n";
}

void printOutOfMemory(std::ostream &err, const std::string &path)
{
    printError(err, MimeError(ErrOutOfMemory, errorDescription(ErrOutOfMemory), path));
}

std::optional<Bytes> readGestureToDraw(const std::string &path, std::ostream &err)
{
    std::optional<Bytes> bytes;
    try {
        bytes = readGestureImage(path);
    } catch (const MimeError &error) {
        printError(err, error);
        return std::nullopt;
    }
    if (!bytes)
        err << printableText(path) << ": " << checkGesture({}).front().text << "\n";
    return bytes;
}

bool writeOutputFile(const std::string &path, std::span<const std::uint8_t> bytes, bool replace,
                     std::ostream &err)
{
    try {
        writeFileAtomically(path, bytes, replace ? ExistingFile::Replace : ExistingFile::Keep);
    } catch (const FileExistsError &) {
        err << printableText(path) << " already exists; add --force to replace it.\n";
        return false;
    } catch (const MimeError &error) {
        printError(err, error);
        return false;
    }
    return true;
}

std::string terminalText(const std::string &messageText)
{
    std::string text;
    text.reserve(messageText.size());
    for (std::size_t i = 0; i < messageText.size(); ++i) {
        if (messageText[i] == '\r' && i + 1 < messageText.size() && messageText[i + 1] == '\n')
            continue; // CR LF becomes a plain line feed
        text += messageText[i];
    }
    return text;
}

int reportBuild(const BuildOutcome &outcome, const std::string &output, std::ostream &out,
                std::ostream &err)
{
    switch (outcome.kind) {
    case BuildOutcome::Kind::Built:
        out << printableText(output) << " has been created.\n";
        return ExitSuccess;
    case BuildOutcome::Kind::Declined:
        err << printableText(output) << " already exists; add --force to replace it.\n";
        return ExitFailure;
    case BuildOutcome::Kind::CheckFailed:
        err << terminalText(outcome.message.text) << "\n";
        return ExitFailure;
    case BuildOutcome::Kind::Error:
        if (!outcome.errorPath.empty())
            err << "mimecraft-cli: " << printableText(outcome.errorPath) << ": ";
        err << terminalText(outcome.message.text) << "\n";
        return ExitFailure;
    }
    return ExitFailure;
}

std::optional<LoadedGesture> loadGesture(const std::string &path, const std::string &prefix,
                                         std::ostream &err)
{
    try {
        std::optional<Bytes> image = readGestureImage(path);
        std::optional<GestureView> gesture;
        if (image)
            gesture = ParseGestureView(*image);
        if (!gesture) {
            err << prefix << "Not a gesture file.\n";
            return std::nullopt;
        }
        LoadedGesture loaded{std::move(*image), {}};
        loaded.gesture = *ParseGestureView(loaded.image);
        return loaded;
    } catch (const GestureTooBigError &) {
        err << "mimecraft-cli: " << printableText(path) << ": Gesture file is too big (more than "
            << MaxGestureFileLength << " bytes).\n";
    } catch (const MimeError &error) {
        printError(err, MimeError(error.number(), error.description(), path));
    }
    return std::nullopt;
}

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
