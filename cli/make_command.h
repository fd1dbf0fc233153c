// SPDX-License-Identifier: GPL-3.0-or-later
// The "make" command of mimecraft-cli.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace mimecraft::cli {

// mimecraft-cli make OUT.vpa --tag T --from ANIMATION [--sound AUDIO]
// [--button IMAGE] [OPTIONS]: a gesture made from an animated GIF, any sound
// and any picture; the result is the exit status.
int commandMake(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

} // namespace mimecraft::cli
