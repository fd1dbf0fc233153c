// SPDX-License-Identifier: GPL-3.0-or-later
// mimecraft-cli extract: a gesture taken apart into its pieces' files.
#include "extract_command.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "command_kit.h"
#include "gesture_pieces.h"

namespace mimecraft::cli {

namespace {

constexpr const char *ExtractHelp =
    "Usage: mimecraft-cli extract FILE [-C DIR]\n"
    "Writes the gesture's pieces as button.gif, animation.gif and, when the\n"
    "gesture has a sound, sound.wav into DIR (made when missing), all of them or,\n"
    "on a failure, none. Prints the path of each file written.\n"
    "\n"
    "  -C DIR       the folder to write into (default: the current folder)\n"
    "  --help       show this help\n"
    "\n"
    "Files or links of those names in DIR are replaced without asking (a link is\n"
    "replaced, never written through).\n"
    "\n"
    "FILE may be - for a gesture on standard input.\n"
    "\n"
    "Exit status: 0 success, 1 the gesture can't be read or a file failed, 2 a\n"
    "usage error.\n";

} // namespace

// The options and the one file may come in any order. Every usage mistake is found before the
// gesture is read or any folder is made.
int commandExtract(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    const auto usage = [&err](const std::string &text) {
        return usageFailure(err, "extract", text);
    };
    std::optional<std::string> file;
    std::string dir = ".";
    for (ArgumentScanner scan(args); scan.next();) {
        const std::string &arg = scan.argument();
        if (scan.isFile()) {
            if (file)
                return usage("only one gesture file at a time");
            file = arg;
        } else if (scan.isHelp()) {
            out << ExtractHelp;
            return ExitSuccess;
        } else if (arg == "-C") {
            const std::optional<std::string> folder = scan.takeValue();
            if (!folder)
                return usage("-C needs a folder");
            dir = *folder;
        } else if (arg.rfind("-C", 0) == 0) {
            dir = arg.substr(2);
        } else {
            return usage("unknown option '" + arg + "'");
        }
    }
    if (!file)
        return usage("no gesture file given");
    // Reached when "-C" is followed by an empty argument.
    if (dir.empty())
        return usage("-C needs a folder");

    // loadGesture has already reported why it failed on err.
    const std::optional<LoadedGesture> loaded = loadGesture(*file, err);
    if (!loaded)
        return ExitFailure;

    std::error_code ec;
    // Through error_code this doesn't throw, and a folder that already exists is not an error.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        printError(err, errorFromErrno(ec.value(), dir));
        return ExitFailure;
    }
    try {
        // The paths are printed only after writePieceFiles has returned, so a failure prints none
        // of them. printableText escapes any layout controls in them.
        for (const std::string &path : writePieceFiles(loaded->gesture, dir))
            out << printableText(path) << "\n";
    } catch (const MimeError &error) {
        printError(err, error);
        return ExitFailure;
    }
    return ExitSuccess;
}

} // namespace mimecraft::cli
