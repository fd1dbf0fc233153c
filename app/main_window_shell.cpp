// SPDX-License-Identifier: GPL-3.0-or-later
// The program and its desktop: registration for gesture files, Find, Help
// and the About box. The work is in shell/; these handlers only hand it the
// window's services.
#include "app/main_window.h"

#include <QCoreApplication>

#include <exception>

#include "app/about_box.h"
#include "shell/association.h"
#include "shell/find_window.h"
#include "shell/help_window.h"

namespace mimecraft {

void MainWindow::associationStep(QString &commandLine)
{
    association::runAssociationStep(platform_.settings, platform_.messages, this, commandLine,
                                    association::DesktopFolders::fromEnvironment(),
                                    QCoreApplication::applicationFilePath());
}

void MainWindow::onFindTriggered()
{
    try {
        const QString start = platform_.settings.value(setting::DirsSection, setting::OpenFolderKey,
                                                       platform_.folder.path());
        FindWindow *find = showFindWindow(this, platform_.messages, start);
        // A gesture chosen in the list opens as one named on the command
        // line does.
        find->openRequested = [this](const QString &path) {
            raise();
            activateWindow();
            openGesture(path);
        };
    } catch (const std::exception &) {
        showMessage(QString::fromLatin1(UnexpectedErrorText), MsgIcon::Exclamation);
    }
}

void MainWindow::onHelpTriggered()
{
    showHelp(this, platform_.messages, platform_.folder.path(), installedDataFolders());
}

void MainWindow::closeDesktopWindows()
{
    closeFindWindow(this);
    if (auto *help = findChild<HelpWindow *>(QString(), Qt::FindDirectChildrenOnly))
        help->close();
}

AboutBox *MainWindow::aboutBox() const
{
    return aboutBox_.data();
}

void MainWindow::onAboutTriggered()
{
    unloadAboutBox();
    aboutBox_ = new AboutBox(platform_, this);
    aboutBox_->load();
    aboutBox_->show();
}

void MainWindow::unloadAboutBox()
{
    if (!aboutBox_)
        return;
    // Its close stops and closes the music; it goes at once rather than
    // later, so that a new box never meets the old one.
    aboutBox_->close();
    delete aboutBox_.data();
}

} // namespace mimecraft
