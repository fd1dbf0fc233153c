// SPDX-License-Identifier: GPL-3.0-or-later
// Times in the messages of clips and sounds.
#pragma once

#include <string>

namespace mimecraft {

// A time as the messages of clips and sounds give it: "2.50 s".
std::string secondsText(double seconds);

} // namespace mimecraft
