// SPDX-License-Identifier: GPL-3.0-or-later
// The animation preview: its state, its timers and the drawing of a frame.
#include "app/preview_controller.h"

#include <algorithm>
#include <limits>

#include <QScrollBar>
#include <QTimer>

#include "app/picturebox.h"
#include "gesture/errors.h"
#include "gesture/files.h"
#include "gesture/gesture_draft.h"
#include "media/strip_geometry.h"
#include "platform/platform.h"

namespace mimecraft {

namespace {

std::int16_t toInt16(int v)
{
    return static_cast<std::int16_t>(std::clamp<int>(v, std::numeric_limits<std::int16_t>::min(),
                                                     std::numeric_limits<std::int16_t>::max()));
}

} // namespace

// The window's timers: two precise Qt timers ("Timer1" forward, "Timer2"
// reverse) whose ticks go to the controller.
class PreviewController::QtTimers : public QObject, public PreviewTimers {
public:
    explicit QtTimers(PreviewController &controller)
        : QObject(&controller)
    {
        const char *const ids[] = {"Timer1", "Timer2"};
        for (Timer t : {Forward, Reverse}) {
            timers_[t] = new QTimer(this);
            timers_[t]->setObjectName(QLatin1String(ids[t]));
            timers_[t]->setInterval(IntervalMs[t]);
            timers_[t]->setTimerType(Qt::PreciseTimer);
        }
        connect(timers_[Forward], &QTimer::timeout, &controller, &PreviewController::forwardTick);
        connect(timers_[Reverse], &QTimer::timeout, &controller, &PreviewController::reverseTick);
    }

