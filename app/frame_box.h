// SPDX-License-Identifier: GPL-3.0-or-later
// A frame of the main window ("Choose Files", "Pictures", "Sound") drawn as
// on the desktop the window was laid out for: the border runs through the
// middle of the caption, which interrupts it, so that the controls placed
// near the frame's top stand clear of the border.
#pragma once

#include <QGroupBox>

namespace mimecraft {

class FrameBox : public QGroupBox {
    Q_OBJECT
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace mimecraft
