// The program and its desktop: registration for gesture files, Find, Help
// and the About box.
#include "app/main_window.h"

namespace mimecraft {

void MainWindow::AssociationStep() {}
void MainWindow::onFindTriggered() {}
void MainWindow::onHelpTriggered() {}
void MainWindow::onAboutTriggered() {}
void MainWindow::UnloadAboutBox() {}

} // namespace mimecraft
