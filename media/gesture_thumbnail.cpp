// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/gesture_thumbnail.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "gesture/errors.h"
#include "gesture/gif_reader.h"
#include "media/gif_frames.h"

namespace mimecraft {

namespace {

// A region of a decoded picture drawn into a region of the thumbnail: each
// thumbnail pixel is the average of the source pixels it covers, colours
// weighted by their opacity; along a side that is enlarged, the nearest
// source pixel. `transparent(pixel)` says which opaque source pixels are not
// drawn.
// The source columns of each thumbnail column are found once, and a row of
// averages serves every thumbnail row that covers the same source rows (an
// enlarged picture repeats each row).
template <typename Transparent>
void drawScaled(const RgbaImage &source, int sourceWidth, int sourceHeight, RgbaPicture &target,
                int left, int top, int width, int height, Transparent &&transparent)
{
    struct Span {
        int begin, end;
    };
    const auto spanOf = [](int i, int source, int target) {
        const int begin = int(std::int64_t(i) * source / target);
        const int end = target >= source
                            ? begin + 1
                            : int((std::int64_t(i + 1) * source + target - 1) / target);
        return Span{begin, end};
    };
    std::vector<Span> columns(std::size_t(width), Span{0, 0});
    for (int x = 0; x < width; ++x)
        columns[std::size_t(x)] = spanOf(x, sourceWidth, width);

    // The average colour and the opacity (0 to 255) of a thumbnail pixel.
    struct Average {
        std::uint8_t colour[3];
        std::uint8_t alpha; // 0: nothing of the source is drawn there
    };
    std::vector<Average> averages(std::size_t(width), Average{{0, 0, 0}, 0});
    Span rows{-1, -1};
    for (int y = 0; y < height; ++y) {
        const Span span = spanOf(y, sourceHeight, height);
        if (span.begin != rows.begin || span.end != rows.end) {
            rows = span;
            for (int x = 0; x < width; ++x) {
                const Span columnSpan = columns[std::size_t(x)];
                std::uint64_t red = 0, green = 0, blue = 0, drawn = 0, all = 0;
                for (int sy = rows.begin; sy < rows.end; ++sy) {
                    for (int sx = columnSpan.begin; sx < columnSpan.end; ++sx) {
                        ++all;
                        const Rgba &c = source.at(sx, sy);
                        if (c.alpha == 0 || transparent(c))
                            continue;
                        red += c.red;
                        green += c.green;
                        blue += c.blue;
                        ++drawn;
                    }
                }
                Average &a = averages[std::size_t(x)];
                if (drawn == 0) {
                    a.alpha = 0;
                    continue;
                }
                a.alpha = std::uint8_t((drawn * 255 + all / 2) / all);
                a.colour[0] = std::uint8_t((red + drawn / 2) / drawn);
                a.colour[1] = std::uint8_t((green + drawn / 2) / drawn);
                a.colour[2] = std::uint8_t((blue + drawn / 2) / drawn);
            }
        }
        std::uint8_t *out =
            &target
                 .rgba[(std::size_t(top + y) * std::size_t(target.width) + std::size_t(left)) * 4];
        for (int x = 0; x < width; ++x, out += 4) {
            const Average &a = averages[std::size_t(x)];
            if (a.alpha == 0)
                continue; // what lies beneath shows through
            // Over whatever is there already.
            const std::uint32_t alpha = a.alpha;
            const std::uint32_t below = out[3] * (255 - alpha) / 255;
            const std::uint32_t total = alpha + below;
            for (int i = 0; i < 3; ++i)
                out[i] = std::uint8_t((a.colour[i] * alpha + out[i] * below + total / 2) / total);
            out[3] = std::uint8_t(total);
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
    const std::optional<RgbaImage> strip =
        gifFirstPicture(gesture.animationGif, GesturePictureBudget, gesture.anWidth);
    if (!strip)
        throw MimeError(ErrBadPicture, gesturePictureFault("animation", gesture.animationGif));
    if (gesture.anWidth == 0)
        throw MimeError(ErrInvalidArgument, "the frame width is 0, so there is no frame to show");
    if (strip->width == 0 || strip->height == 0)
        throw MimeError(ErrBadPicture, "the animation's picture has no pixels");
    const std::optional<RgbaImage> button =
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
    thumbnail.rgba.assign(std::size_t(thumbnail.width) * std::size_t(thumbnail.height) * 4, 0);

    const bool keyed = gesture.flags.has(FlagTrans);
    const Rgba key{gesture.red, gesture.green, gesture.blue, 255};
    drawScaled(*strip, frameWidth, frameHeight, thumbnail, 0, 0, thumbnail.width, thumbnail.height,
               [&](const Rgba &c) { return keyed && c == key; });

    const int side = std::max(1, std::min(thumbnail.width, thumbnail.height) * 2 / 5);
    drawScaled(*button, button->width, button->height, thumbnail, thumbnail.width - side,
               thumbnail.height - side, side, side, [](const Rgba &) { return false; });
    return thumbnail;
}

} // namespace mimecraft
