// SPDX-License-Identifier: GPL-3.0-or-later
// The size total: a running estimate of the gesture being assembled,
// recomputed by updateSizeTotal after every change of a file, its size or
// the tag line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mimecraft {

// What the total is made of: the sizes of the files taken (0 for none).
struct SizeTotalInputs {
    std::uint64_t animationSize = 0;
    std::uint64_t soundSize = 0;
    std::uint64_t buttonSize = 0;
    bool soundNamed = false;            // a sound file is named
    std::int64_t tagLineCharacters = 0; // characters in the tag line
};

// The word that starts the total, followed by two blanks.
inline constexpr std::string_view SizeTotalPrefix = "Total  ";

// a + s + b + k + 2 x n in double precision: the three sizes, k = 52 with a
// sound named and 48 without, n the tag line's characters (two bytes counted
// for each).
double sizeTotal(const SizeTotalInputs &inputs);

// The total as a plain decimal number: no leading blank, no thousands
// separator, no exponent, whole numbers without a decimal point, at most 15
// significant digits.
std::string formatTotalNumber(double total);

// The total as shown: "Total  " followed by the number.
std::string sizeTotalText(const SizeTotalInputs &inputs);

} // namespace mimecraft
