// The "strip" command of mimecraft-cli.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "media/gif_strip.h"

namespace mimecraft::cli {

// mimecraft-cli strip [OPTIONS] IN.gif OUT.gif: an animated GIF as a
// gesture's film strip; the result is the exit status.
int commandStrip(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

// Reads the animation at `in`, makes its strip and writes it to `gifPath`
// (replacing a file there only when `replace`); on success prints what was
// done and the frame width and returns ExitSuccess, otherwise reports on
// `err` and returns ExitFailure. The frame width is left in *frameWidth when
// given. Shared with the commands that make a gesture from its sources.
int convertStrip(const std::string &in, const std::string &gifPath, const StripOptions &options,
                 bool replace, std::ostream &out, std::ostream &err, int *frameWidth = nullptr);

} // namespace mimecraft::cli
