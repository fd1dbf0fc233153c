// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_commands.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string_view>
#include <system_error>

#include "animate_command.h"
#include "arguments.h"
#include "button_command.h"
#include "check_command.h"
#include "gesture/build.h"
#include "gesture/codepage.h"
#include "gesture/errors.h"
#include "gesture/files.h"
#include "gesture/gesture_file.h"
#include "gesture_pieces.h"
#include "make_command.h"
#include "sound_command.h"
#include "strip_command.h"
#include "thumbnail_command.h"

#ifndef MIMECRAFT_VERSION
#define MIMECRAFT_VERSION "unknown"
#endif

namespace mimecraft::cli {

namespace {

constexpr const char *HelpText =
    "Usage: mimecraft-cli COMMAND [ARGUMENTS]\n"
    "Builds, inspects and takes apart gesture files (.vpa).\n"
    "\n"
    "Commands:\n"
    "  info FILE...             show each gesture's tag line, options, values and\n"
    "                           piece sizes\n"
    "  extract FILE [-C DIR]    write button.gif, animation.gif and, when the gesture\n"
    "                           has a sound, sound.wav into DIR (default: the\n"
    "                           current folder), all of them or, on a failure,\n"
    "                           none; files or links of those names are replaced\n"
    "  build OUT --tag TEXT --width N --animation FILE --button FILE [OPTIONS]\n"
    "                           build the gesture file OUT, with the same checks\n"
    "                           and messages as the window's Make button\n"
    "  check [--json] PATH...   check gesture files and the gestures in folders\n"
    "                           (recursively); one line per problem, nothing when\n"
    "                           all are sound\n"
    "  animate IN.vpa OUT.gif   write the gesture as an animated GIF that plays the\n"
    "                           way the preview does\n"
    "  thumbnail IN.vpa OUT.png [-s SIZE]\n"
    "                           draw the gesture's first frame with its button as\n"
    "                           a PNG picture for file managers\n"
    "  sound IN OUT.wav         make a gesture's sound from any sound file or video\n"
    "                           file's sound: mono, the best rate and width that\n"
    "                           fit 63000 bytes\n"
    "  button IN OUT.gif        make a gesture's 20 x 20 button from a GIF or PNG\n"
    "  strip IN OUT.gif         make a gesture's film strip from any animated GIF or\n"
    "                           clip (video, APNG, WebP), fitted to 65001 bytes;\n"
    "                           prints the frame width\n"
    "  make OUT.vpa --tag TEXT --from ANIMATION [--sound AUDIO] [--button IMAGE]\n"
    "                           make the strip, the button and the sound from any\n"
    "                           animation, picture and sound, and build them\n"
    "Run 'mimecraft-cli COMMAND --help' for a command's own options.\n"
    "\n"
    "Build options:\n"
    "  --tag TEXT               the tag line (1 to 140 characters)\n"
    "  --width N                width of one animation frame in pixels\n"
    "  --animation FILE         the animation GIF (a film strip, at most 65001 bytes)\n"
    "  --button FILE            the 20 x 20 button GIF\n"
    "  --sound FILE             the WAV sound (at most 65001 bytes); none if left out\n"
    "  --loop                   the animation loops, back to --loop-to\n"
    "  --reverse                the animation runs backwards at its end\n"
    "  --transparent            --red, --green and --blue give a transparent colour\n"
    "  --one-time               the sound starts one time only\n"
    "  --red N, --green N, --blue N\n"
    "                           the transparent colour's components, 0 to 255\n"
    "  --loop-to N              frame to loop back to (from 0)\n"
    "  --sound-frame N          frame on which the sound starts (from 0)\n"
    "  --force                  replace OUT if it already exists; without it OUT is\n"
    "                           only created where nothing (not even a link) stands\n"
    "Options taking a value also accept --name=VALUE. A value not given counts as\n"
    "an empty box.\n"
    "\n"
    "  --help                   show this help\n"
    "  --version                show the version\n"
    "\n"
    "Gesture files larger than 1048576 bytes (1 MiB) are refused unread; the\n"
    "largest gesture a build can make is under 200 KB.\n"
    "\n"
    "Exit status: 0 success, 1 a check or a file failed, 2 a usage error.\n";

class UsageError {
public:
    explicit UsageError(std::string text)
        : text_(std::move(text))
    {}
    const std::string &text() const { return text_; }

private:
    std::string text_;
};

// Thrown by a command's parser when --help stands among its options.
struct HelpRequested {};

// One gesture file read into memory, and the view of it.
struct LoadedGesture {
    Bytes image;
    GestureView gesture; // points into image
};

// Reads and parses one gesture file; reports a failure on `err` ("Not a
// gesture file." prefixed with `prefix`) and returns nullopt.
std::optional<LoadedGesture> loadGesture(const std::string &path, const std::string &prefix,
                                         std::ostream &err)
{
    try {
        std::optional<Bytes> image = readGestureImage(path);
        std::optional<GestureView> gesture;
        if (image)
            gesture = parseGestureView(*image);
        if (!gesture) {
            err << prefix << "Not a gesture file.\n";
            return std::nullopt;
        }
        LoadedGesture loaded{std::move(*image), {}};
        loaded.gesture = *parseGestureView(loaded.image);
        return loaded;
    } catch (const GestureTooBigError &) {
        err << "mimecraft-cli: " << printableText(path) << ": Gesture file is too big (more than "
            << MaxGestureFileLength << " bytes).\n";
    } catch (const MimeError &error) {
        printError(err, MimeError(error.number(), error.description(), path));
    }
    return std::nullopt;
}

bool isHelp(const std::string &arg)
{
    return arg == "--help" || arg == "-h";
}

int commandInfo(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    std::vector<std::string> files;
    for (ArgumentScanner scan(args); scan.next();) {
        if (scan.isFile())
            files.push_back(scan.argument());
        else if (scan.isHelp())
            throw HelpRequested();
        else
            throw UsageError("info: unknown option '" + scan.argument() + "'");
    }
    if (files.empty())
        throw UsageError("info: no gesture file given");

    const bool several = files.size() > 1;
    int status = ExitSuccess;
    bool first = true;
    for (const std::string &file : files) {
        const std::string prefix = several ? printableText(file) + ": " : std::string();
        const std::optional<LoadedGesture> loaded = loadGesture(file, prefix, err);
        if (!loaded) {
            status = ExitFailure;
            continue;
        }
        if (several) {
            if (!first)
                out << "\n";
            out << printableText(file) << ":\n";
        }
        first = false;
        out << describeGesture(loaded->gesture);
    }
    return status;
}

int commandExtract(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    std::optional<std::string> file;
    std::string dir = ".";
    for (ArgumentScanner scan(args); scan.next();) {
        const std::string &arg = scan.argument();
        if (scan.isFile()) {
            if (file)
                throw UsageError("extract: only one gesture file at a time");
            file = arg;
        } else if (scan.isHelp()) {
            throw HelpRequested();
        } else if (arg == "-C") {
            const std::optional<std::string> folder = scan.takeValue();
            if (!folder)
                throw UsageError("extract: -C needs a folder");
            dir = *folder;
        } else if (arg.rfind("-C", 0) == 0) {
            dir = arg.substr(2);
        } else {
            throw UsageError("extract: unknown option '" + arg + "'");
        }
    }
    if (!file)
        throw UsageError("extract: no gesture file given");
    if (dir.empty())
        throw UsageError("extract: -C needs a folder");

    const std::optional<LoadedGesture> loaded = loadGesture(*file, std::string(), err);
    if (!loaded)
        return ExitFailure;

    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        printError(err, errorFromErrno(ec.value(), dir));
        return ExitFailure;
    }
    try {
        for (const std::string &path : writePieceFiles(loaded->gesture, dir))
            out << printableText(path) << "\n";
    } catch (const MimeError &error) {
        printError(err, error);
        return ExitFailure;
    }
    return ExitSuccess;
}

int commandBuild(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    // The boxes of the window, by option name.
    BuildInputs inputs;
    const std::map<std::string_view, std::string *> valueOptions = {
        {"--tag", &inputs.tagLine},
        {"--width", &inputs.anWidth},
        {"--animation", &inputs.animationPath},
        {"--button", &inputs.buttonPath},
        {"--sound", &inputs.soundPath},
        {"--red", &inputs.red},
        {"--green", &inputs.green},
        {"--blue", &inputs.blue},
        {"--loop-to", &inputs.loopTo},
        {"--sound-frame", &inputs.soundFrame},
    };
    const std::map<std::string_view, GestureFlag> checkBoxes = {
        {"--loop", FlagLoop},
        {"--reverse", FlagReverse},
        {"--transparent", FlagTrans},
        {"--one-time", FlagOneTimeOnly},
    };
    bool force = false;
    std::optional<std::string> output;

    for (ArgumentScanner scan(args); scan.next();) {
        if (scan.isFile()) {
            if (output)
                throw UsageError("build: more than one output file given ('" + *output + "' and '"
                                 + scan.argument() + "')");
            output = scan.argument();
            continue;
        }
        if (scan.isHelp())
            throw HelpRequested();
        const std::string name = scan.name();
        if (auto box = valueOptions.find(name); box != valueOptions.end()) {
            const std::optional<std::string> value = scan.takeValue();
            if (!value)
                throw UsageError("build: " + name + " needs a value");
            *box->second = *value;
        } else if (auto check = checkBoxes.find(name); check != checkBoxes.end()) {
            if (scan.hasValue())
                throw UsageError("build: " + name + " takes no value");
            inputs.options.set(check->second);
        } else if (name == "--force") {
            if (scan.hasValue())
                throw UsageError("build: --force takes no value");
            force = true;
        } else {
            throw UsageError("build: unknown option '" + scan.argument() + "'");
        }
    }
    if (!output)
        throw UsageError("build: no output file given");
    if (output->empty())
        throw UsageError("build: the output file name is empty");
    if (utf8Length(inputs.tagLine) > MaxTagLineCharacters)
        throw UsageError("build: the tag line holds at most " + std::to_string(MaxTagLineCharacters)
                         + " characters");

    inputs.outputPath = *output;

    // The overwrite question: --force answers Yes, otherwise No.
    const BuildOutcome outcome = runBuild(inputs, [force](const Message &) { return force; });
    return reportBuild(outcome, *output, out, err);
}

} // namespace

