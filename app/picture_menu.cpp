// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/picture_menu.h"

#include <QAction>
#include <QPainter>
#include <QStyleOptionMenuItem>

namespace mimecraft {

namespace {

// The picture item an option describes, or null.
const QAction *pictureAction(const QStyleOption *option)
{
    const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
    if (!item || item->menuItemType != QStyleOptionMenuItem::Normal)
        return nullptr;
    const auto *action = qobject_cast<const QAction *>(item->styleObject);
    if (!action || menuPictureOf(action).isNull())
        return nullptr;
    return action;
}

} // namespace

void setMenuPicture(QAction *action, const QPixmap &picture)
{
    // The action's own data slot holds the picture.
    action->setData(picture.isNull() ? QVariant() : QVariant(picture));
    // Changing the icon tells the menus that hold the action to lay out again.
    action->setIcon(picture.isNull() ? QIcon() : QIcon(picture));
}

QPixmap menuPictureOf(const QAction *action)
{
    return action->data().value<QPixmap>();
}

void PictureMenu::initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const
{
    QMenu::initStyleOption(option, action);
    if (!menuPictureOf(action).isNull()) {
        option->styleObject = const_cast<QAction *>(action);
        option->text.clear();
    } else {
        option->styleObject = nullptr;
    }
}

QSize PictureMenuStyle::sizeFromContents(ContentsType type, const QStyleOption *option,
                                         const QSize &size, const QWidget *widget) const
{
    if (type == CT_MenuItem) {
        if (const QAction *action = pictureAction(option)) {
            const QPixmap picture = menuPictureOf(action);
            const QSize logical = picture.deviceIndependentSize().toSize();
            return logical + QSize(2 * Margin, 2 * Margin);
        }
        // A separator takes the width of the items around it (some styles
        // give it a minimum width wider than a small picture).
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        if (item && item->menuItemType == QStyleOptionMenuItem::Separator && item->text.isEmpty()) {
            const QSize base = QProxyStyle::sizeFromContents(type, option, size, widget);
            return QSize(1, base.height());
        }
    }
    return QProxyStyle::sizeFromContents(type, option, size, widget);
}

void PictureMenuStyle::drawControl(ControlElement element, const QStyleOption *option,
                                   QPainter *painter, const QWidget *widget) const
{
    if (element == CE_MenuItem) {
        if (const QAction *action = pictureAction(option)) {
            const auto *item = static_cast<const QStyleOptionMenuItem *>(option);
            const QPixmap picture = menuPictureOf(action);
            const bool selected = item->state & State_Selected;
            const bool enabled = item->state & State_Enabled;
            painter->save();
            painter->fillRect(item->rect,
                              selected ? item->palette.highlight() : item->palette.window());
            // The picture takes its size in pixels whatever its device pixel
            // ratio; one made for another ratio than the screen's is scaled
            // smoothly.
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            const QSize logical = picture.deviceIndependentSize().toSize();
            const QPoint at(item->rect.left() + Margin,
                            item->rect.top() + (item->rect.height() - logical.height()) / 2);
            if (enabled) {
                painter->drawPixmap(at, picture);
            } else {
                const qreal ratio = painter->device() ? painter->device()->devicePixelRatio()
                                                      : picture.devicePixelRatio();
                painter->drawPixmap(at, QIcon(picture).pixmap(logical, ratio, QIcon::Disabled));
            }
            painter->restore();
            return;
        }
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

} // namespace mimecraft
