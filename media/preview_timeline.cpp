// SPDX-License-Identifier: GPL-3.0-or-later
// Playing the preview's tick rules through with two simulated timers.
#include "preview_timeline.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "gesture/errors.h"
#include "preview_rules.h"
#include "strip_geometry.h"

namespace mimecraft {

namespace {

// A window timer: on or off, when it fires next, and its place among timers
// due at the same moment (the one started or fired earlier goes first).
struct SimTimer {
    bool on = false;
    std::int64_t due = 0;
    std::uint64_t order = 0;
};

// No run of a strip that fits the scroll bar comes near this many ticks.
constexpr std::size_t MaxTicks = 4'000'000;

class Simulation {
public:
    explicit Simulation(PreviewState state)
        : state_(state)
    {}

    PreviewRun run()
    {
        apply(previewStart(state_));
        show();
        for (std::size_t ticks = 0; forward_.on || reverse_.on; ++ticks) {
            if (ticks >= MaxTicks)
                throw MimeError(ErrOverflow);
            const bool forwardFirst =
                forward_.on
                && (!reverse_.on || forward_.due < reverse_.due
                    || (forward_.due == reverse_.due && forward_.order < reverse_.order));
            SimTimer &timer = forwardFirst ? forward_ : reverse_;
            now_ = timer.due;
            // A timer that fires is due again one interval later.
            timer.due = now_ + (forwardFirst ? ForwardIntervalMs : ReverseIntervalMs);
            timer.order = ++orders_;
            apply(forwardFirst ? previewForwardTick(state_) : previewReverseTick(state_));
            show();
        }
        PreviewRun run;
        for (std::size_t i = 0; i < shown_.size(); ++i) {
            const std::int64_t until =
                i + 1 < shown_.size() ? shown_[i + 1].first : shown_[i].first;
            run.frames.push_back({shown_[i].second, until - shown_[i].first});
        }
        run.soundStartsMs = std::move(sounds_);
        return run;
    }

private:
    PreviewState state_;
    SimTimer forward_;
    SimTimer reverse_;
    std::uint64_t orders_ = 0;
    std::int64_t now_ = 0;
    std::vector<std::pair<std::int64_t, int>> shown_; // from when, which frame
    std::vector<std::int64_t> sounds_;                // when the sound starts

    void start(SimTimer &timer, int interval)
    {
        if (timer.on)
            return; // a running timer keeps its rhythm
        timer.on = true;
        timer.due = now_ + interval;
        timer.order = ++orders_;
    }

    void apply(const PreviewActions &actions)
    {
        for (const PreviewAction &action : actions) {
            switch (action.step) {
            case PreviewStep::StartForwardTimer: start(forward_, ForwardIntervalMs); break;
            case PreviewStep::StopForwardTimer: forward_.on = false; break;
            case PreviewStep::StartReverseTimer: start(reverse_, ReverseIntervalMs); break;
            case PreviewStep::StopReverseTimer: reverse_.on = false; break;
            case PreviewStep::PlaySound: sounds_.push_back(now_); break;
            default: break; // the position is in the state; the focus doesn't show
            }
        }
        state_.forwardTimer = forward_.on;
        state_.reverseTimer = reverse_.on;
    }

    // What the frame view shows once a handler has run: the frame at the
    // position. A frame replaced within the same moment never showed.
    void show()
    {
        const int lc = state_.largeChange;
        const int frame = lc > 0 ? std::max(0, state_.position / lc) : 0;
        if (!shown_.empty() && shown_.back().first == now_)
            shown_.pop_back();
        if (!shown_.empty() && shown_.back().second == frame)
            return;
        shown_.emplace_back(now_, frame);
    }
};

} // namespace

std::vector<ShownFrame> previewRun(const PreviewRunInputs &inputs)
{
    return previewRunWithSound(inputs).frames;
}

PreviewRun previewRunWithSound(const PreviewRunInputs &in)
{
    const StripGeometry fit =
        stripGeometry(in.stripWidthPixels, in.twipsPerPixel, in.frameWidthPixels);
    if (fit.error() != 0)
        throw MimeError(fit.error());

    // The controls as "Test !" finds them in a fresh window with the strip
    // loaded: the views shown, the timers off, the loop counter at 0.
    PreviewState s;
    s.position = 0;
    s.maximum = std::max<std::int16_t>(0, *fit.maximum);
    s.largeChange = *fit.largeChange;
    s.stripWidth = in.stripWidthPixels * in.twipsPerPixel;
    s.frameViewWidth = fit.frameWidth;
    s.frameWidth = in.frameWidthPixels;
    s.loop = in.loop;
    s.reverse = in.reverse;
    s.oneTimeOnly = in.oneTimeOnly;
    s.animationNamed = true;
    s.soundNamed = in.sound;
    s.stripVisible = true;
    s.scrollVisible = true;
    return Simulation(s).run();
}

} // namespace mimecraft
