// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/splash_window.h"

#include <QTimer>

#include <algorithm>

#include "app/screen_placement.h"
#include "media-resources/resources.h"
#include "platform/platform.h"

namespace mimecraft {

namespace {
constexpr double TwipsPerInch = 1440.0;
}

SplashWindow::SplashWindow(const Platform &platform, std::function<void()> showMain,
                           QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      platform_(platform),
      showMain_(std::move(showMain))
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(QString());
    // Closing the splash must never end the program: the main window follows.
    setAttribute(Qt::WA_QuitOnClose, false);

    const int dpi = logicalDpiY();
    const double tpp = dpi > 0 ? TwipsPerInch / dpi : 15.0;
    auto px = [tpp](double twips) { return qRound(twips / tpp); };

    setFixedSize(px(2400), px(3024));

    portrait_ = new PictureBox(this);
    portrait_->setObjectName(QStringLiteral("Image1"));
    portrait_->setBorder(false);
    portrait_->setStretch(true);
    // The portrait is stored at the size it takes at 96 dpi, and at twice
    // that: the set with at least the device pixels the portrait covers
    // here, stretched over the same area either way (at 96 dpi and one
    // device pixel per pixel, drawn one for one).
    const QRect area(0, 0, px(2405), px(3025));
    const qreal cover = devicePixelRatio()
                        * std::max(qreal(area.width()) / SplashPortraitSize.width(),
                                   qreal(area.height()) / SplashPortraitSize.height());
    portrait_->setPicture(splashPortrait(cover));
    portrait_->setGeometry(area);
    connect(portrait_, &PictureBox::clicked, this, &SplashWindow::end);

    endTimer_ = new QTimer(this);
    endTimer_->setObjectName(QStringLiteral("Timer1"));
    endTimer_->setInterval(1500);
    // A coarse timer may fire up to 5% early; the splash stays its full time.
    endTimer_->setTimerType(Qt::PreciseTimer);
    connect(endTimer_, &QTimer::timeout, this, &SplashWindow::end);
}

SplashWindow::~SplashWindow() = default;

void SplashWindow::load()
{
    centerOnScreen(this);
    endTimer_->start();
}

void SplashWindow::end()
{
    // The sound blocks; a click or a tick while it plays must not end the
    // splash a second time.
    if (ended_)
        return;
    ended_ = true;
    endTimer_->stop();

    playResourceSound(platform_.sound, SoundSplash, QStringLiteral("SOUND"), true);

    // Unload: the window goes and its timer with it.
    hide();
    close();

    if (showMain_)
        showMain_();
}

} // namespace mimecraft
