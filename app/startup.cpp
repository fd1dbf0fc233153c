// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include <QApplication>
#include <QLocale>

#include <memory>
#include <utility>

#include "app/main_window.h"
#include "app/splash_window.h"
#include "media-resources/resources.h"
#include "platform/translation.h"

namespace mimecraft::startup {

namespace {
Platform *services = nullptr;
QString commandLine; // until the main window takes it
std::unique_ptr<SplashWindow> splash;
std::unique_ptr<MainWindow> window;
} // namespace

void prepareApplication()
{
    QApplication::setApplicationName(QStringLiteral("mimecraft"));
    // The desktop entry the window belongs to, so that docks and task bars
    // match the window to its launcher (on X11 also through the entry's
    // StartupWMClass, the window class Qt derives from the name above).
    QGuiApplication::setDesktopFileName(QStringLiteral("org.mimecraft.Mimecraft"));
    // No application display name: Qt would add " — Mimecraft" to the title
    // of every window and message box, and their titles are shown exactly
    // ("Bu-Bye", "Mimecraft - " and the gesture file's path).
    QApplication::setWindowIcon(programIcon());
    // The texts in the user's language (LANGUAGE, LC_ALL, LC_MESSAGES or
    // LANG), English where no translation is found.
    loadTranslations(QLocale(), translationFolders(QApplication::applicationDirPath()));
}

QString commandLineText(const QStringList &arguments)
{
    return arguments.mid(1).join(QLatin1Char(' '));
}

void start(Platform &platform, const QStringList &arguments)
{
    services = &platform;
    commandLine = commandLineText(arguments);
    splash = std::make_unique<SplashWindow>(platform, [] {
        // The splash has unloaded itself; free it once its handler is over.
        if (splash)
            splash.release()->deleteLater();
        showMainWindow();
    });
    splash->load();
    splash->show();
}

void showMainWindow()
{
    if (!window) {
        if (!services)
            return;
        window = std::make_unique<MainWindow>(*services);
        window->load(std::exchange(commandLine, QString()));
    } else {
        window->show();
    }
}

MainWindow *mainWindow()
{
    return window.get();
}

SplashWindow *splashWindow()
{
    return splash.get();
}

void shutdown()
{
    window.reset();
    splash.reset();
    commandLine.clear();
    services = nullptr;
}

} // namespace mimecraft::startup
