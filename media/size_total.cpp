// SPDX-License-Identifier: GPL-3.0-or-later
// The size total label's rule.
#include "size_total.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace mimecraft {

namespace {

constexpr double FixedBytesWithoutSound = 48.0;
constexpr double FixedBytesWithSound = 52.0;

} // namespace

double sizeTotal(const SizeTotalInputs &inputs)
{
    const double a = static_cast<double>(inputs.animationSize);
    const double s = static_cast<double>(inputs.soundSize);
    const double b = static_cast<double>(inputs.buttonSize);
    const double k = inputs.soundNamed ? FixedBytesWithSound : FixedBytesWithoutSound;
    const std::int64_t tagBytes = 2 * inputs.tagLineCharacters;
    return a + s + b + k + static_cast<double>(tagBytes);
}

std::string formatTotalNumber(double total)
{
    if (total == 0.0 || !std::isfinite(total)) {
        if (std::isnan(total))
            return "0";
        if (std::isinf(total))
            return total > 0 ? "inf" : "-inf";
        return "0"; // also for a negative zero
    }
    // Keep 15 significant digits (a double's reliable precision), then write
    // that value out in positional notation.
    char buffer[400];
#if defined(__cpp_lib_to_chars)
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, total, std::chars_format::general, 15);
    if (ec != std::errc())
        return "0";
    double rounded = total;
    std::from_chars(buffer, end, rounded);
    auto [fixedEnd, fixedEc] =
        std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed);
    if (fixedEc != std::errc())
        return "0";
    return std::string(buffer, fixedEnd);
#else
    // A C++ library without decimal to_chars (the browser build's, which
    // never leaves the "C" locale): the same 15 digits through printf, then
    // the fewest decimals that read back as the same value.
    std::snprintf(buffer, sizeof buffer, "%.15g", total);
    const double rounded = std::strtod(buffer, nullptr);
    for (int decimals = 0; decimals <= 340; ++decimals) {
        std::snprintf(buffer, sizeof buffer, "%.*f", decimals, rounded);
        if (std::strtod(buffer, nullptr) == rounded)
            break;
    }
    return buffer;
#endif
}

std::string sizeTotalText(const SizeTotalInputs &inputs)
{
    return std::string(SizeTotalPrefix) + formatTotalNumber(sizeTotal(inputs));
}

} // namespace mimecraft
