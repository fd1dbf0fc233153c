// SPDX-License-Identifier: GPL-3.0-or-later
// mimecraft-cli info: what a gesture holds, as text.
#include "info_command.h"

#include <optional>

#include "command_kit.h"
#include "gesture/gif_codec.h"
#include "gesture_pieces.h"

namespace mimecraft::cli {

namespace {

// Printed as it stands by --help. The exit statuses it lists match what commandInfo returns:
// ExitSuccess, ExitFailure when loadGesture refuses a file, and whatever usageFailure returns for
// bad arguments.
constexpr const char *InfoHelp =
    "Usage: mimecraft-cli info FILE...\n"
    "Shows each gesture's tag line (between double quotes), its options, its six\n"
    "values and the sizes of its pieces. With several files, each one's lines\n"
    "follow its name.\n"
    "\n"
    "  --json       print one JSON array instead: an object for each gesture\n"
    "               read, with its file, tag line, flags (as a number and by\n"
    "               name), the six values, the pieces' sizes (soundBytes null\n"
    "               without a sound) and the frames its strip holds (null when\n"
    "               the strip doesn't decode or the frame width is 0)\n"
    "  --help       show this help\n"
    "\n"
    "FILE may be - for a gesture on standard input.\n"
    "\n"
    "Exit status: 0 success, 1 a file can't be read or isn't a gesture, 2 a\n"
    "usage error.\n";

// The frames the strip holds at the gesture's frame width, when it decodes.
std::optional<int> stripFrames(const GestureView &g)
{
    // inspectGif gives no value when the animation bytes don't decode as a GIF, and the JSON then
    // shows null frames.
    const std::optional<GifInfo> gif = inspectGif(g.animationGif);
    // A frame width of 0 would divide by zero below, so it also gives no value.
    if (!gif || g.anWidth == 0)
        return std::nullopt;
    // Integer division counts only whole frames. For example, a strip 330 pixels wide at a frame
    // width of 100 gives 3, and the 30 pixels left over are not counted.
    return gif->width / g.anWidth;
}

// Builds one JSON object as text. Every member after "file" is added with a leading ", ", so the
// object never has a stray comma at either end.
std::string gestureJson(const std::string &file, const GestureView &g)
{
    // The value is already JSON text: a number, true, false, null, or a string that jsonString has
    // quoted. Only names and strings need quoting.
    const auto member = [](const char *name, const std::string &value) {
        return std::string(", \"") + name + "\": " + value;
    };
    const auto flag = [&](const char *name, GestureFlag bit) {
        return member(name, g.flags.has(bit) ? "true" : "false");
    };
    const std::optional<int> frames = stripFrames(g);
    std::string json = "{\"file\": " + jsonString(file);
    json += member("tagLine", jsonString(g.tagLine));
    // The whole flags byte as a number, including bits that have no name. The five named booleans
    // below show only the known bits.
    json += member("flags", std::to_string(g.flags.byte()));
    json += flag("loop", FlagLoop) + flag("reverse", FlagReverse) + flag("transparent", FlagTrans)
            + flag("sound", FlagSound) + flag("oneTimeOnly", FlagOneTimeOnly);
    json += member("frameWidth", std::to_string(g.anWidth));
    json += member("red", std::to_string(g.red));
    json += member("green", std::to_string(g.green));
    json += member("blue", std::to_string(g.blue));
    json += member("loopTo", std::to_string(g.loopTo));
    json += member("soundFrame", std::to_string(g.soundFrame));
    json += member("buttonBytes", std::to_string(g.buttonGif.size()));
    json += member("animationBytes", std::to_string(g.animationGif.size()));
    // Keyed on FlagSound, not on the size of the wav span. This matches pieceFiles, which writes a
    // sound only when that flag is set.
    json += member("soundBytes",
                   g.flags.has(FlagSound) ? std::to_string(g.wav.size()) : std::string("null"));
    json += member("frames", frames ? std::to_string(*frames) : std::string("null"));
    return json + "}";
}

} // namespace

int commandInfo(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    const auto usage = [&err](const std::string &text) { return usageFailure(err, "info", text); };
    std::vector<std::string> files;
    bool json = false;
    // Files and options may come in any order. --json applies to every file wherever it appears.
    for (ArgumentScanner scan(args); scan.next();) {
        if (scan.isFile()) {
            files.push_back(scan.argument());
        } else if (scan.argument() == "--json") {
            json = true;
        } else if (scan.isHelp()) {
            out << InfoHelp;
            return ExitSuccess;
        } else {
            return usage("unknown option '" + scan.argument() + "'");
        }
    }
    if (files.empty())
        return usage("no gesture file given");

    // Only the text mode puts the file name before each gesture's lines, and only when more than
    // one file was given.
    const bool several = files.size() > 1;
    int status = ExitSuccess;
    // Tells whether a gesture has been printed yet, in both modes. A file that fails to load
    // leaves it unchanged, so separators only ever fall between gestures that were printed.
    bool first = true;
    if (json)
        out << "[";
    for (const std::string &file : files) {
        // loadGesture writes its own message to err, so nothing more is printed here.
        const std::optional<LoadedGesture> loaded = loadGesture(file, err);
        if (!loaded) {
            // The remaining files are still shown. The exit status is ExitFailure if any one file
            // failed.
            status = ExitFailure;
            continue;
        }
        if (json) {
            // One element per line. For example, two gestures give "[\n  {…},\n  {…}\n]\n".
            out << (first ? "\n  " : ",\n  ") << gestureJson(file, loaded->gesture);
            first = false;
            continue;
        }
        if (several) {
            if (!first)
                out << "\n";
            // The name goes through printableText, so control characters in a file name can't
            // change how the terminal shows the output.
            out << printableText(file) << ":\n";
        }
        first = false;
        out << describeGesture(loaded->gesture);
    }
    if (json)
        out << (first ? "]\n" : "\n]\n");
    return status;
}

} // namespace mimecraft::cli
