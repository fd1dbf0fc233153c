// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/time_text.h"

#include <cstdio>

namespace mimecraft {

std::string secondsText(double seconds)
{
    char text[32];
    // Rounded to two decimals: 2.499 gives "2.50 s", and 3 gives "3.00 s".
    std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

} // namespace mimecraft
