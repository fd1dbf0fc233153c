// The program and its desktop: registration for gesture files, Find, Help
// and the About box.
#include "app/form1.h"

namespace mimecraft {

void Form1::AssociationStep() {}
void Form1::mnuFind_Click() {}
void Form1::mnutheHelp_Click() {}
void Form1::mnuAbout_Click() {}
void Form1::UnloadAboutBox() {}

} // namespace mimecraft
