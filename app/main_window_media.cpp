// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing the animation, sound and button files; the change rules of the
// name boxes and check boxes; the size total.
#include "app/main_window.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>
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

std::string localPath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

// What the user is told of characters the tag line left out.
QString leftOutText(const QString &characters)
{
    return QCoreApplication::translate("MainWindow", "The tag line can't hold these characters, "
                                                     "so they were left out:")
           + QStringLiteral("\r\n\r\n") + characters;
}

} // namespace

// ---------------------------------------------------------------------------
// The three media commands. Each runs in the same error handler: a cancelled
// dialog ends the command silently; any other error is reported, the file
// error sound plays to its end and the draft forgets the command's file (its
// name box and size label are emptied and the total refreshed).

void MainWindow::runMediaCommand(DraftFile GestureDraft::*file,
                                 const std::function<void()> &command)
{
    const std::optional<MimeError> error = guardErrors(command);
    if (!error)
        return;
    if (error->number() == ErrDialogCancelled) {
        fileDialog_->FileName.clear();
        return;
    }
    errorReport(error->number(), QString::fromStdString(error->description()));
    playResourceSound(platform_.sound, SoundFileError, QStringLiteral("SOUND"), true);
    changeDraft([file](GestureDraft &draft) { (draft.*file).rename({}); });
}

std::optional<std::uint64_t> MainWindow::takeMediaFile(const MediaChoice &choice)
{
    // The shared dialog keeps whatever the command doesn't set: whether a
    // cancel comes back as an empty name or as an error is left as it is.
    CommonDialog &d = *fileDialog_;
    d.DialogTitle = QString::fromLatin1(choice.title);
    d.Filter = QString::fromLatin1(choice.filter);
    d.Flags = CommonDialog::FlagFileMustExist;
    const std::optional<QString> chosen =
        askForFile(FileDialogRequest::Kind::Open, choice.cancelErrorAfter);
    if (!chosen)
        return std::nullopt;
    return takeFile(choice.file, takenPath(*chosen).toStdString());
}

std::uint64_t MainWindow::takeFile(DraftFile GestureDraft::*file, const std::string &path)
{
    changeDraft([&](GestureDraft &draft) { (draft.*file).rename(path); });
    const std::uint64_t bytes = fileLength(localPath(QString::fromStdString(path)));
    changeDraft([&](GestureDraft &draft) { (draft.*file).take(path, bytes); });
    return bytes;
}

void MainWindow::onAnimationFileClicked()
{
    // The frame width must be filled in before the animation is chosen: the
    // strip is cut into frames of that width as soon as it is loaded.
    const double w = draft_.frameWidthPixels();
    if (w > MaxFrameWidth || w < MinFrameWidth) {
        changeDraft([](GestureDraft &draft) { draft.frameWidth.clear(); });
        showMessage(QString::fromLatin1(FrameWidthRangeText), MsgIcon::Information,
                    QString::fromLatin1(FrameWidthRangeTitle));
        frameWidthEdit_->setFocus();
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
        updateSizeTotal();
        fileDialog_->FileName.clear();
        loadAnimationStrip(QString::fromStdString(draft_.animation.path), frameWidth);
        // Only an animation that was taken gets the size notice; one that
        // can't be used has had its error report instead.
        if (double(taken) > MediaWarningBytes)
            showMessage(QCoreApplication::translate("Messages", AnimationOverSuggestedText),
                        MsgIcon::Information);
    });
}

void MainWindow::onSoundFileClicked()
{
    runMediaCommand(&GestureDraft::sound, [&] {
        const auto bytes =
            takeMediaFile({QT_TRANSLATE_NOOP("Dialogs", " Select WAV file"),
                           QT_TRANSLATE_NOOP("Dialogs", "Sound Files (*.wav)|*.wav|"),
                           &GestureDraft::sound, false});
        if (!bytes)
            return;
        // Choosing the same sound again also turns its settings back on.
        setBoxOn(soundFrameEdit_, true);
        if (draft_.loop)
            oneTimeOnlyCheck_->setEnabled(true);
        // The notice comes before the total is shown.
        if (double(*bytes) > MediaWarningBytes)
            showMessage(QCoreApplication::translate("Messages", SoundOverSuggestedText),
                        MsgIcon::Information);
        updateSizeTotal();
        fileDialog_->FileName.clear();
    });
}

