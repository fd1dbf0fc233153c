// SPDX-License-Identifier: GPL-3.0-or-later
// Gesture files: Open (from the menu, the command line or a file dropped on
// the window), Save, Save as and the exports of the single pieces. The
// checks and the file work are window-free (gesture/open_gesture,
// gesture/save_commands); the handlers here ask, fill the form and show.
#include "app/main_window.h"

#include <new>

#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include "app/picture_button.h"
#include "app/startup.h"
#include "gesture/errors.h"
#include "media-resources/resources.h"
#include "media/clip_reader.h"
#include "platform/picture.h"

namespace mimecraft {

namespace {

const char *const GestureFilter = "VP Gesture File (*.vpa)|*.vpa|";

std::string localPath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

QString fromLocalPath(const std::string &path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

// The remembered folder of a file a dialog returned.
QString chosenFolder(const CommonDialog &dialog)
{
    return QString::fromStdString(
        chosenFileFolder(dialog.FileName.toStdString(), dialog.FileTitle.toStdString()));
}

} // namespace

QString MainWindow::takenPath(const QString &path)
{
    return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
}

// ---------------------------------------------------------------------------
// Open

void MainWindow::onOpenTriggered()
{
    openGesture(startup::CommandLine);
}

void MainWindow::openGesture(const QString &given)
{
    CommonDialog &dialog = *fileDialog_;
    int number = 0;
    std::string description;
    try {
        QString fileName = takenPath(given);
        if (fileName.isEmpty()) {
            // A running test ends before the dialog shows.
            if (preview_->testing())
                onTestClicked();
            dialog.InitDir = platform_.settings.value(setting::DirsSection, setting::OpenFolderKey,
                                                      platform_.folder.path());
            dialog.DialogTitle = QStringLiteral("Open");
            dialog.Filter = QLatin1String(GestureFilter);
            // A typed name of a missing file is taken: a later build makes it.
            dialog.Flags = CommonDialog::FlagOverwritePrompt;
            dialog.ShowOpen(this);
            // From now on every dialog of the window reports a cancel as an error.
            dialog.CancelError = true;
            fileName = takenPath(dialog.FileName);
            if (!fileName.isEmpty())
                platform_.settings.setValue(setting::DirsSection, setting::OpenFolderKey,
                                            chosenFolder(dialog));
        }

        // A cancel before any dialog reported cancels as errors ends here
        // with an empty name, which the caption then shows.
        OpenOutcome outcome;
        outcome.kind = OpenOutcome::Kind::Missing;
        if (!fileName.isEmpty()) {
            outcome = openGestureFile(localPath(fileName),
                                      temporaryPiecesIn(localPath(platform_.folder.piecesPath())));
            showOpened(outcome);
        }
        if (outcome.namesFile()) {
            setGestureFile(fileName.toStdString());
            dialog.FileName.clear();
        }
        startup::CommandLine.clear();
        return;
    } catch (const MimeError &e) {
        number = e.number();
        description = e.description();
    } catch (const std::bad_alloc &) {
        number = ErrOutOfMemory;
        description = errorDescription(ErrOutOfMemory);
    }

    // What the form already shows of the gesture stays; the caption names
    // the file it named before.
    startup::CommandLine.clear();
    const OpenErrorOutcome failure = openErrorOutcome(number, description);
    if (failure.forgetGestureFile)
        setGestureFile(std::nullopt);
    if (failure.silent) {
        dialog.FileName.clear();
        return;
    }
    if (failure.playFileErrorSound)
        PlayResourceSound(platform_.sound, SoundFileError, QStringLiteral("SOUND"), true);
    showMessage(failure.message);
}

void MainWindow::showOpened(const OpenOutcome &outcome)
{
    if (outcome.notice)
        showMessage(*outcome.notice);
    if (outcome.options) {
        loopCheck_->setChecked(outcome.options->loop);
        reverseCheck_->setChecked(outcome.options->reverse);
        transparentCheck_->setChecked(outcome.options->transparent);
        oneTimeOnlyCheck_->setChecked(outcome.options->oneTimeOnly);
    }
    if (outcome.kind == OpenOutcome::Kind::Failed)
        showMessage(outcome.errorReport);
    if (outcome.kind != OpenOutcome::Kind::Opened)
        return;

    // Each box is set as the user would have set it: its change rule runs.
    auto takeFile = [this](QLineEdit *edit, QLabel *sizeLabel, DraftFile &file,
                           const OpenedField &field) {
        const QString path = fromLocalPath(field.text);
        edit->setText(path);
        if (path.isEmpty())
            return;
        file.take(path.toStdString(), field.size);
        showSize(sizeLabel, file);
        UpdateSizeTotal();
    };
    for (const OpenedField &field : outcome.fields) {
        const QString text = QString::fromStdString(field.text);
        switch (field.kind) {
        case OpenedField::Kind::AnimationFile:
            takeFile(animationPathEdit_, animationSizeLabel_, draft_.animation, field);
            break;
        case OpenedField::Kind::SizeTotal: UpdateSizeTotal(); break;
        case OpenedField::Kind::ButtonFile:
            takeFile(buttonPathEdit_, buttonSizeLabel_, draft_.button, field);
            break;
        case OpenedField::Kind::SoundFile:
            takeFile(soundPathEdit_, soundSizeLabel_, draft_.sound, field);
            break;
        case OpenedField::Kind::FrameWidth: frameWidthEdit_->setText(text); break;
        case OpenedField::Kind::ButtonFace:
            buttonFace_->setIcon(pixelIcon(loadPicture(buttonPathEdit_->text())));
            break;
        case OpenedField::Kind::AnimationStrip:
            LoadAnimationStrip(animationPathEdit_->text(), draft_.frameWidthPixels());
            break;
        case OpenedField::Kind::LoopTo: loopToEdit_->setText(text); break;
        case OpenedField::Kind::SoundFrame: soundFrameEdit_->setText(text); break;
        case OpenedField::Kind::Red: redEdit_->setText(text); break;
        case OpenedField::Kind::Green: greenEdit_->setText(text); break;
        case OpenedField::Kind::Blue: blueEdit_->setText(text); break;
        case OpenedField::Kind::TagLine:
            // A gesture may hold a longer tag line than can be typed: the box
            // takes it whole (the build then says it is too long) rather than
            // cutting it silently.
            if (text.size() > tagLineEdit_->maxLength())
                tagLineEdit_->setMaxLength(int(text.size()));
            tagLineEdit_->setText(text);
            break;
        }
    }
}

// ---------------------------------------------------------------------------
// A gesture file dropped on the window

namespace {

// The local file a drag carries: exactly one.
QString droppedLocalFile(const QMimeData *data)
{
    if (!data || !data->hasUrls() || data->urls().size() != 1)
        return {};
    const QUrl url = data->urls().constFirst();
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

// The local gesture file a drag carries: exactly one file ending in ".vpa".
QString droppedGestureFile(const QMimeData *data)
{
    const QString path = droppedLocalFile(data);
    return path.endsWith(QLatin1String(".vpa"), Qt::CaseInsensitive) ? path : QString();
}

// The local clip a drag carries: exactly one file that is a clip by its
// content (a video file, an animated PNG or WebP; not a GIF).
QString droppedClipFile(const QMimeData *data)
{
    const QString path = droppedLocalFile(data);
    if (path.isEmpty())
        return {};
    try {
        const ClipType type = clipTypeOfFile(QFile::encodeName(path).toStdString());
        return type == ClipType::Unknown || type == ClipType::Gif ? QString() : path;
    } catch (const MimeError &) {
        return {};
    }
}

} // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (!droppedGestureFile(event->mimeData()).isEmpty()
        || !droppedClipFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    if (const QString clip = droppedClipFile(event->mimeData()); !clip.isEmpty()) {
        event->acceptProposedAction();
        if (preview_->testing())
            onTestClicked();
        takeDroppedClip(clip);
        return;
    }
    const QString path = droppedGestureFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // The drop is answered first and the file opened once it is over: what
    // the open shows (a message box waits for the user) never keeps the drag
    // source waiting. The path is taken now.
    const QString taken = takenPath(path);
    QTimer::singleShot(0, this, [this, taken] {
        // A running test ends before the form changes under it.
        if (preview_->testing())
            onTestClicked();
        openGesture(taken);
    });
}

bool MainWindow::filterGestureDrop(QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (droppedGestureFile(drag->mimeData()).isEmpty())
            return false;
        drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        if (droppedGestureFile(drop->mimeData()).isEmpty())
            return false;
        dropEvent(drop);
        return true;
    }
    default: return false;
    }
}

