// SPDX-License-Identifier: GPL-3.0-or-later
// A whole preview run played through without a clock: the preview's own tick
// rules (forward every 200 ms, back every 250 ms when it reverses, the loop
// replays) driven by simulated timers, giving which frame shows and for how
// long, from the start of "Test !" until the preview comes to rest.
#pragma once

#include <cstdint>
#include <vector>

namespace mimecraft {

// The preview's intervals in milliseconds.
inline constexpr int ForwardIntervalMs = 200;
inline constexpr int ReverseIntervalMs = 250;

struct PreviewRunInputs {
    int stripWidthPixels = 0;  // the animation picture's width
    int frameWidthPixels = 0;  // AnWidth
    bool loop = false;         // FlagLoop
    bool reverse = false;      // FlagReverse
    bool oneTimeOnly = false;  // FlagOneTimeOnly
    bool sound = false;        // a sound is named
    double twipsPerPixel = 15; // the screen's (15 at 96 dpi)
};

// One frame on show: frames count from 0; durationMs 0 for the last one, on
// which the preview rests.
struct ShownFrame {
    int frame = 0;
    std::int64_t durationMs = 0;

    bool operator==(const ShownFrame &) const = default;
};

// The frames the preview shows, in order, a frame shown for no time left
// out (a replay that sets the position back within the same tick), and
// neighbours showing the same frame merged. A fresh window's loop counter
// (0) is assumed. Throws MimeError(ErrOverflow) when the strip is too long
// for the frame scroll bar, as loading it into the window does.
std::vector<ShownFrame> previewRun(const PreviewRunInputs &inputs);

// The same run with the moments the sound starts (cutting any still playing),
// in milliseconds from the start of "Test !": at the start and at each
// replay, as the preview's rules start it; none without a sound.
struct PreviewRun {
    std::vector<ShownFrame> frames;
    std::vector<std::int64_t> soundStartsMs;
};
PreviewRun previewRunWithSound(const PreviewRunInputs &inputs);

} // namespace mimecraft
