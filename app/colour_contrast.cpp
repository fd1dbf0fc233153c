// SPDX-License-Identifier: GPL-3.0-or-later
// Contrast of colours, for boxes whose background the window sets itself.
#include "app/colour_contrast.h"

#include <QPalette>

#include <algorithm>
#include <cmath>

namespace mimecraft {

namespace {

// Turns an sRGB channel in 0..1 into linear light: 0.5 gives ((0.5 + 0.055) / 1.055)^2.4, about
// 0.214; small values take the straight segment.
double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

} // namespace

double relativeLuminance(const QColor &colour)
{
    const QColor c = colour.toRgb();
    // The weights sum to 1, so white gives exactly 1 and black 0.
    return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    // The 0.05 keeps black from dividing by zero: white against black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool isLightPalette(const QPalette &palette)
{
    // Light when the base is at least as luminous as the text; equal colours count as light.
    return relativeLuminance(palette.color(QPalette::Active, QPalette::Base))
           >= relativeLuminance(palette.color(QPalette::Active, QPalette::Text));
}

QColor readableTextOn(const QColor &background, const QColor &preferred)
{
    if (contrastRatio(preferred, background) >= ReadableContrast)
        return preferred;
    const QColor black(0, 0, 0), white(255, 255, 255);
    // A tie goes to black.
    return contrastRatio(black, background) >= contrastRatio(white, background) ? black : white;
}

} // namespace mimecraft
