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

namespace mimecraft {

// One pixel of a composed frame; alpha is 0 (transparent) or 255.
struct Rgba {
    std::uint8_t red = 0, green = 0, blue = 0, alpha = 0;

    bool operator==(const Rgba &) const = default;
};

// A picture of width x height pixels, row by row.
struct RgbaImage {
    int width = 0, height = 0;
    std::vector<Rgba> pixels;

    const Rgba &at(int x, int y) const
    {
        return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    }
};

// The most pixels the frames of one animation may hold together when they
// are all kept at once (frames x screen pixels); see composeGifFrames.
inline constexpr std::uint64_t MaxComposedPixels = MaxPicturePixels;

// Composes the frames of a GIF one at a time on one canvas: memory is the
// screen (at most MaxPicturePixels, which the reader enforces) plus the area
// an image of disposal 3 covers, whatever the number of frames.
class GifFrameComposer {
public:
    explicit GifFrameComposer(const GifStream &stream);

    std::size_t frameCount() const { return stream_.images.size(); }
    // How many frames have been composed so far.
    std::size_t composed() const { return next_; }
    // Composes the next frame and returns the screen as it then shows; the
    // reference stays valid until the next call. Only while composed() <
    // frameCount().
    const RgbaImage &next();

private:
    const GifStream &stream_;
    RgbaImage canvas_;
    std::size_t next_ = 0;
    // What the previous image's disposal needs: its clipped area and, for
    // disposal 3, the pixels it covered before it was drawn.
    int disposal_ = 0;
    int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    std::vector<Rgba> saved_;
};

struct GifFramesResult {
    std::vector<RgbaImage> frames; // empty when refused
    std::string problem;           // when refused: what is wrong, in a user's words
};

// Every frame of a GIF, composed. Refuses a GIF that doesn't decode, and one
// whose frames together would hold more than MaxComposedPixels pixels
// (before composing anything).
GifFramesResult composeGifFrames(std::span<const std::uint8_t> gif);

// The picture a GIF shows before its animation moves on: the first frame
// composed, together with the images after it that follow without a delay
// (images of delay 0 drawn one after another make one picture). nullopt when
// the GIF doesn't decode.
std::optional<RgbaImage> gifFirstPicture(std::span<const std::uint8_t> gif);

// The same picture as a GifPicture (the form the thumbnail, the animated
// GIF of a gesture and the Find window draw from).
std::optional<GifPicture> gifFirstPictureRgb(std::span<const std::uint8_t> gif);

} // namespace mimecraft
