// Gesture files: Open, Save, Save as and the exports of the single pieces.
#include "app/form1.h"

#include "app/module1.h"

namespace mimecraft {

void Form1::mnuOpen_Click()
{
    // The command line names a file only once.
    Module1::CommandLine.clear();
}

void Form1::mnuSave_Click() {}
void Form1::mnuSaveAs_Click() {}
void Form1::mnuSaveAnimation_Click() {}
void Form1::mnuSaveWAV_Click() {}
void Form1::mnuSaveButton_Click() {}

} // namespace mimecraft
