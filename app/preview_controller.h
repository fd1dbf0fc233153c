// SPDX-License-Identifier: GPL-3.0-or-later
// The animation preview of the main window: the state of a run (the frame
// shown, the strip it was fitted to, the loop count, whether the views are
// shown) and its two step timers. The tick rules live in media/preview_rules;
// the controller feeds them its own state and the draft's settings and
// carries out what they return on the frame slider, the frame view and the
// sound. No control is read back on a tick.
#pragma once

#include <cstdint>

#include <QObject>
#include <QPixmap>

#include "media/preview_rules.h"

class QScrollBar;
class QTimer;

namespace mimecraft {

class PictureBox;
class SoundService;
struct GestureDraft;

// The preview's two step timers: forward every 200 ms, reverse every 250 ms.
// The window runs them on Qt timers; tests run them on a simulated clock.
class PreviewTimers {
public:
    enum Timer { Forward, Reverse };
    static constexpr int IntervalMs[] = {200, 250};

    virtual ~PreviewTimers() = default;
    // Starts the timer; no effect when it is on.
    virtual void start(Timer timer) = 0;
    virtual void stop(Timer timer) = 0;
    virtual bool isActive(Timer timer) const = 0;
};

class PreviewController : public QObject {
    Q_OBJECT
public:
    // The controls it drives, the sound service, the draft whose settings
    // and sound it plays, and the screen's twips per pixel. Until a strip is
    // loaded the controls' sizes stand for it.
    PreviewController(QScrollBar &frameSlider, PictureBox &stripView, PictureBox &frameView,
                      SoundService &sound, const GestureDraft &draft, double twipsPerPixel,
                      QObject *parent = nullptr);
    ~PreviewController() override;

    // Runs the timers on `timers` from now on instead of the Qt timers.
    void setTimers(PreviewTimers &timers);
    bool isActive(PreviewTimers::Timer timer) const;

    // Shows the strip in the strip view and fits the frame view and the
    // frame slider to frames `frameWidth` pixels wide. What was set before
    // an overflow stays set; the overflow throws MimeError(ErrOverflow).
    void loadStrip(const QPixmap &strip, double frameWidth);

    // Whether a test is on ("Done" showing), and whether the strip and the
    // slider are shown.
    bool testing() const { return testing_; }
    void setTesting(bool on) { testing_ = on; }
    void setStripShown(bool shown) { stripShown_ = shown; }

    // The start of a test, a press on the button face, and the ticks.
    void start();
    void replay();
    void forwardTick();
    void reverseTick();

    // Plays the draft's sound in the background, cutting any still playing,
    // when its file exists; a missing file is passed over without a word.
    void playSound();

    // The count of loop replays (within 16-bit signed values).
    int loopCount() const { return loopCount_; }
    void setLoopCount(int count);

    // The frame slider's position in twips, as the preview holds it.
    std::int16_t position() const { return position_; }

signals:
    // A frame was drawn into the frame view, from the given position.
    void frameDrawn(int position);

private:
    class QtTimers;

    PreviewState state() const;
    void run(PreviewActions (*rule)(PreviewState &));
    void onSliderChanged(int value);
    void drawFrame();
    int toPixels(double twips) const;

    QScrollBar &slider_;
    PictureBox &stripView_;
    PictureBox &frameView_;
    SoundService &sound_;
    const GestureDraft &draft_;
    double tpp_;

    QtTimers *qtTimers_ = nullptr;
    PreviewTimers *timers_ = nullptr;

    // The strip and the geometry the slider was fitted to.
    QPixmap strip_;
    double stripWidth_ = 0.0;     // twips
    float frameViewWidth_ = 0.0F; // twips, single precision
    std::int16_t largeChange_ = 0;
    std::int16_t maximum_ = 0;

    std::int16_t position_ = 0;
    std::int16_t loopCount_ = 0;
    bool testing_ = false;
    bool stripShown_ = false;
};

} // namespace mimecraft
