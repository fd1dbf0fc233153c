// SPDX-License-Identifier: GPL-3.0-or-later
// mimecraft-cli thumbnail: a gesture's picture for file managers.
#include "thumbnail_command.h"

#include <new>
#include <optional>

#include "command_kit.h"
#include "gesture/errors.h"
#include "gesture/files.h"
#include "gesture/gesture_file.h"
#include "gesture_pieces.h"
#include "media/gesture_thumbnail.h"
#include "png_writer.h"

namespace mimecraft::cli {

namespace {

// The size used when neither -s nor --size is given.
constexpr int DefaultSize = 128; // a file manager's "normal" thumbnail

// A plain constant is enough here because the help embeds no computed limits.
constexpr const char *ThumbnailHelp =
    "Usage: mimecraft-cli thumbnail IN.vpa OUT.png [-s SIZE]\n"
    "Draws the gesture's picture for a file manager: the first frame of its film\n"
    "strip, at most SIZE pixels wide and high, with its button in the bottom right\n"
    "corner. The gesture's transparent colour is left transparent. OUT.png is\n"
    "replaced if it exists; a gesture that can't be drawn (a strip of more pixels\n"
    "than 2439 x 1024 is one) leaves no file.\n"
    "\n"
    "  -s, --size SIZE   the largest width and height, 1 to 1024 (default: 128)\n"
    "  --help            show this help\n"
    "\n"
    "IN.vpa may be - for standard input and OUT.png - for standard output\n"
    "(never a terminal).\n"
    "\n"
    "Exit status: 0 success, 1 the gesture can't be drawn or a file failed,\n"
    "2 a usage error.\n";

// A size given on the command line: whole decimal digits only.
std::optional<int> parseSize(const std::string &text)
{
    // Text over five characters is refused before it is parsed. This also refuses a padded value
    // such as "000128".
    if (text.size() > 5)
        return std::nullopt;
    // The range check gives one message for any value outside 1 to MaxThumbnailSize.
    return parseWholeNumber(text, 1, MaxThumbnailSize);
}

} // namespace

int commandThumbnail(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    const auto usage = [&err](const std::string &text) {
        return usageFailure(err, "thumbnail", text);
    };
    std::vector<std::string> files;
    std::optional<std::string> sizeText;
    for (ArgumentScanner scan(args); scan.next();) {
        const std::string &arg = scan.argument();
        if (scan.isFile()) {
            files.push_back(arg);
        } else if (scan.isHelp()) {
            out << ThumbnailHelp;
            return ExitSuccess;
        } else if (arg == "-s" || arg == "--size") {
            sizeText = scan.takeValue();
            if (!sizeText)
                return usage(arg + " needs a size");
        } else if (arg.rfind("--size=", 0) == 0) {
            sizeText = arg.substr(7);
        } else if (arg.rfind("-s", 0) == 0) {
            sizeText = arg.substr(2);
        } else {
            return usage("unknown option '" + arg + "'");
        }
    }
    if (files.size() != 2)
        return usage(fileCountProblem(files, "gesture file"));
    int size = DefaultSize;
    // The size is checked after the loop so that the error can quote it through printableText.
    if (sizeText) {
        const std::optional<int> parsed = parseSize(*sizeText);
        if (!parsed)
            return usage("the size must be a whole number from 1 to "
                         + std::to_string(MaxThumbnailSize) + ", not '" + printableText(*sizeText)
                         + "'");
        size = *parsed;
    }
    const std::string &in = files[0];
    const std::string &pngPath = files[1];

    // readGestureToDraw reports its own failures on `err`, so only the exit status is needed here.
    const std::optional<Bytes> bytes = readGestureToDraw(in, err);
    if (!bytes)
        return ExitFailure;
    std::optional<GestureView> gesture;
    try {
        gesture = parseGestureView(*bytes);
    } catch (const MimeError &) {
        // Only a settings field past the end makes the reading fail.
        printProblem(err, in, "the file is cut short in its settings");
        return ExitFailure;
    }

    Bytes png;
    // Drawing and PNG encoding share one guard; either failure leaves no output and is reported
    // with the input's name.
    if (const auto error =
            guardErrors([&] { png = encodePng(gestureThumbnail(*gesture, size)); })) {
        printProblem(err, in, error->description());
        return ExitFailure;
    }

    // File managers hand over the name the picture goes to: it is replaced.
    // A thumbnail is made again when it is lost, so the write doesn't wait
    // for the disk.
    if (isStream(pngPath))
        return writeOutputFile(pngPath, png, true, out, err) ? ExitSuccess : ExitFailure;
    try {
        // The atomic write replaces an existing file. Durability::Cache gives up waiting for the
        // disk, which is acceptable because a lost thumbnail is drawn again.
        writeFileAtomically(pngPath, png, ExistingFile::Replace, Durability::Cache);
    } catch (const MimeError &error) {
        printError(err, error);
        return ExitFailure;
    }
    return ExitSuccess;
}

} // namespace mimecraft::cli
