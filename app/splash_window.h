// SPDX-License-Identifier: GPL-3.0-or-later
// The splash window: the portrait for 1.5 seconds (or until it is clicked),
// then the splash sound, and the main window.
#pragma once

#include <functional>

#include <QWidget>

#include "app/picturebox.h"
#include "platform/platform.h"

class QTimer;

namespace mimecraft {

class SplashWindow : public QWidget {
    Q_OBJECT
public:
    // showMain shows the main window; it runs once, when the splash ends.
    SplashWindow(const Platform &platform, std::function<void()> showMain,
                 QWidget *parent = nullptr);
    ~SplashWindow() override;

    // Centres the window and starts its 1500 ms timer.
    void load();
    // Ends the splash: the splash sound, then the main window. Runs once,
    // by the timer or by a click on the portrait.
    void end();

    // True once the splash has ended (unloaded itself).
    bool ended() const { return ended_; }

private:
    Platform platform_;
    std::function<void()> showMain_;
    PictureBox *portrait_ = nullptr; // the portrait ("Image1"), stretched over the window
    QTimer *endTimer_ = nullptr;     // 1500 ms ("Timer1")
    bool ended_ = false;
};

} // namespace mimecraft
