// SPDX-License-Identifier: GPL-3.0-or-later
// The "thumbnail" command of mimecraft-cli.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace mimecraft::cli {

// mimecraft-cli thumbnail IN.vpa OUT.png [-s SIZE]: the gesture's first frame
// with its button, as a PNG for file managers; the result is the exit status.
int commandThumbnail(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

} // namespace mimecraft::cli
