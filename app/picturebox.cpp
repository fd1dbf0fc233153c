// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/picturebox.h"

#include <QMouseEvent>
#include <QPainter>

namespace mimecraft {

PictureBox::PictureBox(QWidget *parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setAutoFillBackground(true);
}

void PictureBox::setPicture(const QPixmap &picture)
{
    // Replacing the image also discards anything that paintPicture drew into the old one.
    image_ = picture;
    if (autoSize_)
        fitToPicture();
    update();
}

void PictureBox::clearPicture()
{
    image_ = QPixmap();
    update();
}

void PictureBox::setAutoSize(bool on)
{
    autoSize_ = on;
    // Only turning auto size on refits the box; turning it off keeps the current size.
    if (on)
        fitToPicture();
}

void PictureBox::setStretch(bool on)
{
    stretch_ = on;
    update();
}

void PictureBox::setBorder(bool on)
{
    if (on) {
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(2);
    } else {
        setFrameStyle(QFrame::NoFrame);
        setLineWidth(0);
    }
    // A border change alters frameWidth(), so an auto-sized box refits itself to keep the picture
    // fully inside.
    if (autoSize_)
        fitToPicture();
    update();
}

void PictureBox::fitToPicture()
{
    if (image_.isNull())
        return;
    const int f = frameWidth();
    // This uses the device-independent size. A 20x20 picture with the 2-pixel border gives a 24x24
    // box.
    const QSize size = image_.deviceIndependentSize().toSize();
    resize(size.width() + 2 * f, size.height() + 2 * f);
}

QSize PictureBox::sizeHint() const
{
    const int f = frameWidth();
    // An empty box asks only for room for its border, such as 4x4 with the default border.
    if (image_.isNull())
        return QSize(2 * f, 2 * f);
    return image_.deviceIndependentSize().toSize() + QSize(2 * f, 2 * f);
}

void PictureBox::paintPicture(const QPixmap &source, const QRect &destRect, const QRect &sourceRect)
{
    const QSize inner = contentsRect().size();
    if (image_.width() < inner.width() || image_.height() < inner.height()) {
        // Each side grows to the larger of the image and the inner area. With a 30x10 image and a
        // 20x20 inner area the result is 30x20, filled with the background and the old image at
        // the top-left.
        QPixmap grown(image_.width() > inner.width() ? image_.width() : inner.width(),
                      image_.height() > inner.height() ? image_.height() : inner.height());
        grown.fill(palette().color(backgroundRole()));
        if (!image_.isNull()) {
            QPainter p(&grown);
            p.drawPixmap(0, 0, image_);
        }
        image_ = grown;
    }
    if (!source.isNull()) {
        QPainter p(&image_);
        p.drawPixmap(destRect, source, sourceRect);
    }
    update();
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (image_.isNull())
        return;
    QPainter p(this);
    const QRect inner = contentsRect();
    // The clip keeps a picture larger than the inner area from being drawn over the border.
    p.setClipRect(inner);
    if (stretch_) {
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(inner, image_);
    } else {
        p.drawPixmap(inner.topLeft(), image_);
    }
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    pressed_ = event->button() == Qt::LeftButton;
    QFrame::mousePressEvent(event);
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    // A click needs a left press and a left release inside the box; pressed_ is cleared on every
    // release.
    const bool click = pressed_ && event->button() == Qt::LeftButton
                       && rect().contains(event->position().toPoint());
    pressed_ = false;
    QFrame::mouseReleaseEvent(event);
    if (click)
        emit clicked();
}

} // namespace mimecraft