int reportBuild(const BuildOutcome &outcome, const std::string &output, std::ostream &out,
                std::ostream &err)
{
    switch (outcome.kind) {
    case BuildOutcome::Kind::Built:
        out << printableText(output) << " has been created.\n";
        return ExitSuccess;
    case BuildOutcome::Kind::Declined:
        err << printableText(output) << " already exists; add --force to replace it.\n";
        return ExitFailure;
    case BuildOutcome::Kind::CheckFailed:
        err << terminalText(outcome.message.text) << "\n";
        return ExitFailure;
    case BuildOutcome::Kind::Error:
        if (!outcome.errorPath.empty())
            err << "mimecraft-cli: " << printableText(outcome.errorPath) << ": ";
        err << terminalText(outcome.message.text) << "\n";
        return ExitFailure;
    }
    return ExitFailure;
}

const char *versionText()
{
    return MIMECRAFT_VERSION;
}

std::string terminalText(const std::string &messageText)
{
    std::string text;
    text.reserve(messageText.size());
    for (std::size_t i = 0; i < messageText.size(); ++i) {
        if (messageText[i] == '\r' && i + 1 < messageText.size() && messageText[i + 1] == '\n')
            continue; // CR LF becomes a plain line feed
        text += messageText[i];
    }
    return text;
}

