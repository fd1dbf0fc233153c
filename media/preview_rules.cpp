// SPDX-License-Identifier: GPL-3.0-or-later
// The tick rules of the animation preview.
#include "preview_rules.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace mimecraft {

namespace {

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// The next frame boundary after P, stopping on M when it would pass it.
std::int16_t forwardTarget(const PreviewState &s)
{
    const std::int64_t lc = s.largeChange;
    std::int64_t next = (floorDiv(s.position, lc) + 1) * lc;
    if (next > s.maximum)
        next = s.maximum;
    if (next < 0)
        next = 0;
    return static_cast<std::int16_t>(next);
}

// The frame boundary before P, stopping on 0 when it would pass it.
std::int16_t reverseTarget(const PreviewState &s)
{
    const std::int64_t lc = s.largeChange;
    std::int64_t previous = floorDiv(static_cast<std::int64_t>(s.position) - 1, lc) * lc;
    if (previous < 0)
        previous = 0;
    if (previous > s.maximum && s.maximum >= 0)
        previous = s.maximum;
    return static_cast<std::int16_t>(previous);
}

// Sets P. The scroll bar's change event draws the frame when the value
// changes; returns whether it did.
bool setPosition(PreviewState &s, PreviewActions &out, std::int16_t p)
{
    out.push_back({PreviewStep::SetPosition, p});
    const bool changed = s.position != p;
    s.position = p;
    return changed;
}

void setForwardTimer(PreviewState &s, PreviewActions &out, bool on)
{
    s.forwardTimer = on;
    out.push_back({on ? PreviewStep::StartForwardTimer : PreviewStep::StopForwardTimer});
}

void setReverseTimer(PreviewState &s, PreviewActions &out, bool on)
{
    s.reverseTimer = on;
    out.push_back({on ? PreviewStep::StartReverseTimer : PreviewStep::StopReverseTimer});
}

void replayInto(PreviewState &s, PreviewActions &out)
{
    if (!s.soundNamed && !s.stripVisible)
        return;
    if (s.scrollVisible)
        out.push_back({PreviewStep::FocusScrollBar});
    if (s.soundNamed)
        out.push_back({PreviewStep::PlaySound});
    if (s.animationNamed) {
        setPosition(s, out, 0);
        setForwardTimer(s, out, true);
    }
}

} // namespace

std::int64_t previewFrameCount(const PreviewState &state)
{
    const double fw = state.frameViewWidth;
    if (!(fw > 0.0) || !(state.stripWidth > 0.0))
        return 0;
    const double n = std::floor(state.stripWidth / fw);
    if (n >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int64_t>(n);
}

bool previewCanStep(const PreviewState &state)
{
    // A strip of exactly two frames has a frame to step to as well.
    return state.largeChange > 0 && previewFrameCount(state) >= 2;
}

PreviewActions previewStart(PreviewState &state)
{
    PreviewActions out;
    if (!setPosition(state, out, 0))
        out.push_back({PreviewStep::DrawFrame});
    if (state.soundNamed)
        out.push_back({PreviewStep::PlaySound});
    if (state.animationNamed && state.frameWidth > MinAnimatedFrameWidth)
        setForwardTimer(state, out, true);
    if (state.scrollVisible)
        out.push_back({PreviewStep::FocusScrollBar});
    return out;
}

PreviewActions previewReplay(PreviewState &state)
{
    PreviewActions out;
    replayInto(state, out);
    return out;
}

PreviewActions previewForwardTick(PreviewState &state)
{
    PreviewActions out;
    const std::int64_t frames = previewFrameCount(state);

    // Step, then draw: a changed position has drawn itself already.
    bool drawn = false;
    if (previewCanStep(state) && state.frameWidth > MinAnimatedFrameWidth)
        drawn = setPosition(state, out, forwardTarget(state));
    if (!drawn)
        out.push_back({PreviewStep::DrawFrame});

    // End of strip, and the reverse run from there.
    if (state.position == state.maximum)
        setForwardTimer(state, out, false);
    if (state.position == state.maximum && state.reverse)
        setReverseTimer(state, out, true);

    // Loop: replay from frame 0, counting the replays.
    if (state.loop && !state.forwardTimer && !state.oneTimeOnly && frames > state.loopCount) {
        replayInto(state, out);
        if (state.loopCount < std::numeric_limits<std::int16_t>::max())
            ++state.loopCount;
    }

    // Loop limit: the last run has ended.
    if (frames == state.loopCount && state.position == state.maximum) {
        setForwardTimer(state, out, false);
        state.loopCount = 0;
    }
    return out;
}

PreviewActions previewReverseTick(PreviewState &state)
{
    PreviewActions out;
    bool drawn = false;
    if (previewCanStep(state) && state.position != 0)
        drawn = setPosition(state, out, reverseTarget(state));
    if (state.position == 0)
        setReverseTimer(state, out, false);
    else if (!drawn)
        out.push_back({PreviewStep::DrawFrame});
    return out;
}

} // namespace mimecraft
