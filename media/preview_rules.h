// The tick rules of the animation preview, free of any window: the forward
// timer (Timer1, every 200 ms), the reverse timer (Timer2, every 250 ms), the
// replay of the "Press to Test !" button and the start of a test. Each rule
// reads and updates a PreviewState and returns, in order, what the window
// must do: set the scroll position, draw the frame, start or stop a timer,
// start the sound, move the focus. A whole test can so be played through
// without a clock or a window.
//
// Positions are the frame scroll bar's values in twips: frame k lies at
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

// The preview's state as the window's controls hold it.
struct PreviewState {
    std::int16_t position = 0;    // P, HScroll1's value
    std::int16_t maximum = 0;     // M, HScroll1's maximum
    std::int16_t largeChange = 0; // LC, one frame in twips
    double stripWidth = 0.0;      // PW, the strip view's width in twips
    float frameViewWidth = 0.0F;  // FW, the frame view's width in twips
    double frameWidth = 0.0;      // w, the typed frame width in pixels

    bool timer1 = false;        // forward timer on
    bool timer2 = false;        // reverse timer on
    std::int16_t loopCount = 0; // replays made by the loop rule

    bool loop = false;        // chkLoop set
    bool reverse = false;     // chkReverse set
    bool oneTimeOnly = false; // chkOneTimeOnly set

    bool animationNamed = false; // Text1 not empty
    bool soundNamed = false;     // Text2 not empty
    bool stripVisible = false;   // Picture1 shown
    bool scrollVisible = false;  // HScroll1 shown
};

// What the window does, in the order given.
enum class PreviewStep {
    SetPosition, // HScroll1 := position; its change event draws the frame when the value changes
    DrawFrame,   // draw the frame at the current position (HScroll1_Change)
    StartTimer1, // turn the forward timer on (no effect when it is on)
    StopTimer1,
    StartTimer2, // turn the reverse timer on (no effect when it is on)
    StopTimer2,
    PlaySound,      // start the named sound, cutting any still playing, when its file exists
    FocusScrollBar, // move the input focus to HScroll1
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

// Command6_Click: when a sound is named or the strip is shown, the focus goes
// to the scroll bar (when shown), the sound restarts, and with an animation
// the run starts again from frame 0 with the forward timer on. Otherwise
// nothing happens.
PreviewActions previewReplay(PreviewState &state);

// Timer1_Timer: one frame forward, draw, end of strip, reverse, loop and loop
// limit, in that order.
PreviewActions previewForwardTick(PreviewState &state);

// Timer2_Timer: one frame back; at frame 0 the reverse timer stops.
PreviewActions previewReverseTick(PreviewState &state);

} // namespace mimecraft
