// SPDX-License-Identifier: GPL-3.0-or-later
// mimecraft-cli's dispatcher: the command line read, the command of the table
// it names run in-process; results go to `out`, messages to `err`, and the
// result is the exit status.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace mimecraft::cli {

// The program's version, as set by the build.
const char *versionText();

// args are the arguments after the program name.
int runCli(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

} // namespace mimecraft::cli
