// SPDX-License-Identifier: GPL-3.0-or-later
#include "gif_frames.h"

#include <algorithm>

namespace mimecraft {

GifFrameComposer::GifFrameComposer(const GifStream &stream, int columns)
    : stream_(stream)
{
    // Clamping to 0..screenWidth makes a negative `columns` give an empty canvas and the default
    // 65535 give the whole screen width; next() draws only inside this canvas.
    canvas_.width = std::clamp(columns, 0, stream.screenWidth);
    canvas_.height = stream.screenHeight;
    canvas_.pixels.assign(std::size_t(canvas_.width) * std::size_t(canvas_.height), Rgba{});
}

// Undoes the previous image's disposal, then records this image's clipped area and disposal for
// the following call, saving the covered pixels for disposal 3 before drawing over them.
const RgbaPicture &GifFrameComposer::next()
{
    const std::size_t width = std::size_t(canvas_.width);
    // The previous image's disposal, over its clipped area.
    if (disposal_ == 2 || disposal_ == 3) {
        std::size_t from = 0;
        for (int y = top_; y < bottom_; ++y) {
            Rgba *row = canvas_.pixels.data() + std::size_t(y) * width;
            if (disposal_ == 2) {
                std::fill(row + left_, row + right_, Rgba{});
            } else {
                // saved_ is read back row by row in the same order it was filled, so `from`
                // advances one clipped row width at a time.
                std::copy_n(saved_.begin() + std::ptrdiff_t(from), right_ - left_, row + left_);
                from += std::size_t(right_ - left_);
            }
        }
    }

    const GifImage &image = stream_.images[next_++];
    // For example, on a 10-column canvas an image at left 8, width 5 gives left_ 8 and right_ 10;
    // one starting past the edge gives left_ == right_, an empty area.
    left_ = std::min(image.left, canvas_.width);
    top_ = std::min(image.top, canvas_.height);
    right_ = int(std::min<long>(long(image.left) + image.width, canvas_.width));
    bottom_ = int(std::min<long>(long(image.top) + image.height, canvas_.height));
    disposal_ = image.disposal;
    if (disposal_ == 3) {
        saved_.clear();
        for (int y = top_; y < bottom_; ++y) {
            const Rgba *row = canvas_.pixels.data() + std::size_t(y) * width;
            saved_.insert(saved_.end(), row + left_, row + right_);
        }
    }

    const std::vector<Rgb> &palette =
        image.localPalette.empty() ? stream_.globalPalette : image.localPalette;
    // Filling all 256 entries lets any byte index be looked up without a bounds check.
    Rgba colours[256];
    for (std::size_t i = 0; i < 256; ++i) {
        if (i < palette.size())
            colours[i] = Rgba{palette[i].red, palette[i].green, palette[i].blue, 255};
        else
            colours[i] = Rgba{0, 0, 0, 255};
    }
    // The disposal state is already recorded, so an off-canvas image still counts as composed and
    // its empty area is disposed of harmlessly.
    if (left_ >= right_ || top_ >= bottom_)
        return canvas_; // the image lies outside the canvas
    const std::uint8_t *indices = image.indices.data();
    // A stream with source bytes has its indices decoded into the reused decoded_ buffer;
    // otherwise image.indices already holds them.
    if (!stream_.source.empty()) {
        decodeGifImage(stream_, image, decoded_);
        indices = decoded_.data();
    }
    const int transparent = image.transparentIndex;
    for (int y = top_; y < bottom_; ++y) {
        const std::uint8_t *source =
            indices + std::size_t(y - image.top) * std::size_t(image.width);
        Rgba *row = canvas_.pixels.data() + std::size_t(y) * width;
        for (int x = left_; x < right_; ++x) {
            const int index = source[x - image.left];
            // A pixel of the transparent index leaves what the canvas already shows.
            if (index != transparent)
                row[x] = colours[index];
        }
    }
    return canvas_;
}

GifFramesResult composeGifFrames(std::span<const std::uint8_t> gif)
{
    GifFramesResult result;
    const GifReadResult read = readGif(gif);
    if (!read.stream) {
        result.problem = read.problem;
        return result;
    }
    const GifStream &stream = *read.stream;
    const std::uint64_t screen =
        std::uint64_t(stream.screenWidth) * std::uint64_t(stream.screenHeight);
    // Computed in 64 bits before any frame is allocated: a 100 x 100 screen with 50 images counts
    // 500000 pixels.
    if (screen * stream.images.size() > MaxComposedPixels) {
        result.problem = "The animation's " + std::to_string(stream.images.size())
                         + " frames are too large to keep together.";
        return result;
    }
    GifFrameComposer composer(stream);
    result.frames.reserve(composer.frameCount());
    // push_back copies the canvas, since next() returns the one canvas that the following call
    // overwrites.
    while (composer.composed() < composer.frameCount())
        result.frames.push_back(composer.next());
    return result;
}

std::optional<RgbaPicture> gifFirstPicture(std::span<const std::uint8_t> gif,
                                           const GifBudget &budget, int columns)
{
    const GifReadResult read = indexGif(gif, budget);
    if (!read.stream)
        return std::nullopt;
    GifFrameComposer composer(*read.stream, columns);
    // composed() - 1 is the image just drawn; drawing stops after the first image with a nonzero
    // delay, which is itself included.
    do {
        composer.next();
    } while (composer.composed() < composer.frameCount()
             && read.stream->images[composer.composed() - 1].delayCentiseconds == 0);
    return composer.takeCanvas();
}

std::string gesturePictureFault(const std::string &piece, std::span<const std::uint8_t> gif)
{
    // Without a budget the check only asks whether the GIF decodes at all; if it does, the budget
    // is what refused it, and the second call names the reason.
    if (gifProblem(gif))
        return "the " + piece + " is not a GIF that can be decoded";
    return "the " + piece
           + " is too large to draw: " + gifProblem(gif, GesturePictureBudget).value_or("");
}

} // namespace mimecraft
