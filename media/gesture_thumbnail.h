// SPDX-License-Identifier: GPL-3.0-or-later
// A gesture's picture for file managers: the first frame of its film strip
// with its button in the bottom right corner.
#pragma once

#include "gesture/gesture_file.h"
#include "gesture/picture.h"

namespace mimecraft {

// The largest thumbnail side drawn (a file manager's largest size).
inline constexpr int MaxThumbnailSize = 1024;

// The thumbnail of the gesture, at most `size` pixels wide and high: the
// strip's first frame (its first frame-width columns), enlarged by a whole
// factor when it is smaller than that and reduced by averaging when larger,
// with the button, scaled to two fifths of the picture's shorter side, drawn
// over its bottom right corner. Pixels of the strip's own transparent colour,
// and, when the gesture sets FlagTrans, of its red, green and blue colour,
// are transparent, as in the preview; so are the button's transparent pixels.
// Throws MimeError with a description in user words when the gesture can't
// be drawn: the animation or the button doesn't decode as a GIF, the frame
// width is 0, or `size` is outside 1 to MaxThumbnailSize.
RgbaPicture gestureThumbnail(const GestureView &gesture, int size);

} // namespace mimecraft
