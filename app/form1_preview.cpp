// The animation preview: "Test !", the button face replay, the frame slider
// and the two step timers.
#include "app/form1.h"

namespace mimecraft {

void Form1::Command5_Click() {}
void Form1::Command6_Click() {}
void Form1::HScroll1_Change() {}
void Form1::HScroll1_Scroll() {}
void Form1::Timer1_Timer() {}
void Form1::Timer2_Timer() {}

} // namespace mimecraft
