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
};

struct GifStream {
    int screenWidth = 0, screenHeight = 0;
    std::vector<Rgb> globalPalette; // empty when the file has none
    int backgroundIndex = 0;
    std::vector<GifImage> images; // in file order; images of zero size are left out
};

struct GifReadResult {
    std::optional<GifStream> stream; // nullopt when the file is refused
    std::string problem;             // when refused: what is wrong, in a user's words
};

// The most palette indices the images of one GIF may hold together.
inline constexpr std::uint64_t MaxGifStreamPixels = 4 * MaxPicturePixels;

// Reads every image of a GIF. Refuses before allocating anything large: a
// logical screen or an image over MaxPicturePixels, or images whose pixels
// together exceed MaxGifStreamPixels.
GifReadResult readGif(std::span<const std::uint8_t> bytes);

// The same acceptance as readGif without keeping pixels (the fast path for
// checking many files). nullopt: the GIF decodes; otherwise what is wrong.
std::optional<std::string> gifProblem(std::span<const std::uint8_t> bytes);

} // namespace mimecraft
