// SPDX-License-Identifier: GPL-3.0-or-later
// Qt implementations of the message box, the file dialog and the program
// folder.
#include "platform/qt_platform.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTimer>
#include <QTreeView>
#include <QWindow>

#include "platform/translation.h"

namespace mimecraft {

namespace {

QMessageBox::StandardButton standardButton(MsgResult result)
{
    switch (result) {
    case MsgResult::Ok: return QMessageBox::Ok;
    case MsgResult::Cancel: return QMessageBox::Cancel;
    case MsgResult::Yes: return QMessageBox::Yes;
    case MsgResult::No: return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

// The English text of each button, as Qt gives it, marked for the
// translation that replaces it.
const char *buttonText(MsgResult result)
{
    switch (result) {
    case MsgResult::Ok: return QT_TRANSLATE_NOOP("Dialogs", "OK");
    case MsgResult::Cancel: return QT_TRANSLATE_NOOP("Dialogs", "Cancel");
    case MsgResult::Yes: return QT_TRANSLATE_NOOP("Dialogs", "&Yes");
    case MsgResult::No: return QT_TRANSLATE_NOOP("Dialogs", "&No");
    }
    return "";
}

// The buttons of a box in their order; the last one answers Escape.
QList<MsgResult> buttonsOf(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return {MsgResult::Ok};
    case MsgButtons::OkCancel: return {MsgResult::Ok, MsgResult::Cancel};
    case MsgButtons::YesNo: return {MsgResult::Yes, MsgResult::No};
    }
    return {MsgResult::Ok};
}

// Puts `finer` in place of the box's icon when the style's icon has fewer
// device pixels than the screen would show of it. The box keeps its icon
// kind (for the desktop's alert sound and for accessibility); only the
// picture changes.
void useFinerIcon(QMessageBox &box, const QPixmap &finer)
{
    const qreal screenRatio = box.devicePixelRatio();
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgboxex_icon_label"));
    if (!label || screenRatio <= 1.0)
        return;
    const QPixmap own = label->pixmap();
    if (own.isNull() || own.devicePixelRatio() >= screenRatio
        || own.devicePixelRatio() >= finer.devicePixelRatio())
        return;
    QPixmap picture = finer;
    // The style's icon size in pixels, should it differ from the picture's.
    const QSize size = own.deviceIndependentSize().toSize();
    if (picture.deviceIndependentSize().toSize() != size) {
        picture = finer.scaled(size * finer.devicePixelRatio(), Qt::KeepAspectRatio,
                               Qt::SmoothTransformation);
        picture.setDevicePixelRatio(finer.devicePixelRatio());
    }
    label->setPixmap(picture);
}

// A message box that belongs to the window it is shown for. A window that
// isn't on the screen yet (the main window while the start-up question is
// asked) has no place to centre the box on: the box then stands centred on
// the screen, and again once the window manager has framed it.
class OwnedMessageBox : public QMessageBox {
public:
    explicit OwnedMessageBox(QWidget *owner)
        : QMessageBox(owner)
    {}

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event); // sizes the box to its text
        const QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
        if (!owner || owner->isVisible())
            return;
        centreOnScreen();
        if (QWindow *window = windowHandle())
            window->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == windowHandle() && event->type() == QEvent::Expose
            && windowHandle()->isExposed()) {
            watched->removeEventFilter(this);
            if (frameGeometry().size() != size())
                centreOnScreen();
        }
        return QMessageBox::eventFilter(watched, event);
    }

private:
    void centreOnScreen()
    {
        const QScreen *shown = screen();
        if (!shown)
            return;
        const QRect area = shown->geometry();
        const QSize outer = frameGeometry().size();
        move(area.x() + (area.width() - outer.width()) / 2,
             area.y() + (area.height() - outer.height()) / 2);
    }
};

} // namespace

