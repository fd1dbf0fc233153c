// SPDX-License-Identifier: GPL-3.0-or-later
// A picture box: a panel that shows one picture from the top-left corner of
// its inner area (or stretched over it), can size itself to its picture, and
// keeps a persistent image that other pictures can be copied into
// (paintPicture). All sizes and positions here are in pixels.
#pragma once

#include <QFrame>
#include <QPixmap>
#include <QRect>

namespace mimecraft {

class PictureBox : public QFrame {
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);

    // Replaces the picture (and with it the persistent image). With auto size
    // on, the box takes the picture's size plus its border.
    void setPicture(const QPixmap &picture);
    // The persistent image: the picture with whatever was painted into it.
    const QPixmap &picture() const { return image_; }
    bool hasPicture() const { return !image_.isNull(); }
    // Drops the picture; the box shows its background.
    void clearPicture();

    void setAutoSize(bool on);
    bool autoSize() const { return autoSize_; }
    // Stretch the picture over the inner area instead of showing it 1:1.
    void setStretch(bool on);
    bool stretch() const { return stretch_; }
    // The sunken 3-D border (2 pixels each side), on by default.
    void setBorder(bool on);
    bool border() const { return frameShape() != QFrame::NoFrame; }

    // The inner area, inside the border.
    int innerWidth() const { return contentsRect().width(); }
    int innerHeight() const { return contentsRect().height(); }

    // Copies `sourceRect` of `source` into `destRect` of this box's image
    // (scaled when the sizes differ). The image grows to the inner area when
    // it is smaller; what lies outside the image is cut off.
    void paintPicture(const QPixmap &source, const QRect &destRect, const QRect &sourceRect);

    QSize sizeHint() const override;

signals:
    // A click with the left button inside the box.
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void fitToPicture();

    QPixmap image_;
    bool autoSize_ = false;
    bool stretch_ = false;
    bool pressed_ = false;
};

} // namespace mimecraft
