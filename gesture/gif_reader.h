// SPDX-License-Identifier: GPL-3.0-or-later
// Our own GIF reader: a bounded parser and LZW decoder that decides, for the
// whole program, whether a GIF decodes, and gives its images as palette
// indices. It decodes the streams giflib decodes, to the same indices, an LZW
// stream whose code table fills and goes on without a clear code among them
// (the table stays as it is), and in addition images of zero width or height,
// which browsers skip and giflib refuses. Everything else giflib refuses stays
// refused.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "gif_codec.h"

namespace mimecraft {

// One image block with the graphic control extension before it.
struct GifImage {
    int left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;           // as stored; indices are always in display row order
    std::vector<Rgb> localPalette;     // empty: the global palette applies
    std::vector<std::uint8_t> indices; // width*height palette indices, row by row
    int disposal = 0;                  // of the graphic control extension before it; 0 if none
    int transparentIndex = -1;         // -1: none
    int delayCentiseconds = 0;
    // Where its LZW data starts in the file (its code size byte), for
    // decodeGifImage.
    std::size_t dataAt = 0;
};

struct GifStream {
    int screenWidth = 0, screenHeight = 0;
    std::vector<Rgb> globalPalette; // empty when the file has none
    int backgroundIndex = 0;
    std::vector<GifImage> images; // in file order; images of zero size are left out
    // The file's bytes when the images were indexed (indexGif) rather than
    // decoded: their indices are then empty until decodeGifImage gives them.
    std::span<const std::uint8_t> source;
};

struct GifReadResult {
    std::optional<GifStream> stream; // nullopt when the file is refused
    std::string problem;             // when refused: what is wrong, in a user's words
};

// The most palette indices the images of one GIF may hold together.
inline constexpr std::uint64_t MaxGifStreamPixels = 4 * MaxPicturePixels;

// How many pixels reading a GIF may take: what its caller can sensibly hold.
// A file of a few bytes can declare a screen of 65535 x 65535 pixels, or
// thousands of images that each cover it.
struct GifBudget {
    std::uint64_t screenPixels = MaxPicturePixels;  // the logical screen, and each image
    std::uint64_t imagePixels = MaxGifStreamPixels; // the images together
};

// A gesture's film strip is at most this wide: the frame scroll bar spans at
// most 32767 twips (2184 pixels at 15 twips a pixel) before the last frame,
// which is at most 255 pixels wide.
inline constexpr int MaxStripWidth = 32767 / 15 + 255;
// The tallest film strip a gesture holds.
inline constexpr int MaxStripHeight = 1024;
// What reading a gesture's pictures (its strip, its button) may take.
inline constexpr GifBudget GesturePictureBudget{
    std::uint64_t(MaxStripWidth) * std::uint64_t(MaxStripHeight),
    std::uint64_t(MaxStripWidth) * std::uint64_t(MaxStripHeight)};
// What reading a picture or an animation that a gesture's pieces are made
// from may take: a screen of 4 megapixels (2560 x 1600, say), and 64
// megapixels in all its images.
inline constexpr GifBudget SourcePictureBudget{std::uint64_t(1) << 22, std::uint64_t(1) << 26};

// Reads every image of a GIF. Refuses before allocating anything large: a
// logical screen or an image over budget.screenPixels, or images whose
// pixels together exceed budget.imagePixels.
GifReadResult readGif(std::span<const std::uint8_t> bytes, const GifBudget &budget = {});

// The same acceptance as readGif, but each image keeps its place in the file
// instead of its pixels (decodeGifImage gives them), so memory doesn't grow
// with the number of images. The bytes must outlive the stream.
GifReadResult indexGif(std::span<const std::uint8_t> bytes, const GifBudget &budget = {});

// The palette indices of one image of a stream from indexGif, row by row in
// display order, into `indices` (its storage is reused from image to image).
void decodeGifImage(const GifStream &stream, const GifImage &image,
                    std::vector<std::uint8_t> &indices);

// The same acceptance as readGif without keeping pixels (the fast path for
// checking many files). nullopt: the GIF decodes; otherwise what is wrong.
std::optional<std::string> gifProblem(std::span<const std::uint8_t> bytes,
                                      const GifBudget &budget = {});

} // namespace mimecraft
