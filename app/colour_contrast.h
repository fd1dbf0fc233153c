// SPDX-License-Identifier: GPL-3.0-or-later
// Readable colours for the window's boxes under any palette: the contrast
// ratio of two colours as the Web Content Accessibility Guidelines measure it,
// and the text colour to use on a given background.
#pragma once

#include <QColor>

class QPalette;

namespace mimecraft {

// The least contrast between a box's text and its background (WCAG's level
// for body text).
inline constexpr double ReadableContrast = 4.5;

// Relative luminance of a colour: 0 for black, 1 for white.
double relativeLuminance(const QColor &colour);
// (L1 + 0.05) / (L2 + 0.05) with L1 the lighter: 1 for equal colours, 21
// for black on white.
double contrastRatio(const QColor &a, const QColor &b);
// Whether a palette draws dark text on light boxes (as the window's own box
// colours are made for).
bool isLightPalette(const QPalette &palette);
// `preferred` when it is readable on `background`; otherwise black or
// white, whichever contrasts more.
QColor readableTextOn(const QColor &background, const QColor &preferred);

} // namespace mimecraft
