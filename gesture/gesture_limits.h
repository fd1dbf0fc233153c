// SPDX-License-Identifier: GPL-3.0-or-later
// The gesture's limits: each number the gesture format, the build, the
// checker and the piece makers agree on, written once. The help texts and the
// manual page spell some of them out in words.
#pragma once

#include <cstddef>
#include <cstdint>

namespace mimecraft {

// The most characters of a tag line the window's box and the build take.
inline constexpr std::size_t MaxTagLineCharacters = 140;
// The longest tag line the file format can store (one byte per character).
inline constexpr std::size_t MaxStoredTagLineCharacters = 255;

// The largest animation or sound file the build takes.
inline constexpr std::size_t MaxMediaBytes = 65001;
// The size of an animation or a sound the host plays without a warning.
inline constexpr std::size_t SuggestedMediaBytes = 63000;
// The largest piece the file's 16-bit length fields can hold.
inline constexpr std::size_t MaxPieceLength = 65535;

// The button is a square picture of this many pixels a side.
inline constexpr int ButtonSide = 20;

// The frame width of the animation strip, in pixels.
inline constexpr int MinFrameWidth = 1;
inline constexpr int MaxFrameWidth = 255;

} // namespace mimecraft
