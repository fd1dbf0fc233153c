// SPDX-License-Identifier: GPL-3.0-or-later
// Files dropped on the window: a gesture file opens, a clip is offered as a
// film strip. Also the window's side of the commands its controllers run:
// the shared file dialog, the end of a running test, the focus.
#include "app/main_window.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "app/gesture_file_controller.h"
#include "app/media_controller.h"
#include "app/window_paths.h"
#include "gesture/errors.h"
#include "media/clip_reader.h"

namespace mimecraft {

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
        const ClipType type = clipTypeOfFile(localPath(path));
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
        endTest();
        media_->takeDroppedClip(clip);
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
        endTest();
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
// The window's side of the commands

void MainWindow::openGesture(const QString &path)
{
    files_->open(path);
}

void MainWindow::endTest()
{
    if (preview_->testing())
        onTestClicked();
}

void MainWindow::focusOn(BuildFocus focus)
{
    if (focus == BuildFocus::TagLine)
        tagLineEdit_->setFocus();
    else if (focus == BuildFocus::AnWidth)
        frameWidthEdit_->setFocus();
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
