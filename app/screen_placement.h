// SPDX-License-Identifier: GPL-3.0-or-later
// Placing a window on its screen.
#pragma once

class QWidget;

namespace mimecraft {

// Centres a window on its screen (left and top from the screen and window
// sizes, the window manager's frame included; nothing else changes).
void centerOnScreen(QWidget *window);

} // namespace mimecraft
