// A gesture as a standard animated GIF that plays the way the preview does:
// the frames of its film strip in the preview's order and timing, with its
// transparent colour left undrawn.
#pragma once

#include <cstdint>

#include "gesture/files.h"
#include "gesture/gesture_file.h"

namespace mimecraft {

// The most pixels the frames of one animated GIF may add up to.
inline constexpr std::uint64_t MaxAnimationPixels = std::uint64_t(1) << 26;

// The animated GIF of the gesture. Its screen is one frame: the frame width
// by the strip's height. Pixels of the strip's own transparent colour, and,
// when the gesture sets FlagTrans, pixels of its red, green and blue colour,
// are transparent. The GIF plays once and rests on the frame the preview
// rests on. Throws MimeError with a description in user words: 50003 when
// the animation doesn't decode as a GIF, 5 when the frame width is 0, 6 when
// the strip is too long for the preview or the result too large.
Bytes animateGesture(const GestureFile &gesture);

} // namespace mimecraft
