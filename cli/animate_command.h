// SPDX-License-Identifier: GPL-3.0-or-later
// The "animate" command of mimecraft-cli.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace mimecraft::cli {

// mimecraft-cli animate [--force] IN.vpa OUT.gif: the gesture as an animated
// GIF that plays the way the preview does; the result is the exit status.
int commandAnimate(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

} // namespace mimecraft::cli
