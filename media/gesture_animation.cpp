// SPDX-License-Identifier: GPL-3.0-or-later
// The gesture's animated GIF: the preview played through gives the frames
// and their times, the strip gives their pixels.
#include "gesture_animation.h"

#include <algorithm>
#include <map>
#include <optional>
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

// A stretch of frames the run shows over and over: where its first round
// starts, how many frames a round has and how many rounds follow in a row.
struct Repetition {
    std::size_t start = 0, length = 0, rounds = 0;
};

// The shortest stretch of frames that covers most of the run with its
// rounds (the longest cover when none does); nullopt when no stretch is
// shown twice in a row. A replay of the loop rule takes about one frame per
// frame of the strip, a run with the reverse rule about two, so only
// stretches up to two rounds of the strip are looked for.
std::optional<Repetition> repetition(const std::vector<ShownFrame> &run, std::size_t stripFrames)
{
    std::optional<Repetition> best;
    const std::size_t longest = std::min(run.size() / 2, 2 * stripFrames + 4);
    for (std::size_t length = 1; length <= longest; ++length) {
        // The longest stretch in which every frame is the one `length` before.
        std::size_t same = 0;
        for (std::size_t i = 0; i + length < run.size(); ++i) {
            same = run[i] == run[i + length] ? same + 1 : 0;
            const std::size_t rounds = (same + length) / length;
            if (rounds >= 2 && (!best || rounds * length > best->rounds * best->length))
                best = Repetition{i + length - (same + length) + 1, length, rounds};
        }
        if (best && best->rounds * best->length * 2 > run.size())
            break; // the shortest stretch that covers most of the run
    }
    return best;
}

} // namespace

GestureAnimation animateGesture(const GestureFile &gesture)
{
    const int frameWidth = gesture.anWidth;
    const std::optional<RgbaPicture> strip =
        gifFirstPicture(gesture.animationGif, GesturePictureBudget);
    if (!strip)
        throw MimeError(ErrBadPicture, gesturePictureFault("animation", gesture.animationGif));
    if (frameWidth == 0)
        throw MimeError(ErrInvalidArgument, "the frame width is 0, so there is no frame to show");
    const int height = strip->height;
    if (height == 0 || strip->width == 0)
        throw MimeError(ErrBadPicture, "the animation's picture has no pixels");

    PreviewRunInputs inputs;
    inputs.stripWidthPixels = strip->width;
    inputs.frameWidthPixels = frameWidth;
    inputs.loop = gesture.flags.has(FlagLoop);
    inputs.reverse = gesture.flags.has(FlagReverse);
    inputs.oneTimeOnly = gesture.flags.has(FlagOneTimeOnly);
    inputs.sound = gesture.flags.has(FlagSound);
    std::vector<ShownFrame> run;
    try {
        run = previewRun(inputs);
    } catch (const MimeError &error) {
        throw MimeError(error.number(), "the strip is too long for the preview");
    }

    // The bounds: a run that replays a stretch gives it once, looping. (A
    // strip within GesturePictureBudget always fits them then: one round of
    // the loop shows each frame about twice.)
    GestureAnimation result;
    bool loops = false;
    const std::uint64_t framePixels = std::uint64_t(frameWidth) * std::uint64_t(height);
    const std::size_t mostImages = std::min<std::uint64_t>(
        MaxAnimationImages, std::max<std::uint64_t>(1, MaxAnimationPixels / framePixels));
    const std::size_t played = run.size();
    if (played > mostImages) {
        if (const std::optional<Repetition> again =
                repetition(run, std::size_t(strip->width / frameWidth))) {
            run.resize(again->start + again->length);
            loops = true;
            result.notes.push_back("The preview shows the same " + std::to_string(again->length)
                                   + " frames " + std::to_string(again->rounds)
                                   + " times over: the GIF shows them once and plays over and "
                                     "over.");
        }
    }
    if (run.size() > mostImages)
        throw MimeError(ErrOverflow,
                        "the animation would be too large: " + std::to_string(run.size())
                            + " frames of " + std::to_string(frameWidth) + " x "
                            + std::to_string(height) + " pixels");

    // The frames that show, each drawn once.
    std::vector<int> frames;
    for (const ShownFrame &shown : run)
        if (std::find(frames.begin(), frames.end(), shown.frame) == frames.end())
            frames.push_back(shown.frame);

    const bool keyed = gesture.flags.has(FlagTrans);
    const Rgb transparentColour{gesture.red, gesture.green, gesture.blue};
    // A pixel of a frame: its colour, or nothing where it isn't drawn (the
    // strip's own transparency, the gesture's transparent colour, or past the
    // strip's right edge).
    auto pixel = [&](int frame, int x, int y) -> std::optional<Rgb> {
        const std::int64_t sx = std::int64_t(frame) * frameWidth + x;
        if (sx >= strip->width)
            return std::nullopt;
        const Rgba &p = strip->at(int(sx), y);
        const Rgb c{p.red, p.green, p.blue};
        if (p.alpha == 0 || (keyed && c == transparentColour))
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
    result.gif =
        encodeGifAnimation(frameWidth, height, palette, transparentIndex, pictures, steps, loops);
    return result;
}

} // namespace mimecraft