void MainWindow::onButtonFileClicked()
{
    runMediaCommand(&GestureDraft::button, [&] {
        if (!takeMediaFile({QT_TRANSLATE_NOOP("Dialogs", " Select Button GIF file"),
                            QT_TRANSLATE_NOOP("Dialogs", "Gif Files 20x20 (*.gif)|*.gif|"),
                            &GestureDraft::button, false}))
            return;
        updateSizeTotal();
        fileDialog_->FileName.clear();
        // The size is the build's business; here the face just shows it.
        buttonFace_->setIcon(pixelIcon(loadPicture(QString::fromStdString(draft_.button.path))));
    });
}

bool MainWindow::takeOfferedStrip(double &frameWidth, std::uint64_t &bytes)
{
    const std::string animation = localPath(QString::fromStdString(draft_.animation.path));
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
    changeDraft([&](GestureDraft &draft) { draft.frameWidth = std::to_string(stripFrameWidth); });
    const QString path = QFile::decodeName(QByteArray::fromStdString(madePath));
    bytes = takeFile(&GestureDraft::animation, path.toStdString());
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
        takeFile(&GestureDraft::sound, path.toStdString());
        setBoxOn(soundFrameEdit_, true);
        if (draft_.loop)
            oneTimeOnlyCheck_->setEnabled(true);
    }
    return true;
}

void MainWindow::takeDroppedClip(const QString &path)
{
    runMediaCommand(&GestureDraft::animation, [&] {
        double frameWidth = 0;
        std::uint64_t bytes = 0;
        if (!takeOfferedClip(localPath(path), frameWidth, bytes))
            return;
        updateSizeTotal();
        loadAnimationStrip(QString::fromStdString(draft_.animation.path), frameWidth);
    });
}

// ---------------------------------------------------------------------------
// The animation strip

void MainWindow::loadAnimationStrip(const QString &path, double w)
{
    preview_->loadStrip(loadPicture(path), w);
}

// ---------------------------------------------------------------------------
// The size total and the change rules

void MainWindow::updateSizeTotal()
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

// ---------------------------------------------------------------------------
// The draft drawn into the form

void MainWindow::changeDraft(const std::function<void(GestureDraft &)> &change)
{
    const GestureDraft before = draft_;
    change(draft_);
    showDraft(before);
    // The rules run in the order the boxes would have changed.
    if (draft_.loop != before.loop)
        applyLoopRule(draft_.loop, before.sound.named());
    if (draft_.transparent != before.transparent)
        applyTransparentRule(draft_.transparent);
    if (draft_.sound.path != before.sound.path)
        applySoundRule(draft_.sound.named());
    // The total follows a new animation or button name, an emptied sound and
    // the tag line; a sound's size is only known once its command has taken
    // it, and the commands show the total once they are done.
    if (draft_.animation.path != before.animation.path || draft_.button.path != before.button.path
        || (draft_.sound.path != before.sound.path && !draft_.sound.named())
        || draft_.tagLine != before.tagLine)
        updateSizeTotal();
}

