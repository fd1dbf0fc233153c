// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a gesture file: the checks, the temporary pieces and the values the
// window takes, without the window.
#include "open_gesture.h"

#include <new>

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
    outcome.fields.clear();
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

OpenOutcome openGestureFile(const std::string &path, const TemporaryPieces &pieces)
{
    OpenOutcome outcome;
    if (!fileExists(path)) {
        outcome.kind = OpenOutcome::Kind::Missing;
        outcome.notice = notice("File not found or does not exist.", MsgIcon::Exclamation);
        return outcome;
    }

    try {
        // Only the first bytes of a file that isn't a gesture are read, and
        // a gesture larger than any real one is refused before it is read.
        const std::optional<Bytes> image = readGestureImage(path);
        const std::optional<GestureView> parsed =
            image ? parseGestureView(*image) : std::optional<GestureView>();
        if (!parsed) {
            outcome.kind = OpenOutcome::Kind::NotGesture;
            outcome.notice = notice("Not a gesture file.", MsgIcon::Exclamation);
            return outcome;
        }
        const GestureView &g = *parsed;

        // Flags beyond the known bits come from a newer or damaged file: the
        // check boxes keep their states and no sound is taken out.
        bool withSound = false;
        if (g.flags.onlyKnown()) {
            outcome.options = OpenedOptions{g.flags.has(FlagLoop), g.flags.has(FlagReverse),
                                            g.flags.has(FlagTrans), g.flags.has(FlagOneTimeOnly)};
            withSound = g.flags.has(FlagSound);
        } else {
            outcome.notice = notice("if you get this message please report it.", MsgIcon::None);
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

        using K = OpenedField::Kind;
        auto &f = outcome.fields;
        f.push_back({K::AnimationFile, pieces.animation, g.animationGif.size()});
        f.push_back({K::SizeTotal, {}, 0});
        f.push_back({K::ButtonFile, pieces.button, g.buttonGif.size()});
        if (withSound)
            f.push_back({K::SoundFile, pieces.sound, g.wav.size()});
        else
            f.push_back({K::SoundFile, {}, 0});
        f.push_back({K::FrameWidth, std::to_string(g.anWidth), 0});
        f.push_back({K::ButtonFace, {}, 0});
        f.push_back({K::AnimationStrip, {}, 0});
        f.push_back({K::LoopTo, std::to_string(g.loopTo), 0});
        f.push_back({K::SoundFrame, std::to_string(g.soundFrame), 0});
        f.push_back({K::Red, std::to_string(g.red), 0});
        f.push_back({K::Green, std::to_string(g.green), 0});
        f.push_back({K::Blue, std::to_string(g.blue), 0});
        f.push_back({K::TagLine, g.tagLine, 0});
        outcome.kind = OpenOutcome::Kind::Opened;
        return outcome;
    } catch (const MimeError &e) {
        return failed(std::move(outcome), e.number(), e.description());
    } catch (const std::bad_alloc &) {
        return failed(std::move(outcome), ErrOutOfMemory, errorDescription(ErrOutOfMemory));
    }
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
        out.message.text = "The VPA file contains an invalid or empty GIF. \r\n"
                           "If this file is in your default VP gesture directory, \r\n"
                           "it may cause VP not to run.";
        return out;
    }
    out.message = errorReportMessage(errorNumber, description);
    return out;
}

} // namespace mimecraft
