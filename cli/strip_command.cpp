// mimecraft-cli strip: an animated GIF as a gesture's film strip.
#include "strip_command.h"

#include <new>
#include <optional>
#include <string_view>

#include "arguments.h"
#include "cli_commands.h"
#include "gesture/files.h"
#include "gesture_pieces.h"

namespace mimecraft::cli {

namespace {

// The largest animation read; larger files are refused unread.
constexpr std::size_t MaxAnimationInputBytes = std::size_t(64) << 20;

constexpr const char *StripHelp =
    "Usage: mimecraft-cli strip [OPTIONS] IN.gif OUT.gif\n"
    "Makes a gesture's animation from any animated GIF: each frame composed as a\n"
    "browser shows it (disposal, offsets, local palettes, transparency,\n"
    "interlacing), the frames laid side by side into one picture with one\n"
    "palette. When the frames hold at most 256 colours together every pixel keeps\n"
    "its colour; otherwise the 256 that show them best are chosen. Transparent\n"
    "pixels stay transparent. Prints the frame width to type.\n"
    "\n"
    "  --frames A-B      take frames A to B only (counted from 1; A- to the end)\n"
    "  --every N         take every Nth frame of those (default: 1, all)\n"
    "  --height H        scale the frames to H pixels high, keeping their shape\n"
    "                    (1 to 1024)\n"
    "  --max-bytes N     the largest strip to write, 100 to 65001 (default: 65001,\n"
    "                    the most a gesture's animation may hold)\n"
    "  --no-fit          refuse a strip that is too large instead of fitting it\n"
    "  --force           replace OUT.gif if it already exists\n"
    "  --help            show this help\n"
    "\n"
    "A strip must fit the size bound and the preview's frame scroll bar (the\n"
    "strip without its last frame at most 2184 pixels wide). When it doesn't,\n"
    "the colours are reduced first (to 128, 64 or 32), then the frames scaled\n"
    "down (to half their size at most), then every other frame dropped, and each\n"
    "step is reported. A frame may be at most 255 pixels wide and 1024 pixels\n"
    "high: larger frames are refused with the --height that makes them fit. An\n"
    "animation whose screen holds more than 4194304 pixels (2048 x 2048), or\n"
    "whose images hold more than 67108864 pixels together, is refused.\n"
    "\n"
    "Exit status: 0 success, 1 the animation can't be read or doesn't fit, or a\n"
    "file failed, 2 a usage error.\n";

// "A-B", "A-" (to the end) or "A" (that frame alone).
bool parseFrames(const std::string &text, StripOptions &options)
{
    constexpr int Most = 1 << 30;
    const auto dash = text.find('-');
    const std::optional<int> first =
        parseWholeNumber(std::string_view(text).substr(0, dash), 1, Most);
    if (!first)
        return false;
    options.firstFrame = *first;
    if (dash == std::string::npos) {
        options.lastFrame = *first;
        return true;
    }
    const std::string_view rest = std::string_view(text).substr(dash + 1);
    if (rest.empty()) {
        options.lastFrame = 0;
        return true;
    }
    const std::optional<int> last = parseWholeNumber(rest, *first, Most);
    if (!last)
        return false;
    options.lastFrame = *last;
    return true;
}

std::string colourText(const Rgb &c)
{
    return std::to_string(c.red) + ", " + std::to_string(c.green) + ", " + std::to_string(c.blue);
}

} // namespace

int convertStrip(const std::string &in, const std::string &gifPath, const StripOptions &options,
                 bool replace, std::ostream &out, std::ostream &err, int *frameWidth)
{
    StripResult strip;
    try {
        const Bytes animation = readFileAtMost(in, MaxAnimationInputBytes);
        if (animation.size() > MaxAnimationInputBytes) {
            err << printableText(in) << ": the animation is larger than 64 MiB.\n";
            return ExitFailure;
        }
        strip = makeStrip(animation, options);
    } catch (const MimeError &error) {
        printError(err, error);
        return ExitFailure;
    } catch (const std::bad_alloc &) {
        printOutOfMemory(err, in);
        return ExitFailure;
    }
    if (!strip.gif) {
        err << printableText(in) << ": " << strip.problem << "\n";
        return ExitFailure;
    }

    if (!writeOutputFile(gifPath, *strip.gif, replace, err))
        return ExitFailure;

    for (const std::string &step : strip.steps)
        out << step << "\n";
    out << stripSummary(strip) << "\n";
    if (strip.transparentColour)
        out << "Its transparent pixels have the colour " << colourText(*strip.transparentColour)
            << " (red, green, blue), which no other pixel has.\n";
    out << "Frame width: " << strip.frameWidth << "\n";
    out << printableText(gifPath) << " has been created.\n";
    if (frameWidth)
        *frameWidth = strip.frameWidth;
    return ExitSuccess;
}

int commandStrip(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    const auto usage = [&err](const std::string &text) { return usageFailure(err, "strip", text); };
    std::vector<std::string> files;
    StripOptions options;
    bool force = false;
    for (ArgumentScanner scan(args); scan.next();) {
        if (scan.isFile()) {
            files.push_back(scan.argument());
            continue;
        }
        if (scan.isHelp()) {
            out << StripHelp;
            return ExitSuccess;
        }
        const std::string name = scan.name();
        if (name == "--force" || name == "--no-fit") {
            if (scan.hasValue())
                return usage(name + " takes no value");
            if (name == "--force")
                force = true;
            else
                options.fit = false;
            continue;
        }
        if (name != "--frames" && name != "--every" && name != "--height" && name != "--max-bytes")
            return usage("unknown option '" + scan.argument() + "'");
        const std::optional<std::string> value = scan.takeValue();
        if (!value)
            return usage(name + " needs a value");
        if (name == "--frames") {
            if (!parseFrames(*value, options))
                return usage("--frames takes A-B, A- or A: frame numbers from 1, B not below A");
        } else if (name == "--every") {
            const std::optional<int> n = parseWholeNumber(*value, 1, 1 << 30);
            if (!n)
                return usage("--every takes a whole number of 1 or more");
            options.every = *n;
        } else if (name == "--height") {
            const std::optional<int> n = parseWholeNumber(*value, 1, MaxStripHeight);
            if (!n)
                return usage("--height takes a whole number from 1 to "
                             + std::to_string(MaxStripHeight));
            options.height = *n;
        } else {
            const std::optional<int> n = parseWholeNumber(*value, 100, int(MaxStripBytes));
            if (!n)
                return usage("--max-bytes takes a whole number from 100 to "
                             + std::to_string(MaxStripBytes));
            options.maxBytes = std::uint64_t(*n);
        }
    }
    if (files.size() != 2)
        return usage(fileCountProblem(files, "animation"));
    if (files[1].empty())
        return usage("the output file name is empty");
    return convertStrip(files[0], files[1], options, force, out, err);
}

} // namespace mimecraft::cli
