/*
 * Holds the program's start-up state in namespace-level globals. Main records the platform and the
 * command line, then loads and shows the splash; the splash's callback frees the splash and calls
 * ShowMainWindow, which creates the main window only once Main has stored the platform. Shutdown
 * destroys both windows and clears the stored platform and MenuBitmap.
 */
#include "app/module1.h"

#include <memory>

#include "app/form1.h"
#include "app/form2.h"

namespace mimecraft::Module1 {

QString CommandLine;
qint64 MenuBitmap = 0;

namespace {
Platform *services = nullptr;
std::unique_ptr<Form2> splash;
std::unique_ptr<Form1> mainWindow;
} // namespace

QString commandLineText(const QStringList &arguments)
{
    // Drops the program name and joins the rest with single spaces, so {"prog", "a", "b"} gives "a
    // b" and a lone program name gives an empty string.
    return arguments.mid(1).join(QLatin1Char(' '));
}

void Main(Platform &platform, const QStringList &arguments)
{
    services = &platform;
    CommandLine = commandLineText(arguments);
    splash = std::make_unique<Form2>(platform, [] {
        // The splash has unloaded itself; free it once its handler is over.
        if (splash)
            splash.release()->deleteLater();
        ShowMainWindow();
    });
    splash->Form_Load();
    splash->show();
}

void ShowMainWindow()
{
    // The first call builds the window and runs its Form_Load; later calls only show the existing
    // one.
    if (!mainWindow) {
        if (!services)
            return;
        mainWindow = std::make_unique<Form1>(*services);
        mainWindow->Form_Load();
    } else {
        mainWindow->show();
    }
}

Form1 *MainWindow()
{
    return mainWindow.get();
}

Form2 *SplashWindow()
{
    return splash.get();
}

void Shutdown()
{
    mainWindow.reset();
    splash.reset();
    MenuBitmap = 0;
    services = nullptr;
}

} // namespace mimecraft::Module1
