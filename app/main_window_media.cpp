// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing the animation, sound and button files; the change rules of the
// name boxes and check boxes; the size total.
#include "app/main_window.h"

#include <algorithm>
#include <new>

#include <QCheckBox>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>

#include "app/picture_button.h"
#include "app/tagline_validator.h"
#include "gesture/errors.h"
#include "gesture/files.h"
#include "gesture/gesture_limits.h"
#include "gesture/number.h"
#include "media-resources/resources.h"
#include "media/clip_offer.h"
#include "media/size_total.h"
#include "media/strip_geometry.h"
#include "media/strip_offer.h"
#include "platform/picture.h"

namespace mimecraft {

namespace {

// Files above this size may be refused by the chat host.
constexpr double MediaWarningBytes = double(SuggestedMediaBytes);

const char *const FrameWidthRangeText = "Minimum value is 1, Maximum value is 255.";
const char *const FrameWidthRangeTitle = "Animation Frame Width";
const char *const SoundTooLongText = "Your WAV may not work if it is over 63000 bytes.";
const char *const AnimationTooLongText = "Your animation may not work if it is over 63000 bytes.";
const char *const TagLineFullText = "Maximum characters allowed is 140.";
// GIFs first, as always; then every animation and clip a strip can be made
// from.
const char *const AnimationFilter =
    "Gif Files (*.gif)|*.gif|"
    "Animations and clips (*.gif *.png *.apng *.webp *.mp4 *.m4v *.mov *.webm *.mkv *.avi)|"
    "*.gif;*.png;*.apng;*.webp;*.mp4;*.m4v;*.mov;*.webm;*.mkv;*.avi|";
constexpr int TagLineMaxCharacters = int(MaxTagLineCharacters);

std::string localPath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

// What the user is told of characters the tag line left out.
QString leftOutText(const QString &characters)
{
    return QStringLiteral("The tag line can't hold these characters, so they were "
                          "left out:\r\n\r\n")
           + characters;
}

} // namespace

// ---------------------------------------------------------------------------
// The three media commands. Each runs in the same error handler: a cancelled
// dialog ends the command silently; any other error is reported, the file
// error sound plays to its end and the command's name box is emptied (its
// change rule then empties the size label and refreshes the total).

void MainWindow::runMediaCommand(QLineEdit *pathEdit, const std::function<void()> &command)
{
    int number = 0;
    std::string description;
    try {
        command();
        return;
    } catch (const MimeError &e) {
        number = e.number();
        description = e.description();
    } catch (const std::bad_alloc &) {
        number = ErrOutOfMemory;
        description = errorDescription(ErrOutOfMemory);
    }
    if (number == ErrDialogCancelled) {
        fileDialog_->FileName.clear();
        return;
    }
    errorReport(number, QString::fromStdString(description));
    PlayResourceSound(platform_.sound, SoundFileError, QStringLiteral("SOUND"), true);
    pathEdit->setText(QString());
}

std::optional<std::uint64_t> MainWindow::takeMediaFile(const MediaChoice &choice)
{
    // The shared dialog keeps whatever the command doesn't set: whether a
    // cancel comes back as an empty name or as an error is left as it is.
    CommonDialog &d = *fileDialog_;
    d.DialogTitle = QString::fromLatin1(choice.title);
    d.Filter = QString::fromLatin1(choice.filter);
    d.Flags = CommonDialog::FlagFileMustExist;
    d.ShowOpen(this);
    // From now on every dialog of the window reports a cancel as an error.
    if (choice.cancelErrorAfter)
        d.CancelError = true;
    if (d.FileName.isEmpty())
        return std::nullopt;
    const QString path = takenPath(d.FileName);
    choice.pathEdit->setText(path);
    const std::uint64_t bytes = fileLength(localPath(path));
    choice.file.take(path.toStdString(), bytes);
    showSize(choice.sizeLabel, choice.file);
    return bytes;
}

void MainWindow::onAnimationFileClicked()
{
    // The frame width must be filled in before the animation is chosen: the
    // strip is cut into frames of that width as soon as it is loaded.
    const double w = draft_.frameWidthPixels();
    if (w > 255 || w < 1) {
        frameWidthEdit_->setText(QString());
        showMessage(QString::fromLatin1(FrameWidthRangeText), MsgIcon::Information,
                    QString::fromLatin1(FrameWidthRangeTitle));
        frameWidthEdit_->setFocus();
        return;
    }

    runMediaCommand(animationPathEdit_, [&] {
        const auto bytes =
            takeMediaFile({" Select Animation GIF file", AnimationFilter, animationPathEdit_,
                           animationSizeLabel_, draft_.animation, true});
        if (!bytes)
            return;
        double frameWidth = w;
        std::uint64_t taken = *bytes;
        takeOfferedStrip(frameWidth, taken);
        UpdateSizeTotal();
        fileDialog_->FileName.clear();
        LoadAnimationStrip(QString::fromStdString(draft_.animation.path), frameWidth);
        // Only an animation that was taken gets the size notice; one that
        // can't be used has had its error report instead.
        if (double(taken) > MediaWarningBytes)
            showMessage(QString::fromLatin1(AnimationTooLongText), MsgIcon::Information);
    });
}

void MainWindow::onSoundFileClicked()
{
    runMediaCommand(soundPathEdit_, [&] {
        const auto bytes = takeMediaFile({" Select WAV file", "Sound Files (*.wav)|*.wav|",
                                          soundPathEdit_, soundSizeLabel_, draft_.sound, false});
        if (!bytes)
            return;
        // Choosing the same sound again also turns its settings back on.
        setBoxOn(soundFrameEdit_, true);
        if (draft_.loop)
            oneTimeOnlyCheck_->setEnabled(true);
        // The notice comes before the total is shown.
        if (double(*bytes) > MediaWarningBytes)
            showMessage(QString::fromLatin1(SoundTooLongText), MsgIcon::Information);
        UpdateSizeTotal();
        fileDialog_->FileName.clear();
    });
}

void MainWindow::onButtonFileClicked()
{
    runMediaCommand(buttonPathEdit_, [&] {
        if (!takeMediaFile({" Select Button GIF file", "Gif Files 20x20 (*.gif)|*.gif|",
                            buttonPathEdit_, buttonSizeLabel_, draft_.button, false}))
            return;
        UpdateSizeTotal();
        fileDialog_->FileName.clear();
        // The size is the build's business; here the face just shows it.
        buttonFace_->setIcon(pixelIcon(loadPicture(QString::fromStdString(draft_.button.path))));
    });
}

bool MainWindow::takeOfferedStrip(double &frameWidth, std::uint64_t &bytes)
{
    const std::string animation = localPath(animationPathEdit_->text());
    const std::string programFolder = localPath(platform_.folder.path());
    const std::optional<StripOffer> offer = stripOfferFor(animation, programFolder);
    if (!offer)
        return takeOfferedClip(animation, frameWidth, bytes);
    if (showMessage(offer->question) != MsgResult::Yes)
        return false;
    const MadeStrip made = makeOfferedStrip(animation, *offer, programFolder);
    if (made.note)
        showMessage(*made.note);
    if (made.path.empty())
        return false;
    takeMadeStrip(made.path, made.frameWidth, frameWidth, bytes);
    return true;
}

void MainWindow::takeMadeStrip(const std::string &madePath, int stripFrameWidth, double &frameWidth,
                               std::uint64_t &bytes)
{
    frameWidthEdit_->setText(QString::number(stripFrameWidth));
    const QString path = QFile::decodeName(QByteArray::fromStdString(madePath));
    animationPathEdit_->setText(path);
    bytes = fileLength(madePath);
    draft_.animation.take(path.toStdString(), bytes);
    showSize(animationSizeLabel_, draft_.animation);
    frameWidth = stripFrameWidth;
}

bool MainWindow::takeOfferedClip(const std::string &clip, double &frameWidth, std::uint64_t &bytes)
{
    const std::string programFolder = localPath(platform_.folder.path());
    std::optional<ClipOfferOutcome> outcome =
        clipOfferFor(clip, programFolder, draft_.sound.named());
    if (!outcome)
        return false;
    if (outcome->fault) {
        showMessage(*outcome->fault);
        return false;
    }
    ClipOffer &offer = *outcome->offer;
    if (platform_.messages.ask(offer.question, offer.fields, this) != MsgResult::Yes)
        return false;
    const MadeClip made = makeOfferedClip(clip, offer, programFolder);
    if (made.note)
        showMessage(*made.note);
    if (made.stripPath.empty())
        return false;
    takeMadeStrip(made.stripPath, made.frameWidth, frameWidth, bytes);
    if (!made.soundPath.empty()) {
        // The clip's sound, as if it had been chosen.
        const QString path = QFile::decodeName(QByteArray::fromStdString(made.soundPath));
        soundPathEdit_->setText(path);
        draft_.sound.take(path.toStdString(), fileLength(made.soundPath));
        showSize(soundSizeLabel_, draft_.sound);
        setBoxOn(soundFrameEdit_, true);
        if (draft_.loop)
            oneTimeOnlyCheck_->setEnabled(true);
    }
    return true;
}

void MainWindow::takeDroppedClip(const QString &path)
{
    runMediaCommand(animationPathEdit_, [&] {
        double frameWidth = 0;
        std::uint64_t bytes = 0;
        if (!takeOfferedClip(localPath(path), frameWidth, bytes))
            return;
        UpdateSizeTotal();
        LoadAnimationStrip(QString::fromStdString(draft_.animation.path), frameWidth);
    });
}

// ---------------------------------------------------------------------------
// The animation strip

void MainWindow::LoadAnimationStrip(const QString &path, double w)
{
    preview_->loadStrip(loadPicture(path), w);
}

// ---------------------------------------------------------------------------
// The size total and the change rules

void MainWindow::UpdateSizeTotal()
{
    const SizeTotalInputs inputs{draft_.animation.size.value_or(0), draft_.sound.size.value_or(0),
                                 draft_.button.size.value_or(0), draft_.sound.named(),
                                 std::int64_t(draft_.tagLineCharacters())};
    sizeTotalLabel_->setText(QString::fromStdString(sizeTotalText(inputs)));
}

void MainWindow::showSize(QLabel *sizeLabel, const DraftFile &file)
{
    sizeLabel->setText(file.size ? QString::number(*file.size) : QString());
}

void MainWindow::setBoxOn(QLineEdit *box, bool on)
{
    box->setEnabled(on);
    setBackColor(box, on ? White : buttonFaceColor());
}

void MainWindow::onAnimationPathChanged(const QString &path)
{
    draft_.animation.rename(takenPath(path).toStdString());
    showSize(animationSizeLabel_, draft_.animation);
    UpdateSizeTotal();
}

void MainWindow::onSoundPathChanged(const QString &path)
{
    draft_.sound.rename(takenPath(path).toStdString());
    // A named sound turns its settings on, whatever the loop says; its size
    // is only known once the sound command has taken it.
    setBoxOn(soundFrameEdit_, draft_.sound.named());
    oneTimeOnlyCheck_->setEnabled(draft_.sound.named());
    if (!draft_.sound.named()) {
        showSize(soundSizeLabel_, draft_.sound);
        UpdateSizeTotal();
    }
}

void MainWindow::onButtonPathChanged(const QString &path)
{
    draft_.button.rename(takenPath(path).toStdString());
    showSize(buttonSizeLabel_, draft_.button);
    UpdateSizeTotal();
}

void MainWindow::onTagLineChanged(const QString &text)
{
    draft_.tagLine = text.toStdString();
    UpdateSizeTotal();
    // The box refuses a 141st character; reaching the limit is only noted.
    if (draft_.tagLineCharacters() == TagLineMaxCharacters)
        showMessage(QString::fromLatin1(TagLineFullText));
}

void MainWindow::onTagLineLeftOut(const QString &characters)
{
    const bool pending = !tagLineLeftOut_.isEmpty();
    tagLineLeftOut_ += characters;
    if (!pending && !tagLineLeftOut_.isEmpty())
        QTimer::singleShot(0, this, &MainWindow::tellTagLineLeftOut);
}

void MainWindow::tellTagLineLeftOut()
{
    const QString list = TagLineValidator::distinctCharacters(tagLineLeftOut_);
    tagLineLeftOut_.clear();
    if (list.isEmpty())
        return;
    showMessage(leftOutText(list), MsgIcon::Information);
}

bool MainWindow::refuseTypedCharacters(const QKeyEvent &key)
{
    const QString typed = key.text();
    if (typed.isEmpty() || TagLineValidator::representable(typed))
        return false;
    QString refused;
    const QString kept = TagLineValidator::storable(typed, &refused);
    if (!kept.isEmpty())
        tagLineEdit_->insert(kept);

    // The notice shows below the box, a little while after the last refusal;
    // it never takes the focus, so typing goes on in the box.
    tagLineRefused_ += refused;
    tagLineNotice_->setText(leftOutText(TagLineValidator::distinctCharacters(tagLineRefused_))
                                .replace(QLatin1String("\r\n"), QLatin1String("\n")));
    tagLineNotice_->adjustSize();
    tagLineNotice_->move(tagLineEdit_->mapToGlobal(QPoint(0, tagLineEdit_->height())));
    tagLineNotice_->show();
    tagLineNoticeTimer_->start();
    return true;
}

void MainWindow::onLoopToggled(bool on)
{
    draft_.loop = on;
    setBoxOn(loopToEdit_, on);
    if (on) {
        if (draft_.sound.named())
            oneTimeOnlyCheck_->setEnabled(true);
    } else {
        // Without the loop the sound's start frame is off too, until a
        // sound is chosen again.
        oneTimeOnlyCheck_->setEnabled(false);
        setBoxOn(soundFrameEdit_, false);
    }
}

void MainWindow::onTransparentToggled(bool on)
{
    draft_.transparent = on;
    for (QLineEdit *box : {redEdit_, greenEdit_, blueEdit_})
        setBoxOn(box, on);
}

} // namespace mimecraft