void QtMessageBoxService::setFinerIcon(MsgIcon icon, const QPixmap &picture)
{
    if (icon == MsgIcon::Exclamation)
        finerExclamation_ = picture;
    else if (icon == MsgIcon::Information)
        finerInformation_ = picture;
}

MsgResult QtMessageBoxService::show(const Message &message, QWidget *parent)
{
    return present(message, parent, nullptr);
}

MsgResult QtMessageBoxService::ask(const Message &message, std::vector<MessageField> &fields,
                                   QWidget *parent)
{
    // The fields in a form of their own, between the text and the buttons.
    auto *boxes = new QWidget;
    auto *form = new QFormLayout(boxes);
    form->setContentsMargins(0, 0, 0, 0);
    std::vector<QLineEdit *> edits;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        auto *edit = new QLineEdit(QString::fromStdString(fields[i].value), boxes);
        edit->setObjectName(QStringLiteral("Field%1").arg(i + 1));
        form->addRow(messageText(fields[i].label), edit);
        edits.push_back(edit);
    }
    const MsgResult result = present(message, parent, boxes);
    for (std::size_t i = 0; i < edits.size(); ++i)
        fields[i].value = edits[i]->text().toStdString();
    delete boxes;
    return result;
}

MsgResult QtMessageBoxService::present(const Message &message, QWidget *parent, QWidget *fields)
{
    OwnedMessageBox box(parent);
    box.setTextFormat(Qt::PlainText);
    box.setText(messageText(message).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    box.setWindowTitle(messageText(message.title));
    switch (message.icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    }
    const QPixmap &finer =
        message.icon == MsgIcon::Exclamation ? finerExclamation_ : finerInformation_;
    if (message.icon != MsgIcon::None && !finer.isNull())
        useFinerIcon(box, finer);

    const QList<MsgResult> results = buttonsOf(message.buttons);
    QList<QAbstractButton *> buttons;
    for (MsgResult result : results) {
        QAbstractButton *button = box.addButton(standardButton(result));
        // Qt's own words stay unless the program's translation has others.
        const QString source = QString::fromLatin1(buttonText(result));
        if (const QString text = dialogText(source); text != source)
            button->setText(text);
        buttons.append(button);
    }

    // A default that the box doesn't have falls back to its first button.
    const qsizetype defaultIndex = qMax<qsizetype>(0, results.indexOf(message.defaultButton));
    box.setDefaultButton(static_cast<QPushButton *>(buttons[defaultIndex]));
    box.setEscapeButton(buttons.last());

    // A dialog of its window (Qt tells the window manager it is transient
    // for it): title and close button only, so that a window manager that
    // follows the hints offers no minimise or maximise button; a
    // system-modal box stays on top.
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                            | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
    if (message.systemModal) {
        box.setWindowModality(Qt::ApplicationModal);
        flags |= Qt::WindowStaysOnTopHint;
    }
    box.setWindowFlags(flags);

    if (fields) {
        // Under the text, above the buttons: the box's grid gets a row more
        // and its buttons move down into it.
        auto *grid = qobject_cast<QGridLayout *>(box.layout());
        auto *buttonRow = box.findChild<QDialogButtonBox *>();
        auto *text = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        if (grid && buttonRow && text) {
            int row = 0, column = 0, rows = 0, columns = 0;
            grid->getItemPosition(grid->indexOf(text), &row, &column, &rows, &columns);
            grid->removeWidget(buttonRow);
            const int below = grid->rowCount();
            grid->addWidget(fields, below, column, 1, columns);
            grid->addWidget(buttonRow, below + 1, 0, 1, grid->columnCount());
        }
    }

    box.exec();
    if (fields)
        fields->setParent(nullptr); // the caller reads the texts typed
    // Take the box off the screen and let the windows beneath repaint now:
    // the caller may go on with something that blocks (a sound waited for).
    box.hide();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const qsizetype clicked = buttons.indexOf(box.clickedButton());
    return clicked >= 0 ? results[clicked] : results.last();
}

namespace {

// Widens the dialog until the detail view's Size and Type columns are whole
// (the screen allowing): Qt's own size cuts them off.
void fitColumns(QFileDialog &dialog)
{
    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!view)
        return;
    const QHeaderView *header = view->header();
    int missing = 0;
    for (int column : {1, 2}) {
        if (column < header->count())
            missing = qMax(missing, header->sectionPosition(column) + header->sectionSize(column)
                                        - view->viewport()->width());
    }
    if (missing <= 0)
        return;
    int width = dialog.width() + missing + view->verticalScrollBar()->sizeHint().width();
    if (const QScreen *screen = dialog.screen())
        width = qMin(width, screen->availableGeometry().width());
    dialog.resize(width, dialog.height());
}

// The extension a filter of one pattern names ("VP Gesture File (*.vpa)"
// gives "vpa"); empty for a filter of several patterns or none.
QString singleExtension(const QString &nameFilter)
{
    static const QRegularExpression onePattern(QStringLiteral("\\(\\*\\.([^ ()*;]+)\\)\\s*$"));
    const QRegularExpressionMatch match = onePattern.match(nameFilter);
    return match.hasMatch() ? match.captured(1) : QString();
}

} // namespace

