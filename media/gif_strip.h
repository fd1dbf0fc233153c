// SPDX-License-Identifier: GPL-3.0-or-later
// Film strips: the frames of an animated GIF, composed as a browser shows
// them (gif_frames.h), laid side by side into one single-image GIF with one
// palette, the form a gesture's animation takes. When the frames together
// hold at most 256 colours every pixel keeps its exact colour; otherwise the
// colours are chosen by libimagequant. Transparent pixels stay transparent.
// By default the strip is fitted to a size bound and to the preview's frame
// scroll bar, saying what was done to fit it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "gesture/build.h"
#include "gesture/files.h"
#include "gesture/gesture_limits.h"
#include "gesture/gif_codec.h"
#include "gesture/gif_reader.h"
#include "media/gif_frames.h"

namespace mimecraft {

// The most bytes a gesture's animation may hold.
inline constexpr std::uint64_t MaxStripBytes = MaxMediaBytes;
// The widest frame a gesture can name (its frame width is one byte).
inline constexpr int MaxStripFrameWidth = 255;

struct StripOptions {
    int firstFrame = 1;                     // 1-based, inclusive
    int lastFrame = 0;                      // 0: the last frame
    int every = 1;                          // every Nth frame of those
    int height = 0;                         // frame height in pixels; 0: keep
    std::uint64_t maxBytes = MaxStripBytes; // the largest GIF to make
    bool fit = true;                        // false: refuse what doesn't fit
};

// What would make a strip of frames that were refused.
enum class StripRemedy {
    None,                 // nothing to suggest
    LowerHeight,          // frames of fittingHeight pixels high or less
    FewerOrSmallerFrames, // fewer frames, or frames less high
    FewerSmallerOrFitted, // fewer frames, frames less high, or fitting the strip
    SmallerFrames,        // frames less high
};

struct StripResult {
    std::optional<Bytes> gif; // the single-image strip GIF; nullopt when refused
    int frameWidth = 0, frameHeight = 0, frameCount = 0;
    int colours = 0;           // palette entries used, a transparent one included
    bool exactColours = false; // every pixel kept its colour (frames not scaled)
    // The palette colour of the transparent pixels, chosen among colours no
    // other pixel has (a gesture's transparent colour can name it); empty
    // when the strip has no transparent pixel.
    std::optional<Rgb> transparentColour;
    std::vector<std::string> steps;         // what fitting did, in a user's words
    std::string problem;                    // when refused: what is wrong, in a user's words
    StripRemedy remedy = StripRemedy::None; // when refused: what would make a strip
    int fittingHeight = 0;                  // the frame height LowerHeight names
};

// Frame count of an animation as browsers show it (0 when it does not decode).
int animationFrameCount(std::span<const std::uint8_t> gif);

// Makes the strip. Refused (problem set) when the GIF doesn't decode, the
// options name no frame, a frame would be wider than MaxStripFrameWidth, or
// (with fit off) the strip is larger than maxBytes or too long for the frame
// scroll bar.
StripResult makeStrip(std::span<const std::uint8_t> gif, const StripOptions &options);

// What a strip that was made is, in a user's words: "Made a strip of N frames
// of W x H pixels in C colours: B bytes." (", every pixel as it was" before
// the colon when the colours are exact).
std::string stripSummary(const StripResult &strip);

// The same from frames already composed, all of one size (a clip's frames
// sampled at the host's pace); the options count them from 1 as well.
StripResult makeStripFromFrames(std::vector<RgbaPicture> frames, const StripOptions &options);

// A gesture made in one step from an animation takes its strip's transparent
// colour as its own, unless a transparent colour was given (the option
// checked, or a component typed). Returns true when the colour was taken.
bool takeStripTransparency(const StripResult &strip, GestureForm &form);

// A picture scaled to width x height as the strip's frames are: colours
// averaged over the area each new pixel covers, weighted by opacity.
RgbaPicture scaledPicture(const RgbaPicture &picture, int width, int height);

} // namespace mimecraft
