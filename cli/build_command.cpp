// SPDX-License-Identifier: GPL-3.0-or-later
// mimecraft-cli build: a gesture built from its pieces, with the checks and
// messages of the window's Make button.
#include "build_command.h"

#include <map>
#include <optional>
#include <string_view>

#include "command_kit.h"
#include "gesture/build.h"
#include "gesture/codepage.h"
#include "gesture/gesture_limits.h"

namespace mimecraft::cli {

namespace {

// Built as a string at run time because the limits come from constants; the function is passed
// uncalled to takeGestureArgument, so the text is only built where that function calls it.
std::string buildHelp()
{
    const std::string mostBytes = std::to_string(MaxMediaBytes);
    return "Usage: mimecraft-cli build OUT --tag TEXT --width N --animation FILE --button FILE\n"
           "                           [OPTIONS]\n"
           "Builds the gesture file OUT from its pieces, with the same checks and\n"
           "messages as the window's Make button.\n"
           "\n"
           "  --tag TEXT               the tag line (1 to "
           + std::to_string(MaxTagLineCharacters)
           + " characters)\n"
             "  --width N                width of one animation frame in pixels, "
           + std::to_string(MinFrameWidth) + " to " + std::to_string(MaxFrameWidth)
           + "\n"
             "  --animation FILE         the animation GIF (a film strip, at most "
           + mostBytes
           + " bytes)\n"
             "  --button FILE            the "
           + std::to_string(ButtonSide) + " x " + std::to_string(ButtonSide)
           + " button GIF\n"
             "  --sound FILE             the WAV sound (at most "
           + mostBytes
           + " bytes); none if left out\n"
             "  --loop                   the animation loops, back to --loop-to\n"
             "  --reverse                the animation runs backwards at its end\n"
             "  --transparent            --red, --green and --blue give a transparent colour\n"
             "  --one-time               the sound starts one time only\n"
             "  --red N, --green N, --blue N\n"
             "                           the transparent colour's components, 0 to 255\n"
             "  --loop-to N              frame to loop back to (from 0), 0 to 255\n"
             "  --sound-frame N          frame on which the sound starts (from 0), 0 to 255\n"
             "  --force                  replace OUT if it already exists; without it OUT is\n"
             "                           only created where nothing (not even a link) stands\n"
             "  -q, --quiet              print nothing but errors\n"
             "  --help                   show this help\n"
             "Options taking a value also accept --name=VALUE. A value not given counts as\n"
             "an empty box. A number is a whole decimal number in its range, or a usage\n"
             "error.\n"
             "\n"
             "OUT may be - for standard output (never a terminal).\n"
             "\n"
             "Exit status: 0 success, 1 a check or a file failed, 2 a usage error.\n";
}

} // namespace

// Options are scanned into the same inputs the window's boxes fill. Every usage problem returns
// before any file is read. buildGesture then does the checks, the reading and the writing.
int commandBuild(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    const auto usage = [&err](const std::string &text) { return usageFailure(err, "build", text); };
    // The boxes of the window, by option name.
    BuildInputs inputs;
    // Each entry points into inputs, so a value is written straight into its box. A repeated
    // option overwrites the earlier one: "--width 40 --width 60" leaves "60".
    const std::map<std::string_view, std::string *> valueOptions = {
        {"--tag", &inputs.tagLine},
        {"--width", &inputs.anWidth},
        {"--animation", &inputs.animationPath},
        {"--button", &inputs.buttonPath},
        {"--sound", &inputs.soundPath},
    };
    bool force = false, quiet = false;
    std::optional<std::string> output;

    for (ArgumentScanner scan(args); scan.next();) {
        // Options shared with the other gesture commands are handled first. An exit status means
        // help was shown or a usage error was found; taken means the argument was used up.
        const ArgumentTaken common =
            takeGestureArgument(scan, inputs, output, "build", buildHelp, out, err);
        if (common.exitStatus)
            return *common.exitStatus;
        if (common.taken)
            continue;
        // The name without any "=VALUE" part. Only the unknown-option message uses the full
        // argument.
        const std::string name = scan.name();
        if (auto box = valueOptions.find(name); box != valueOptions.end()) {
            const std::optional<std::string> value = scan.takeValue();
            // A value option given last with nothing after it ends here.
            if (!value)
                return usage(name + " needs a value");
            // Every value is checked with its option's name, so an out-of-range number is a usage
            // error before any file is read.
            if (const std::optional<std::string> problem = settingNumberProblem(name, *value))
                return usage(*problem);
            *box->second = *value;
        } else if (name == "--force" || name == "--quiet" || name == "-q") {
            // A flag written as "--force=yes" is refused rather than taken as set.
            if (scan.hasValue())
                return usage(name + " takes no value");
            (name == "--force" ? force : quiet) = true;
        } else {
            return usage("unknown option '" + scan.argument() + "'");
        }
    }
    // The output name comes only through takeGestureArgument; without it there is nothing to
    // build.
    if (!output)
        return usage("no output file given");
    // An empty OUT argument is given and set, but it names no file.
    if (output->empty())
        return usage("the output file name is empty");
    // utf8Length counts characters, not bytes, so a tag line of many two-byte characters is
    // measured by its character count against MaxTagLineCharacters.
    if (utf8Length(inputs.tagLine) > MaxTagLineCharacters)
        return usage("the tag line holds at most " + std::to_string(MaxTagLineCharacters)
                     + " characters");

    // The report stream goes to err when OUT is standard output, so messages and gesture bytes
    // never share a stream.
    return buildGesture(inputs, *output, force, out, reportStream(quiet, *output, out, err), err);
}

} // namespace mimecraft::cli
