// Choosing the animation, sound and button files; the change rules of the
// name boxes and check boxes; the size total.
#include "app/form1.h"

namespace mimecraft {

void Form1::Command1_Click() {}
void Form1::Command2_Click() {}
void Form1::Command4_Click() {}
void Form1::UpdateSizeTotal() {}
void Form1::LoadAnimationStrip(const QString &, double) {}
void Form1::Text1_Change() {}
void Form1::Text2_Change() {}
void Form1::Text3_Change() {}
void Form1::Text4_Change() {}
void Form1::chkLoop_Click() {}
void Form1::chkTrans_Click() {}

} // namespace mimecraft