// ---------------------------------------------------------------------------
// Save and Save as

void MainWindow::onSaveTriggered()
{
    CommonDialog &dialog = *fileDialog_;
    if (const auto stop = saveCheck(draft_)) {
        showMessage(*stop);
        dialog.FileName.clear();
        return;
    }
    dialog.FileName = QString::fromStdString(*draft_.gestureFile);
    onMakeClicked();
    dialog.FileName.clear();
}

void MainWindow::onSaveAsTriggered()
{
    if (const auto stop = saveAsCheck(draft_)) {
        showMessage(stop->message);
        if (stop->focus == BuildFocus::TagLine)
            tagLineEdit_->setFocus();
        else if (stop->focus == BuildFocus::AnWidth)
            frameWidthEdit_->setFocus();
        return;
    }

    CommonDialog &dialog = *fileDialog_;
    try {
        dialog.InitDir = platform_.settings.value(setting::DirsSection, setting::SaveAsFolderKey,
                                                  platform_.folder.path());
        dialog.DialogTitle = QStringLiteral("Save as");
        dialog.Filter = QLatin1String(GestureFilter);
        dialog.Flags = CommonDialog::FlagOverwritePrompt;
        dialog.ShowSave(this);
        dialog.CancelError = true;
        if (dialog.FileName.isEmpty())
            return;
        platform_.settings.setValue(setting::DirsSection, setting::SaveAsFolderKey,
                                    chosenFolder(dialog));
        // The new name is the gesture file from now on, even when the build
        // then stops at one of its checks.
        setGestureFile(takenPath(dialog.FileName).toStdString());
        onMakeClicked();
    } catch (const MimeError &e) {
        if (e.number() == ErrDialogCancelled) {
            setGestureFile(std::nullopt);
            dialog.FileName.clear();
            return;
        }
        errorReport(e.number(), QString::fromStdString(e.description()));
    }
}

