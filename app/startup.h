// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up: the command-line text and the two windows of the start (splash
// and main window).
#pragma once

#include <QString>
#include <QStringList>

namespace mimecraft {

struct Platform;
class MainWindow;
class SplashWindow;

namespace startup {

// What every start sets once the application object exists: the program's
// name, the desktop entry its windows belong to, the window icon and the
// texts in the user's language.
void prepareApplication();

// The command-line text of an argument list (arguments[0] is the program):
// the arguments after the program's own name, joined with single blanks and
// otherwise unchanged.
QString commandLineText(const QStringList &arguments);

// The start: keeps the command line for the main window and shows the
// splash window, which shows the main window when it ends. Returns at once.
void start(Platform &platform, const QStringList &arguments);

// Loads the main window on first use (which shows it and hands it the
// command line) and shows it.
void showMainWindow();

// The windows of the start; null before they are made or after shutdown.
MainWindow *mainWindow();
SplashWindow *splashWindow();

// Deletes the windows and the program-wide pictures (before the application
// object goes).
void shutdown();

} // namespace startup
} // namespace mimecraft
