// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/gesture_thumbnail.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "gesture/errors.h"
#include "gesture/gif_reader.h"
#include "media/gif_frames.h"
#include "media/picture_scale.h"

namespace mimecraft {

namespace {

// The thumbnail's scale: every source pixel a thumbnail pixel touches counts
// whole, and its opacity is the part of them that is drawn, so that the edge
// of a reduced picture is soft; a whole factor up repeats each pixel.
constexpr AreaScale ThumbnailScale{ScaleFootprint::WholePixels, ScaleSums::PixelsDouble,
                                   ScaleEdges::Soft};

// `layer` drawn over `target` with its top left corner at (left, top).
void drawOver(RgbaPicture &target, const RgbaPicture &layer, int left, int top)
{
    for (int y = 0; y < layer.height; ++y) {
        Rgba *out =
            &target.pixels[std::size_t(top + y) * std::size_t(target.width) + std::size_t(left)];
        for (int x = 0; x < layer.width; ++x, ++out) {
            const Rgba &a = layer.at(x, y);
            if (a.alpha == 0)
                continue; // what lies beneath shows through
            const std::uint32_t alpha = a.alpha;
            const std::uint32_t below = out->alpha * (255 - alpha) / 255;
            const std::uint32_t total = alpha + below;
            const auto mixed = [&](std::uint32_t over, std::uint32_t under) {
                return std::uint8_t((over * alpha + under * below + total / 2) / total);
            };
            *out = Rgba{mixed(a.red, out->red), mixed(a.green, out->green),
                        mixed(a.blue, out->blue), std::uint8_t(total)};
        }
    }
}

} // namespace

RgbaPicture gestureThumbnail(const GestureView &gesture, int size)
{
    if (size < 1 || size > MaxThumbnailSize)
        throw MimeError(ErrInvalidArgument,
                        "the size must be 1 to " + std::to_string(MaxThumbnailSize) + " pixels");
    // Only the first frame is drawn, so only its columns are composed.
    std::optional<RgbaPicture> strip =
        gifFirstPicture(gesture.animationGif, GesturePictureBudget, gesture.anWidth);
    if (!strip)
        throw MimeError(ErrBadPicture, gesturePictureFault("animation", gesture.animationGif));
    if (gesture.anWidth == 0)
        throw MimeError(ErrInvalidArgument, "the frame width is 0, so there is no frame to show");
    if (strip->width == 0 || strip->height == 0)
        throw MimeError(ErrBadPicture, "the animation's picture has no pixels");
    const std::optional<RgbaPicture> button =
        gifFirstPicture(gesture.buttonGif, GesturePictureBudget);
    if (!button)
        throw MimeError(ErrBadPicture, gesturePictureFault("button", gesture.buttonGif));
    if (button->width == 0 || button->height == 0)
        throw MimeError(ErrBadPicture, "the button is not a GIF that can be decoded");

    // The first frame; a frame wider than the strip shows the strip.
    const int frameWidth = strip->width;
    const int frameHeight = strip->height;
    const int longest = std::max(frameWidth, frameHeight);
    RgbaPicture thumbnail;
    if (longest <= size) {
        const int factor = size / longest; // whole pixels stay sharp
        thumbnail.width = frameWidth * factor;
        thumbnail.height = frameHeight * factor;
    } else {
        thumbnail.width = std::max(1, int(std::int64_t(frameWidth) * size / longest));
        thumbnail.height = std::max(1, int(std::int64_t(frameHeight) * size / longest));
    }
    thumbnail.pixels.assign(std::size_t(thumbnail.width) * std::size_t(thumbnail.height), Rgba{});

    // The gesture's transparent colour is not drawn.
    if (gesture.flags.has(FlagTrans)) {
        const Rgba key{gesture.red, gesture.green, gesture.blue, 255};
        for (Rgba &p : strip->pixels)
            if (p == key)
                p = Rgba{};
    }
    drawOver(thumbnail, scaledArea(*strip, thumbnail.width, thumbnail.height, ThumbnailScale), 0,
             0);

    const int side = std::max(1, std::min(thumbnail.width, thumbnail.height) * 2 / 5);
    drawOver(thumbnail, scaledArea(*button, side, side, ThumbnailScale), thumbnail.width - side,
             thumbnail.height - side);
    return thumbnail;
}

} // namespace mimecraft
