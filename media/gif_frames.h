// SPDX-License-Identifier: GPL-3.0-or-later
// The frames of an animated GIF as a browser shows them: each image of the
// file drawn over what the ones before it left on the logical screen, after
// the previous image's disposal (0 and 1 keep it, 2 clears its area to
// transparent, 3 puts back what was under it), at its offset, clipped to the
// screen, with its own palette and transparent colour. The screen starts
// transparent; the background colour of the file is not drawn (browsers
// don't draw it either). A palette index past the end of the palette draws
// opaque black.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "gesture/gif_reader.h"
#include "gesture/picture.h"

namespace mimecraft {

// The most pixels the frames of one animation may hold together when they
// are all kept at once (frames x screen pixels); see composeGifFrames.
inline constexpr std::uint64_t MaxComposedPixels = MaxPicturePixels;

// Composes the frames of a GIF one at a time on one canvas: memory is the
// canvas (at most the screen, which the reader bounds) plus the area an image
// of disposal 3 covers, whatever the number of frames. The images of a stream
// from indexGif are decoded one at a time into one buffer as they are drawn.
class GifFrameComposer {
public:
    // The canvas is the screen's left `columns` columns (all of them when the
    // screen is narrower): what lies right of them is never drawn.
    explicit GifFrameComposer(const GifStream &stream, int columns = 65535);

    std::size_t frameCount() const { return stream_.images.size(); }
    // How many frames have been composed so far.
    std::size_t composed() const { return next_; }
    // Composes the next frame and returns the canvas as it then shows; the
    // reference stays valid until the next call. Only while composed() <
    // frameCount().
    const RgbaPicture &next();
    // The canvas as the last frame left it, handed over rather than copied;
    // the composer is done with then.
    RgbaPicture takeCanvas() { return std::move(canvas_); }

private:
    const GifStream &stream_;
    RgbaPicture canvas_;
    std::size_t next_ = 0;
    // What the previous image's disposal needs: its clipped area and, for
    // disposal 3, the pixels it covered before it was drawn.
    int disposal_ = 0;
    int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    std::vector<Rgba> saved_;
    std::vector<std::uint8_t> decoded_; // the image being drawn, from an indexed stream
};

struct GifFramesResult {
    std::vector<RgbaPicture> frames; // empty when refused
    std::string problem;             // when refused: what is wrong, in a user's words
};

// Every frame of a GIF, composed. Refuses a GIF that doesn't decode, and one
// whose frames together would hold more than MaxComposedPixels pixels
// (before composing anything).
GifFramesResult composeGifFrames(std::span<const std::uint8_t> gif);

// The picture a GIF shows before its animation moves on: the first frame
// composed, together with the images after it that follow without a delay
// (images of delay 0 drawn one after another make one picture), as far as
// the screen's left `columns` columns. nullopt when the GIF doesn't decode
// within `budget`.
std::optional<RgbaPicture> gifFirstPicture(std::span<const std::uint8_t> gif,
                                           const GifBudget &budget = {}, int columns = 65535);

// Why one of a gesture's pictures ("animation", "button") can't be drawn
// within GesturePictureBudget: "the animation is not a GIF that can be
// decoded", or, for a GIF that decodes but is too large, what is too large.
std::string gesturePictureFault(const std::string &piece, std::span<const std::uint8_t> gif);

} // namespace mimecraft
