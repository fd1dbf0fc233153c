// SPDX-License-Identifier: GPL-3.0-or-later
// The About box ("Form3"): the program's name, its author, its version and
// three lines on what it can do, drawn once over a blue gradient when the box
// loads, with the About music playing in the background while it is open. A
// click on the cross picture in its top-right corner ("Image1") or its timer
// ("Timer1", 62870 ms, a little longer than the music) closes it; however it
// goes, its music is stopped and closed.
#pragma once

#include <QImage>
#include <QWidget>

#include "platform/platform.h"

class QTimer;

namespace mimecraft {

class PictureBox;

class AboutBox : public QWidget {
    Q_OBJECT
public:
    static constexpr int CloseAfterMs = 62870;
    // The client area in twips.
    static constexpr int WidthTwips = 4896;
    static constexpr int HeightTwips = 2496;

    explicit AboutBox(const Platform &platform, QWidget *parent = nullptr);
    // Unloads the box first when nobody closed it.
    ~AboutBox() override;

    // The start of the box's life: the program folder becomes the current
    // folder, the box is centred, its music starts and the text is drawn.
    void load();

    // What load() drew, kept and shown from then on.
    const QImage &image() const { return image_; }

    // Twips per pixel (1440 / the screen's logical DPI; 15 at 96 dpi).
    double twipsPerPixel() const { return tpp_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    // Draws the gradient and the text into the box's persistent image.
    void drawAboutText();
    // Stops and closes the music, once; the box always lets itself go.
    void queryUnload();

    Platform platform_;
    PictureBox *closePicture_ = nullptr; // "Image1", the cross
    QTimer *closeTimer_ = nullptr;       // "Timer1"
    QImage image_;
    double tpp_ = 15.0;
    bool unloaded_ = false;
};

} // namespace mimecraft
