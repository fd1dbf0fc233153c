// SPDX-License-Identifier: GPL-3.0-or-later
// The "button" command of mimecraft-cli.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "media/gesture_button.h"

namespace mimecraft::cli {

// mimecraft-cli button [--force] IN OUT.gif: any GIF or PNG as a gesture's
// 20 x 20 button; the result is the exit status.
int commandButton(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

// Makes the button from `picture` (read from `in`, named in messages) in
// memory: on success returns the GIF and sets `summary` to the line that
// tells what was done; otherwise reports on `err` and returns nothing.
std::optional<Bytes> makeButtonGif(const RgbaPicture &picture, const std::string &in,
                                   std::string &summary, std::ostream &err);

// Makes the button from `picture` (read from `in`, named in messages) and
// writes it to `gifPath` (replacing a file there only when `replace`; "-"
// writes it to `out`); on success prints what was done (one line) on
// `report` and returns ExitSuccess, otherwise reports on `err` and returns
// ExitFailure.
int writeButton(const RgbaPicture &picture, const std::string &in, const std::string &gifPath,
                bool replace, std::ostream &out, std::ostream &report, std::ostream &err);

} // namespace mimecraft::cli
