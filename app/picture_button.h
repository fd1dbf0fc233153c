// SPDX-License-Identifier: GPL-3.0-or-later
// A button that shows a picture and a caption (the caption under the
// picture). A caption with CR LF line breaks shows on several lines; text()
// keeps the caption exactly as it was set.
#pragma once

#include <QIcon>
#include <QPixmap>
#include <QToolButton>

namespace mimecraft {

class PictureButton : public QToolButton {
    Q_OBJECT
public:
    explicit PictureButton(QWidget *parent = nullptr);

protected:
    void initStyleOption(QStyleOptionToolButton *option) const override;
};

// An icon that shows `picture` pixel for pixel at its size in pixels: on a
// screen of two, three or four device pixels per pixel each of its pixels
// becomes a square block of device pixels, rather than being smoothed over.
// For pictures that are the user's own pixels (a gesture's button).
QIcon pixelIcon(const QPixmap &picture);

} // namespace mimecraft
