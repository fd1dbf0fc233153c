// SPDX-License-Identifier: GPL-3.0-or-later
// The window's desktop steps: registration, Find, Help and the About box.
#include "app/shell_controller.h"

#include <QCoreApplication>
#include <QWidget>

#include <exception>
#include <utility>

#include "app/about_box.h"
#include "gesture/message.h"
#include "shell/association.h"
#include "shell/find_window.h"
#include "shell/help_window.h"

namespace mimecraft {

ShellController::ShellController(const Platform &platform, QWidget &window,
                                 std::function<void(const QString &)> openGesture)
    : QObject(&window),
      platform_(platform),
      window_(window),
      openGesture_(std::move(openGesture))
{}

ShellController::~ShellController() = default;

void ShellController::associationStep(QString &commandLine)
{
    association::runAssociationStep(platform_.settings, platform_.messages, &window_, commandLine,
                                    association::DesktopFolders::fromEnvironment(),
                                    QCoreApplication::applicationFilePath());
}

void ShellController::find()
{
    try {
        const QString start = platform_.settings.value(setting::DirsSection, setting::OpenFolderKey,
                                                       platform_.folder.path());
        FindWindow *finder = showFindWindow(&window_, platform_.messages, start);
        // A gesture chosen in the list opens as one named on the command
        // line does.
        finder->openRequested = [this](const QString &path) {
            window_.raise();
            window_.activateWindow();
            openGesture_(path);
        };
    } catch (const std::exception &) {
        Message failure;
        failure.text = UnexpectedErrorText;
        failure.icon = MsgIcon::Exclamation;
        platform_.messages.show(failure, &window_);
    }
}

void ShellController::help()
{
    showHelp(&window_, platform_.messages, platform_.folder.path(), installedDataFolders());
}

void ShellController::closeDesktopWindows()
{
    closeFindWindow(&window_);
    if (auto *helpWindow = window_.findChild<HelpWindow *>(QString(), Qt::FindDirectChildrenOnly))
        helpWindow->close();
}

AboutBox *ShellController::aboutBox() const
{
    return aboutBox_.data();
}

void ShellController::about()
{
    unloadAboutBox();
    aboutBox_ = new AboutBox(platform_, &window_);
    aboutBox_->load();
    aboutBox_->show();
}

void ShellController::unloadAboutBox()
{
    if (!aboutBox_)
        return;
    // Its close stops and closes the music; it goes at once rather than
    // later, so that a new box never meets the old one.
    aboutBox_->close();
    delete aboutBox_.data();
}

} // namespace mimecraft
