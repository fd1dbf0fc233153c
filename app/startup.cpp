// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup.h"

#include <memory>
#include <utility>

#include "app/main_window.h"
#include "app/splash_window.h"

namespace mimecraft::startup {

namespace {
Platform *services = nullptr;
QString commandLine; // until the main window takes it
std::unique_ptr<SplashWindow> splash;
std::unique_ptr<MainWindow> window;
} // namespace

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
