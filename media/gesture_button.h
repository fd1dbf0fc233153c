// SPDX-License-Identifier: GPL-3.0-or-later
// Making a gesture's button from any picture: a GIF (its first frame) or a
// PNG, scaled to fit 20 x 20 pixels with its proportions kept, centred on
// transparency, as a GIF the build takes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "gesture/files.h"
#include "gesture/gesture_limits.h"
#include "gesture/picture.h"

namespace mimecraft {

// The largest picture file the button is made from.
inline constexpr std::size_t MaxButtonSourceBytes = std::size_t(64) << 20;

// Reads a picture: a GIF (the picture it shows first, composed as browsers
// compose its images; pixels it doesn't cover and its transparent colour are
// transparent) or a PNG (any colour type and depth, as straight red, green,
// blue and alpha). Throws MimeError(ErrInvalidArgument) with what is wrong in
// a user's words: not a GIF or PNG, a picture that doesn't decode, or one
// larger than SourcePictureBudget (refused before its pixels are allocated).
RgbaPicture readPicture(std::span<const std::uint8_t> bytes);

struct GestureButton {
    Bytes gif;     // the 20 x 20 GIF
    int width = 0; // the picture's size inside the button
    int height = 0;
    int sourceWidth = 0; // the visible part of the source that was scaled
    int sourceHeight = 0;
    int colours = 0;          // opaque colours in the button
    bool reduced = false;     // the colours were reduced to fit a GIF palette
    bool transparent = false; // some of the button is transparent
};

// The button made from a picture. The picture's fully transparent margins are
// left out; what remains is scaled to fit 20 x 20 with its proportions kept:
// a picture smaller than that is enlarged by the largest whole factor that
// fits (each pixel a square block, so pixel art stays crisp), a larger one is
// reduced by averaging the area each button pixel covers (alpha-weighted, so
// no transparent colour bleeds into the edges). The result is centred; pixels
// at least half covered are drawn, the rest are transparent. Up to 255
// colours (256 when nothing is transparent) keep their exact values; more are
// merged, the closest first, to that many.
// Throws MimeError(ErrInvalidArgument) when the picture has no visible pixel.
GestureButton makeGestureButton(const RgbaPicture &picture);

} // namespace mimecraft
