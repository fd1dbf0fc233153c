// SPDX-License-Identifier: GPL-3.0-or-later
// The Make command: the input checks in their fixed order, the number fields
// and flags, the composition of the image and its atomic write.
#include "build.h"

#include <algorithm>
#include <new>

#include "byte_reader.h"
#include "errors.h"
#include "files.h"
#include "gesture_limits.h"
#include "number.h"
#include "posix_file.h"

namespace mimecraft {

namespace {

BuildOutcome checkFailed(std::string text, MsgIcon icon, const std::string &outputPath,
                         BuildFocus focus = BuildFocus::None)
{
    BuildOutcome out;
    out.kind = BuildOutcome::Kind::CheckFailed;
    out.message.text = std::move(text);
    out.message.icon = icon;
    out.focus = focus;
    out.outputPath = outputPath;
    return out;
}

BuildOutcome errorOutcome(int number, const std::string &description, const std::string &path,
                          const std::string &outputPath)
{
    BuildOutcome out;
    out.kind = BuildOutcome::Kind::Error;
    out.message = errorReportMessage(number, description);
    out.errorNumber = number;
    out.errorPath = path;
    out.outputPath = outputPath;
    return out;
}

// Error 5 about one input file: damaged or too large for its field.
MimeError invalidInput(const std::string &path)
{
    return MimeError(ErrInvalidArgument, errorDescription(ErrInvalidArgument), path);
}

// Only a file is ever replaced: a pipe, a device or a socket standing at the
// output path (or a link to one) is refused with the path/file access error
// before anything is asked, and stays as it is.
void refuseAnythingButAFile(const std::string &outputPath)
{
    posix::EntryStatus entry;
    if (posix::statusOf(outputPath, entry) == 0 && entry.type == posix::EntryType::Other)
        throw MimeError(ErrPathFileAccess, errorDescription(ErrPathFileAccess), outputPath);
}

Message confirmOverwriteMessage(const std::string &outputPath)
{
    Message m;
    m.append(MIMECRAFT_TEXT("Messages", "%1 Already exists, Overwrite ?"), {outputPath});
    m.title = MIMECRAFT_TEXT("Messages", "Confirm Overwrite");
    m.buttons = MsgButtons::YesNo;
    m.icon = MsgIcon::None;
    m.defaultButton = MsgResult::No;
    m.systemModal = true;
    return m;
}

// A piece of the build: the file at `path`, or the bytes given in its place.
struct Piece {
    const std::string &path;
    const Bytes *bytes;

