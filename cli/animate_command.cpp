// mimecraft-cli animate: a gesture as an animated GIF anyone can look at.
#include "animate_command.h"

#include <optional>

#include "cli_commands.h"
#include "gesture/check.h"
#include "gesture/errors.h"
#include "gesture/files.h"
#include "gesture/gesture_file.h"
#include "gesture_pieces.h"
#include "media/gesture_animation.h"

namespace mimecraft::cli {

namespace {

constexpr const char *AnimateHelp =
    "Usage: mimecraft-cli animate [--force] IN.vpa OUT.gif\n"
    "Writes the gesture's animation as a standard animated GIF that plays the way\n"
    "the preview plays it: each frame of the film strip for 200 ms, back again at\n"
    "250 ms a frame when the gesture reverses, replayed by the loop rule, resting\n"
    "on the frame the preview rests on; the gesture's transparent colour is left\n"
    "transparent.\n"
    "\n"
    "  --force      replace OUT.gif if it already exists\n"
    "  --help       show this help\n"
    "\n"
    "Exit status: 0 success, 1 the gesture can't be animated or a file failed,\n"
    "2 a usage error.\n";

int usageFailure(std::ostream &err, const std::string &text)
{
    err << "mimecraft-cli: animate: " << text << "\n"
        << "Try 'mimecraft-cli animate --help' for more information.\n";
    return ExitUsage;
}

// An error report; one about a file names it first.
void printError(std::ostream &err, const MimeError &error)
{
    if (!error.path().empty())
        err << "mimecraft-cli: " << printableText(error.path()) << ": ";
    err << terminalText(errorReportText(error)) << "\n";
}

} // namespace

int commandAnimate(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    std::vector<std::string> files;
    bool force = false;
    bool optionsEnded = false;
    for (const std::string &arg : args) {
        if (optionsEnded || arg.size() < 2 || arg[0] != '-')
            files.push_back(arg);
        else if (arg == "--")
            optionsEnded = true;
        else if (arg == "--help" || arg == "-h") {
            out << AnimateHelp;
            return ExitSuccess;
        } else if (arg == "--force")
            force = true;
        else
            return usageFailure(err, "unknown option '" + arg + "'");
    }
    if (files.size() != 2)
        return usageFailure(err, files.empty()       ? "no gesture file given"
                                 : files.size() == 1 ? "no output file given"
                                                     : "give one gesture file and one output file");
    const std::string &in = files[0];
    const std::string &gifPath = files[1];

    std::optional<Bytes> bytes;
    try {
        bytes = readGestureImage(in);
    } catch (const MimeError &error) {
        printError(err, error);
        return ExitFailure;
    }
    if (!bytes) {
        err << printableText(in) << ": " << checkGesture({}).front().text << "\n";
        return ExitFailure;
    }
    std::optional<GestureFile> gesture;
    try {
        gesture = ParseGesture(*bytes);
    } catch (const MimeError &) {
        // Only a settings field past the end makes the reading fail.
        err << printableText(in) << ": the file is cut short in its settings\n";
        return ExitFailure;
    }

    Bytes gif;
    try {
        gif = animateGesture(*gesture);
    } catch (const MimeError &error) {
        err << printableText(in) << ": " << error.description() << "\n";
        return ExitFailure;
    }

    try {
        writeFileAtomically(gifPath, gif, force ? ExistingFile::Replace : ExistingFile::Keep);
    } catch (const FileExistsError &) {
        err << printableText(gifPath) << " already exists; add --force to replace it.\n";
        return ExitFailure;
    } catch (const MimeError &error) {
        printError(err, error);
        return ExitFailure;
    }
    out << printableText(gifPath) << " has been created.\n";
    return ExitSuccess;
}

} // namespace mimecraft::cli
