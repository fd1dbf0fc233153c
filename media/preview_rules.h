// SPDX-License-Identifier: GPL-3.0-or-later
// The tick rules of the animation preview, free of any window: the forward
// timer (every 200 ms), the reverse timer (every 250 ms), the replay of the
// "Press to Test !" button face and the start of a test. Each rule
// reads and updates a PreviewState and returns, in order, what the window
// must do: set the scroll position, draw the frame, start or stop a timer,
// start the sound, move the focus. A whole test can so be played through
// without a clock or a window.
//
// Positions are the frame slider's values in twips: frame k lies at
// k x LC, the end of the strip at the scroll maximum M. Steps never leave the
// frame boundaries nor the range 0 to M: a forward step goes to the next
// frame boundary and stops on M when it would pass it, a reverse step goes to
// the previous boundary and stops on 0 when it would pass it. So a strip whose
// frame width lies between 12 and 13 pixels (maximum 0 while the forward timer
// still steps), or a position moved off a boundary by the user, still ends on
// the end frame and the end rules still fire.
#pragma once

#include <cstdint>
#include <vector>

namespace mimecraft {

// The preview's state: the frame slider, the strip it was fitted to, the
// timers, the loop count and the settings of the gesture being previewed.
struct PreviewState {
    std::int16_t position = 0;    // P, the frame slider's value
    std::int16_t maximum = 0;     // M, the slider's maximum
    std::int16_t largeChange = 0; // LC, one frame in twips
    double stripWidth = 0.0;      // PW, the strip's width in twips
    float frameViewWidth = 0.0F;  // FW, the frame view's width in twips
    double frameWidth = 0.0;      // w, the typed frame width in pixels

    bool forwardTimer = false;  // forward timer on
    bool reverseTimer = false;  // reverse timer on
    std::int16_t loopCount = 0; // replays made by the loop rule

    bool loop = false;        // the animation loops
    bool reverse = false;     // the animation runs back at its end
    bool oneTimeOnly = false; // the sound starts one time only

    bool animationNamed = false; // an animation file is named
    bool soundNamed = false;     // a sound file is named
    bool stripVisible = false;   // the strip is shown
    bool scrollVisible = false;  // the frame slider is shown
};

// What the window does, in the order given.
enum class PreviewStep {
    SetPosition,       // move the slider to position; a change of its value draws the frame
    DrawFrame,         // draw the frame at the current position
    StartForwardTimer, // turn the forward timer on (no effect when it is on)
    StopForwardTimer,
    StartReverseTimer, // turn the reverse timer on (no effect when it is on)
    StopReverseTimer,
    PlaySound,      // start the named sound, cutting any still playing, when its file exists
    FocusScrollBar, // move the input focus to the frame slider
};

struct PreviewAction {
    PreviewStep step;
    std::int16_t position = 0; // for SetPosition

    bool operator==(const PreviewAction &) const = default;
};

using PreviewActions = std::vector<PreviewAction>;

// Frame widths above this many pixels are animated.
inline constexpr double MinAnimatedFrameWidth = 12.0;

// N: the number of whole frames the strip holds, floor(PW / FW); 0 when the
// frame view has no width.
std::int64_t previewFrameCount(const PreviewState &state);

// True when the strip holds at least two whole frames, so that there is a
// frame to step to.
bool previewCanStep(const PreviewState &state);

// The start of a test once its checks have passed: frame 0 is shown, the
// sound starts, the forward timer starts when an animation is named with a
// frame width above 12 pixels, and the focus goes to the scroll bar when it
// is shown.
PreviewActions previewStart(PreviewState &state);

// A press on the button face: when a sound is named or the strip is shown, the focus goes
// to the scroll bar (when shown), the sound restarts, and with an animation
// the run starts again from frame 0 with the forward timer on. Otherwise
// nothing happens.
PreviewActions previewReplay(PreviewState &state);

// A tick of the forward timer: one frame forward, draw, end of strip, reverse, loop and loop
// limit, in that order.
PreviewActions previewForwardTick(PreviewState &state);

// A tick of the reverse timer: one frame back; at frame 0 the reverse timer stops.
PreviewActions previewReverseTick(PreviewState &state);

} // namespace mimecraft
