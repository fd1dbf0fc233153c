// SPDX-License-Identifier: GPL-3.0-or-later
// Scaling a picture by averaging the area each new pixel covers: the one rule
// the strip's frames, the button and the thumbnail are scaled by.
#pragma once

#include "gesture/picture.h"

namespace mimecraft {

// Which source pixels a new pixel gathers, and how much of each.
enum class ScaleFootprint {
    // The area the new pixel covers, each source pixel weighted by how much
    // of it lies inside; when enlarging, the pixel under the new pixel's
    // centre.
    Area,
    // Every source pixel the new pixel touches, each counted whole; when
    // enlarging, the pixel under its top left corner. The sums are whole
    // numbers, kept exactly, so they round the same either way of summing.
    WholePixels,
};

// How area sums are kept. The two ways round a mean that lies on a half (or
// on the half-opaque line) differently, so each picture keeps the way it was
// always made with.
enum class ScaleSums {
    // In single precision, the weights along each side in parts of the new
    // pixel (adding up to 1), each source row summed across and then weighted
    // by its part: quick over the many frames of a strip.
    RowsSingle,
    // In double precision, each source pixel weighted by its area inside the
    // new pixel (the product of its two parts) and added to the new pixel's
    // sums one by one.
    PixelsDouble,
};

// How a new pixel's opacity comes out of the opacity it covers.
enum class ScaleEdges {
    Hard, // opaque when at least half of what it covers is, otherwise transparent (Rgba{})
    Soft, // the opacity it covers, rounded (0: Rgba{})
};

struct AreaScale {
    ScaleFootprint footprint = ScaleFootprint::Area;
    ScaleSums sums = ScaleSums::RowsSingle;
    ScaleEdges edges = ScaleEdges::Hard;
};

// A rectangle of a picture's pixels.
struct PixelBox {
    int left = 0, top = 0, width = 0, height = 0;
};

// The pixels of `box` (inside `source`) scaled to width x height: colours
// averaged weighted by their opacity, so that no transparent colour bleeds
// into the edges, then rounded to the nearest whole value. Throws
// MimeError(ErrInvalidArgument) for a box outside the picture or a size
// below 1.
RgbaPicture scaledArea(const RgbaPicture &source, const PixelBox &box, int width, int height,
                       const AreaScale &rule);

// The same over the whole of `source`.
RgbaPicture scaledArea(const RgbaPicture &source, int width, int height, const AreaScale &rule);

} // namespace mimecraft