    bool exists() const { return bytes ? true : fileExists(path); }
    std::uint64_t length() const { return bytes ? bytes->size() : fileLength(path); }
    // At most limit + 1 bytes, as readFileAtMost.
    Bytes read(std::size_t limit) const
    {
        if (!bytes)
            return readFileAtMost(path, limit);
        return Bytes(bytes->begin(), bytes->begin() + std::min(bytes->size(), limit + 1));
    }
};

// The checks and the composition. Returns Built with the gesture in `g` and
// its image in `image`, or the outcome that ends the command;
// `replaceConfirmed` tells whether the overwrite question was answered Yes.
// Throws MimeError for run-time errors.
BuildOutcome checkAndCompose(const BuildInputs &in, const OverwriteQuestion &askOverwrite,
                             GestureFile &g, GestureRuns &image, const std::string &outputPath,
                             bool &replaceConfirmed)
{
    using Kind = BuildOutcome::Kind;

    if (in.tagLine.empty())
        return checkFailed(MIMECRAFT_TEXT("Messages", "Tag Line not entered."),
                           MsgIcon::Exclamation, outputPath, BuildFocus::TagLine);
    if (in.anWidth.empty())
        return checkFailed(MIMECRAFT_TEXT("Messages", "Animation Width not entered."),
                           MsgIcon::Exclamation, outputPath, BuildFocus::AnWidth);
    const Piece animation{in.animationPath, in.animationBytes};
    const Piece sound{in.soundPath, in.soundBytes};
    const Piece button{in.buttonPath, in.buttonBytes};
    if (!animation.exists())
        return checkFailed(MIMECRAFT_TEXT("Messages", "Animation File not found or invalid."),
                           MsgIcon::Exclamation, outputPath);
    if (animation.length() > MaxMediaBytes)
        return checkFailed(MIMECRAFT_TEXT("Messages", "Animation File is too big."), MsgIcon::None,
                           outputPath);

    const bool withSound = !in.soundPath.empty() || in.soundBytes;
    if (withSound) {
        if (!sound.exists())
            return checkFailed(MIMECRAFT_TEXT("Messages", "WAV file does not exist."),
                               MsgIcon::Exclamation, outputPath);
        if (sound.length() > MaxMediaBytes)
            return checkFailed(MIMECRAFT_TEXT("Messages", "Wav file is too big."),
                               MsgIcon::Exclamation, outputPath);
    }

    if (!button.exists())
        return checkFailed(MIMECRAFT_TEXT("Messages", "Button file not found or invalid."),
                           MsgIcon::Exclamation, outputPath);

    if (outputPath.empty())
        return checkFailed(
            MIMECRAFT_TEXT("Messages",
                           "No Gesture VPA filename entered.\r\nChoose FILE (Alt-F) then Save as"),
            MsgIcon::Exclamation, outputPath);

    // Any file standing at the output path is asked about before it is
    // replaced, a hidden one and a dangling link included.
    replaceConfirmed = false;
    refuseAnythingButAFile(outputPath);
    if (entryStandsAt(outputPath)) {
        const bool yes = askOverwrite ? askOverwrite(confirmOverwriteMessage(outputPath)) : false;
        if (!yes) {
            BuildOutcome out;
            out.kind = Kind::Declined;
            out.outputPath = outputPath;
            return out;
        }
        replaceConfirmed = true;
    }

    // Inputs are read with a bound: a file that grew since its size was
    // checked is judged by the bytes actually read, and a huge one never
    // fills memory.
    g.buttonGif = button.read(MaxPieceLength);
    if (g.buttonGif.size() < 10 || g.buttonGif.size() > MaxPieceLength)
        throw invalidInput(in.buttonPath);
    if (readLe16(g.buttonGif, 6) != ButtonSide || readLe16(g.buttonGif, 8) != ButtonSide)
        return checkFailed(MIMECRAFT_TEXT("Messages", "the Button GIF must be 20 x 20 pixels."),
                           MsgIcon::Exclamation, outputPath);

    g.flags = in.options;
    g.flags.set(FlagSound, withSound);

    g.animationGif = animation.read(MaxMediaBytes);
    if (g.animationGif.size() > MaxMediaBytes)
        return checkFailed(MIMECRAFT_TEXT("Messages", "Animation File is too big."), MsgIcon::None,
                           outputPath);
    if (withSound) {
        g.wav = sound.read(MaxMediaBytes);
        if (g.wav.size() > MaxMediaBytes)
            return checkFailed(MIMECRAFT_TEXT("Messages", "Wav file is too big."),
                               MsgIcon::Exclamation, outputPath);
    }

    g.tagLine = in.tagLine;
    g.anWidth = byteValue(frameWidthFromText(in.anWidth));
    g.red = byteFieldValue(in.red);
    g.blue = byteFieldValue(in.blue);
    g.green = byteFieldValue(in.green);
    g.loopTo = byteFieldValue(in.loopTo);
    g.soundFrame = byteFieldValue(in.soundFrame);

    if (withSound && g.wav.size() < 6)
        throw invalidInput(in.soundPath); // too short to carry its header
    image = serializeGestureRuns(g);

    BuildOutcome out;
    out.kind = Kind::Built;
    out.message.append(MIMECRAFT_TEXT("Messages", "%1 has been created."), {outputPath});
    out.message.icon = MsgIcon::Information;
    out.outputPath = outputPath;
    return out;
}

template <typename Body>
BuildOutcome guarded(const std::string &outputPath, Body body)
{
    BuildOutcome outcome;
    if (const auto e = guardErrors([&] { outcome = body(); }))
        return errorOutcome(e->number(), e->description(), e->path(), outputPath);
    return outcome;
}

BuildOutcome compose(const BuildInputs &inputs, const OverwriteQuestion &askOverwrite,
                     GestureFile &g, GestureRuns &image, bool &replaceConfirmed)
{
    const std::string &outputPath = inputs.outputPath;
    return guarded(outputPath, [&] {
        return checkAndCompose(inputs, askOverwrite, g, image, outputPath, replaceConfirmed);
    });
}

} // namespace

BuildOutcome composeBuild(const BuildInputs &inputs, const OverwriteQuestion &askOverwrite,
                          Bytes &image)
{
    GestureFile g;
    GestureRuns runs;
    bool replaceConfirmed = false;
    BuildOutcome out = compose(inputs, askOverwrite, g, runs, replaceConfirmed);
    image.clear();
    if (out.kind == BuildOutcome::Kind::Built) {
        for (const auto &run : runs.runs)
            image.insert(image.end(), run.begin(), run.end());
    }
    return out;
}

BuildOutcome runBuild(const BuildInputs &inputs, const OverwriteQuestion &askOverwrite)
{
    // The pieces are held once: the file is written from the gesture's own
    // bytes and the fields between them.
    GestureFile g;
    GestureRuns image;
    bool replaceConfirmed = false;
    BuildOutcome out = compose(inputs, askOverwrite, g, image, replaceConfirmed);
    if (out.kind != BuildOutcome::Kind::Built)
        return out;
    return guarded(out.outputPath, [&] {
        try {
            writeFileAtomically(out.outputPath, image.runs,
                                replaceConfirmed ? ExistingFile::Replace : ExistingFile::Keep);
        } catch (const FileExistsError &) {
            // A file appeared since the check: it is asked about like any other.
            const bool yes =
                askOverwrite ? askOverwrite(confirmOverwriteMessage(out.outputPath)) : false;
            if (!yes) {
                BuildOutcome declined;
                declined.kind = BuildOutcome::Kind::Declined;
                declined.outputPath = out.outputPath;
                return declined;
            }
            writeFileAtomically(out.outputPath, image.runs, ExistingFile::Replace);
        }
        return out;
    });
}

} // namespace mimecraft
