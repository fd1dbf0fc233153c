// SPDX-License-Identifier: GPL-3.0-or-later
// mimecraft-cli strip: an animated GIF as a gesture's film strip.
#include "strip_command.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>
#include <optional>
#include <string_view>

#include "command_kit.h"
#include "gesture/files.h"
#include "gesture_pieces.h"
#include "sound_command.h"

namespace mimecraft::cli {

namespace {

// The help is built at run time because it embeds MaxStripFrameWidth and MaxStripBytes through
// std::to_string, so the text always matches the limits the code checks.
std::string stripHelp()
{
    return "Usage: mimecraft-cli strip [OPTIONS] IN OUT.gif\n"
           "Makes a gesture's animation from any animated GIF: each frame composed as a\n"
           "browser shows it (disposal, offsets, local palettes, transparency,\n"
           "interlacing), the frames laid side by side into one picture with one\n"
           "palette. When the frames hold at most 256 colours together every pixel keeps\n"
           "its colour; otherwise the 256 that show them best are chosen. Transparent\n"
           "pixels stay transparent. Prints the frame width to type.\n"
           "\n"
           "IN may also be a clip: a video file (MP4, M4V, MOV, WebM, MKV, AVI), an\n"
           "animated PNG or an animated WebP, told apart by their content. A clip is\n"
           "sampled at the pace the host plays a gesture, one frame each 200 ms of the\n"
           "clip's own time, so the gesture plays at the clip's speed; its frames are\n"
           "scaled to fit "
           + std::to_string(MaxStripFrameWidth)
           + " pixels wide. A GIF keeps one frame per image, and when its\n"
             "own pace differs the report says how much faster or slower the gesture plays.\n"
             "\n"
             "  --start TIME      take the clip from TIME on (seconds, or 1:02.5)\n"
             "  --duration TIME   take TIME of the clip (default: up to its end); with\n"
             "                    either, a GIF is sampled by its time as with --timed\n"
             "  --timed           sample a GIF by its own delays, as a clip\n"
             "  --frames A-B      take frames A to B only (counted from 1; A- to the end)\n"
             "  --every N         take every Nth frame of those (default: 1, all)\n"
             "  --height H        scale the frames to H pixels high, keeping their shape\n"
             "                    (1 to 1024)\n"
             "  --max-bytes N     the largest strip to write, 100 to "
           + std::to_string(MaxStripBytes) + " (default: " + std::to_string(MaxStripBytes)
           + ",\n"
             "                    the most a gesture's animation may hold)\n"
             "  --no-fit          refuse a strip that is too large instead of fitting it\n"
             "  --force           replace OUT.gif if it already exists\n"
             "  --json            print what was made as one JSON object instead of text:\n"
             "                    file, frameWidth, frameHeight, frames, colours,\n"
             "                    exactColours, bytes, transparentColour and steps\n"
             "  -q, --quiet       print nothing but errors\n"
             "  --help            show this help\n"
             "\n"
             "A strip must fit the size bound and the preview's frame scroll bar (the\n"
             "strip without its last frame at most 2184 pixels wide). When it doesn't,\n"
             "the colours are reduced first (to 128, 64 or 32), then the frames scaled\n"
             "down (to half their size at most), then every other frame dropped, and each\n"
             "step is reported. A frame may be at most "
           + std::to_string(MaxStripFrameWidth)
           + " pixels wide and 1024 pixels\n"
             "high: larger frames are refused with the --height that makes them fit. An\n"
             "animation whose screen holds more than 4194304 pixels (2048 x 2048), or\n"
             "whose images hold more than 67108864 pixels together, is refused. --frames\n"
             "and --every count a clip's frames as sampled.\n"
             "\n"
             "IN may be - for an animated GIF (not a clip) on standard input. OUT.gif may\n"
             "be - for standard output (never a terminal); what is told, or the JSON, then\n"
             "goes to standard error. Without --force an existing OUT.gif is kept.\n"
             "\n"
             "Exit status: 0 success, 1 the animation can't be read or doesn't fit, or a\n"
             "file failed, 2 a usage error.\n";
}

// "A-B", "A-" (to the end) or "A" (that frame alone).
bool parseFrames(const std::string &text, StripOptions &options)
{
    // 1 << 30 (1073741824) is the largest frame number accepted, for both ends of the range.
    constexpr int Most = 1 << 30;
    // Only the first dash splits the text; everything before it (all of the text when there is
    // none) must be the first frame number.
    const auto dash = text.find('-');
    const std::optional<int> first =
        parseWholeNumber(std::string_view(text).substr(0, dash), 1, Most);
    if (!first)
        return false;
    // The first frame is stored before the rest is checked, so a false return can leave `options`
    // partly changed; commandStrip then stops with a usage error, so the change is never used.
    options.firstFrame = *first;
    if (dash == std::string::npos) {
        options.lastFrame = *first;
        return true;
    }
    const std::string_view rest = std::string_view(text).substr(dash + 1);
    if (rest.empty()) {
        // A last frame of 0 means "to the end": reportGifPace turns 0 into the GIF's image count.
        options.lastFrame = 0;
        return true;
    }
    // The lower bound is the first frame, so "5-5" is accepted and "7-3" is refused.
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

// Three significant digits keep the pace report short: 2.5 prints "2.5" and 1.3333 prints "1.33".
std::string timesText(double ratio)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3g", ratio);
    return text;
}

} // namespace

std::optional<std::string> parseClipTime(const std::string &name, const std::string &value,
                                         ClipRange &range)
{
    // Any name other than "--start" is treated as --duration; commandStrip calls this only with
    // those two names.
    const std::optional<double> seconds = parseSeconds(value);
    if (!seconds)
        return name + " takes a time in seconds (2.5) or minutes and seconds (1:02.5), not '"
               + value + "'";
    // A start of 0 is accepted and needs no check, while a duration must be positive, so an empty
    // part can't be asked for.
    if (name == "--start") {
        range.start = *seconds;
    } else {
        if (*seconds <= 0)
            return name + " must be more than 0";
        range.duration = *seconds;
    }
    return std::nullopt;
}

std::string stripRefusalText(const StripResult &strip)
{
    const std::string height = std::to_string(strip.fittingHeight);
    // Each remedy appends the options that would make the strip fit. fittingHeight is used only
    // for LowerHeight, and None falls through to the bare problem.
    switch (strip.remedy) {
    case StripRemedy::None: break;
    case StripRemedy::LowerHeight:
        return strip.problem + " Scale them to a height of " + height + " pixels or less (--height "
               + height + ").";
    case StripRemedy::FewerOrSmallerFrames:
        return strip.problem
               + " Take fewer frames (--frames, --every) or make them smaller (--height).";
    case StripRemedy::FewerSmallerOrFitted:
        return strip.problem
               + " Take fewer frames (--frames, --every), make them smaller (--height), or let the "
                 "strip be fitted (leave out --no-fit).";
    case StripRemedy::SmallerFrames: return strip.problem + " Make the frames smaller (--height).";
    }
    return strip.problem;
}

bool readsAsClip(const std::string &in, const ClipChoice &choice)
{
    // A MimeError here gives false, so the GIF path reads the file again and reports the fault
    // there with its own wording.
    try {
        const ClipType type = clipTypeOfFile(in);
        return type != ClipType::Gif || choice.timed;
    } catch (const MimeError &) {
        return false;
    }
}

std::optional<ClipStrip> stripFromClip(const std::string &in, const StripOptions &options,
                                       const ClipChoice &choice, std::ostream &out,
                                       std::ostream &err)
{
    ClipStrip made;
    SampledClip clip;
    try {
        // Opening and sampling share one try, so a failure in either is reported with the file's
        // name. ClipError is handled before MimeError, which gives it its own description and the
        // --start/--duration hint when the clip is too long.
        ClipReader reader = ClipReader::open(in);
        clip = sampleClip(reader, choice.range, options.height);
    } catch (const ClipError &error) {
        printProblem(
            err, in,
            error.description()
                + (error.tooLong() ? " Take a shorter part with --start and --duration." : ""));
        return std::nullopt;
    } catch (const MimeError &error) {
        printError(err, error, in);
        return std::nullopt;
    }
    // The part's length: as asked, up to the clip's end, or else the time
    // the frames taken cover.
    double taken = double(clip.frames.size()) * ClipSampleSeconds;
    if (choice.range.duration)
        taken = *choice.range.duration;
    // A clipSeconds of 0 or less means the length is unknown, so the clamp and the "(… long)" note
    // are both skipped.
    if (clip.clipSeconds > 0)
        taken = std::min(taken, clip.clipSeconds - choice.range.start);
    out << "Took " << secondsText(taken) << " of the " << clip.typeName;
    if (clip.clipSeconds > 0)
        out << " (" << secondsText(clip.clipSeconds) << " long)";
    if (choice.range.start > 0)
        out << " from " << secondsText(choice.range.start);
    out << ": " << clip.frames.size() << (clip.frames.size() == 1 ? " frame" : " frames")
        << ", one each " << int(std::lround(ClipSampleSeconds * 1000)) << " ms.\n";
    // The scaling note appears only when sampling changed the size, from --height or from the
    // MaxStripFrameWidth fit.
    if (clip.width != clip.sourceWidth || clip.height != clip.sourceHeight)
        out << "Scaled the frames from " << clip.sourceWidth << " x " << clip.sourceHeight << " to "
            << clip.width << " x " << clip.height << " pixels.\n";
    made.hasSound = clip.hasSound;
    // The first frame is copied before the frames are moved into makeStripFromFrames, which leaves
    // clip.frames unusable; swapping these steps would lose it.
    made.firstFrame = clip.frames.front();
    StripOptions sampled = options;
    sampled.height = 0; // the frames are sampled at that height already
    made.strip = makeStripFromFrames(std::move(clip.frames), sampled);
    // A strip the limits refuse is reported here, so this function gives only strips that hold a
    // GIF.
    if (!made.strip.gif) {
        printProblem(err, in, stripRefusalText(made.strip));
        return std::nullopt;
    }
    return made;
}

void reportGifPace(std::span<const std::uint8_t> gif, const StripOptions &options,
                   const StripResult &strip, std::ostream &out)
{
    const std::optional<double> frameSeconds = gifMeanFrameSeconds(gif);
    const int total = animationFrameCount(gif);
    // No pace is reported when the GIF gives no mean delay, or when it or the strip has fewer than
    // two frames.
    if (!frameSeconds || total < 2 || strip.frameCount < 2)
        return;
    const int last = options.lastFrame == 0 ? total : options.lastFrame;
    // The images are counted over --frames before --every is applied. With --every 2 the strip has
    // half the frames, so the gesture correctly comes out faster.
    const int images = last - options.firstFrame + 1;
    // The time the images taken show in the GIF, and the time their frames
    // show in the gesture.
    const double gifSeconds = images * *frameSeconds;
    const double gestureSeconds = strip.frameCount * ClipSampleSeconds;
    // Example with ClipSampleSeconds at 0.2 s: 20 images at 0.1 s give gifSeconds 2 and
    // gestureSeconds 4, a ratio of 2, reported as "2 times slower". A ratio within 5% of 1 is not
    // reported.
    const double ratio = gestureSeconds / gifSeconds;
    if (std::abs(ratio - 1.0) < 0.05)
        return;
    out << "The GIF shows an image each " << int(std::lround(*frameSeconds * 1000))
        << " ms; the gesture shows a frame each " << int(std::lround(ClipSampleSeconds * 1000))
        << " ms, so it plays "
        << (ratio > 1 ? timesText(ratio) + " times slower" : timesText(1 / ratio) + " times faster")
        << " than the GIF. --timed takes a frame each "
        << int(std::lround(ClipSampleSeconds * 1000)) << " ms of the GIF's own time instead.\n";
}

namespace {

// What was made, for scripts: one JSON object.
std::string stripJson(const std::string &gifPath, const StripResult &strip)
{
    // strip.gif is dereferenced without a check; convertStrip calls this only after the strip was
    // made and written. The path goes through jsonString so quotes and control characters are
    // escaped.
    std::string json =
        "{\"file\": " + jsonString(gifPath)
        + ", \"frameWidth\": " + std::to_string(strip.frameWidth) + ", \"frameHeight\": "
        + std::to_string(strip.frameHeight) + ", \"frames\": " + std::to_string(strip.frameCount)
        + ", \"colours\": " + std::to_string(strip.colours)
        + ", \"exactColours\": " + (strip.exactColours ? "true" : "false")
        + ", \"bytes\": " + std::to_string(strip.gif->size()) + ", \"transparentColour\": ";
    // transparentColour is a nested object of the three channels, or JSON null when the strip has
    // no transparent colour.
    if (const std::optional<Rgb> &c = strip.transparentColour)
        json += "{\"red\": " + std::to_string(c->red) + ", \"green\": " + std::to_string(c->green)
                + ", \"blue\": " + std::to_string(c->blue) + "}";
    else
        json += "null";
    json += ", \"steps\": [";
    // The steps keep the order in which they were taken; each one is a JSON string, separated by
    // commas.
    for (std::size_t i = 0; i < strip.steps.size(); ++i)
        json += (i ? ", " : "") + jsonString(strip.steps[i]);
    return json + "]}\n";
}

// The strip of the animation GIF at `in` ("-": from standard input), its pace
// reported on `text`; nullopt when it can't be made, said on `err`.
std::optional<StripResult> stripFromGif(const std::string &in, const StripOptions &options,
                                        const ClipChoice &choice, std::ostream &text,
                                        std::ostream &err)
{
    StripResult strip;
    // `refused` marks faults already reported inside the lambda, apart from the exceptions
    // guardErrors catches, so each fault is printed exactly once.
    bool refused = false;
    const auto error = guardErrors([&] {
        // readInput is capped at MaxSourceBytes. A result larger than that is refused, and the
        // limit is shown in MiB (>> 20).
        const Bytes animation = readInput(in, MaxSourceBytes);
        if (animation.size() > MaxSourceBytes) {
            printProblem(err, in,
                         "the animation is larger than " + std::to_string(MaxSourceBytes >> 20)
                             + " MiB.");
            refused = true;
        } else if (isStream(in) && (clipTypeOf(animation) != ClipType::Gif || choice.timed)) {
            err << "mimecraft-cli: -: a clip, or a GIF taken by its time, is read from a "
                   "file, not from standard input\n";
            refused = true;
        } else {
            // makeStrip may return a strip without a GIF; convertStrip reports that refusal. The
            // pace is told only for a strip that was made.
            strip = makeStrip(animation, options);
            if (strip.gif)
                reportGifPace(animation, options, strip, text);
        }
    });
    if (error)
        printError(err, *error, in);
    if (error || refused)
        return std::nullopt;
    return strip;
}

// Makes the strip of the animation or clip at `in` ("-": an animation GIF
// from standard input) and writes it to `gifPath` ("-": to `out`), replacing
// a file there only when `replace`; what was done goes to `report`, as text
// or as JSON.
int convertStrip(const std::string &in, const std::string &gifPath, const StripOptions &options,
                 const ClipChoice &choice, bool replace, bool json, std::ostream &out,
                 std::ostream &report, std::ostream &err)
{
    // The lines that tell what was done as it is done; JSON tells it at the end.
    std::ostream &text = json ? reportStream(true, gifPath, out, err) : report;
    StripResult strip;
    // Standard input never reaches readsAsClip, because a clip must be read from a named file.
    if (!isStream(in) && readsAsClip(in, choice)) {
        std::optional<ClipStrip> clip = stripFromClip(in, options, choice, text, err);
        if (!clip)
            return ExitFailure;
        strip = std::move(clip->strip);
    } else {
        std::optional<StripResult> made = stripFromGif(in, options, choice, text, err);
        if (!made)
            return ExitFailure;
        strip = std::move(*made);
    }
    // Only a refusal from the GIF path arrives here, since stripFromClip reports its own refusals
    // and returns nullopt.
    if (!strip.gif) {
        printProblem(err, in, stripRefusalText(strip));
        return ExitFailure;
    }

    // The file is written before anything is reported, so a failed write never prints a summary or
    // "has been created".
    if (!writeOutputFile(gifPath, *strip.gif, replace, out, err))
        return ExitFailure;

    // With --json only the single object goes to `report`, after the write succeeds. The progress
    // lines were sent to the stream chosen as for --quiet.
    if (json) {
        report << stripJson(gifPath, strip);
        return ExitSuccess;
    }
    for (const std::string &step : strip.steps)
        report << step << "\n";
    report << stripSummary(strip) << "\n";
    if (strip.transparentColour)
        report << "Its transparent pixels have the colour " << colourText(*strip.transparentColour)
               << " (red, green, blue), which no other pixel has.\n";
    report << "Frame width: " << strip.frameWidth << "\n";
    // Nothing names the output when it went to standard output.
    if (!isStream(gifPath))
        report << printableText(gifPath) << " has been created.\n";
    return ExitSuccess;
}

} // namespace

int commandStrip(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    const auto usage = [&err](const std::string &text) { return usageFailure(err, "strip", text); };
    std::vector<std::string> files;
    StripOptions options;
    ClipChoice choice;
    bool force = false, quiet = false, json = false;
    // --help returns at once, wherever it appears among the arguments.
    for (ArgumentScanner scan(args); scan.next();) {
        if (scan.isFile()) {
            files.push_back(scan.argument());
            continue;
        }
        if (scan.isHelp()) {
            out << stripHelp();
            return ExitSuccess;
        }
        const std::string name = scan.name();
        if (name == "--force" || name == "--no-fit" || name == "--timed" || name == "--quiet"
            || name == "-q" || name == "--json") {
            // Flags reject an attached value such as --force=yes instead of silently ignoring it.
            if (scan.hasValue())
                return usage(name + " takes no value");
            if (name == "--force")
                force = true;
            else if (name == "--timed")
                choice.timed = true;
            else if (name == "--json")
                json = true;
            else if (name == "--no-fit")
                options.fit = false;
            else
                quiet = true;
            continue;
        }
        // Any other option name is unknown. The message quotes the argument as typed, not the name
        // scanned from it.
        if (name != "--frames" && name != "--every" && name != "--height" && name != "--max-bytes"
            && name != "--start" && name != "--duration")
            return usage("unknown option '" + scan.argument() + "'");
        // takeValue is called only for options known to need a value.
        const std::optional<std::string> value = scan.takeValue();
        if (!value)
            return usage(name + " needs a value");
        if (name == "--start" || name == "--duration") {
            const std::optional<std::string> problem = parseClipTime(name, *value, choice.range);
            if (problem)
                return usage(*problem);
        } else if (name == "--frames") {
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
            // The cast keeps MaxStripBytes as the upper bound of the int parse; the result is
            // widened back to 64 bits for options.maxBytes.
            const std::optional<int> n = parseWholeNumber(*value, 100, int(MaxStripBytes));
            if (!n)
                return usage("--max-bytes takes a whole number from 100 to "
                             + std::to_string(MaxStripBytes));
            options.maxBytes = std::uint64_t(*n);
        }
    }
    // Exactly two file names are required: input and output.
    if (files.size() != 2)
        return usage(fileCountProblem(files, "animation"));
    if (files[1].empty())
        return usage("the output file name is empty");
    // A part of a GIF is a part of its time: it is sampled as with --timed.
    if (choice.range.start > 0 || choice.range.duration)
        choice.timed = true;
    return convertStrip(files[0], files[1], options, choice, force, json, out,
                        reportStream(quiet, files[1], out, err), err);
}

} // namespace mimecraft::cli
