// SPDX-License-Identifier: GPL-3.0-or-later
// The "strip" command of mimecraft-cli.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "media/clip_reader.h"
#include "media/gif_strip.h"

namespace mimecraft::cli {

// The part of a clip to take, and whether a GIF is taken by its own time.
struct ClipChoice {
    ClipRange range;
    bool timed = false; // a GIF sampled by its delays rather than one frame per image
};

// mimecraft-cli strip [OPTIONS] IN.gif OUT.gif: an animated GIF as a
// gesture's film strip; the result is the exit status.
int commandStrip(const std::vector<std::string> &args, std::ostream &out, std::ostream &err);

// A strip made from a clip (anything but a GIF taken one frame per image).
struct ClipStrip {
    StripResult strip;
    RgbaPicture firstFrame; // the first frame taken, at the size it was sampled
    bool hasSound = false;
};

// Whether the file at `in` is read as a clip: it is not a GIF, or the choice
// asks for a GIF's own time (timed). False also when the file can't be read
// (the GIF path then reports it).
bool readsAsClip(const std::string &in, const ClipChoice &choice);

// Samples the clip at `in` and makes its strip; prints what was taken. A
// fault is reported on `err` with the file's name, and gives nullopt.
std::optional<ClipStrip> stripFromClip(const std::string &in, const StripOptions &options,
                                       const ClipChoice &choice, std::ostream &out,
                                       std::ostream &err);

// What is wrong with a strip that was refused, with the options that would
// make one.
std::string stripRefusalText(const StripResult &strip);

// Says how much faster or slower a gesture of one frame per image plays than
// the GIF itself, when it does, and how to keep its pace.
void reportGifPace(std::span<const std::uint8_t> gif, const StripOptions &options,
                   const StripResult &strip, std::ostream &out);

// Reads the value of --start or --duration (`name`) into `range`; the
// mistake, when it isn't a time (or a duration of 0), in a user's words.
std::optional<std::string> parseClipTime(const std::string &name, const std::string &value,
                                         ClipRange &range);

} // namespace mimecraft::cli
