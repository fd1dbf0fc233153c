// SPDX-License-Identifier: GPL-3.0-or-later
// The help file's lookup and the help window.
#include "shell/help_window.h"

#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

#include "gesture/files.h"
#include "gesture/message.h"
#include "platform/platform.h"
#include "platform/qt_platform.h"

namespace mimecraft {

QStringList installedDataFolders()
{
    // The folder derived from the program's own folder comes first, then each generic data
    // location with "/mimecraft" added. removeDuplicates keeps each first occurrence, so this
    // order is the lookup order.
    QStringList folders{installedDataFolder(QCoreApplication::applicationDirPath())};
    for (const QString &data :
         QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        folders.append(data + QStringLiteral("/mimecraft"));
    folders.removeDuplicates();
    return folders;
}

std::optional<QString> findHelpFile(const QString &programFolder, const QStringList &dataFolders)
{
    // The program's folder is tried before the data folders. Empty entries are skipped, the first
    // folder holding the file wins, and nullopt means no folder holds it.
    QStringList folders{programFolder};
    folders.append(dataFolders);
    for (const QString &folder : folders) {
        if (folder.isEmpty())
            continue;
        const QString path = folder + QLatin1Char('/') + QLatin1String(HelpFileName);
        if (fileExists(path.toStdString()))
            return path;
    }
    return std::nullopt;
}

HelpWindow::HelpWindow(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowTitle(QCoreApplication::translate("Help", "Mimecraft Help"));

    auto tool = [this](const char *id, const QString &text, QStyle::StandardPixmap icon) {
        auto *b = new QToolButton(this);
        b->setObjectName(QLatin1String(id));
        b->setText(text);
        b->setIcon(style()->standardIcon(icon));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        return b;
    };
    contentsButton_ = tool("helpContents", QCoreApplication::translate("Help", "Contents"),
                           QStyle::SP_DirHomeIcon);
    backButton_ =
        tool("helpBack", QCoreApplication::translate("Help", "Back"), QStyle::SP_ArrowBack);
    forwardButton_ = tool("helpForward", QCoreApplication::translate("Help", "Forward"),
                          QStyle::SP_ArrowForward);
    // Back and Forward start disabled; the browser's backwardAvailable and forwardAvailable
    // signals enable them as history builds.
    backButton_->setEnabled(false);
    forwardButton_->setEnabled(false);

    searchEdit_ = new QLineEdit(this);
    searchEdit_->setObjectName(QStringLiteral("helpSearch"));
    searchEdit_->setPlaceholderText(QCoreApplication::translate("Help", "Search this page"));
    searchEdit_->setAccessibleName(QCoreApplication::translate("Help", "Search this page"));
    searchEdit_->setClearButtonEnabled(true);
    searchNote_ = new QLabel(this);
    searchNote_->setObjectName(QStringLiteral("helpSearchNote"));

    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("helpText"));
    browser_->setAccessibleName(QCoreApplication::translate("Help", "Mimecraft Help"));
    browser_->setOpenLinks(true);
    // Links to other pages open in the browser itself, and external links open outside the window.
    browser_->setOpenExternalLinks(true);

    auto *bar = new QHBoxLayout;
    bar->addWidget(contentsButton_);
    bar->addWidget(backButton_);
    bar->addWidget(forwardButton_);
    bar->addStretch(1);
    bar->addWidget(searchNote_);
    bar->addWidget(searchEdit_);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(bar);
    layout->addWidget(browser_, 1);

    connect(contentsButton_, &QToolButton::clicked, browser_, &QTextBrowser::home);
    connect(backButton_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forwardButton_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, backButton_, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forwardButton_, &QToolButton::setEnabled);
    // Each edit searches again from the top, while Enter finds the next match after the cursor.
    connect(searchEdit_, &QLineEdit::textEdited, this, [this] { findText(true); });
    connect(searchEdit_, &QLineEdit::returnPressed, this, [this] { findText(false); });

    // Escape closes the window, as it does a dialog.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setObjectName(QStringLiteral("helpClose"));
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    resize(940, 680);
    placeOnScreen();
}

void HelpWindow::placeOnScreen()
{
    // Wide enough for the manual's widest picture (the Find window) to show
    // whole, within the screen's free area (panels left out) with its frame,
    // and centred in that area.
    const QScreen *shown = screen();
    if (!shown)
        return;
    const QRect area = shown->availableGeometry();
    const QSize frame = frameGeometry().size() - size();
    // A visible window with a zero frame hasn't been framed by the window manager yet, so
    // moveEvent places it again once a frame appears.
    placeWhenFramed_ = isVisible() && frame.isNull();
    // Frame size comes off the free area. In an 800x600 area with a 2x30 frame, the window becomes
    // 798x570, and the frame's outer size is then centred.
    resize(QSize(940, 680).boundedTo(area.size() - frame));
    const QSize outer = frameGeometry().size();
    move(area.x() + (area.width() - outer.width()) / 2,
         area.y() + (area.height() - outer.height()) / 2);
}

void HelpWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // The repeated placeOnScreen finds a non-zero frame and clears placeWhenFramed_, so this runs
    // once.
    if (placeWhenFramed_ && frameGeometry().size() != size())
        placeOnScreen();
}

void HelpWindow::showContents(const QString &helpFile)
{
    // A different file clears the history, so Back can't return into the old file; the same file
    // only goes home and keeps its history.
    if (helpFile != helpFile_) {
        helpFile_ = helpFile;
        browser_->clearHistory();
        browser_->setSource(QUrl::fromLocalFile(helpFile), QTextDocument::HtmlResource);
    } else {
        browser_->home();
    }
}

void HelpWindow::findText(bool fromStart)
{
    const QString text = searchEdit_->text();
    searchNote_->clear();
    if (text.isEmpty())
        return;
    if (fromStart)
        browser_->moveCursor(QTextCursor::Start);
    if (browser_->find(text))
        return;
    // Past the last one: round again from the top.
    browser_->moveCursor(QTextCursor::Start);
    // Not found is shown only when a second pass from the top finds nothing either.
    if (!browser_->find(text))
        searchNote_->setText(QCoreApplication::translate("Help", "Not found"));
}

void showHelp(QWidget *owner, MessageBoxService &messages, const QString &programFolder,
              const QStringList &dataFolders)
{
    const std::optional<QString> helpFile = findHelpFile(programFolder, dataFolders);
    if (!helpFile) {
        Message m;
        m.text = HelpNotFoundText;
        messages.show(m, owner);
        return;
    }
    auto *window = owner->findChild<HelpWindow *>(QString(), Qt::FindDirectChildrenOnly);
    // Only a new window is placed after show, once its frame can be known; an existing window
    // keeps where the user put it.
    const bool opened = !window;
    if (opened)
        window = new HelpWindow(owner);
    window->showContents(*helpFile);
    window->show();
    // Placed again once shown, where the frame it is given is known.
    if (opened)
        window->placeOnScreen();
    window->raise();
    window->activateWindow();
}

} // namespace mimecraft
