// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's font choice, kept between starts in the program folder.
// Finding the largest font in which every caption fits tries several sizes,
// and each one tried costs loading it; the choice made once is kept with
// everything it was made from (the key), and taken again while the key is
// the same.
#pragma once

#include <optional>

#include <QString>

namespace mimecraft {

inline constexpr const char *FontFitFileName = "window-font.txt";

// The font chosen for the window: its point size and stretch, on the
// window's own font.
struct FittedFont {
    double pointSize = 0;
    int stretch = 0;
};

// The choice kept at `path` for `key`; none without a file, for another key
// or when the file is not one of ours.
std::optional<FittedFont> readFittedFont(const QString &path, const QString &key);

// Keeps `font` as the choice for `key` at `path`. A cache: written whole,
// without waiting for the disk; a failure is ignored (the next start
// chooses again).
void writeFittedFont(const QString &path, const QString &key, const FittedFont &font);

} // namespace mimecraft
