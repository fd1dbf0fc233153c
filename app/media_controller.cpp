// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing the animation, sound and button files, and the strip and clip
// offers.
#include "app/media_controller.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>

#include "app/window_paths.h"
#include "gesture/errors.h"
#include "gesture/files.h"
#include "gesture/gesture_limits.h"
#include "media-resources/resources.h"
#include "media/clip_offer.h"
#include "media/strip_offer.h"

namespace mimecraft {

namespace {

// Files above this size may be refused by the chat host.
constexpr double MediaWarningBytes = double(SuggestedMediaBytes);

const char *const FrameWidthRangeText =
    QT_TRANSLATE_NOOP("Messages", "Minimum value is 1, Maximum value is 255.");
const char *const FrameWidthRangeTitle = QT_TRANSLATE_NOOP("Messages", "Animation Frame Width");
// GIFs first, as always; then every animation and clip a strip can be made
// from.
const char *const AnimationFilter = QT_TRANSLATE_NOOP(
    "Dialogs",
    "Gif Files (*.gif)|*.gif|"
    "Animations and clips (*.gif *.png *.apng *.webp *.mp4 *.m4v *.mov *.webm *.mkv *.avi)|"
    "*.gif;*.png;*.apng;*.webp;*.mp4;*.m4v;*.mov;*.webm;*.mkv;*.avi|");

} // namespace

MediaController::MediaController(const Platform &platform, FormWindow &window, QObject *parent)
    : QObject(parent),
      platform_(platform),
      window_(window)
{}

MediaController::~MediaController() = default;

// ---------------------------------------------------------------------------
// The three media commands. Each runs in the same error handler: a cancelled
// dialog ends the command silently; any other error is reported, the file
// error sound plays to its end and the draft forgets the command's file (its
// name box and size label are emptied and the total refreshed).

void MediaController::runMediaCommand(DraftFile GestureDraft::*file,
                                      const std::function<void()> &command)
{
    const std::optional<MimeError> error = guardErrors(command);
    if (!error)
        return;
    if (error->number() == ErrDialogCancelled) {
        window_.fileDialog().FileName.clear();
        return;
    }
    window_.showMessage(commandErrorReport(*error));
    playResourceSound(platform_.sound, SoundFileError, QStringLiteral("SOUND"), true);
    window_.changeDraft([file](GestureDraft &draft) { (draft.*file).rename({}); });
}

std::optional<std::uint64_t> MediaController::takeMediaFile(const MediaChoice &choice)
{
    // The shared dialog keeps whatever the command doesn't set: whether a
    // cancel comes back as an empty name or as an error is left as it is.
    CommonDialog &d = window_.fileDialog();
    d.DialogTitle = QString::fromLatin1(choice.title);
    d.Filter = QString::fromLatin1(choice.filter);
    d.Flags = CommonDialog::FlagFileMustExist;
    const std::optional<QString> chosen =
        window_.askForFile(FileDialogRequest::Kind::Open, choice.cancelErrorAfter);
    if (!chosen)
        return std::nullopt;
    return takeFile(choice.file, takenPath(*chosen).toStdString());
}

std::uint64_t MediaController::takeFile(DraftFile GestureDraft::*file, const std::string &path)
{
    window_.changeDraft([&](GestureDraft &draft) { (draft.*file).rename(path); });
    const std::uint64_t bytes = fileLength(localPath(QString::fromStdString(path)));
    window_.changeDraft([&](GestureDraft &draft) { (draft.*file).take(path, bytes); });
    return bytes;
}

void MediaController::chooseAnimation()
{
    // The frame width must be filled in before the animation is chosen: the
    // strip is cut into frames of that width as soon as it is loaded.
    const double w = window_.draft().frameWidthPixels();
    if (w > MaxFrameWidth || w < MinFrameWidth) {
        window_.changeDraft([](GestureDraft &draft) { draft.frameWidth.clear(); });
        window_.showMessage(plainMessage(QString::fromLatin1(FrameWidthRangeText),
                                         MsgIcon::Information,
                                         QString::fromLatin1(FrameWidthRangeTitle)));
        window_.focusOn(BuildFocus::AnWidth);
        return;
    }

    runMediaCommand(&GestureDraft::animation, [&] {
        const auto bytes =
            takeMediaFile({QT_TRANSLATE_NOOP("Dialogs", " Select Animation GIF file"),
                           AnimationFilter, &GestureDraft::animation, true});
        if (!bytes)
            return;
        double frameWidth = w;
        std::uint64_t taken = *bytes;
        takeOfferedStrip(frameWidth, taken);
        window_.updateSizeTotal();
        window_.fileDialog().FileName.clear();
        window_.loadAnimationStrip(QString::fromStdString(window_.draft().animation.path),
                                   frameWidth);
        // Only an animation that was taken gets the size notice; one that
        // can't be used has had its error report instead.
        if (double(taken) > MediaWarningBytes)
            window_.showMessage(
                plainMessage(QCoreApplication::translate("Messages", AnimationOverSuggestedText),
                             MsgIcon::Information));
    });
}

void MediaController::chooseSound()
{
    runMediaCommand(&GestureDraft::sound, [&] {
        const auto bytes =
            takeMediaFile({QT_TRANSLATE_NOOP("Dialogs", " Select WAV file"),
                           QT_TRANSLATE_NOOP("Dialogs", "Sound Files (*.wav)|*.wav|"),
                           &GestureDraft::sound, false});
        if (!bytes)
            return;
        // Choosing the same sound again also turns its settings back on.
        window_.turnSoundSettingsOn();
        // The notice comes before the total is shown.
        if (double(*bytes) > MediaWarningBytes)
            window_.showMessage(
                plainMessage(QCoreApplication::translate("Messages", SoundOverSuggestedText),
                             MsgIcon::Information));
        window_.updateSizeTotal();
        window_.fileDialog().FileName.clear();
    });
}

void MediaController::chooseButton()
{
    runMediaCommand(&GestureDraft::button, [&] {
        if (!takeMediaFile({QT_TRANSLATE_NOOP("Dialogs", " Select Button GIF file"),
                            QT_TRANSLATE_NOOP("Dialogs", "Gif Files 20x20 (*.gif)|*.gif|"),
                            &GestureDraft::button, false}))
            return;
        window_.updateSizeTotal();
        window_.fileDialog().FileName.clear();
        // The size is the build's business; here the face just shows it.
        window_.showButtonFace();
    });
}

// ---------------------------------------------------------------------------
// The strip and clip offers

bool MediaController::takeOfferedStrip(double &frameWidth, std::uint64_t &bytes)
{
    const std::string animation = localPath(QString::fromStdString(window_.draft().animation.path));
    const std::string programFolder = localPath(platform_.folder.path());
    const std::optional<StripOffer> offer = stripOfferFor(animation, programFolder);
    if (!offer)
        return takeOfferedClip(animation, frameWidth, bytes);
    if (window_.showMessage(offer->question) != MsgResult::Yes)
        return false;
    const MadeStrip made = makeOfferedStrip(animation, *offer, programFolder);
    if (made.note)
        window_.showMessage(*made.note);
    if (made.path.empty())
        return false;
    takeMadeStrip(made.path, made.frameWidth, frameWidth, bytes);
    return true;
}

void MediaController::takeMadeStrip(const std::string &madePath, int stripFrameWidth,
                                    double &frameWidth, std::uint64_t &bytes)
{
    window_.changeDraft(
        [&](GestureDraft &draft) { draft.frameWidth = std::to_string(stripFrameWidth); });
    const QString path = QFile::decodeName(QByteArray::fromStdString(madePath));
    bytes = takeFile(&GestureDraft::animation, path.toStdString());
    frameWidth = stripFrameWidth;
}

bool MediaController::takeOfferedClip(const std::string &clip, double &frameWidth,
                                      std::uint64_t &bytes)
{
    const std::string programFolder = localPath(platform_.folder.path());
    std::optional<ClipOfferOutcome> outcome =
        clipOfferFor(clip, programFolder, window_.draft().sound.named());
    if (!outcome)
        return false;
    if (outcome->fault) {
        window_.showMessage(*outcome->fault);
        return false;
    }
    ClipOffer &offer = *outcome->offer;
    if (platform_.messages.ask(offer.question, offer.fields, &window_.widget()) != MsgResult::Yes)
        return false;
    const MadeClip made = makeOfferedClip(clip, offer, programFolder);
    if (made.note)
        window_.showMessage(*made.note);
    if (made.stripPath.empty())
        return false;
    takeMadeStrip(made.stripPath, made.frameWidth, frameWidth, bytes);
    if (!made.soundPath.empty()) {
        // The clip's sound, as if it had been chosen.
        const QString path = QFile::decodeName(QByteArray::fromStdString(made.soundPath));
        takeFile(&GestureDraft::sound, path.toStdString());
        window_.turnSoundSettingsOn();
    }
    return true;
}

void MediaController::takeDroppedClip(const QString &path)
{
    runMediaCommand(&GestureDraft::animation, [&] {
        double frameWidth = 0;
        std::uint64_t bytes = 0;
        if (!takeOfferedClip(localPath(path), frameWidth, bytes))
            return;
        window_.updateSizeTotal();
        window_.loadAnimationStrip(QString::fromStdString(window_.draft().animation.path),
                                   frameWidth);
    });
}

} // namespace mimecraft
