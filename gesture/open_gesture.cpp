// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a gesture file: the checks, the temporary pieces and the draft the
// window shows, without the window.
#include "open_gesture.h"

#include "errors.h"
#include "files.h"
#include "gesture_file.h"

namespace mimecraft {

namespace {

Message notice(const char *text, MsgIcon icon)
{
    Message m;
    m.text = text;
    m.icon = icon;
    return m;
}

OpenOutcome failed(OpenOutcome outcome, int number, const std::string &description)
{
    outcome.kind = OpenOutcome::Kind::Failed;
    outcome.errorNumber = number;
    outcome.errorReport = errorReportMessage(number, description);
    return outcome;
}

} // namespace

TemporaryPieces temporaryPiecesIn(const std::string &folder)
{
    const std::string base = folder == "/" ? folder : folder + "/";
    return {folder, base + ButtonTempName, base + AnimationTempName, base + SoundTempName};
}

std::string chosenFileFolder(const std::string &fullPath, const std::string &fileTitle)
{
    const std::size_t cut = fileTitle.size() + 1;
    std::string folder = cut < fullPath.size() ? fullPath.substr(0, fullPath.size() - cut) : "";
    if (folder.empty() && !fullPath.empty() && fullPath.front() == '/')
        folder = "/";
    return folder;
}

OpenOutcome openGestureFile(const std::string &path, const TemporaryPieces &pieces,
                            const GestureDraft &current)
{
    OpenOutcome outcome;
    outcome.draft = current;
    if (!fileExists(path)) {
        outcome.kind = OpenOutcome::Kind::Missing;
        outcome.notice = notice(MIMECRAFT_TEXT("Messages", "File not found or does not exist."),
                                MsgIcon::Exclamation);
        return outcome;
    }

    const std::optional<MimeError> error = guardErrors([&] {
        // Only the first bytes of a file that isn't a gesture are read, and
        // a gesture larger than any real one is refused before it is read.
        const std::optional<Bytes> image = readGestureImage(path);
        const std::optional<GestureView> parsed =
            image ? parseGestureView(*image) : std::optional<GestureView>();
        if (!parsed) {
            outcome.kind = OpenOutcome::Kind::NotGesture;
            outcome.notice =
                notice(MIMECRAFT_TEXT("Messages", "Not a gesture file."), MsgIcon::Exclamation);
            return;
        }
        const GestureView &g = *parsed;

        // Flags beyond the known bits come from a newer or damaged file: the
        // check boxes keep their states and no sound is taken out.
        bool withSound = false;
        // The options are the draft's even when the open then fails.
        GestureDraft &d = outcome.draft;
        if (g.flags.onlyKnown()) {
            const OpenedOptions options{g.flags.has(FlagLoop), g.flags.has(FlagReverse),
                                        g.flags.has(FlagTrans), g.flags.has(FlagOneTimeOnly)};
            outcome.options = options;
            d.loop = options.loop;
            d.reverse = options.reverse;
            d.transparent = options.transparent;
            d.oneTimeOnly = options.oneTimeOnly;
            withSound = g.flags.has(FlagSound);
        } else {
            outcome.notice =
                notice(MIMECRAFT_TEXT("Messages", "if you get this message please report it."),
                       MsgIcon::None);
        }

        // The pieces are put in place together, so that the temporary files
        // never mix the pieces of two gestures. A gesture without sound
        // leaves an older sound file as it is. They are scratch copies, made
        // again from the gesture whenever it is opened: nothing waits for
        // the disk.
        FolderWrite write(pieces.folder, Durability::Cache);
        write.add(ButtonTempName, g.buttonGif);
        write.add(AnimationTempName, g.animationGif);
        if (withSound)
            write.add(SoundTempName, g.wav);
        write.commit();

        // The rest only once all of it is known.
        GestureDraft opened = d;
        opened.animation.take(pieces.animation, g.animationGif.size());
        opened.button.take(pieces.button, g.buttonGif.size());
        if (withSound)
            opened.sound.take(pieces.sound, g.wav.size());
        else
            opened.sound.rename({});
        opened.frameWidth = std::to_string(g.anWidth);
        opened.loopTo = std::to_string(g.loopTo);
        opened.soundFrame = std::to_string(g.soundFrame);
        opened.red = std::to_string(g.red);
        opened.green = std::to_string(g.green);
        opened.blue = std::to_string(g.blue);
        opened.tagLine = g.tagLine;
        d = std::move(opened);
        outcome.kind = OpenOutcome::Kind::Opened;
    });
    if (error)
        return failed(std::move(outcome), error->number(), error->description());
    return outcome;
}

OpenErrorOutcome openErrorOutcome(int errorNumber, const std::string &description)
{
    OpenErrorOutcome out;
    if (errorNumber == ErrDialogCancelled) {
        out.silent = true;
        out.forgetGestureFile = true;
        return out;
    }
    if (errorNumber == ErrBadPicture) {
        out.playFileErrorSound = true;
        out.message.text =
            MIMECRAFT_TEXT("Messages", "The VPA file contains an invalid or empty GIF. \r\n"
                                       "If this file is in your default VP gesture directory, \r\n"
                                       "it may cause VP not to run.");
        return out;
    }
    out.message = errorReportMessage(errorNumber, description);
    return out;
}

} // namespace mimecraft
