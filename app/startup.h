// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up and the program-wide state: the command-line text, the last menu
// picture made, and the two windows of the start (splash and main window).
#pragma once

#include <QString>
#include <QStringList>

namespace mimecraft {

struct Platform;
class MainWindow;
class SplashWindow;

namespace startup {

// The arguments after the program's own name, joined with single blanks and
// otherwise unchanged. Cleared by the association step when it asks its
// question and by the Open command.
extern QString CommandLine;

// The handle (cache key) of the last picture made for a menu item; 0 until
// the first one and after the pictures were released on exit. The pictures
// themselves belong to the main window.
extern qint64 MenuBitmap;

// The command-line text of an argument list (arguments[0] is the program).
QString commandLineText(const QStringList &arguments);

// The start: stores the command line and shows the splash window, which
// shows the main window when it ends. Returns at once.
void start(Platform &platform, const QStringList &arguments);

// Loads the main window on first use (which shows it) and shows it.
void showMainWindow();

// The windows of the start; null before they are made or after shutdown.
MainWindow *mainWindow();
SplashWindow *splashWindow();

// Deletes the windows and the program-wide pictures (before the application
// object goes).
void shutdown();

} // namespace startup
} // namespace mimecraft
