// SPDX-License-Identifier: GPL-3.0-or-later
// A gesture as a standard animated GIF that plays the way the preview does:
// the frames of its film strip in the preview's order and timing, with its
// transparent colour left undrawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gesture/files.h"
#include "gesture/gesture_file.h"

namespace mimecraft {

// The most images one animated GIF holds, and the most pixels they add up to.
inline constexpr std::size_t MaxAnimationImages = 1000;
inline constexpr std::uint64_t MaxAnimationPixels = std::uint64_t(1) << 24;

struct GestureAnimation {
    Bytes gif;
    // What was done to keep the GIF within MaxAnimationImages and
    // MaxAnimationPixels, in a user's words; empty when nothing was.
    std::vector<std::string> notes;
};

// The animated GIF of the gesture. Its screen is one frame: the frame width
// by the strip's height. Pixels of the strip's own transparent colour, and,
// when the gesture sets FlagTrans, pixels of its red, green and blue colour,
// are transparent. The GIF plays once and rests on the frame the preview
// rests on. A run longer than the bounds that replays a stretch of frames
// over and over (the loop rule) gives that stretch once, after the frames
// before it, as a GIF that plays over and over. Throws MimeError with a
// description in user words: 50003 when the animation doesn't decode as a
// GIF within GesturePictureBudget, 5 when the frame width is 0, 6 when the
// strip is too long for the preview or the GIF still too large.
GestureAnimation animateGesture(const GestureFile &gesture);

} // namespace mimecraft
