// SPDX-License-Identifier: GPL-3.0-or-later
// mimecraft-cli button: any picture as a gesture's 20 x 20 button.
#include "button_command.h"

#include <new>
#include <sstream>

#include "command_kit.h"
#include "gesture/errors.h"
#include "gesture/files.h"
#include "gesture_pieces.h"

namespace mimecraft::cli {

namespace {

// The text is put together at run time so the side it names always matches ButtonSide; the pixel
// limits and the palette size are written into it as literal figures.
std::string buttonHelp()
{
    return "Usage: mimecraft-cli button [OPTIONS] IN OUT.gif\n"
           "Makes a gesture's "
           + std::to_string(ButtonSide) + " x " + std::to_string(ButtonSide)
           + " button from a GIF (its first frame) or a PNG\n"
             "picture. Fully transparent margins are left out; the rest is scaled to fit\n"
           + std::to_string(ButtonSide) + " x " + std::to_string(ButtonSide)
           + " with its proportions kept and centred on transparency. A picture\n"
             "smaller than that is enlarged by the largest whole factor that fits, each\n"
             "pixel a square block, so pixel art stays crisp; a larger one is reduced by\n"
             "averaging. Pixels at least half covered are drawn, the rest are\n"
             "transparent. Up to 255 colours are kept exactly; more are reduced. A picture\n"
             "of more than 4194304 pixels (2048 x 2048), or a GIF whose images hold more\n"
             "than 67108864 pixels together, is refused.\n"
             "\n"
             "  --force           replace OUT.gif if it already exists\n"
             "  -q, --quiet       print nothing but errors\n"
             "  --help            show this help\n"
             "\n"
             "IN may be - for standard input. OUT.gif may be - for standard output (never\n"
             "a terminal); what is told then goes to standard error. Without --force an\n"
             "existing OUT.gif is kept.\n"
             "\n"
             "Exit status: 0 success, 1 the picture can't be read or a file failed,\n"
             "2 a usage error.\n";
}

} // namespace

// makeGestureButton does the work, and guardErrors turns its errors into a message on `err`
// against `in`; in that case `summary` is left as it was. On success the summary is one line
// naming the size read, the size drawn within the ButtonSide square and the colour count.
std::optional<Bytes> makeButtonGif(const RgbaPicture &picture, const std::string &in,
                                   std::string &summary, std::ostream &err)
{
    // Default-constructed first so the lambda handed to guardErrors can assign into it and the
    // result outlives that call.
    GestureButton button;
    if (const auto error = guardErrors([&] { button = makeGestureButton(picture); })) {
        printProblem(err, in, error->description());
        return std::nullopt;
    }
    std::ostringstream out;
    out << "Read " << picture.width << " x " << picture.height << " pixels";
    // The visible size is told only when trimming the fully transparent margins changed it; e.g. a
    // 40 x 30 picture whose visible part is 36 x 30 adds "(36 x 30 visible)".
    if (button.sourceWidth != picture.width || button.sourceHeight != picture.height)
        out << " (" << button.sourceWidth << " x " << button.sourceHeight << " visible)";
    out << "; drawn " << button.width << " x " << button.height << " in " << ButtonSide << " x "
        << ButtonSide;
    if (button.transparent)
        out << " on transparency";
    // "colour" is singular only for exactly one; "(reduced)" marks a palette that could not be
    // kept exactly.
    out << ", " << button.colours << (button.colours == 1 ? " colour" : " colours")
        << (button.reduced ? " (reduced)" : "") << ".\n";
    summary = out.str();
    // `button` is a local about to go away, so its GIF bytes are moved out rather than copied.
    return std::move(button.gif);
}

// The summary reaches `report` only after both making and writing succeeded; each failure has
// already been reported on `err` by the callee, so this only returns ExitFailure.
int writeButton(const RgbaPicture &picture, const std::string &in, const std::string &gifPath,
                bool replace, std::ostream &out, std::ostream &report, std::ostream &err)
{
    std::string summary;
    const std::optional<Bytes> gif = makeButtonGif(picture, in, summary, err);
    if (!gif || !writeOutputFile(gifPath, *gif, replace, out, err))
        return ExitFailure;
    report << summary;
    return ExitSuccess;
}

// Arguments are handled in order, so --help wins only if it comes before any unknown option, which
// otherwise ends the command with a usage error.
int commandButton(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    const auto usage = [&err](const std::string &text) {
        return usageFailure(err, "button", text);
    };
    std::vector<std::string> files;
    bool force = false, quiet = false;
    for (ArgumentScanner scan(args); scan.next();) {
        if (scan.isFile())
            files.push_back(scan.argument());
        else if (scan.isHelp()) {
            out << buttonHelp();
            return ExitSuccess;
        } else if (scan.argument() == "--force")
            force = true;
        else if (scan.argument() == "--quiet" || scan.argument() == "-q")
            quiet = true;
        else
            return usage("unknown option '" + scan.argument() + "'");
    }
    if (files.size() != 2)
        return usage(fileCountProblem(files, "picture file"));
    if (files[1].empty())
        return usage("the output file name is empty");

    RgbaPicture picture;
    bool tooBig = false;
    // On standard input readInput reads up to one byte past MaxButtonSourceBytes, so a size above
    // the limit marks the input as too big and the picture is never decoded.
    const auto error = guardErrors([&] {
        const Bytes bytes = readInput(files[0], MaxButtonSourceBytes);
        tooBig = bytes.size() > MaxButtonSourceBytes;
        if (!tooBig)
            picture = readPicture(bytes);
    });
    // The size problem is told in preference to any error; either one ends the command before
    // anything is written.
    if (tooBig)
        printProblem(err, files[0], "The picture file is too big.");
    else if (error)
        printError(err, *error, files[0]);
    if (tooBig || error)
        return ExitFailure;
    // With OUT.gif "-", the GIF itself goes to `out`, so what is told goes to `err`; --quiet
    // silences it altogether.
    std::ostream &report = reportStream(quiet, files[1], out, err);
    if (writeButton(picture, files[0], files[1], force, out, report, err) != ExitSuccess)
        return ExitFailure;
    // The creation note names only a real file; for "-" the GIF on standard output is the result.
    if (!isStream(files[1]))
        report << printableText(files[1]) << " has been created.\n";
    return ExitSuccess;
}

} // namespace mimecraft::cli