int runCli(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    try {
        if (args.empty())
            throw UsageError("no command given");
        const std::string &command = args.front();
        if (isHelp(command))
            throw HelpRequested();
        if (command == "--version") {
            out << "mimecraft-cli " << versionText() << "\n";
            return ExitSuccess;
        }
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        if (command == "info")
            return commandInfo(rest, out, err);
        if (command == "extract")
            return commandExtract(rest, out, err);
        if (command == "build")
            return commandBuild(rest, out, err);
        if (command == "check")
            return commandCheck(rest, out, err);
        if (command == "animate")
            return commandAnimate(rest, out, err);
        if (command == "thumbnail")
            return commandThumbnail(rest, out, err);
        if (command == "sound")
            return commandSound(rest, out, err);
        if (command == "button")
            return commandButton(rest, out, err);
        if (command == "make")
            return commandMake(rest, out, err);
        if (command == "strip")
            return commandStrip(rest, out, err);
        throw UsageError("unknown command '" + command + "'");
    } catch (const HelpRequested &) {
        out << HelpText;
        return ExitSuccess;
    } catch (const UsageError &usage) {
        return usageFailure(err, {}, usage.text());
    } catch (const MimeError &error) {
        printError(err, error);
        return ExitFailure;
    } catch (const std::bad_alloc &) {
        err << "mimecraft-cli: out of memory\n";
        return ExitFailure;
    }
}

} // namespace mimecraft::cli
