// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/screen_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace mimecraft {

void centerOnScreen(QWidget *window)
{
    if (!window)
        return;
    QScreen *screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->geometry();
    const QRect outer = window->frameGeometry();
    // Left first, then top, from the outer size; only the position changes.
    const int left = area.x() + (area.width() - outer.width()) / 2;
    const int top = area.y() + (area.height() - outer.height()) / 2;
    window->move(left, top);
}

} // namespace mimecraft
