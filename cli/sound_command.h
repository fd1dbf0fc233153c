// SPDX-License-Identifier: GPL-3.0-or-later
// The "sound" command of mimecraft-cli.
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "gesture/files.h"
#include "media/gesture_sound.h"

namespace mimecraft::cli {

// mimecraft-cli sound [OPTIONS] IN OUT.wav: any sound as a gesture's WAV;
// the result is the exit status.
int commandSound(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

// Reads the sound at `in` ("-": standard input), converts it and writes it
// to `wavPath` (replacing a file there only when `replace`; "-" writes it to
// `out`); on success prints what was chosen (not the file's name) on
// `report` and returns ExitSuccess, otherwise reports on `err` and returns
// ExitFailure.
int convertSound(const std::string &in, const std::string &wavPath, const SoundOptions &options,
                 bool replace, std::ostream &out, std::ostream &report, std::ostream &err);

// Reads the sound at `in` and converts it in memory: on success returns the
// WAV and sets `summary` to the lines that tell what was chosen; otherwise
// reports on `err` and returns nothing.
std::optional<Bytes> makeSoundWav(const std::string &in, const SoundOptions &options,
                                  std::string &summary, std::ostream &err);

// A time in seconds as typed: digits with at most one decimal point ("2",
// "1.25", ".5"), or minutes and seconds ("1:02.5"). Nothing else.
std::optional<double> parseSeconds(const std::string &text);

} // namespace mimecraft::cli
