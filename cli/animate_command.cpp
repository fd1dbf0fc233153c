// SPDX-License-Identifier: GPL-3.0-or-later
// mimecraft-cli animate: a gesture as an animated GIF anyone can look at.
#include "animate_command.h"

#include <new>
#include <optional>

#include "command_kit.h"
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
    "transparent. The GIF holds at most 1000 images and 16777216 pixels in them:\n"
    "a longer run that shows the same frames over and over (the loop rule) gives\n"
    "them once, as a GIF that plays over and over, and says so. A strip of more\n"
    "pixels than 2439 x 1024 is refused.\n"
    "\n"
    "  --force      replace OUT.gif if it already exists\n"
    "  -q, --quiet  print nothing but errors\n"
    "  --help       show this help\n"
    "\n"
    "IN.vpa may be - for standard input. OUT.gif may be - for standard output\n"
    "(never a terminal); what is told then goes to standard error. Without\n"
    "--force an existing OUT.gif is kept.\n"
    "\n"
    "Exit status: 0 success, 1 the gesture can't be animated or a file failed,\n"
    "2 a usage error.\n";

} // namespace

int commandAnimate(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    const auto usage = [&err](const std::string &text) {
        return usageFailure(err, "animate", text);
    };
    std::vector<std::string> files;
    bool force = false, quiet = false;
    // Options are handled in the order given, so "--help --bogus" prints the help and succeeds,
    // while "--bogus --help" stops at --bogus as a usage error.
    for (ArgumentScanner scan(args); scan.next();) {
        if (scan.isFile())
            files.push_back(scan.argument());
        else if (scan.isHelp()) {
            out << AnimateHelp;
            return ExitSuccess;
        } else if (scan.argument() == "--force")
            force = true;
        else if (scan.argument() == "--quiet" || scan.argument() == "-q")
            quiet = true;
        else
            return usage("unknown option '" + scan.argument() + "'");
    }
    // Zero, one or three file names all end here, with the message fileCountProblem builds from
    // the names given.
    if (files.size() != 2)
        return usage(fileCountProblem(files, "gesture file"));
    const std::string &in = files[0];
    const std::string &gifPath = files[1];

    // An empty result means the problem has already been printed to err, so only the exit status
    // is left to return.
    const std::optional<Bytes> bytes = readGestureToDraw(in, err);
    if (!bytes)
        return ExitFailure;
    // Kept in an optional because the gesture exists only once parseGesture succeeds; past the
    // catch it always holds a value.
    std::optional<GestureFile> gesture;
    try {
        gesture = parseGesture(*bytes);
    } catch (const MimeError &) {
        // Only a settings field past the end makes the reading fail.
        printProblem(err, in, "the file is cut short in its settings");
        return ExitFailure;
    }

    GestureAnimation animation;
    // Any error raised while animating comes back as a description, printed against the input's
    // name; the output file has not been touched at that point.
    if (const auto error = guardErrors([&] { animation = animateGesture(*gesture); })) {
        printProblem(err, in, error->description());
        return ExitFailure;
    }

    // Notes are told only after the GIF was written, so a refused or failed write leaves nothing
    // printed but its own problem.
    if (!writeOutputFile(gifPath, animation.gif, force, out, err))
        return ExitFailure;
    // The output path is passed so that, when the GIF goes to standard output, the notes are sent
    // to err instead of being mixed into the GIF bytes.
    std::ostream &report = reportStream(quiet, gifPath, out, err);
    for (const std::string &note : animation.notes)
        report << note << "\n";
    // Standard output is not a created file, so "-" gets no closing line.
    if (!isStream(gifPath))
        report << printableText(gifPath) << " has been created.\n";
    return ExitSuccess;
}

} // namespace mimecraft::cli
