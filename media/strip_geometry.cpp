// Fitting the frame view and the frame scroll bar to an animation strip.
#include "strip_geometry.h"

#include <cmath>

#include "gesture/number.h"

namespace mimecraft {

StripGeometry stripGeometry(double stripWidthPixels, double twipsPerPixel,
                            double frameWidthPixels)
{
    StripGeometry g;
    // The frame view's width is a single-precision property.
    g.frameWidth = static_cast<float>(frameWidthPixels * twipsPerPixel);
    const double fw = g.frameWidth;
    g.largeChange = roundToInt16(fw);

    // Narrow frames are never stepped, so their strip needs no range (and a
    // frame width of 0, which a gesture file may hold, divides nothing).
    if (!(frameWidthPixels >= MinSteppedFrameWidth)) {
        g.maximum = 0;
        g.wholeFrames = 0;
        return g;
    }

    const double pw = stripWidthPixels * twipsPerPixel;
    const double frames = std::floor(pw / fw);
    g.maximum = roundToInt16(frames * fw - fw);
    g.wholeFrames = static_cast<std::int64_t>(frames);
    return g;
}

} // namespace mimecraft
