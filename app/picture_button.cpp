// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/picture_button.h"

#include <QStyleOptionToolButton>

namespace mimecraft {

PictureButton::PictureButton(QWidget *parent)
    : QToolButton(parent)
{
    setAutoRaise(false);
    setFocusPolicy(Qt::StrongFocus);
}

void PictureButton::initStyleOption(QStyleOptionToolButton *option) const
{
    QToolButton::initStyleOption(option);
    // Only the drawn copy is changed, so text() keeps its CR LF. "A\r\nB" draws as two lines, and
    // a lone CR is dropped.
    option->text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    option->text.remove(QLatin1Char('\r'));
}

QIcon pixelIcon(const QPixmap &picture)
{
    if (picture.isNull())
        return {};
    QIcon icon(picture);
    // Each copy is scaled by nearest pixel. A 20x20 picture at ratio 2 becomes 40x40 marked as
    // ratio 2, so every pixel becomes a 2x2 block.
    for (const int ratio : {2, 3, 4}) {
        QPixmap blocks =
            picture.scaled(picture.size() * ratio, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        blocks.setDevicePixelRatio(picture.devicePixelRatio() * ratio);
        icon.addPixmap(blocks);
    }
    return icon;
}

} // namespace mimecraft
