// SPDX-License-Identifier: GPL-3.0-or-later
// The button maker: pictures read with the animation decoder (a GIF's first
// picture, composed) or libpng's simplified API, scaled by the area scaler (whole-factor
// blocks or area averages), and written as a one-picture GIF over giflib.
#include "media/gesture_button.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "gesture/errors.h"
#include "gesture/gif_codec.h"
#include "media/gif_frames.h"
#include "media/picture_scale.h"
#include "media/png_calls.h"

namespace mimecraft {

namespace {

// The button's scale: the area each button pixel covers, in double
// precision; a pixel at least half covered is drawn, the rest are transparent.
constexpr AreaScale ButtonScale{ScaleFootprint::Area, ScaleSums::PixelsDouble, ScaleEdges::Hard};

MimeError pictureError(const std::string &text)
{
    return MimeError(ErrInvalidArgument, text);
}

bool startsWith(std::span<const std::uint8_t> bytes, std::string_view magic)
{
    return bytes.size() >= magic.size()
           && std::memcmp(bytes.data(), magic.data(), magic.size()) == 0;
}

RgbaPicture fromGif(std::span<const std::uint8_t> bytes)
{
    // The picture the GIF shows first, composed as browsers compose it.
    std::optional<RgbaPicture> first = gifFirstPicture(bytes, SourcePictureBudget);
    if (!first)
        throw pictureError("The GIF picture doesn't decode ("
                           + gifProblem(bytes, SourcePictureBudget).value_or("") + ").");
    return std::move(*first);
}

RgbaPicture fromPng(std::span<const std::uint8_t> bytes)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        throw pictureError(std::string("The PNG picture doesn't decode (") + image.message + ").");
    if (image.width == 0 || image.height == 0
        || std::uint64_t(image.width) * image.height > SourcePictureBudget.screenPixels) {
        png_image_free(&image);
        throw pictureError("The PNG picture is too large (" + std::to_string(image.width) + " x "
                           + std::to_string(image.height) + " pixels).");
    }
    image.format = PNG_FORMAT_RGBA;
    RgbaPicture picture;
    picture.width = int(image.width);
    picture.height = int(image.height);
    picture.pixels.resize(std::size_t(image.width) * std::size_t(image.height));
    if (!png_image_finish_read(&image, nullptr, rgbaBytes(picture).data(), 0, nullptr)) {
        const std::string reason = image.message;
        png_image_free(&image);
        throw pictureError("The PNG picture doesn't decode (" + reason + ").");
    }
    return picture;
}

// A colour of the button with the number of pixels that have it.
struct Colour {
    std::array<std::uint8_t, 3> rgb{};
    int count = 0;
};

// Reduces the colours to at most `most` by merging, again and again, the two
// groups of colours whose merging adds the least squared error (each group's
// colour is the pixel-weighted mean of its colours). A button has at most 400
// colours, so looking at every pair each time is cheap.
std::vector<Rgb> mergeColours(const std::vector<Colour> &colours, std::size_t most)
{
    struct Group {
        std::array<double, 3> mean{};
        double weight = 0;
    };
    std::vector<Group> groups;
    for (const Colour &c : colours)
        groups.push_back(
            Group{{double(c.rgb[0]), double(c.rgb[1]), double(c.rgb[2])}, double(c.count)});
    auto cost = [](const Group &a, const Group &b) {
        double d = 0;
        for (std::size_t c = 0; c < 3; ++c)
            d += (a.mean[c] - b.mean[c]) * (a.mean[c] - b.mean[c]);
        return a.weight * b.weight / (a.weight + b.weight) * d;
    };
    while (groups.size() > most) {
        std::size_t bestA = 0, bestB = 1;
        double best = cost(groups[0], groups[1]);
        for (std::size_t a = 0; a < groups.size(); ++a)
            for (std::size_t b = a + 1; b < groups.size(); ++b) {
                const double c = cost(groups[a], groups[b]);
                if (c < best) {
                    best = c;
                    bestA = a;
                    bestB = b;
                }
            }
        Group &into = groups[bestA];
        const Group &from = groups[bestB];
        const double weight = into.weight + from.weight;
        for (std::size_t c = 0; c < 3; ++c)
            into.mean[c] = (into.mean[c] * into.weight + from.mean[c] * from.weight) / weight;
        into.weight = weight;
        groups.erase(groups.begin() + std::ptrdiff_t(bestB));
    }
    std::vector<Rgb> palette;
    for (const Group &g : groups)
        palette.push_back(Rgb{std::uint8_t(std::lround(g.mean[0])),
                              std::uint8_t(std::lround(g.mean[1])),
                              std::uint8_t(std::lround(g.mean[2]))});
    return palette;
}

std::size_t nearest(const std::vector<Rgb> &palette, const std::array<std::uint8_t, 3> &rgb)
{
    std::size_t best = 0;
    int bestDistance = 1 << 30;
    for (std::size_t i = 0; i < palette.size(); ++i) {
        const int dr = int(palette[i].red) - rgb[0];
        const int dg = int(palette[i].green) - rgb[1];
        const int db = int(palette[i].blue) - rgb[2];
        const int d = dr * dr + dg * dg + db * db;
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

} // namespace

RgbaPicture readPicture(std::span<const std::uint8_t> bytes)
{
    if (startsWith(bytes, "GIF87a") || startsWith(bytes, "GIF89a"))
        return fromGif(bytes);
    if (startsWith(bytes, "\x89PNG\r\n\x1a\n"))
        return fromPng(bytes);
    throw pictureError("Not a GIF or PNG picture.");
}

GestureButton makeGestureButton(const RgbaPicture &picture)
{
    const int w = picture.width;
    const int h = picture.height;
    if (w < 1 || h < 1 || picture.pixels.size() != std::size_t(w) * std::size_t(h))
        throw pictureError("The picture has no pixels.");

    // The visible part: the box around every pixel that isn't fully transparent.
    int left = w, top = h, right = -1, bottom = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (picture.at(x, y).alpha != 0) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < 0)
        throw pictureError("The picture has no visible pixel.");
    const int sw = right - left + 1;
    const int sh = bottom - top + 1;

    // The size inside the button.
    int ow, oh;
    if (sw <= ButtonSide && sh <= ButtonSide) {
        const int factor = std::min(ButtonSide / sw, ButtonSide / sh);
        ow = sw * factor;
        oh = sh * factor;
    } else {
        const double scale = std::min(double(ButtonSide) / sw, double(ButtonSide) / sh);
        ow = std::clamp(int(std::lround(sw * scale)), 1, ButtonSide);
        oh = std::clamp(int(std::lround(sh * scale)), 1, ButtonSide);
    }
    const RgbaPicture scaled =
        scaledArea(picture, PixelBox{left, top, sw, sh}, ow, oh, ButtonScale);

    // The palette: the colours as they are when a GIF holds them, beside the
    // transparent entry when one is needed.
    const auto rgbOf = [](const Rgba &p) {
        return std::array<std::uint8_t, 3>{p.red, p.green, p.blue};
    };
    std::map<std::array<std::uint8_t, 3>, int> counts;
    for (const Rgba &p : scaled.pixels)
        if (p.alpha != 0)
            ++counts[rgbOf(p)];
    const bool transparent = ow < ButtonSide || oh < ButtonSide
                             || std::any_of(scaled.pixels.begin(), scaled.pixels.end(),
                                            [](const Rgba &p) { return p.alpha == 0; });
    if (counts.empty())
        throw pictureError("The picture has no visible pixel at 20 x 20.");
    const std::size_t most = transparent ? 255 : 256;
    std::vector<Rgb> palette;
    const bool reduced = counts.size() > most;
    if (reduced) {
        std::vector<Colour> colours;
        for (const auto &[rgb, count] : counts)
            colours.push_back(Colour{rgb, count});
        palette = mergeColours(colours, most);
    } else {
        for (const auto &entry : counts)
            palette.push_back(Rgb{entry.first[0], entry.first[1], entry.first[2]});
    }
    std::map<std::array<std::uint8_t, 3>, std::uint8_t> indexOf;
    for (const auto &entry : counts)
        indexOf[entry.first] = std::uint8_t(nearest(palette, entry.first));

    const int colourCount = int(palette.size());
    std::optional<int> transparentIndex;
    if (transparent) {
        transparentIndex = int(palette.size());
        // Where a viewer ignores transparency, the button face's grey shows.
        palette.push_back(Rgb{192, 192, 192});
    }

    std::vector<std::uint8_t> indices(std::size_t(ButtonSide) * ButtonSide,
                                      std::uint8_t(transparentIndex.value_or(0)));
    const int offsetX = (ButtonSide - ow) / 2;
    const int offsetY = (ButtonSide - oh) / 2;
    for (int oy = 0; oy < oh; ++oy)
        for (int ox = 0; ox < ow; ++ox) {
            const Rgba &p = scaled.at(ox, oy);
            if (p.alpha != 0)
                indices[std::size_t(offsetY + oy) * ButtonSide + std::size_t(offsetX + ox)] =
                    indexOf[rgbOf(p)];
        }

    const std::vector<std::vector<std::uint8_t>> pictures{std::move(indices)};
    const GifAnimationStep step{0, 0};
    GestureButton button;
    button.gif = encodeGifAnimation(ButtonSide, ButtonSide, palette, transparentIndex, pictures,
                                    std::span(&step, 1));
    button.width = ow;
    button.height = oh;
    button.sourceWidth = sw;
    button.sourceHeight = sh;
    button.colours = colourCount;
    button.reduced = reduced;
    button.transparent = transparent;
    return button;
}

} // namespace mimecraft
