// SPDX-License-Identifier: GPL-3.0-or-later
// The "build" command of mimecraft-cli.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace mimecraft::cli {

// mimecraft-cli build OUT --tag TEXT --width N --animation FILE --button FILE
// [OPTIONS]: a gesture built from its pieces with the window's checks; the
// result is the exit status.
int commandBuild(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

} // namespace mimecraft::cli
