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
    option->text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    option->text.remove(QLatin1Char('\r'));
}

} // namespace mimecraft