    void start(Timer t) override
    {
        if (!timers_[t]->isActive())
            timers_[t]->start();
    }
    void stop(Timer t) override { timers_[t]->stop(); }
    bool isActive(Timer t) const override { return timers_[t]->isActive(); }

private:
    QTimer *timers_[2] = {};
};

PreviewController::PreviewController(QScrollBar &frameSlider, PictureBox &stripView,
                                     PictureBox &frameView, SoundService &sound,
                                     const GestureDraft &draft, double twipsPerPixel,
                                     QObject *parent)
    : QObject(parent),
      slider_(frameSlider),
      stripView_(stripView),
      frameView_(frameView),
      sound_(sound),
      draft_(draft),
      tpp_(twipsPerPixel)
{
    qtTimers_ = new QtTimers(*this);
    timers_ = qtTimers_;

    stripWidth_ = stripView_.innerWidth() * tpp_;
    frameViewWidth_ = static_cast<float>(frameView_.innerWidth() * tpp_);
    largeChange_ = toInt16(slider_.pageStep());
    maximum_ = toInt16(slider_.maximum());
    position_ = toInt16(slider_.value());

    // A change of the slider's value (keys, clicks, the preview) draws the
    // frame at the new position; a drag of its thumb draws as well.
    connect(&slider_, &QScrollBar::valueChanged, this, &PreviewController::onSliderChanged);
    connect(&slider_, &QScrollBar::sliderMoved, this, &PreviewController::drawFrame);
}

PreviewController::~PreviewController() = default;

void PreviewController::setTimers(PreviewTimers &timers)
{
    for (PreviewTimers::Timer t : {PreviewTimers::Forward, PreviewTimers::Reverse})
        qtTimers_->stop(t);
    timers_ = &timers;
}

bool PreviewController::isActive(PreviewTimers::Timer timer) const
{
    return timers_->isActive(timer);
}

int PreviewController::toPixels(double twips) const
{
    return qRound(twips / tpp_);
}

void PreviewController::setLoopCount(int count)
{
    loopCount_ = toInt16(count);
}

void PreviewController::loadStrip(const QPixmap &strip, double frameWidth)
{
    // The strip view takes the picture at its natural size.
    strip_ = strip;
    stripView_.setAutoSize(true);
    stripView_.setPicture(strip);
    stripWidth_ = strip.width() * tpp_;

    // The frame view shows one whole frame inside its border and is as high
    // as the strip view; one large change of the slider moves it by one
    // frame. The frames of a run are counted with the frame view's width as
    // it is fitted here, whatever is typed afterwards.
    const StripGeometry fit = stripGeometry(strip.width(), tpp_, frameWidth);
    frameView_.resize(toPixels(fit.frameWidth) + 2 * frameView_.frameWidth(), stripView_.height());
    frameViewWidth_ = fit.frameWidth;
    if (!fit.largeChange)
        throw MimeError(ErrOverflow);
    slider_.setMinimum(0);
    slider_.setSingleStep(1);
    slider_.setPageStep(*fit.largeChange);
    largeChange_ = *fit.largeChange;
    if (!fit.maximum)
        throw MimeError(ErrOverflow);
    // A strip narrower than one frame has a negative maximum; a slider here
    // can't run below its minimum of 0, so it then offers frame 0 only.
    maximum_ = std::max<std::int16_t>(0, *fit.maximum);
    slider_.setMaximum(maximum_);
}

PreviewState PreviewController::state() const
{
    PreviewState s;
    s.position = position_;
    s.maximum = maximum_;
    s.largeChange = largeChange_;
    s.stripWidth = stripWidth_;
    s.frameViewWidth = frameViewWidth_;
    // Whether frames are stepped at all follows the frame width as it is
    // typed now.
    s.frameWidth = draft_.frameWidthPixels();
    s.forwardTimer = timers_->isActive(PreviewTimers::Forward);
    s.reverseTimer = timers_->isActive(PreviewTimers::Reverse);
    s.loopCount = loopCount_;
    s.loop = draft_.loop;
    s.reverse = draft_.reverse;
    s.oneTimeOnly = draft_.oneTimeOnly;
    s.animationNamed = draft_.animation.named();
    s.soundNamed = draft_.sound.named();
    s.stripVisible = stripShown_;
    s.scrollVisible = stripShown_;
    return s;
}

// Runs one rule on the preview's state and carries out its actions in
// order. Setting the position draws the frame through the slider's change
// signal when the value changes.
void PreviewController::run(PreviewActions (*rule)(PreviewState &))
{
    PreviewState s = state();
    const PreviewActions actions = rule(s);
    loopCount_ = s.loopCount;
    for (const PreviewAction &a : actions) {
        switch (a.step) {
        case PreviewStep::SetPosition: slider_.setValue(a.position); break;
        case PreviewStep::DrawFrame: drawFrame(); break;
        case PreviewStep::StartForwardTimer: timers_->start(PreviewTimers::Forward); break;
        case PreviewStep::StopForwardTimer: timers_->stop(PreviewTimers::Forward); break;
        case PreviewStep::StartReverseTimer: timers_->start(PreviewTimers::Reverse); break;
        case PreviewStep::StopReverseTimer: timers_->stop(PreviewTimers::Reverse); break;
        case PreviewStep::PlaySound: playSound(); break;
        case PreviewStep::FocusScrollBar: slider_.setFocus(); break;
        }
    }
}

void PreviewController::start()
{
    run(previewStart);
}

void PreviewController::replay()
{
    run(previewReplay);
}

void PreviewController::forwardTick()
{
    run(previewForwardTick);
}

void PreviewController::reverseTick()
{
    run(previewReverseTick);
}

void PreviewController::playSound()
{
    const std::string &path = draft_.sound.path;
    if (path.empty() || !fileExists(path))
        return;
    sound_.playWavFile(QString::fromStdString(path), false);
}

void PreviewController::onSliderChanged(int value)
{
    position_ = toInt16(value);
    drawFrame();
}

void PreviewController::drawFrame()
{
    // One copy from the loaded strip, one to one: the strip from the frame
    // whose left edge lies at the position onwards lands at the frame view's
    // left edge, which is one frame wide and so shows exactly that frame.
    if (strip_.isNull())
        return;
    const int p = toPixels(position_);
    const int width = strip_.width() - p;
    if (p < 0 || width <= 0)
        return;
    frameView_.paintPicture(strip_, QRect(0, 0, width, strip_.height()),
                            QRect(p, 0, width, strip_.height()));
    emit frameDrawn(position_);
}

} // namespace mimecraft
