// SPDX-License-Identifier: GPL-3.0-or-later
// The "info" command of mimecraft-cli.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace mimecraft::cli {

// mimecraft-cli info FILE...: each gesture's tag line, options, values and
// piece sizes; the result is the exit status.
int commandInfo(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

} // namespace mimecraft::cli
