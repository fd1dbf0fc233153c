// SPDX-License-Identifier: GPL-3.0-or-later
// The window's offer to turn a clip (a video file, an animated PNG or WebP),
// chosen as the animation or dropped on the window, into the film strip a
// gesture needs: the question, with the part of the clip to take in two
// fields of its own, and the strip written as NAME-strip.gif beside the clip
// (with the clip's sound for the same part as NAME-sound.wav when no sound is
// chosen yet), or in the program folder when the clip's folder can't be
// written to.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gesture/message.h"

namespace mimecraft {

// The part of a clip the offer takes unless the user types another.
inline constexpr double OfferedClipSeconds = 10.0;

struct ClipOffer {
    std::string stripPath; // where the strip would be written
    std::string soundPath; // where its sound would be; empty when none is offered
    Message question;      // Yes/No
    // The start and the length of the part taken, as typed into the
    // question (seconds, or minutes and seconds).
    std::vector<MessageField> fields;
};

// What the offer for the clip at `clipPath` is: nullopt when the file is not
// a clip (a GIF, or a file of another kind: the window goes on as before);
// otherwise either the offer or, for a clip that can't be read (no video, a
// damaged stream), the message that says so. The clip's sound is offered
// when it has one and `soundChosen` is false.
struct ClipOfferOutcome {
    std::optional<ClipOffer> offer;
    std::optional<Message> fault;
};
std::optional<ClipOfferOutcome> clipOfferFor(const std::string &clipPath,
                                             const std::string &programFolder, bool soundChosen);

struct MadeClip {
    std::string stripPath;       // the strip written; empty when none was
    int frameWidth = 0;          // its frame width in pixels
    std::string soundPath;       // the sound written; empty when none was
    std::optional<Message> note; // what was done to fit, or why nothing was made
};

// Makes the strip (and the sound) of the offer for the part typed into the
// question's fields, and writes them through the safe write, replacing files
// of their names. A folder that turns out not to take them sends them to
// `programFolder`.
MadeClip makeOfferedClip(const std::string &clipPath, const ClipOffer &offer,
                         const std::string &programFolder);

} // namespace mimecraft
