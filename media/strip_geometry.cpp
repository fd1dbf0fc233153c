// SPDX-License-Identifier: GPL-3.0-or-later
// Fitting the frame view and the frame scroll bar to an animation strip.
#include "strip_geometry.h"

#include <cmath>

#include "gesture/errors.h"
#include "gesture/number.h"

namespace mimecraft {

namespace {

std::optional<std::int16_t> scrollValue(double value)
{
    try {
        return roundToInt16(value);
    } catch (const MimeError &) {
        return std::nullopt;
    }
}

} // namespace

int StripGeometry::error() const
{
    return largeChange && maximum ? 0 : int(ErrOverflow);
}

StripGeometry stripGeometry(double stripWidthPixels, double twipsPerPixel, double frameWidthPixels)
{
    StripGeometry g;
    // The frame view's width is a single-precision property.
    g.frameWidth = static_cast<float>(frameWidthPixels * twipsPerPixel);
    const double fw = g.frameWidth;
    g.largeChange = scrollValue(fw);
    if (!g.largeChange)
        return g;

    // A frame width of 0, which a gesture file may hold, divides nothing:
    // such a strip has no frames to step through.
    if (!(fw > 0.0)) {
        g.maximum = 0;
        return g;
    }

    // The maximum must fit the scroll bar whatever the frame width; only
    // then are narrow frames, which are never stepped, given a maximum of 0.
    const double pw = stripWidthPixels * twipsPerPixel;
    const double frames = std::floor(pw / fw);
    g.maximum = scrollValue(frames * fw - fw);
    if (!g.maximum)
        return g;
    g.wholeFrames = static_cast<std::int64_t>(frames);
    if (frameWidthPixels < MinSteppedFrameWidth)
        g.maximum = 0;
    return g;
}

} // namespace mimecraft
