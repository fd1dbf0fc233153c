// SPDX-License-Identifier: GPL-3.0-or-later
// GIF pictures without a window: whether a GIF decodes whole (our GIF
// reader's rule, the one the window applies before it draws a picture), the
// first picture as pixels, and the writing of an animated GIF over giflib.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "files.h"
#include "picture.h"

namespace mimecraft {

// What a GIF that decodes whole declares of itself.
struct GifInfo {
    int width = 0;  // the logical screen width in pixels
    int height = 0; // the logical screen height in pixels
};

// Decodes every image of the GIF (the pixels are not kept). nullopt when the
// data is not a GIF that decodes whole (see gifProblem in gif_reader.h): a bad
// signature, a cut-off or damaged stream, no image at all, or a screen or
// images too large to decode.
std::optional<GifInfo> inspectGif(std::span<const std::uint8_t> bytes);

// The most pixels a decoded picture may hold (a small file can declare a
// huge logical screen).
inline constexpr std::uint64_t MaxPicturePixels = std::uint64_t(1) << 24;

// The first image of a GIF that decodes whole placed on its logical screen
// (images of zero size left out): pixels the image doesn't cover, and pixels
// of its own transparent colour, are transparent. nullopt when it doesn't
// decode whole (see inspectGif, which also refuses a logical
// screen of more than MaxPicturePixels pixels).
std::optional<RgbaPicture> decodeGifPicture(std::span<const std::uint8_t> bytes);

// One step of an animated GIF: which of the pictures shows, and for how long
// in hundredths of a second (0: it stays, as the last picture does).
struct GifAnimationStep {
    std::size_t picture = 0;
    int delayCentiseconds = 0;
};

// Writes an animated GIF89a, played once (or over and over when `loops`),
// that shows the pictures in the order and for the times the steps give. Every picture is width x
// height palette indices, row by row. palette holds 1 to 256 colours; transparentIndex, when given,
// is the palette entry that is not drawn, and every picture then clears its area before the next
// one is drawn. Throws MimeError(ErrInvalidArgument) for sizes, steps or a palette that GIF can't
// hold.
Bytes encodeGifAnimation(int width, int height, std::span<const Rgb> palette,
                         std::optional<int> transparentIndex,
                         std::span<const std::vector<std::uint8_t>> pictures,
                         std::span<const GifAnimationStep> steps, bool loops = false);

} // namespace mimecraft
