// The gesture's animated GIF: the preview played through gives the frames
// and their times, the strip gives their pixels.
#include "gesture_animation.h"

#include <algorithm>
#include <map>
#include <string>

#include "gesture/errors.h"
#include "gesture/gif_codec.h"
#include "media/gif_frames.h"
#include "preview_timeline.h"

namespace mimecraft {

namespace {

std::uint32_t key(const Rgb &c)
{
    return (std::uint32_t(c.red) << 16) | (std::uint32_t(c.green) << 8) | c.blue;
}

int distance(const Rgb &a, const Rgb &b)
{
    const int r = a.red - b.red;
    const int g = a.green - b.green;
    const int bl = a.blue - b.blue;
    return r * r + g * g + bl * bl;
}

// The colours the frames use, in the order they first appear, with how often.
struct ColourUse {
    Rgb colour;
    std::uint64_t count = 0;
};

} // namespace

Bytes animateGesture(const GestureFile &gesture)
{
    const std::optional<GifPicture> strip = gifFirstPictureRgb(gesture.AnimationGif);
    if (!strip)
        throw MimeError(ErrBadPicture, "the animation is not a GIF that can be decoded");
    const int frameWidth = gesture.AnWidth;
    if (frameWidth == 0)
        throw MimeError(ErrInvalidArgument, "the frame width is 0, so there is no frame to show");
    const int height = strip->height;
    if (height == 0 || strip->width == 0)
        throw MimeError(ErrBadPicture, "the animation's picture has no pixels");

    PreviewRunInputs inputs;
    inputs.stripWidthPixels = strip->width;
    inputs.frameWidthPixels = frameWidth;
    inputs.loop = (gesture.Flags & FlagLoop) != 0;
    inputs.reverse = (gesture.Flags & FlagReverse) != 0;
    inputs.oneTimeOnly = (gesture.Flags & FlagOneTimeOnly) != 0;
    inputs.sound = (gesture.Flags & FlagSound) != 0;
    std::vector<ShownFrame> run;
    try {
        run = previewRun(inputs);
    } catch (const MimeError &error) {
        throw MimeError(error.number(), "the strip is too long for the preview");
    }

    const std::uint64_t framePixels = std::uint64_t(frameWidth) * std::uint64_t(height);
    if (run.size() * framePixels > MaxAnimationPixels)
        throw MimeError(ErrOverflow,
                        "the animation would be too large: " + std::to_string(run.size())
                            + " frames of " + std::to_string(frameWidth) + " x "
                            + std::to_string(height) + " pixels");

    // The frames that show, each drawn once.
    std::vector<int> frames;
    for (const ShownFrame &shown : run)
        if (std::find(frames.begin(), frames.end(), shown.frame) == frames.end())
            frames.push_back(shown.frame);

    const bool keyed = (gesture.Flags & FlagTrans) != 0;
    const Rgb transparentColour{gesture.Red, gesture.Green, gesture.Blue};
    // A pixel of a frame: its colour, or nothing where it isn't drawn (the
    // strip's own transparency, the gesture's transparent colour, or past the
    // strip's right edge).
    auto pixel = [&](int frame, int x, int y) -> std::optional<Rgb> {
        const std::int64_t sx = std::int64_t(frame) * frameWidth + x;
        if (sx >= strip->width || !strip->isOpaque(int(sx), y))
            return std::nullopt;
        const Rgb &c = strip->at(int(sx), y);
        if (keyed && c == transparentColour)
            return std::nullopt;
        return c;
    };

    std::vector<ColourUse> uses;
    std::map<std::uint32_t, std::size_t> useOf;
    bool anyTransparent = false;
    for (int frame : frames)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < frameWidth; ++x) {
                const std::optional<Rgb> c = pixel(frame, x, y);
                if (!c) {
                    anyTransparent = true;
                    continue;
                }
                auto [it, fresh] = useOf.try_emplace(key(*c), uses.size());
                if (fresh)
                    uses.push_back({*c, 0});
                ++uses[it->second].count;
            }

    // One strip picture has at most 256 colours; should they all be used
    // beside transparent pixels, the rarest gives way to its nearest.
    const std::size_t room = anyTransparent ? 255 : 256;
    std::vector<std::size_t> indexOfUse(uses.size());
    std::vector<Rgb> palette;
    {
        std::vector<std::size_t> byCount(uses.size());
        for (std::size_t i = 0; i < uses.size(); ++i)
            byCount[i] = i;
        std::stable_sort(byCount.begin(), byCount.end(), [&](std::size_t a, std::size_t b) {
            return uses[a].count > uses[b].count;
        });
        std::vector<bool> kept(uses.size(), false);
        for (std::size_t i = 0; i < byCount.size() && i < room; ++i)
            kept[byCount[i]] = true;
        for (std::size_t i = 0; i < uses.size(); ++i)
            if (kept[i]) {
                indexOfUse[i] = palette.size();
                palette.push_back(uses[i].colour);
            }
        for (std::size_t i = 0; i < uses.size(); ++i) {
            if (kept[i])
                continue;
            std::size_t best = 0;
            for (std::size_t p = 1; p < palette.size(); ++p)
                if (distance(palette[p], uses[i].colour) < distance(palette[best], uses[i].colour))
                    best = p;
            indexOfUse[i] = best;
        }
    }
    std::optional<int> transparentIndex;
    if (anyTransparent) {
        transparentIndex = int(palette.size());
        palette.push_back(Rgb{});
    }

    std::vector<std::vector<std::uint8_t>> pictures;
    for (int frame : frames) {
        std::vector<std::uint8_t> indices(static_cast<std::size_t>(framePixels));
        std::size_t at = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < frameWidth; ++x) {
                const std::optional<Rgb> c = pixel(frame, x, y);
                indices[at++] = static_cast<std::uint8_t>(c ? indexOfUse[useOf.at(key(*c))]
                                                            : std::size_t(*transparentIndex));
            }
        pictures.push_back(std::move(indices));
    }

    std::vector<GifAnimationStep> steps;
    for (const ShownFrame &shown : run) {
        const auto picture =
            std::size_t(std::find(frames.begin(), frames.end(), shown.frame) - frames.begin());
        steps.push_back({picture, int(shown.durationMs / 10)});
    }
    return encodeGifAnimation(frameWidth, height, palette, transparentIndex, pictures, steps);
}

} // namespace mimecraft
