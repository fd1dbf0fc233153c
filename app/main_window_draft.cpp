// SPDX-License-Identifier: GPL-3.0-or-later
// The draft drawn into the form and the user's edits taken from it; the
// change rules of the name boxes and check boxes; the size total.
#include "app/main_window.h"

#include <algorithm>
#include <iterator>
#include <vector>

#include <QCheckBox>
#include <QCoreApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolButton>

#include "app/picture_button.h"
#include "app/tagline_validator.h"
#include "app/window_paths.h"
#include "gesture/gesture_limits.h"
#include "media/size_total.h"
#include "platform/picture.h"

namespace mimecraft {

namespace {

// What the user is told of characters the tag line left out.
QString leftOutText(const QString &characters)
{
    return QCoreApplication::translate("MainWindow", "The tag line can't hold these characters, "
                                                     "so they were left out:")
           + QStringLiteral("\r\n\r\n") + characters;
}

} // namespace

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

void MainWindow::turnSoundSettingsOn()
{
    setBoxOn(soundFrameEdit_, true);
    if (draft_.loop)
        oneTimeOnlyCheck_->setEnabled(true);
}

void MainWindow::showButtonFace()
{
    buttonFace_->setIcon(pixelIcon(loadPicture(QString::fromStdString(draft_.button.path))));
}

void MainWindow::noteTagLineFull()
{
    // The box refuses a 141st character; reaching the limit is only noted.
    if (draft_.tagLineCharacters() == MaxTagLineCharacters)
        showMessage(plainMessage(QCoreApplication::translate("Messages", TagLineFullText)));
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
    showMessage(plainMessage(leftOutText(list), MsgIcon::Information));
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
