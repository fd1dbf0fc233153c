// SPDX-License-Identifier: GPL-3.0-or-later
// mimecraft-cli make: the strip, the button and the sound made from their
// sources in memory, then built with the build's own checks.
#include "make_command.h"

#include <charconv>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "button_command.h"
#include "command_kit.h"
#include "gesture/build.h"
#include "gesture/check.h"
#include "gesture/codepage.h"
#include "gesture/errors.h"
#include "gesture/files.h"
#include "gesture_pieces.h"
#include "media/gesture_button.h"
#include "media/gif_strip.h"
#include "sound_command.h"
#include "strip_command.h"

namespace mimecraft::cli {

namespace {

// A function rather than a constant, because the text includes the strip, sound and tag-line
// limits by value.
std::string makeHelp()
{
    return "Usage: mimecraft-cli make OUT.vpa --tag TEXT --from ANIMATION [OPTIONS]\n"
           "Makes a gesture in one step: the animated GIF ANIMATION as a film strip (as\n"
           "'strip' makes it, fitted to "
           + std::to_string(MaxStripBytes)
           + " bytes), the button from --button IMAGE or,\n"
             "without it, from the animation's first frame (as 'button' makes it), and\n"
             "the sound from --sound AUDIO (as 'sound' makes it, fitted to "
           + std::to_string(DefaultSoundMaxBytes)
           + " bytes).\n"
             "They are made in memory and built into OUT.vpa with the same checks and\n"
             "messages as 'build'; nothing else is written. When the strip has\n"
             "transparent pixels and no transparent colour is given, the gesture's\n"
             "transparent colour is set to theirs.\n"
             "\n"
             "  --tag TEXT               the tag line (1 to "
           + std::to_string(MaxTagLineCharacters)
           + " characters)\n"
             "  --from FILE              the animation: any GIF, animated or not\n"
             "  --button FILE            the button's picture: a GIF or a PNG\n"
             "  --sound FILE             the sound: any file libsndfile reads; none if left out\n"
             "  --frames A-B             take frames A to B only (counted from 1; A- to the end)\n"
             "  --every N                take every Nth frame of those\n"
             "  --height H               scale the frames to H pixels high\n"
             "  --start TIME, --length TIME\n"
             "                           cut a piece of the sound (seconds, or 1:02.5)\n"
             "  --duration TIME          the same as --length\n"
             "  --timed                  sample a GIF by its own delays, as a clip\n"
             "  --no-sound               leave out the sound of a clip\n"
             "  --loop, --reverse, --transparent, --one-time\n"
             "  --red N, --green N, --blue N, --loop-to N, --sound-frame N\n"
             "                           the settings, as for 'build'\n"
             "  --force                  replace OUT.vpa if it already exists\n"
             "  -q, --quiet              print nothing but errors\n"
             "  --help                   show this help\n"
             "\n"
             "ANIMATION may also be a clip (a video file, an animated PNG or WebP), sampled\n"
             "as 'strip' samples it, one frame each 200 ms; --start and --duration then\n"
             "pick the part of the clip taken, and the clip's own sound for the same part\n"
             "is the gesture's sound unless --sound or --no-sound is given. The button is\n"
             "made from the first frame taken.\n"
             "\n"
             "OUT.vpa may be - for standard output (never a terminal); what is told then\n"
             "goes to standard error. Without --force an existing OUT.vpa is kept.\n"
             "\n"
             "Exit status: 0 success, 1 a piece can't be made, a check or a file failed,\n"
             "2 a usage error.\n";
}

// "A-B", "A-" or "A": frame numbers from 1.
bool parseFrames(const std::string &text, StripOptions &options)
{
    // The upper bound for both numbers, so any positive int is accepted.
    constexpr int Most = std::numeric_limits<int>::max();
    const std::size_t dash = text.find('-');
    // With no dash, substr(0, npos) takes the whole text, so "A" is parsed here. The lower bound
    // of 1 refuses frame 0.
    const std::optional<int> first =
        parseWholeNumber(std::string_view(text).substr(0, dash), 1, Most);
    if (!first)
        return false;
    // A single number means one frame. For example, "4" gives first and last both 4.
    int last = *first;
    if (dash != std::string::npos) {
        const std::string_view rest = std::string_view(text).substr(dash + 1);
        if (rest.empty()) {
            // A last frame of 0 stands for "to the end", as in "3-" giving 3 and 0.
            last = 0;
        } else {
            // The lower bound is the first frame, so "7-3" is refused while "3-7" gives 3 and 7.
            const std::optional<int> n = parseWholeNumber(rest, *first, Most);
            if (!n)
                return false;
            last = *n;
        }
    }
    // The options are changed only once both numbers are valid. A refused text leaves them as they
    // were.
    options.firstFrame = *first;
    options.lastFrame = last;
    return true;
}

// The settings that the strip's frames bound, named by their options, as
// check would find them in the finished gesture.
std::optional<std::string> frameOptionProblem(std::span<const std::uint8_t> gesture)
{
    // Checks a gesture built in memory. It returns the first loop-to or sound-frame problem,
    // prefixed with its option, so the user learns which argument to change. Other kinds of
    // problem are ignored here.
    for (const GestureProblem &problem : checkGesture(gesture)) {
        if (problem.kind == ProblemKind::LoopToPastEnd)
            return "--loop-to: " + problem.text;
        if (problem.kind == ProblemKind::SoundFrameTooLate)
            return "--sound-frame: " + problem.text;
    }
    return std::nullopt;
}

} // namespace

int commandMake(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    const auto usage = [&err](const std::string &text) { return usageFailure(err, "make", text); };
    BuildInputs inputs;
    std::string from, buttonSource, soundSource;
    // Maps each option that takes free text to the string it fills. If an option is repeated, the
    // last value wins.
    const std::map<std::string_view, std::string *> valueOptions = {
        {"--tag", &inputs.tagLine},
        {"--from", &from},
        {"--button", &buttonSource},
        {"--sound", &soundSource},
    };
    StripOptions stripOptions;
    SoundOptions soundOptions;
    bool force = false, quiet = false;
    bool noSound = false;
    ClipChoice choice;
    // Tracked apart from the strings, so an empty --tag value still counts as given. An empty
    // --from is refused below.
    bool fromGiven = false, tagGiven = false;
    std::optional<std::string> output;

    for (ArgumentScanner scan(args); scan.next();) {
        // Options shared with build, such as the settings and the output file, are handled there.
        // An exit status means it printed help or a usage error. "Taken" means the argument was
        // consumed.
        const ArgumentTaken common =
            takeGestureArgument(scan, inputs, output, "make", makeHelp, out, err);
        if (common.exitStatus)
            return *common.exitStatus;
        if (common.taken)
            continue;
        const std::string name = scan.name();
        // Options that take no value. The conditional expression below picks which bool to set to
        // true.
        if (name == "--force" || name == "--timed" || name == "--no-sound" || name == "--quiet"
            || name == "-q") {
            if (scan.hasValue())
                return usage(name + " takes no value");
            (name == "--force"      ? force
             : name == "--timed"    ? choice.timed
             : name == "--no-sound" ? noSound
                                    : quiet) = true;
            continue;
        }
        const auto box = valueOptions.find(name);
        // Checked before a value is taken, so an unknown option is reported by its own text.
        const bool known = box != valueOptions.end() || name == "--frames" || name == "--every"
                           || name == "--height" || name == "--start" || name == "--length"
                           || name == "--duration";
        if (!known)
            return usage("unknown option '" + scan.argument() + "'");
        const std::optional<std::string> given = scan.takeValue();
        if (!given)
            return usage(name + " needs a value");
        const std::string &value = *given;
        if (box != valueOptions.end()) {
            *box->second = value;
            fromGiven = fromGiven || name == "--from";
            tagGiven = tagGiven || name == "--tag";
        } else if (name == "--frames") {
            if (!parseFrames(value, stripOptions))
                return usage("--frames takes A-B, A- or A: frame numbers from 1, "
                             "A not after B");
        } else if (name == "--every" || name == "--height") {
            const std::optional<int> n =
                parseWholeNumber(value, 1, std::numeric_limits<int>::max());
            // --height is bounded by MaxStripHeight. --every has no upper bound here.
            if (!n || (name == "--height" && *n > MaxStripHeight))
                return usage(name == "--every" ? "--every takes a whole number of 1 or more"
                                               : "--height takes a whole number from 1 to "
                                                     + std::to_string(MaxStripHeight));
            (name == "--every" ? stripOptions.every : stripOptions.height) = *n;
        } else {
            // --start may be 0, but --length and --duration must be above 0. Both of those write
            // lengthSeconds, so the later one wins.
            const std::optional<double> seconds = parseSeconds(value);
            if (!seconds || (name != "--start" && *seconds <= 0))
                return usage(name
                             + " takes a time in seconds (2.5) or minutes and "
                               "seconds (1:02.5) above 0, not '"
                             + value + "'");
            (name == "--start" ? soundOptions.startSeconds : soundOptions.lengthSeconds) = *seconds;
        }
    }
    if (!output)
        return usage("no output file given");
    if (output->empty())
        return usage("the output file name is empty");
    if (!fromGiven || from.empty())
        return usage("no animation given (--from FILE)");
    if (!tagGiven)
        return usage("no tag line given (--tag TEXT)");
    // The length is counted in UTF-8 characters, not bytes.
    if (utf8Length(inputs.tagLine) > MaxTagLineCharacters)
        return usage("the tag line holds at most " + std::to_string(MaxTagLineCharacters)
                     + " characters");
    // The sound's start and length also choose the part of a clip that is taken. With no --start,
    // the clip is taken from 0.
    choice.range.start = soundOptions.startSeconds.value_or(0.0);
    choice.range.duration = soundOptions.lengthSeconds;
    const bool asClip = readsAsClip(from, choice);
    // A GIF has no sound of its own, so without --sound there is nothing for --start or --length
    // to cut.
    if (soundSource.empty() && !asClip && (soundOptions.startSeconds || soundOptions.lengthSeconds))
        return usage("--start and --length need a sound (--sound FILE)");
    if (noSound && !soundSource.empty())
        return usage("--no-sound and --sound can't be given together");

    // Per the help, with -q only errors are printed, and with "-" as the output the report goes to
    // standard error.
    std::ostream &report = reportStream(quiet, *output, out, err);
    // The pieces are made in memory and built from there: nothing is written
    // but the gesture.
    try {
        // The strip: a clip sampled at the host's pace, or a GIF as it is.
        std::optional<ClipStrip> clip;
        if (asClip) {
            // stripFromClip prints its own error, so an empty result just ends with ExitFailure.
            clip = stripFromClip(from, stripOptions, choice, report, err);
            if (!clip)
                return ExitFailure;
        }
        Bytes animation;
        if (!clip) {
            try {
                animation = readFileAtMost(from, MaxSourceBytes);
            } catch (const MimeError &error) {
                printError(err, error, from);
                return ExitFailure;
            }
            // The size check after the read catches a file larger than MaxSourceBytes.
            if (animation.size() > MaxSourceBytes) {
                err << "mimecraft-cli: " << printableText(from)
                    << ": The animation file is too big.\n";
                return ExitFailure;
            }
        }
        // The clip's strip is moved out of it. A GIF is made into a strip from the bytes already
        // read.
        const StripResult strip =
            clip ? std::move(clip->strip) : makeStrip(animation, stripOptions);
        if (!strip.gif) {
            printProblem(err, from, stripRefusalText(strip));
            return ExitFailure;
        }
        for (const std::string &step : strip.steps)
            report << step << "\n";
        report << "Strip: " << strip.frameCount << (strip.frameCount == 1 ? " frame" : " frames")
               << " of " << strip.frameWidth << " x " << strip.frameHeight << " pixels, "
               << strip.gif->size() << " bytes.\n";
        if (!clip)
            reportGifPace(animation, stripOptions, strip, report);
        inputs.animationPath = from;
        // inputs keeps pointers to the strip, the button and the sound. All three are locals of
        // this try block, so they stay alive through buildGesture at its end.
        inputs.animationBytes = &*strip.gif;
        inputs.anWidth = std::to_string(strip.frameWidth);
        // A transparent colour given (checked, or a component typed) is kept.
        const bool colourGiven = inputs.options.has(FlagTrans) || !inputs.red.empty()
                                 || !inputs.green.empty() || !inputs.blue.empty();
        if (strip.transparentColour && !colourGiven) {
            inputs.options.set(FlagTrans);
            inputs.red = std::to_string(strip.transparentColour->red);
            inputs.green = std::to_string(strip.transparentColour->green);
            inputs.blue = std::to_string(strip.transparentColour->blue);
            report << "Transparent colour: " << inputs.red << ", " << inputs.green << ", "
                   << inputs.blue << " (the strip's transparent pixels).\n";
        }

        // The button: from its own picture, or the animation's first frame.
        const std::string &buttonFrom = buttonSource.empty() ? from : buttonSource;
        RgbaPicture picture;
        try {
            // The button picture comes from one of three places, in this order: the clip's first
            // frame taken, the GIF bytes already in memory, or the --button file.
            if (buttonSource.empty() && clip) {
                picture = clip->firstFrame;
            } else if (buttonSource.empty()) {
                picture = readPicture(animation);
            } else {
                // Read with its own size bound, checked the same way as the animation's.
                const Bytes bytes = readFileAtMost(buttonSource, MaxButtonSourceBytes);
                if (bytes.size() > MaxButtonSourceBytes) {
                    err << "mimecraft-cli: " << printableText(buttonSource)
                        << ": The picture file is too big.\n";
                    return ExitFailure;
                }
                picture = readPicture(bytes);
            }
        } catch (const MimeError &error) {
            // A picture that can't be read says so in plain words; a file
            // that can't be opened gets the error report.
            if (error.path().empty())
                err << "mimecraft-cli: " << printableText(buttonFrom) << ": " << error.description()
                    << "\n";
            else
                printError(err, error, buttonFrom);
            return ExitFailure;
        }
        std::string summary;
        // makeButtonGif prints its own error and fills summary with the text reported after
        // "Button".
        const std::optional<Bytes> button = makeButtonGif(picture, buttonFrom, summary, err);
        if (!button)
            return ExitFailure;
        report << "Button" << (buttonSource.empty() ? " (from the first frame)" : "") << ": "
               << summary;
        inputs.buttonPath = buttonFrom;
        inputs.buttonBytes = &*button;

        // The sound: its own file, or else the clip's.
        const bool clipSound = soundSource.empty() && clip && clip->hasSound && !noSound;
        std::optional<Bytes> sound;
        if (!soundSource.empty() || clipSound) {
            const std::string &soundFrom = clipSound ? from : soundSource;
            // summary is reused for the sound's text. makeSoundWav prints its own error on
            // failure.
            sound = makeSoundWav(soundFrom, soundOptions, summary, err);
            if (!sound)
                return ExitFailure;
            report << (clipSound ? "Sound (the clip's): " : "Sound: ") << summary;
            inputs.soundPath = soundFrom;
            inputs.soundBytes = &*sound;
        }

        inputs.outputPath = *output;
        // A trial build in memory whose message callback accepts everything. Only when it builds
        // are the loop-to and sound-frame checks run, so those two problems are named by their
        // options. Any other outcome is left to buildGesture, which repeats the build with the
        // usual checks and messages.
        Bytes image;
        if (composeBuild(
                inputs, [](const Message &) { return true; }, image)
                .kind
            == BuildOutcome::Kind::Built) {
            if (const std::optional<std::string> problem = frameOptionProblem(image)) {
                err << "mimecraft-cli: make: " << *problem << "\n";
                return ExitFailure;
            }
        }
        // The only write. Without force an existing output file is kept, as the help says.
        return buildGesture(inputs, *output, force, out, report, err);
    } catch (const MimeError &error) {
        // Printed without a path, since the step that failed is not known here.
        printError(err, error, {});
        return ExitFailure;
    }
}

} // namespace mimecraft::cli
