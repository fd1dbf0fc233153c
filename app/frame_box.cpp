// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/frame_box.h"

#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

namespace mimecraft {

void FrameBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    // The caption stands a little in from the left edge, with a blank on
    // either side of it where the border stops.
    const int blank = metrics.horizontalAdvance(QLatin1Char(' ')) / 2 + 1;
    const QRect caption(metrics.averageCharWidth() + blank, 0,
                        metrics.horizontalAdvance(title()) + 2 * blank, metrics.height());

    // An etched border (a dark line with a light one beside it).
    painter.save();
    painter.setClipRegion(QRegion(rect()) - caption);
    qDrawShadeRect(&painter, rect().adjusted(0, caption.height() / 2, 0, 0), palette(), true, 1, 0);
    painter.restore();

    style()->drawItemText(&painter, caption, Qt::AlignCenter | Qt::TextShowMnemonic, palette(),
                          isEnabled(), title(), QPalette::WindowText);
}

} // namespace mimecraft
