// SPDX-License-Identifier: GPL-3.0-or-later
// The "check" command of mimecraft-cli.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace mimecraft::cli {

// mimecraft-cli check [--json] [--jobs N] PATH...: every problem of the
// gestures named or found in the folders named, one line each; the result is
// the exit status (0 all sound, 1 problems found, 2 usage).
int commandCheck(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

} // namespace mimecraft::cli
