// SPDX-License-Identifier: GPL-3.0-or-later
// mimecraft-cli sound: any sound as a WAV a gesture can carry.
#include "sound_command.h"

#include <new>
#include <optional>
#include <sstream>
#include <string_view>

#include "command_kit.h"
#include "gesture/files.h"
#include "gesture_pieces.h"
#include "media/clip_reader.h"

namespace mimecraft::cli {

namespace {

// A function rather than a constant, because it includes the size bounds by value.
std::string soundHelp()
{
    return "Usage: mimecraft-cli sound [OPTIONS] IN OUT.wav\n"
           "Makes a gesture's sound from any sound file libsndfile reads (WAV in any\n"
           "encoding, FLAC, Ogg Vorbis, Opus, MP3, AIFF...) or the sound track of a video\n"
           "file (MP4, M4V, MOV, WebM, MKV, AVI): mixed to one channel and\n"
           "resampled to the best layout whose WAV fits the size bound, tried in this\n"
           "order: 22050 Hz 16 bits, 11025 Hz 16 bits, 8000 Hz 16 bits, 11025 Hz 8 bits,\n"
           "8000 Hz 8 bits (8-bit samples are dithered). A rate above the source's own\n"
           "is not used unless the source is slower than 8000 Hz. Prints the layout\n"
           "chosen and the better ones that did not fit.\n"
           "\n"
           "  --start TIME      begin the piece TIME into the sound (default: 0)\n"
           "  --length TIME     take TIME of the sound (default: up to its end)\n"
           "  --duration TIME   the same as --length\n"
           "                    A cut end fades over 15 ms. TIME is seconds (2.5) or\n"
           "                    minutes and seconds (1:02.5).\n"
           "  --max-bytes N     the largest WAV to write, "
           + std::to_string(MinSoundMaxBytes) + " to " + std::to_string(MaxGestureSoundBytes)
           + " (default: " + std::to_string(DefaultSoundMaxBytes)
           + ",\n"
             "                    the size the host plays without a warning)\n"
             "  --force           replace OUT.wav if it already exists\n"
             "  -q, --quiet       print nothing but errors\n"
             "  --help            show this help\n"
             "\n"
             "A sound too long for the bound is refused with the length that fits; cut a\n"
             "piece with --start and --length.\n"
             "\n"
             "IN may be - for a sound file (not a video) on standard input, up to 64 MiB.\n"
             "OUT.wav may be - for standard output (never a terminal); what is told then\n"
             "goes to standard error. Without --force an existing OUT.wav is kept.\n"
             "\n"
             "Exit status: 0 success, 1 the sound can't be read or doesn't fit, or a file\n"
             "failed, 2 a usage error.\n";
}

// For example, a 22050 Hz 16-bit layout gives "22050 Hz 16 bits".
std::string layoutText(const SoundLayout &layout)
{
    return std::to_string(layout.sampleRate) + " Hz " + std::to_string(layout.bitsPerSample)
           + " bits";
}

} // namespace

// The shared time parser, also used by make for --start and --length.
std::optional<double> parseSeconds(const std::string &text)
{
    return parseTimeText(text);
}

// Reads the sound and turns it into a gesture WAV. On success it fills summary with the source,
// the layouts that were too big, and the one chosen. On failure it prints to err and returns no
// value, leaving summary untouched.
std::optional<Bytes> makeSoundWav(const std::string &in, const SoundOptions &options,
                                  std::string &summary, std::ostream &err)
{
    GestureSound sound;
    try {
        Bytes streamed;
        // Standard input is read into memory in full, and the reader opens that image. A file is
        // opened by its path.
        if (isStream(in)) {
            streamed = readInput(in, MaxSourceBytes);
            if (streamed.size() > MaxSourceBytes) {
                // Shifting by 20 turns the byte bound into whole MiB for the message.
                err << "mimecraft-cli: -: the sound is larger than " << (MaxSourceBytes >> 20)
                    << " MiB\n";
                return std::nullopt;
            }
        }
        // streamed is declared before the reader in the same block, so it is destroyed after the
        // reader.
        SoundReader reader =
            isStream(in) ? SoundReader::openImage(streamed) : SoundReader::openFile(in);
        sound = makeGestureSound(reader, options);
    } catch (const SoundFitError &error) {
        // A sound too long for the bound also gets a hint to cut a piece of it.
        printProblem(err, in,
                     error.description()
                         + (error.tooLong() ? " Cut a piece with --start and --length." : ""));
        return std::nullopt;
    } catch (const SoundFormatError &error) {
        err << "mimecraft-cli: " << printableText(in) << ": " << error.description() << "\n";
        return std::nullopt;
    } catch (const ClipError &error) {
        err << "mimecraft-cli: " << printableText(in) << ": " << error.description() << "\n";
        return std::nullopt;
    } catch (const MimeError &error) {
        printError(err, error);
        return std::nullopt;
    } catch (const std::bad_alloc &) {
        printOutOfMemory(err, in);
        return std::nullopt;
    }

    std::ostringstream out;
    out << "Read " << sound.sourceEncoding << ", " << sound.sourceRate << " Hz, "
        << sound.sourceChannels << (sound.sourceChannels == 1 ? " channel" : " channels") << ".\n";
    // The better layouts that were tried and did not fit, each with the WAV size it would have
    // had.
    for (const auto &[layout, bytes] : sound.tooBig)
        out << layoutText(layout) << " would take " << bytes << " bytes, more than "
            << options.maxBytes << ".\n";
    out << "Chose " << layoutText(sound.layout) << ", mono: " << secondsText(sound.seconds)
        << " in " << sound.wav.size() << " bytes";
    // Names whichever cut ends were faded. For example, a sound with only its start cut reads
    // "faded in".
    if (sound.fadeIn || sound.fadeOut)
        out << (sound.fadeIn && sound.fadeOut ? ", faded in and out"
                : sound.fadeIn                ? ", faded in"
                                              : ", faded out");
    out << ".\n";
    summary = out.str();
    // The WAV is moved out of sound, which is not used again.
    return std::move(sound.wav);
}

// Writes only after the whole conversion has succeeded. The summary is reported only after the
// write has succeeded too.
int convertSound(const std::string &in, const std::string &wavPath, const SoundOptions &options,
                 bool replace, std::ostream &out, std::ostream &report, std::ostream &err)
{
    std::string summary;
    const std::optional<Bytes> wav = makeSoundWav(in, options, summary, err);
    if (!wav || !writeOutputFile(wavPath, *wav, replace, out, err))
        return ExitFailure;
    report << summary;
    return ExitSuccess;
}

int commandSound(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    const auto usage = [&err](const std::string &text) { return usageFailure(err, "sound", text); };
    std::vector<std::string> files;
    SoundOptions options;
    bool force = false, quiet = false;
    for (ArgumentScanner scan(args); scan.next();) {
        if (scan.isFile()) {
            files.push_back(scan.argument());
            continue;
        }
        if (scan.isHelp()) {
            out << soundHelp();
            return ExitSuccess;
        }
        const std::string name = scan.name();
        // Options that take no value. The conditional expression picks which bool to set.
        if (name == "--force" || name == "--quiet" || name == "-q") {
            if (scan.hasValue())
                return usage(name + " takes no value");
            (name == "--force" ? force : quiet) = true;
            continue;
        }
        if (name != "--start" && name != "--length" && name != "--duration"
            && name != "--max-bytes")
            return usage("unknown option '" + scan.argument() + "'");
        const std::optional<std::string> value = scan.takeValue();
        if (!value)
            return usage(name + " needs a value");
        if (name == "--max-bytes") {
            // The bounds are the same ones the help states, so an out-of-range value is a usage
            // error.
            const std::optional<int> n =
                parseWholeNumber(*value, int(MinSoundMaxBytes), int(MaxGestureSoundBytes));
            if (!n)
                return usage("--max-bytes takes a whole number from "
                             + std::to_string(MinSoundMaxBytes) + " to "
                             + std::to_string(MaxGestureSoundBytes));
            options.maxBytes = std::size_t(*n);
            continue;
        }
        const std::optional<double> seconds = parseSeconds(*value);
        if (!seconds)
            return usage(name
                         + " takes a time in seconds (2.5) or minutes and seconds (1:02.5), not '"
                         + *value + "'");
        // --start may be 0. Only the length must be above 0, and --length and --duration both set
        // it, so the later one wins.
        if (name == "--start") {
            options.startSeconds = *seconds;
        } else {
            if (*seconds <= 0)
                return usage(name + " must be more than 0");
            options.lengthSeconds = *seconds;
        }
    }
    // Exactly one input and one output. fileCountProblem words the complaint.
    if (files.size() != 2)
        return usage(fileCountProblem(files, "sound file"));
    if (files[1].empty())
        return usage("the output file name is empty");
    std::ostream &report = reportStream(quiet, files[1], out, err);
    if (convertSound(files[0], files[1], options, force, out, report, err) != ExitSuccess)
        return ExitFailure;
    // A WAV written to standard output gets no "created" line.
    if (!isStream(files[1]))
        report << printableText(files[1]) << " has been created.\n";
    return ExitSuccess;
}

} // namespace mimecraft::cli
