// SPDX-License-Identifier: GPL-3.0-or-later
// How the frame view and the frame scroll bar are fitted to an animation
// strip: the strip is a row of equal frames, the frame view is one frame wide
// and one large change of the scroll bar moves it by exactly one frame.
// Widths are in twips; TPP is the screen's twips per pixel (15 at 96 dpi).
#pragma once

#include <cstdint>
#include <optional>

namespace mimecraft {

// Frames narrower than this many pixels are not stepped through: the scroll
// maximum stays 0 for them.
inline constexpr double MinSteppedFrameWidth = 13.0;

struct StripGeometry {
    // FW: the frame view's width in twips (a single-precision value).
    float frameWidth = 0.0F;
    // FW rounded, a half to the even neighbour; empty when it doesn't fit a
    // signed 16-bit scroll value (an overflow, error 6).
    std::optional<std::int16_t> largeChange;
    // The left edge of the last whole frame, (N - 1) x FW, rounded the same
    // way; empty on overflow (or when the large change already overflowed).
    std::optional<std::int16_t> maximum;
    // N = floor(PW / FW); 0 for a frame width of 0 or on overflow.
    std::int64_t wholeFrames = 0;

    // 0 when everything fits, otherwise the error number (6, overflow).
    int error() const;
};

// Fits the frame view and scroll bar to a strip stripWidthPixels wide for a
// frame width of frameWidthPixels (the typed number, unrounded). A strip
// narrower than one frame gives a maximum of minus one frame width; frames
// under 13 pixels give a maximum of 0, once (N - 1) x FW has been found to
// fit the scroll bar: a strip too long for it overflows at any frame width.
StripGeometry stripGeometry(double stripWidthPixels, double twipsPerPixel, double frameWidthPixels);

} // namespace mimecraft
