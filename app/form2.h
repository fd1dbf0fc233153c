// The splash window: the portrait for 1.5 seconds (or until it is clicked),
// then the splash sound, and the main window.
#pragma once

#include <functional>

#include <QWidget>

#include "app/picturebox.h"
#include "platform/platform.h"

class QTimer;

namespace mimecraft {

class Form2 : public QWidget {
    Q_OBJECT
public:
    // showMain shows the main window; it runs once, when the splash ends.
    Form2(const Platform &platform, std::function<void()> showMain, QWidget *parent = nullptr);
    ~Form2() override;

    PictureBox *Image1 = nullptr; // the portrait, stretched over the window
    QTimer *Timer1 = nullptr;     // 1500 ms

    void Form_Load();
    void Image1_Click();
    void Timer1_Timer();

    // True once the splash has ended (unloaded itself).
    bool ended() const { return ended_; }

private:
    Platform platform_;
    std::function<void()> showMain_;
    bool ended_ = false;
};

} // namespace mimecraft