// ---------------------------------------------------------------------------
// The piece exports

void MainWindow::onSaveAnimationTriggered()
{
    savePieceAs(Piece::Animation);
}

void MainWindow::onSaveSoundTriggered()
{
    savePieceAs(Piece::Sound);
}

void MainWindow::onSaveButtonTriggered()
{
    savePieceAs(Piece::Button);
}

void MainWindow::savePieceAs(Piece piece)
{
    const std::string &source = pieceSource(draft_, piece);
    if (const auto stop = pieceExportCheck(source)) {
        showMessage(*stop);
        return;
    }

    // The dialog starts where it last was, with the name it last held.
    CommonDialog &dialog = *fileDialog_;
    try {
        const PieceExportDialog asked = pieceExportDialog(piece);
        dialog.DialogTitle = QLatin1String(asked.title);
        dialog.Filter = QLatin1String(asked.filter);
        dialog.Flags = CommonDialog::FlagOverwritePrompt;
        dialog.ShowSave(this);
        dialog.CancelError = true;
        if (dialog.FileName.isEmpty())
            return;
        exportPiece(localPath(QString::fromStdString(source)),
                    localPath(takenPath(dialog.FileName)));
    } catch (const MimeError &e) {
        if (e.number() == ErrDialogCancelled) {
            dialog.FileName.clear();
            return;
        }
        errorReport(e.number(), QString::fromStdString(e.description()));
    } catch (const std::bad_alloc &) {
        errorReport(ErrOutOfMemory, QString::fromStdString(errorDescription(ErrOutOfMemory)));
    }
}

} // namespace mimecraft
