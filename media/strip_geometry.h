// How the frame view and the frame scroll bar are fitted to an animation
// strip: the strip is a row of equal frames, the frame view is one frame wide
// and one large change of the scroll bar moves it by exactly one frame.
// Widths are in twips; TPP is the screen's twips per pixel (15 at 96 dpi).
#pragma once

#include <cstdint>

namespace mimecraft {

// Frames narrower than this many pixels are not stepped through: the scroll
// maximum stays 0 for them.
inline constexpr double MinSteppedFrameWidth = 13.0;

struct StripGeometry {
    float frameWidth = 0.0F;        // FW: frame view width in twips (single precision)
    std::int16_t largeChange = 0;   // FW rounded, a half to the even neighbour
    std::int16_t maximum = 0;       // left edge of the last whole frame, (N - 1) x FW
    std::int64_t wholeFrames = 0;   // N = floor(PW / FW); 0 when frames are not stepped
};

// Fits the frame view and scroll bar to a strip stripWidthPixels wide for a
// frame width of frameWidthPixels (the typed number, unrounded). A strip
// narrower than one frame gives a maximum of minus one frame width.
// Throws MimeError(ErrOverflow) when the large change or the maximum doesn't
// fit a signed 16-bit scroll value.
StripGeometry stripGeometry(double stripWidthPixels, double twipsPerPixel,
                            double frameWidthPixels);

} // namespace mimecraft
