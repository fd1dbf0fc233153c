// SPDX-License-Identifier: GPL-3.0-or-later
// The rules that tell whether a gesture file will load in the host: its
// layout, its pieces (button, animation strip, sound), its settings and the
// sizes the build allows. Each problem comes in words a user understands.
// Used by the command line's "check" and by anything that lists gestures.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace mimecraft {

// The kinds of problem, one per rule.
enum class ProblemKind {
    Unreadable,          // the file or folder can't be read
    NotGesture,          // no "VPAG0100" at the start
    TooBig,              // far larger than any gesture
    CutShort,            // the file ends inside a field or a piece
    TrailingBytes,       // bytes after the last piece
    UnknownFlags,        // flag bits above 0x10
    EmptyTagLine,        // the build requires a tag line
    TagLineTooLong,      // more than the build's MaxTagLineCharacters
    ButtonNotGif,        // the button doesn't decode as a GIF
    ButtonSize,          // the button isn't 20 x 20 pixels
    AnimationNotGif,     // the animation doesn't decode as a GIF
    AnimationTooBig,     // more bytes than the build allows
    StripTooLarge,       // wider or higher than a gesture's strip can be
    FrameWidthZero,      // frame width 0
    FrameWiderThanStrip, // frame width past the strip's width
    StripNotWholeFrames, // the strip's width isn't a multiple of the frame width
    LoopToPastEnd,       // loop-back frame past the last frame
    SoundFrameTooLate,   // sound start frame past the last frame
    SoundNotWav,         // the sound isn't a RIFF WAVE file
    SoundNotPcm,         // the sound isn't plain PCM, or lacks its format or data
    SoundLengthMismatch, // the RIFF length or the gesture's sound length field disagrees
    SoundTooBig,         // more bytes than the build allows
    LinkLoop,            // a folder link that leads back into its own path
};

struct GestureProblem {
    ProblemKind kind;
    std::string text; // e.g. "the button is 21 x 20 pixels, not 20 x 20"

    bool operator==(const GestureProblem &) const = default;
};

// A short stable name of the kind for scripts ("button-size", ...).
std::string_view problemCode(ProblemKind kind);

// True when the bytes begin with the gesture magic "VPAG0100".
bool hasGestureMagic(std::span<const std::uint8_t> bytes);

// Every problem of one gesture file's bytes, in the file's order: first the
// layout, then the flags and tag line, then button, animation and sound. An
// empty list means the gesture is sound. A fault that makes later fields
// unreadable ends the list there; a piece that is cut short is not examined
// further.
std::vector<GestureProblem> checkGesture(std::span<const std::uint8_t> bytes);

// The problem reported for a file with the magic that is larger than any
// gesture can be (more than MaxGestureFileLength bytes); it is not read.
GestureProblem tooBigProblem();

} // namespace mimecraft