void MainWindow::showDraft(const GestureDraft &shown)
{
    auto drawText = [](QLineEdit *box, const std::string &now, const std::string &was) {
        if (now != was)
            box->setText(QString::fromStdString(now));
    };
    auto drawCheck = [](QCheckBox *box, bool now, bool was) {
        if (now != was)
            box->setChecked(now);
    };
    const GestureDraft &d = draft_;
    QObject *const drawn[] = {
        loopCheck_,      reverseCheck_,  transparentCheck_, oneTimeOnlyCheck_, animationPathEdit_,
        buttonPathEdit_, soundPathEdit_, frameWidthEdit_,   loopToEdit_,       soundFrameEdit_,
        redEdit_,        greenEdit_,     blueEdit_,         tagLineEdit_};
    std::vector<QSignalBlocker> quiet;
    quiet.reserve(std::size(drawn));
    for (QObject *control : drawn)
        quiet.emplace_back(control);
    drawCheck(loopCheck_, d.loop, shown.loop);
    drawCheck(reverseCheck_, d.reverse, shown.reverse);
    drawCheck(transparentCheck_, d.transparent, shown.transparent);
    drawCheck(oneTimeOnlyCheck_, d.oneTimeOnly, shown.oneTimeOnly);
    drawText(animationPathEdit_, d.animation.path, shown.animation.path);
    drawText(buttonPathEdit_, d.button.path, shown.button.path);
    drawText(soundPathEdit_, d.sound.path, shown.sound.path);
    drawText(frameWidthEdit_, d.frameWidth.text(), shown.frameWidth.text());
    drawText(loopToEdit_, d.loopTo, shown.loopTo);
    drawText(soundFrameEdit_, d.soundFrame, shown.soundFrame);
    drawText(redEdit_, d.red, shown.red);
    drawText(greenEdit_, d.green, shown.green);
    drawText(blueEdit_, d.blue, shown.blue);
    // A gesture may hold a longer tag line than can be typed: the box takes
    // it whole (the build then says it is too long) rather than cutting it
    // silently.
    const QString tagLine = QString::fromStdString(d.tagLine);
    if (tagLine.size() > tagLineEdit_->maxLength())
        tagLineEdit_->setMaxLength(int(tagLine.size()));
    drawText(tagLineEdit_, d.tagLine, shown.tagLine);

    showSize(animationSizeLabel_, d.animation);
    showSize(buttonSizeLabel_, d.button);
    showSize(soundSizeLabel_, d.sound);
}

void MainWindow::applyLoopRule(bool on, bool soundNamed)
{
    setBoxOn(loopToEdit_, on);
    if (on) {
        if (soundNamed)
            oneTimeOnlyCheck_->setEnabled(true);
    } else {
        // Without the loop the sound's start frame is off too, until a
        // sound is chosen again.
        oneTimeOnlyCheck_->setEnabled(false);
        setBoxOn(soundFrameEdit_, false);
    }
}

void MainWindow::applyTransparentRule(bool on)
{
    for (QLineEdit *box : {redEdit_, greenEdit_, blueEdit_})
        setBoxOn(box, on);
}

void MainWindow::applySoundRule(bool named)
{
    // A named sound turns its settings on, whatever the loop says.
    setBoxOn(soundFrameEdit_, named);
    oneTimeOnlyCheck_->setEnabled(named);
}

void MainWindow::noteTagLineFull()
{
    // The box refuses a 141st character; reaching the limit is only noted.
    if (draft_.tagLineCharacters() == MaxTagLineCharacters)
        showMessage(QCoreApplication::translate("Messages", TagLineFullText));
}

// ---------------------------------------------------------------------------
// The user's edits, control to draft

void MainWindow::onAnimationPathChanged(const QString &path)
{
    draft_.animation.rename(takenPath(path).toStdString());
    showSize(animationSizeLabel_, draft_.animation);
    updateSizeTotal();
}

void MainWindow::onSoundPathChanged(const QString &path)
{
    draft_.sound.rename(takenPath(path).toStdString());
    applySoundRule(draft_.sound.named());
    // A named sound's size is only known once the sound command has taken it.
    if (!draft_.sound.named()) {
        showSize(soundSizeLabel_, draft_.sound);
        updateSizeTotal();
    }
}

void MainWindow::onButtonPathChanged(const QString &path)
{
    draft_.button.rename(takenPath(path).toStdString());
    showSize(buttonSizeLabel_, draft_.button);
    updateSizeTotal();
}

void MainWindow::onTagLineChanged(const QString &text)
{
    draft_.tagLine = text.toStdString();
    updateSizeTotal();
    noteTagLineFull();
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
    applyLoopRule(on, draft_.sound.named());
}

void MainWindow::onTransparentToggled(bool on)
{
    draft_.transparent = on;
    applyTransparentRule(on);
}

} // namespace mimecraft
