// SPDX-License-Identifier: GPL-3.0-or-later
// The "extract" command of mimecraft-cli.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace mimecraft::cli {

// mimecraft-cli extract FILE [-C DIR]: the gesture's pieces as files in DIR;
// the result is the exit status.
int commandExtract(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

} // namespace mimecraft::cli
