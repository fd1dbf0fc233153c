// SPDX-License-Identifier: GPL-3.0-or-later
// The window's offer to turn an animated GIF, chosen as the animation, into
// the film strip a gesture needs: the question, and the strip written as
// NAME-strip.gif beside the GIF (or in the program folder when the GIF's
// folder can't be written to).
#pragma once

#include <optional>
#include <string>

#include "gesture/message.h"

namespace mimecraft {

// The largest GIF the offer reads.
inline constexpr std::size_t MaxOfferedAnimationBytes = std::size_t(64) << 20;

struct StripOffer {
    int frames = 0;
    std::string stripPath; // where the strip would be written
    Message question;      // Yes/No
};

// The offer for the GIF at `animationPath`: nullopt when it is not a GIF of
// more than one frame (or can't be read or decoded: the window then goes on
// as before). The strip goes beside the GIF when its folder can be written
// to, otherwise into `programFolder`.
std::optional<StripOffer> stripOfferFor(const std::string &animationPath,
                                        const std::string &programFolder);

struct MadeStrip {
    std::string path;            // the strip written; empty when none was
    int frameWidth = 0;          // its frame width in pixels
    std::optional<Message> note; // what fitting did, or why no strip was made
};

// Makes the strip of the offer (fitted to the build's limits as the strip
// command does; frames wider than a gesture's frame width can name are first
// scaled down to fit it) and writes it through the safe write, replacing a
// file of its name (which the question names). A folder that turns out not
// to take it sends it to `programFolder`.
MadeStrip makeOfferedStrip(const std::string &animationPath, const StripOffer &offer,
                           const std::string &programFolder);

} // namespace mimecraft
