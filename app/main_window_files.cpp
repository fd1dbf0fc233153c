// SPDX-License-Identifier: GPL-3.0-or-later
// Gesture files: Open (from the menu, the command line or a file dropped on
// the window), Save, Save as and the exports of the single pieces. The
// checks and the file work are window-free (gesture/open_gesture,
// gesture/save_commands); the handlers here ask, fill the form and show.
#include "app/main_window.h"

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
#include "gesture/errors.h"
#include "media-resources/resources.h"
#include "media/clip_reader.h"
#include "platform/picture.h"

namespace mimecraft {

namespace {

const char *const GestureFilter = QT_TRANSLATE_NOOP("Dialogs", "VP Gesture File (*.vpa)|*.vpa|");

std::string localPath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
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
    openGesture(QString());
}

void MainWindow::openGesture(const QString &path)
{
    CommonDialog &dialog = *fileDialog_;
    const std::optional<MimeError> error = guardErrors([&] {
        QString fileName = takenPath(path);
        if (fileName.isEmpty()) {
            // A running test ends before the dialog shows.
            if (preview_->testing())
                onTestClicked();
            dialog.InitDir = platform_.settings.value(setting::DirsSection, setting::OpenFolderKey,
                                                      platform_.folder.path());
            dialog.DialogTitle = QStringLiteral(QT_TRANSLATE_NOOP("Dialogs", "Open"));
            dialog.Filter = QLatin1String(GestureFilter);
            // A typed name of a missing file is taken: a later build makes it.
            dialog.Flags = CommonDialog::FlagOverwritePrompt;
            fileName =
                takenPath(askForFile(FileDialogRequest::Kind::Open, true).value_or(QString()));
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
                                      temporaryPiecesIn(localPath(platform_.folder.piecesPath())),
                                      draft_);
            showOpened(outcome);
        }
        if (outcome.namesFile()) {
            setGestureFile(fileName.toStdString());
            dialog.FileName.clear();
        }
    });
    if (!error)
        return;

    // What the form already shows of the gesture stays; the caption names
    // the file it named before.
    const OpenErrorOutcome failure = openErrorOutcome(error->number(), error->description());
    if (failure.forgetGestureFile)
        setGestureFile(std::nullopt);
    if (failure.silent) {
        dialog.FileName.clear();
        return;
    }
    if (failure.playFileErrorSound)
        playResourceSound(platform_.sound, SoundFileError, QStringLiteral("SOUND"), true);
    showMessage(failure.message);
}

void MainWindow::showOpened(const OpenOutcome &outcome)
{
    if (outcome.notice)
        showMessage(*outcome.notice);
    // The options are taken even when the open then failed.
    const std::string tagLineBefore = draft_.tagLine;
    changeDraft([&](GestureDraft &draft) { draft = outcome.draft; });
    if (outcome.kind == OpenOutcome::Kind::Failed)
        showMessage(outcome.errorReport);
    if (outcome.kind != OpenOutcome::Kind::Opened)
        return;
    updateSizeTotal();

    // The button face and the strip are loaded from the pieces.
    buttonFace_->setIcon(pixelIcon(loadPicture(QString::fromStdString(draft_.button.path))));
    loadAnimationStrip(QString::fromStdString(draft_.animation.path), draft_.frameWidthPixels());
    if (draft_.tagLine != tagLineBefore)
        noteTagLineFull();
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
    const std::optional<MimeError> error = guardErrors([&] {
        dialog.InitDir = platform_.settings.value(setting::DirsSection, setting::SaveAsFolderKey,
                                                  platform_.folder.path());
        dialog.DialogTitle = QStringLiteral(QT_TRANSLATE_NOOP("Dialogs", "Save as"));
        dialog.Filter = QLatin1String(GestureFilter);
        dialog.Flags = CommonDialog::FlagOverwritePrompt;
        const std::optional<QString> chosen = askForFile(FileDialogRequest::Kind::Save, true);
        if (!chosen)
            return;
        platform_.settings.setValue(setting::DirsSection, setting::SaveAsFolderKey,
                                    chosenFolder(dialog));
        // The new name is the gesture file from now on, even when the build
        // then stops at one of its checks.
        setGestureFile(takenPath(*chosen).toStdString());
        onMakeClicked();
    });
    if (!error)
        return;
    if (error->number() == ErrDialogCancelled) {
        setGestureFile(std::nullopt);
        dialog.FileName.clear();
        return;
    }
    errorReport(error->number(), QString::fromStdString(error->description()));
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
    const std::optional<MimeError> error = guardErrors([&] {
        const PieceExportDialog asked = pieceExportDialog(piece);
        dialog.DialogTitle = QLatin1String(asked.title);
        dialog.Filter = QLatin1String(asked.filter);
        dialog.Flags = CommonDialog::FlagOverwritePrompt;
        const std::optional<QString> chosen = askForFile(FileDialogRequest::Kind::Save, true);
        if (!chosen)
            return;
        exportPiece(localPath(QString::fromStdString(source)), localPath(takenPath(*chosen)));
    });
    if (!error)
        return;
    if (error->number() == ErrDialogCancelled) {
        dialog.FileName.clear();
        return;
    }
    errorReport(error->number(), QString::fromStdString(error->description()));
}

std::optional<QString> MainWindow::askForFile(FileDialogRequest::Kind kind, bool cancelErrorAfter)
{
    CommonDialog &dialog = *fileDialog_;
    std::optional<QString> chosen =
        kind == FileDialogRequest::Kind::Open ? dialog.showOpen(this) : dialog.showSave(this);
    if (!chosen && dialog.CancelError)
        throw MimeError(ErrDialogCancelled);
    if (cancelErrorAfter)
        dialog.CancelError = true;
    return chosen;
}

} // namespace mimecraft
