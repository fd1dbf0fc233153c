// The size total shown beside the size labels: a running estimate of the
// gesture being assembled, recomputed by UpdateSizeTotal after every change
// of a size label, a name box or the tag line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace mimecraft {

// What the total is made of, as the window shows it.
struct SizeTotalInputs {
    std::string_view animationSize;     // Label2: digits, or empty
    std::string_view soundSize;         // Label3
    std::string_view buttonSize;        // Label4
    bool soundNamed = false;            // Text2 holds a path
    std::int64_t tagLineCharacters = 0; // characters in Text4
};

// The word that starts the total label, followed by two blanks.
inline constexpr std::string_view SizeTotalPrefix = "Total  ";

// a + s + b + k + 2 x n in double precision: the three sizes read with the
// lenient number parse (empty text gives 0), k = 52 with a sound named and
// 48 without, n the tag line's characters (two bytes counted for each).
double sizeTotal(const SizeTotalInputs &inputs);

// The total as a plain decimal number: no leading blank, no thousands
// separator, no exponent, whole numbers without a decimal point, at most 15
// significant digits.
std::string formatTotalNumber(double total);

// The text of the total label: "Total  " followed by the number.
std::string sizeTotalText(const SizeTotalInputs &inputs);

} // namespace mimecraft