QString QtFileDialogBackend::ask(const FileDialogRequest &request, QWidget *parent)
{
    // Without a folder of its own the dialog starts where it last was, at
    // first in the program folder.
    QString folder = request.initialFolder;
    if (folder.isEmpty())
        folder = lastFolder_;
    if (folder.isEmpty() && defaultFolder_)
        folder = defaultFolder_->path();

    QFileDialog dialog(parent, request.title, folder);
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setViewMode(QFileDialog::Detail);
    QTimer::singleShot(0, &dialog, [&dialog] { fitColumns(dialog); });
    const bool open = request.kind == FileDialogRequest::Kind::Open;
    dialog.setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    // Without the must-exist flag a typed name of a missing file is taken.
    dialog.setFileMode(request.mustExist ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (!open && !request.confirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!request.nameFilter.isEmpty())
        dialog.setNameFilter(request.nameFilter);
    // A name typed without an extension gets the filter's own, so that the
    // file saved is one the same filter lists again.
    if (!open)
        dialog.setDefaultSuffix(singleExtension(request.nameFilter));
    if (!request.fileName.isEmpty())
        dialog.selectFile(request.fileName);

    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return {};
    lastFolder_ = QFileInfo(chosen.first()).absolutePath();
    return chosen.first();
}

QtProgramFolder::QtProgramFolder()
    : folder_(defaultFolder())
{}

QtProgramFolder::QtProgramFolder(QString folder)
    : folder_(QDir::cleanPath(folder))
{}

QString installedDataFolder(const QString &programDir)
{
    return QDir::cleanPath(programDir + QLatin1Char('/') + QStringLiteral(MIMECRAFT_DATA_FROM_BIN));
}

QString QtProgramFolder::defaultFolder()
{
    return defaultFolder(QCoreApplication::applicationDirPath());
}

QString QtProgramFolder::defaultFolder(const QString &programDir)
{
    // An installed program keeps its files per user even when it could write
    // beside itself (run by root, or installed into the user's own prefix):
    // the bin folder is shared by every user and every program. They are
    // cache (the pieces of the gesture open now, remade from it whenever
    // lost, and the music file, written again when missing), so they go to
    // the user's cache folder.
    const QFileInfo info(programDir);
    if (!programDir.isEmpty() && info.isDir() && info.isWritable()
        && !QFileInfo(installedDataFolder(programDir)).isDir())
        return QDir::cleanPath(programDir);
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                           + QStringLiteral("/mimecraft"));
}

QString QtProgramFolder::path()
{
    if (!created_) {
        QDir().mkpath(folder_);
        created_ = true;
    }
    return folder_;
}

} // namespace mimecraft
