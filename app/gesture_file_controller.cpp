// SPDX-License-Identifier: GPL-3.0-or-later
// Gesture files: Open, Save, Save as and the exports of the single pieces.
#include "app/gesture_file_controller.h"

#include "app/window_paths.h"
#include "gesture/errors.h"
#include "gesture/gesture_draft.h"
#include "media-resources/resources.h"

namespace mimecraft {

namespace {

const char *const GestureFilter = QT_TRANSLATE_NOOP("Dialogs", "VP Gesture File (*.vpa)|*.vpa|");

// The remembered folder of a file a dialog returned.
QString chosenFolder(const CommonDialog &dialog)
{
    return QString::fromStdString(
        chosenFileFolder(dialog.FileName.toStdString(), dialog.FileTitle.toStdString()));
}

} // namespace

GestureFileController::GestureFileController(const Platform &platform, FormWindow &window,
                                             QObject *parent)
    : QObject(parent),
      platform_(platform),
      window_(window)
{}

GestureFileController::~GestureFileController() = default;

// ---------------------------------------------------------------------------
// Open

void GestureFileController::open(const QString &path)
{
    CommonDialog &dialog = window_.fileDialog();
    const std::optional<MimeError> error = guardErrors([&] {
        QString fileName = takenPath(path);
        if (fileName.isEmpty()) {
            // A running test ends before the dialog shows.
            window_.endTest();
            dialog.InitDir = platform_.settings.value(setting::DirsSection, setting::OpenFolderKey,
                                                      platform_.folder.path());
            dialog.DialogTitle = QStringLiteral(QT_TRANSLATE_NOOP("Dialogs", "Open"));
            dialog.Filter = QLatin1String(GestureFilter);
            // A typed name of a missing file is taken: a later build makes it.
            dialog.Flags = CommonDialog::FlagOverwritePrompt;
            fileName = takenPath(
                window_.askForFile(FileDialogRequest::Kind::Open, true).value_or(QString()));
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
                                      window_.draft());
            showOpened(outcome);
        }
        if (outcome.namesFile()) {
            window_.setGestureFile(fileName.toStdString());
            dialog.FileName.clear();
        }
    });
    if (!error)
        return;

    // What the form already shows of the gesture stays; the caption names
    // the file it named before.
    const OpenErrorOutcome failure = openErrorOutcome(error->number(), error->description());
    if (failure.forgetGestureFile)
        window_.setGestureFile(std::nullopt);
    if (failure.silent) {
        dialog.FileName.clear();
        return;
    }
    if (failure.playFileErrorSound)
        playResourceSound(platform_.sound, SoundFileError, QStringLiteral("SOUND"), true);
    window_.showMessage(failure.message);
}

void GestureFileController::showOpened(const OpenOutcome &outcome)
{
    if (outcome.notice)
        window_.showMessage(*outcome.notice);
    // The options are taken even when the open then failed.
    const std::string tagLineBefore = window_.draft().tagLine;
    window_.changeDraft([&](GestureDraft &draft) { draft = outcome.draft; });
    if (outcome.kind == OpenOutcome::Kind::Failed)
        window_.showMessage(outcome.errorReport);
    if (outcome.kind != OpenOutcome::Kind::Opened)
        return;
    window_.updateSizeTotal();

    // The button face and the strip are loaded from the pieces.
    const GestureDraft &opened = window_.draft();
    window_.showButtonFace();
    window_.loadAnimationStrip(QString::fromStdString(opened.animation.path),
                               opened.frameWidthPixels());
    if (opened.tagLine != tagLineBefore)
        window_.noteTagLineFull();
}

// ---------------------------------------------------------------------------
// Save and Save as

void GestureFileController::save()
{
    CommonDialog &dialog = window_.fileDialog();
    if (const auto stop = saveCheck(window_.draft())) {
        window_.showMessage(*stop);
        dialog.FileName.clear();
        return;
    }
    dialog.FileName = QString::fromStdString(*window_.draft().gestureFile);
    window_.make();
    dialog.FileName.clear();
}

void GestureFileController::saveAs()
{
    if (const auto stop = saveAsCheck(window_.draft())) {
        window_.showMessage(stop->message);
        window_.focusOn(stop->focus);
        return;
    }

    CommonDialog &dialog = window_.fileDialog();
    const std::optional<MimeError> error = guardErrors([&] {
        dialog.InitDir = platform_.settings.value(setting::DirsSection, setting::SaveAsFolderKey,
                                                  platform_.folder.path());
        dialog.DialogTitle = QStringLiteral(QT_TRANSLATE_NOOP("Dialogs", "Save as"));
        dialog.Filter = QLatin1String(GestureFilter);
        dialog.Flags = CommonDialog::FlagOverwritePrompt;
        const std::optional<QString> chosen =
            window_.askForFile(FileDialogRequest::Kind::Save, true);
        if (!chosen)
            return;
        platform_.settings.setValue(setting::DirsSection, setting::SaveAsFolderKey,
                                    chosenFolder(dialog));
        // The new name is the gesture file from now on, even when the build
        // then stops at one of its checks.
        window_.setGestureFile(takenPath(*chosen).toStdString());
        window_.make();
    });
    if (!error)
        return;
    if (error->number() == ErrDialogCancelled) {
        window_.setGestureFile(std::nullopt);
        dialog.FileName.clear();
        return;
    }
    window_.showMessage(commandErrorReport(*error));
}

// ---------------------------------------------------------------------------
// The piece exports

void GestureFileController::savePieceAs(Piece piece)
{
    const std::string &source = pieceSource(window_.draft(), piece);
    if (const auto stop = pieceExportCheck(source)) {
        window_.showMessage(*stop);
        return;
    }

    // The dialog starts where it last was, with the name it last held.
    CommonDialog &dialog = window_.fileDialog();
    const std::optional<MimeError> error = guardErrors([&] {
        const PieceExportDialog asked = pieceExportDialog(piece);
        dialog.DialogTitle = QLatin1String(asked.title);
        dialog.Filter = QLatin1String(asked.filter);
        dialog.Flags = CommonDialog::FlagOverwritePrompt;
        const std::optional<QString> chosen =
            window_.askForFile(FileDialogRequest::Kind::Save, true);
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
    window_.showMessage(commandErrorReport(*error));
}

} // namespace mimecraft
