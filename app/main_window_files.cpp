// Gesture files: Open, Save, Save as and the exports of the single pieces.
#include "app/main_window.h"

#include "app/startup.h"

namespace mimecraft {

void MainWindow::onOpenTriggered()
{
    // The command line names a file only once.
    startup::CommandLine.clear();
}

void MainWindow::onSaveTriggered() {}
void MainWindow::onSaveAsTriggered() {}
void MainWindow::onSaveAnimationTriggered() {}
void MainWindow::onSaveSoundTriggered() {}
void MainWindow::onSaveButtonTriggered() {}

} // namespace mimecraft
