// SPDX-License-Identifier: GPL-3.0-or-later
// The commands of mimecraft-cli, callable in-process: results go to `out`,
// messages to `err`, and the result is the exit status.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "gesture/build.h"

namespace mimecraft::cli {

enum ExitStatus : int {
    ExitSuccess = 0,
    ExitFailure = 1, // a check or a file failed
    ExitUsage = 2,   // the command line itself is wrong
};

// The program's version, as set by the build.
const char *versionText();

// args are the arguments after the program name.
int runCli(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

// Prints the outcome of a build of `output` as the build command does; the
// result is the exit status.
int reportBuild(const BuildOutcome &outcome, const std::string &output, std::ostream &out,
                std::ostream &err);

// A message of the core (line breaks as CR LF) as terminal text.
std::string terminalText(const std::string &messageText);

} // namespace mimecraft::cli
