// SPDX-License-Identifier: GPL-3.0-or-later
// Menus whose items can show a picture in place of their text: an action
// marked with setMenuPicture() is drawn as its picture alone (no text, no
// shortcut text) and sized to it; it still triggers by mouse, by the arrow
// keys and Enter, and by its shortcut. Separators, the menu titles and
// unmarked items keep their text.
#pragma once

#include <QMenu>
#include <QPixmap>
#include <QProxyStyle>

class QAction;

namespace mimecraft {

// Gives the action a picture to show instead of its text; a null pixmap
// turns the action back into a text item.
void setMenuPicture(QAction *action, const QPixmap &picture);
QPixmap menuPictureOf(const QAction *action);

class PictureMenu : public QMenu {
    Q_OBJECT
public:
    using QMenu::QMenu;

protected:
    void initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const override;
};

// Draws and sizes the picture items of a PictureMenu; everything else goes
// to the base style.
class PictureMenuStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Space around a picture; the selection shows as a frame this wide.
    static constexpr int Margin = 2;

    using QProxyStyle::QProxyStyle;

    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override;
};

} // namespace mimecraft
