#include "app/form2.h"

#include <QTimer>

#include "media-resources/resources.h"
#include "platform/platform.h"

namespace mimecraft {

namespace {
constexpr double TwipsPerInch = 1440.0;
}

Form2::Form2(const Platform &platform, std::function<void()> showMain, QWidget *parent)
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

    Image1 = new PictureBox(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setBorder(false);
    Image1->setStretch(true);
    Image1->setPicture(splashPortrait());
    Image1->setGeometry(0, 0, px(2405), px(3025));
    connect(Image1, &PictureBox::clicked, this, &Form2::Image1_Click);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1500);
    // A coarse timer may fire up to 5% early; the splash stays its full time.
    Timer1->setTimerType(Qt::PreciseTimer);
    connect(Timer1, &QTimer::timeout, this, &Form2::Timer1_Timer);
}

Form2::~Form2() = default;

void Form2::Form_Load()
{
    CenterForm(this);
    Timer1->start();
}

void Form2::Timer1_Timer()
{
    Image1_Click();
}

void Form2::Image1_Click()
{
    // The sound blocks; a click or a tick while it plays must not end the
    // splash a second time.
    if (ended_)
        return;
    ended_ = true;
    Timer1->stop();

    PlayResourceSound(platform_.sound, SoundSplash, QStringLiteral("SOUND"), true);

    // Unload: the window goes and its timer with it.
    hide();
    close();

    if (showMain_)
        showMain_();
}

} // namespace mimecraft
