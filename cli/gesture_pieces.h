// SPDX-License-Identifier: GPL-3.0-or-later
// Taking a gesture apart for the command line: the files its pieces go to and
// the text that describes it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gesture/gesture_file.h"

namespace mimecraft::cli {

inline constexpr const char *ButtonFileName = "button.gif";
inline constexpr const char *AnimationFileName = "animation.gif";
inline constexpr const char *SoundFileName = "sound.wav";

// One file to write: a fixed name (never a name taken from the gesture) and
// the bytes of one piece.
struct PieceFile {
    std::string name;
    std::span<const std::uint8_t> bytes;
};

// The files a gesture is taken apart into, in writing order: the button, the
// animation and, when FlagSound is set, the sound. The spans are the view's.
std::vector<PieceFile> pieceFiles(const GestureView &gesture);

// Writes the piece files into `dir` (which must exist) as one step: each one
// replaces the directory entry of its name (a link standing there is
// replaced, never written through), and when any of them fails, `dir` is left
// as it was. Returns the paths written. Throws MimeError naming the piece's
// file.
std::vector<std::string> writePieceFiles(const GestureView &gesture, const std::string &dir);

// "Loop, Reverse, Transparent, Sound, OneTimeOnly" for the bits that are set,
// and any other bits as one hexadecimal value ("0xE0"); "none" for 0.
std::string flagNames(GestureFlags flags);

// True for a character that changes how a terminal shows the text around
// it instead of showing itself: the controls C0, DEL and C1, the marks,
// embeddings, overrides and isolates that change the direction of the text,
// and the line and paragraph separators.
bool isLayoutControl(char32_t character);

// Text that is safe to print on a terminal: the controls of C0, DEL and C1
// are shown as \xNN, the other layout controls (isLayoutControl) as \uNNNN,
// and a backslash as "\\"; everything else is unchanged.
std::string printableText(std::string_view utf8);

// The lines shown by "info": tag line (between double quotes), flags, the six
// values and the piece sizes, each line ending in '\n'.
std::string describeGesture(const GestureView &gesture);

} // namespace mimecraft::cli
