// SPDX-License-Identifier: GPL-3.0-or-later
#include "gif_strip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <unordered_map>

#include "gesture/errors.h"
#include "gesture/gif_reader.h"
#include "media/gif_frames.h"
#include "media/picture_scale.h"
#include "media/quantise_calls.h"
#include "media/strip_geometry.h"

namespace mimecraft {

namespace {

// The preview's frame scroll bar is checked at 15 twips per pixel, the
// screen most people have (96 dots per inch).
constexpr double PreviewTwipsPerPixel = 15.0;
// Frames kept in memory at once, each at its strip size: twice as wide as
// the widest strip, which fitting may scale down to half.
constexpr std::uint64_t MaxKeptPixels =
    2 * std::uint64_t(MaxStripWidth) * std::uint64_t(MaxStripHeight);
// Screen pixels read to shrink the kept frames (frames x screen).
constexpr std::uint64_t MaxScaledScreenPixels = std::uint64_t(1) << 28;
// Fitting scales the frames down in these steps, never below half their
// size nor below the narrowest frame the preview steps through.
constexpr std::array<double, 5> FitScales{1.0, 0.875, 0.75, 0.625, 0.5};
// Fitting reduces the colours to these counts, transparency included.
constexpr std::array<int, 4> FitColours{256, 128, 64, 32};
// How strongly quantised colours are dithered (0 none, 1 full): some
// dithering keeps gradients smooth, too much makes the strip compress badly.
constexpr float Dithering = 0.5F;
// libimagequant's speed, 1 (best) to 10 (fastest): fitting may choose colours
// many times over.
constexpr int QuantiseSpeed = 8;

std::string sizeText(int width, int height)
{
    return std::to_string(width) + " x " + std::to_string(height);
}

std::string framesText(std::size_t count)
{
    return std::to_string(count) + (count == 1 ? " frame" : " frames");
}

bool sliderFits(std::size_t frames, int frameWidth)
{
    const double stripWidth = double(frames) * frameWidth;
    return stripGeometry(stripWidth, PreviewTwipsPerPixel, frameWidth).error() == 0;
}

// The strip's scale: the area each new pixel covers, summed row by row in
// single precision (quick over many frames); a pixel at least half opaque is
// drawn, the rest are transparent.
constexpr AreaScale StripScale{ScaleFootprint::Area, ScaleSums::RowsSingle, ScaleEdges::Hard};

// A frame at its strip size; the same size is a plain copy.
RgbaPicture scaled(const RgbaPicture &source, int width, int height)
{
    if (width == source.width && height == source.height)
        return source;
    return scaledArea(source, width, height, StripScale);
}

std::uint32_t packed(const Rgba &p)
{
    return (std::uint32_t(p.red) << 16) | (std::uint32_t(p.green) << 8) | p.blue;
}

// A small open-addressing set of opaque colours, to count up to 257 of them.
class ColourTable {
public:
    // The index of colour, added when new; -1 once more than 256 are held.
    int indexOf(std::uint32_t colour)
    {
        std::size_t slot = (colour * 2654435761U) >> 22; // 10 bits
        while (used_[slot]) {
            if (keys_[slot] == colour)
                return values_[slot];
            slot = (slot + 1) & (Slots - 1);
        }
        if (colours.size() == 256)
            return -1;
        used_[slot] = true;
        keys_[slot] = colour;
        values_[slot] = int(colours.size());
        colours.push_back(colour);
        return values_[slot];
    }
    bool holds(std::uint32_t colour) const
    {
        return std::find(colours.begin(), colours.end(), colour) != colours.end();
    }

    std::vector<std::uint32_t> colours;

private:
    static constexpr std::size_t Slots = 1024;
    std::array<bool, Slots> used_{};
    std::array<std::uint32_t, Slots> keys_{};
    std::array<int, Slots> values_{};
};

Rgb unpacked(std::uint32_t colour)
{
    return Rgb{std::uint8_t(colour >> 16), std::uint8_t(colour >> 8), std::uint8_t(colour)};
}

// A colour for the transparent entry that no opaque pixel has, so that a
// gesture's transparent colour can name exactly the transparent pixels.
Rgb unusedColour(const std::vector<Rgb> &palette)
{
    const auto taken = [&](Rgb c) {
        return std::find(palette.begin(), palette.end(), c) != palette.end();
    };
    for (Rgb c : {Rgb{255, 0, 255}, Rgb{0, 255, 0}, Rgb{0, 255, 255}, Rgb{255, 255, 0}})
        if (!taken(c))
            return c;
    for (int v = 0;; ++v) { // at most 255 colours are taken: one of 256 greys is free
        const Rgb c{std::uint8_t(v), std::uint8_t(255 - v), std::uint8_t(v)};
        if (!taken(c))
            return c;
    }
}

// A strip picture as palette indices.
struct IndexedStrip {
    std::vector<Rgb> palette;
    std::optional<int> transparentIndex;
    std::vector<std::uint8_t> indices;
};

// Every colour as it is, when there are at most 256 together.
std::optional<IndexedStrip> exactPalette(const RgbaPicture &strip)
{
    ColourTable table;
    IndexedStrip out;
    out.indices.resize(strip.pixels.size());
    bool transparent = false;
    for (std::size_t i = 0; i < strip.pixels.size(); ++i) {
        const Rgba &p = strip.pixels[i];
        if (p.alpha == 0) {
            transparent = true;
            continue;
        }
        const int index = table.indexOf(packed(p));
        if (index < 0)
            return std::nullopt;
        out.indices[i] = std::uint8_t(index);
    }
    if (transparent && table.colours.size() == 256)
        return std::nullopt; // no entry left for the transparent pixels
    for (std::uint32_t c : table.colours)
        out.palette.push_back(unpacked(c));
    if (transparent) {
        const int t = int(out.palette.size());
        out.palette.push_back(unusedColour(out.palette));
        out.transparentIndex = t;
        for (std::size_t i = 0; i < strip.pixels.size(); ++i)
            if (strip.pixels[i].alpha == 0)
                out.indices[i] = std::uint8_t(t);
    }
    return out;
}

struct LiqDeleter {
    void operator()(liq_attr *p) const { liq_attr_destroy(p); }
    void operator()(liq_image *p) const { liq_image_destroy(p); }
    void operator()(liq_result *p) const { liq_result_destroy(p); }
};

// At most `colours` palette entries (a transparent one included) chosen by
// libimagequant; transparent pixels, and only they, take the transparent entry.
IndexedStrip quantisedPalette(const RgbaPicture &strip, int colours, bool retried = false)
{
    static_assert(sizeof(Rgba) == 4, "libimagequant reads the pixels as RGBA bytes");
    std::unique_ptr<liq_attr, LiqDeleter> attr(liq_attr_create());
    if (!attr)
        throw MimeError(ErrOutOfMemory);
    liq_set_max_colors(attr.get(), colours);
    liq_set_speed(attr.get(), QuantiseSpeed);
    std::unique_ptr<liq_image, LiqDeleter> image(
        liq_image_create_rgba(attr.get(), strip.pixels.data(), strip.width, strip.height, 0));
    if (!image)
        throw MimeError(ErrOutOfMemory);
    liq_result *raw = nullptr;
    if (liq_image_quantize(image.get(), attr.get(), &raw) != LIQ_OK)
        throw MimeError(ErrOutOfMemory);
    std::unique_ptr<liq_result, LiqDeleter> result(raw);
    liq_set_dithering_level(result.get(), Dithering);
    std::vector<std::uint8_t> mapped(strip.pixels.size());
    if (liq_write_remapped_image(result.get(), image.get(), mapped.data(), mapped.size()) != LIQ_OK)
        throw MimeError(ErrOutOfMemory);
    const liq_palette *palette = liq_get_palette(result.get());

    // Opaque entries keep their order; the transparent ones become one entry.
    IndexedStrip out;
    std::array<int, 256> newIndex{};
    newIndex.fill(-1);
    for (unsigned i = 0; i < palette->count; ++i)
        if (palette->entries[i].a >= 128) {
            newIndex[i] = int(out.palette.size());
            out.palette.push_back(
                Rgb{palette->entries[i].r, palette->entries[i].g, palette->entries[i].b});
        }
    const bool transparent = std::any_of(strip.pixels.begin(), strip.pixels.end(),
                                         [](const Rgba &p) { return p.alpha == 0; });
    if (out.palette.empty())
        out.palette.push_back(Rgb{}); // every pixel is transparent
    if (transparent && int(out.palette.size()) >= colours && !retried && colours > 2)
        return quantisedPalette(strip, colours - 1, true); // leave room for the transparent entry
    if (transparent) {
        out.transparentIndex = int(out.palette.size());
        out.palette.push_back(unusedColour(out.palette));
    }
    out.indices.resize(strip.pixels.size());
    for (std::size_t i = 0; i < strip.pixels.size(); ++i) {
        const Rgba &p = strip.pixels[i];
        if (p.alpha == 0) {
            out.indices[i] = std::uint8_t(*out.transparentIndex);
            continue;
        }
        int index = newIndex[mapped[i]];
        if (index < 0) { // an opaque pixel given a transparent entry: the nearest colour
            long best = -1;
            for (std::size_t k = 0; k < out.palette.size(); ++k) {
                if (out.transparentIndex && int(k) == *out.transparentIndex)
                    continue;
                const long dr = long(out.palette[k].red) - p.red;
                const long dg = long(out.palette[k].green) - p.green;
                const long db = long(out.palette[k].blue) - p.blue;
                const long d = dr * dr + dg * dg + db * db;
                if (best < 0 || d < best) {
                    best = d;
                    index = int(k);
                }
            }
        }
        out.indices[i] = std::uint8_t(index);
    }
    return out;
}

// The frames side by side, each scaled to width x height on its way (one
// frame at a time: the strip is the only copy of them all).
RgbaPicture joined(const std::vector<const RgbaPicture *> &frames, int width, int height)
{
    RgbaPicture strip;
    strip.width = width * int(frames.size());
    strip.height = height;
    strip.pixels.resize(std::size_t(strip.width) * std::size_t(height));
    RgbaPicture sized;
    for (std::size_t k = 0; k < frames.size(); ++k) {
        const bool same = frames[k]->width == width && frames[k]->height == height;
        if (!same)
            sized = scaled(*frames[k], width, height);
        const RgbaPicture &frame = same ? *frames[k] : sized;
        for (int y = 0; y < height; ++y)
            std::copy_n(frame.pixels.begin() + std::ptrdiff_t(std::size_t(y) * std::size_t(width)),
                        width,
                        strip.pixels.begin()
                            + std::ptrdiff_t(std::size_t(y) * std::size_t(strip.width)
                                             + k * std::size_t(width)));
    }
    return strip;
}

// The opaque colours of the frames (all of one size), when they and a
// transparent entry (if any pixel is transparent) fit one palette of 256:
// the colours exactPalette keeps for the frames side by side, in its order.
std::optional<std::vector<Rgb>> exactColours(const std::vector<RgbaPicture> &frames)
{
    ColourTable table;
    bool transparent = false;
    const int height = frames.empty() ? 0 : frames.front().height;
    for (int y = 0; y < height; ++y)
        for (const RgbaPicture &frame : frames)
            for (int x = 0; x < frame.width; ++x) {
                const Rgba &p = frame.at(x, y);
                if (p.alpha == 0)
                    transparent = true;
                else if (table.indexOf(packed(p)) < 0)
                    return std::nullopt;
            }
    if (transparent && table.colours.size() == 256)
        return std::nullopt;
    std::vector<Rgb> colours;
    for (std::uint32_t c : table.colours)
        colours.push_back(unpacked(c));
    return colours;
}

// A single picture without transparent pixels needs no graphic control
// extension (no delay, no disposal, no transparent colour): the 8 bytes the
// writer puts before the image are left out.
void dropControlBlock(Bytes &gif)
{
    if (gif.size() < 13 || (gif[10] & 0x80) == 0)
        return;
    const std::size_t at = 13 + 3 * (std::size_t(2) << (gif[10] & 7));
    if (gif.size() >= at + 8 && gif[at] == 0x21 && gif[at + 1] == 0xF9 && gif[at + 2] == 4
        && gif[at + 7] == 0)
        gif.erase(gif.begin() + std::ptrdiff_t(at), gif.begin() + std::ptrdiff_t(at + 8));
}

struct Encoded {
    Bytes gif;
    int colours = 0;
    bool exact = false;
    std::optional<Rgb> transparentColour;
};

// The strip as a GIF of at most `colours` entries; exact when it can be.
Encoded encodeStrip(const RgbaPicture &strip, int colours, std::size_t exactColours)
{
    IndexedStrip indexed;
    bool exact = false;
    if (exactColours > 0 && exactColours <= std::size_t(colours)) {
        indexed = *exactPalette(strip);
        exact = true;
    } else {
        indexed = quantisedPalette(strip, colours);
    }
    const std::vector<std::vector<std::uint8_t>> pictures{std::move(indexed.indices)};
    const GifAnimationStep step{0, 0};
    Encoded out;
    out.gif = encodeGifAnimation(strip.width, strip.height, indexed.palette,
                                 indexed.transparentIndex, pictures, std::span(&step, 1));
    if (!indexed.transparentIndex)
        dropControlBlock(out.gif);
    out.colours = int(indexed.palette.size());
    out.exact = exact;
    if (indexed.transparentIndex)
        out.transparentColour = indexed.palette[std::size_t(*indexed.transparentIndex)];
    return out;
}

// Gives every opaque pixel the nearest of `colours`: frames scaled down
// keep the animation's own colours (and compress as well as it does).
void keepColours(RgbaPicture &strip, const std::vector<Rgb> &colours)
{
    std::unordered_map<std::uint32_t, Rgba> nearest;
    for (Rgba &p : strip.pixels) {
        if (p.alpha == 0)
            continue;
        const auto [at, added] = nearest.try_emplace(packed(p));
        if (added) {
            long best = -1;
            for (const Rgb &c : colours) {
                const long dr = long(c.red) - p.red, dg = long(c.green) - p.green,
                           db = long(c.blue) - p.blue;
                const long d = dr * dr + dg * dg + db * db;
                if (best < 0 || d < best) {
                    best = d;
                    at->second = Rgba{c.red, c.green, c.blue, 255};
                }
            }
        }
        p = at->second;
    }
}

// The number of palette entries the strip needs to keep every colour
// (transparency included), or 0 when it is more than 256.
std::size_t exactColourCount(const RgbaPicture &strip)
{
    const std::optional<IndexedStrip> exact = exactPalette(strip);
    return exact ? exact->palette.size() : 0;
}

std::string bytesText(std::uint64_t bytes)
{
    return std::to_string(bytes) + " bytes";
}

void refuse(StripResult &result, const std::string &problem, StripRemedy remedy)
{
    result.problem = problem;
    result.remedy = remedy;
}

} // namespace

int animationFrameCount(std::span<const std::uint8_t> gif)
{
    const GifReadResult read = indexGif(gif, SourcePictureBudget);
    return read.stream ? int(read.stream->images.size()) : 0;
}

namespace {

// The frames a strip is made from: how many, their size, and the frames
// chosen (counted from 0, in order) at a given size.
struct StripSource {
    int total = 0;
    int width = 0, height = 0;
    std::function<std::vector<RgbaPicture>(const std::vector<int> &, int, int)> take;
};

// The frames asked for, counted from 0, in order; nullopt when the options
// name none (the strip is refused).
std::optional<std::vector<int>> chosenFrames(int total, const StripOptions &options,
                                             StripResult &result)
{
    const int first = options.firstFrame;
    const int last = options.lastFrame == 0 ? total : options.lastFrame;
    if (first < 1 || first > total || last < first || last > total) {
        result.problem = "The animation has " + framesText(std::size_t(total))
                         + ": frames from 1 to " + std::to_string(total) + " can be taken.";
        return std::nullopt;
    }
    if (options.every < 1) {
        result.problem = "Every Nth frame needs N of 1 or more.";
        return std::nullopt;
    }
    std::vector<int> chosen;
    for (int f = first; f <= last; f += options.every)
        chosen.push_back(f - 1);
    return chosen;
}

struct FrameSize {
    int width = 0, height = 0;
};

// The size of the frames, scaled to the height asked for; nullopt when they
// would be larger than a gesture's frames may be (the strip is refused).
std::optional<FrameSize> askedFrameSize(const StripSource &source, const StripOptions &options,
                                        StripResult &result)
{
    FrameSize size{source.width, source.height};
    if (options.height != 0) {
        if (options.height < 1 || options.height > MaxStripHeight) {
            result.problem =
                "A frame height must be from 1 to " + std::to_string(MaxStripHeight) + " pixels.";
            return std::nullopt;
        }
        size.height = options.height;
        size.width =
            std::max(1, int(std::lround(double(source.width) * size.height / source.height)));
    }
    const auto [width, height] = size;
    if (width > MaxStripFrameWidth || height > MaxStripHeight) {
        const bool tooTall = width <= MaxStripFrameWidth;
        refuse(result,
               "The frames would be " + sizeText(width, height)
                   + " pixels, and a gesture's frames may be at most "
                   + (tooTall ? std::to_string(MaxStripHeight) + " pixels high."
                              : std::to_string(MaxStripFrameWidth) + " pixels wide."),
               StripRemedy::LowerHeight);
        result.fittingHeight = std::min(
            MaxStripHeight,
            std::max(1, int(double(std::min(width, MaxStripFrameWidth)) * height / width)));
        return std::nullopt;
    }
    return size;
}

// What fitting may do to the frames asked for: scale them by one of `scales`
// and drop every other frame, at least `drops` times so that some scale fits
// the preview's frame scroll bar.
struct FitPlan {
    FrameSize size; // the frames as asked for
    std::vector<double> scales;
    int drops = 0;

    FrameSize scaledBy(double s) const
    {
        return FrameSize{std::max(1, int(std::lround(size.width * s))),
                         std::max(1, int(std::lround(size.height * s)))};
    }
    bool sliderFitsAt(std::size_t frames, double s) const
    {
        return sliderFits(frames, scaledBy(s).width);
    }
};

// How many of `frames` are left after dropping every other one `drops` times.
std::size_t framesAfterDrops(std::size_t frames, int drops)
{
    return (frames + (std::size_t(1) << drops) - 1) >> drops;
}

// The frames left of `chosen` after dropping every other one `drops` times.
std::vector<int> droppedFrames(const std::vector<int> &chosen, int drops)
{
    std::vector<int> kept;
    for (std::size_t i = 0; i < chosen.size(); i += std::size_t(1) << drops)
        kept.push_back(chosen[i]);
    return kept;
}

FitPlan planFit(const std::vector<int> &chosen, FrameSize size, const StripOptions &options)
{
    FitPlan plan;
    plan.size = size;
    for (double s : FitScales) {
        const int w = int(std::lround(size.width * s));
        if (s == 1.0 || (options.fit && w >= int(MinSteppedFrameWidth)))
            plan.scales.push_back(s);
    }
    for (;; ++plan.drops) {
        const std::size_t frames = droppedFrames(chosen, plan.drops).size();
        if (std::any_of(plan.scales.begin(), plan.scales.end(),
                        [&](double s) { return plan.sliderFitsAt(frames, s); }))
            break;
        if (frames == 1 || !options.fit)
            break;
    }
    return plan;
}

// Whether the frames kept (at the size asked for, and the source's screens
// they are scaled from) are few enough to hold in memory; when not, the strip
// is refused.
bool fewEnoughPixels(const StripSource &source, FrameSize size, std::size_t kept,
                     StripResult &result)
{
    const std::uint64_t screenPixels = std::uint64_t(source.width) * std::uint64_t(source.height);
    const std::uint64_t framePixels = std::uint64_t(size.width) * std::uint64_t(size.height);
    if (framePixels * kept <= MaxKeptPixels
        && (screenPixels == framePixels || screenPixels * kept <= MaxScaledScreenPixels))
        return true;
    refuse(result,
           framesText(kept) + " of " + sizeText(size.width, size.height)
               + " pixels are too many to make a strip of.",
           StripRemedy::FewerOrSmallerFrames);
    return false;
}

// The strip fitting chose: at which scale, after how many drops and in how
// many colours; nothing when none fits.
struct FitChoice {
    std::optional<Encoded> strip;
    int drops = 0;
    double scale = 1.0;
    int colours = 256;
    std::uint64_t firstBytes = 0; // the first strip tried, as it came out
};

// Tries the strips in the order fitting prefers them: fewer colours first,
// then smaller frames, then fewer frames. Without fitting, only the frames as
// asked for. When the frames as they are hold at most 256 colours together,
// smaller frames are drawn in those same colours.
FitChoice chooseFit(const std::vector<RgbaPicture> &frames, const FitPlan &plan,
                    const std::optional<std::vector<Rgb>> &sourceColours,
                    const StripOptions &options)
{
    const std::uint64_t maxBytes = options.maxBytes;
    FitChoice choice;
    choice.drops = plan.drops;
    for (int d = plan.drops; !choice.strip; ++d) {
        std::vector<const RgbaPicture *> shown;
        const std::size_t step = std::size_t(1) << (d - plan.drops);
        for (std::size_t i = 0; i < frames.size(); i += step)
            shown.push_back(&frames[i]);
        for (double s : plan.scales) {
            if (!plan.sliderFitsAt(shown.size(), s))
                continue;
            const auto [w, h] = plan.scaledBy(s);
            RgbaPicture strip = joined(shown, w, h);
            if (sourceColours && s < 1.0 && !sourceColours->empty())
                keepColours(strip, *sourceColours);
            const std::size_t exact = exactColourCount(strip);
            Encoded full = encodeStrip(strip, 256, exact);
            if (choice.firstBytes == 0)
                choice.firstBytes = full.gif.size();
            if (full.gif.size() <= maxBytes) {
                choice.strip = std::move(full);
                choice.drops = d, choice.scale = s, choice.colours = 256;
                break;
            }
            if (!options.fit)
                break;
            // Fewer colours, the fewest first: when even they don't fit, the
            // next size is tried at once.
            Encoded fewest = encodeStrip(strip, FitColours.back(), exact);
            if (fewest.gif.size() > maxBytes)
                continue;
            for (int c : FitColours) {
                if (c == 256)
                    continue;
                Encoded candidate =
                    c == FitColours.back() ? std::move(fewest) : encodeStrip(strip, c, exact);
                if (candidate.gif.size() <= maxBytes) {
                    choice.strip = std::move(candidate);
                    choice.drops = d, choice.scale = s, choice.colours = c;
                    break;
                }
            }
            if (choice.strip)
                break;
        }
        if (!options.fit || shown.size() == 1)
            break;
    }
    return choice;
}

// What fitting did, in the order it was tried.
std::vector<std::string> fitSteps(const FitChoice &choice, const FitPlan &plan, std::size_t chosen,
                                  std::size_t kept, bool sourceExact, std::uint64_t maxBytes)
{
    std::vector<std::string> steps;
    const auto [w, h] = plan.scaledBy(choice.scale);
    const std::size_t count = framesAfterDrops(kept, choice.drops - plan.drops);
    const bool sliderForcedScale = !plan.sliderFitsAt(kept, 1.0);
    const std::string bound = "to fit " + bytesText(maxBytes);
    if (!sourceExact && choice.colours == 256)
        steps.push_back(
            "The frames hold more than 256 colours together: chose the 256 that show them best.");
    if (choice.colours < 256)
        steps.push_back("Reduced the colours to " + std::to_string(choice.strip->colours) + " "
                        + bound + ".");
    else if (sourceExact && !choice.strip->exact)
        steps.push_back("The smaller frames hold more than 256 colours together: chose "
                        "the 256 that show them best.");
    if (choice.scale < 1.0)
        steps.push_back("Scaled the frames down from " + sizeText(plan.size.width, plan.size.height)
                        + " to " + sizeText(w, h) + " pixels "
                        + (sliderForcedScale && choice.drops == plan.drops
                               ? std::string("to fit the preview's frame scroll bar")
                               : bound)
                        + ".");
    if (choice.drops > 0) {
        steps.push_back(
            "Dropped every other frame"
            + (choice.drops > 1 ? ", " + std::to_string(choice.drops) + " times," : "") + " "
            + (plan.drops == 0             ? bound
               : choice.drops > plan.drops ? bound + " and the preview's frame scroll bar"
                                           : "to fit the preview's frame scroll bar")
            + ": " + std::to_string(count) + " of " + framesText(chosen) + " kept.");
    }
    return steps;
}

StripResult fitStrip(const StripSource &source, const StripOptions &options)
{
    StripResult result;
    const std::optional<std::vector<int>> chosen = chosenFrames(source.total, options, result);
    if (!chosen)
        return result;
    const std::optional<FrameSize> size = askedFrameSize(source, options, result);
    if (!size)
        return result;
    const FitPlan plan = planFit(*chosen, *size, options);
    if (!plan.sliderFitsAt(chosen->size(), 1.0) && !options.fit) {
        std::size_t fitting = 1;
        while (sliderFits(fitting + 1, size->width))
            ++fitting;
        refuse(result,
               framesText(chosen->size()) + " of " + std::to_string(size->width)
                   + " pixels make a strip too long for the preview's frame scroll bar: "
                   + "at most " + framesText(fitting) + " of that width fit.",
               StripRemedy::FewerOrSmallerFrames);
        return result;
    }

    // The frames are composed one at a time, keeping those that may be used.
    const std::vector<int> kept = droppedFrames(*chosen, plan.drops);
    if (!fewEnoughPixels(source, *size, kept.size(), result))
        return result;
    const std::vector<RgbaPicture> frames = source.take(kept, size->width, size->height);
    const std::optional<std::vector<Rgb>> sourceColours = exactColours(frames);

    FitChoice choice = chooseFit(frames, plan, sourceColours, options);
    if (!choice.strip) {
        if (!options.fit)
            refuse(result,
                   "The strip takes " + bytesText(choice.firstBytes) + ", more than "
                       + bytesText(options.maxBytes) + ".",
                   StripRemedy::FewerSmallerOrFitted);
        else
            refuse(result,
                   "Even one frame, at half its size and in " + std::to_string(FitColours.back())
                       + " colours, takes more than " + bytesText(options.maxBytes) + ".",
                   StripRemedy::SmallerFrames);
        return result;
    }

    result.steps = fitSteps(choice, plan, chosen->size(), kept.size(), sourceColours.has_value(),
                            options.maxBytes);
    const FrameSize made = plan.scaledBy(choice.scale);
    result.frameWidth = made.width;
    result.frameHeight = made.height;
    result.frameCount = int(framesAfterDrops(kept.size(), choice.drops - plan.drops));
    result.colours = choice.strip->colours;
    result.exactColours = choice.strip->exact && choice.scale == 1.0 && options.height == 0;
    result.transparentColour = choice.strip->transparentColour;
    result.gif = std::move(choice.strip->gif);
    return result;
}

} // namespace

StripResult makeStrip(std::span<const std::uint8_t> gif, const StripOptions &options)
{
    StripResult result;
    // The images are decoded one at a time as the frames are composed.
    const GifReadResult read = indexGif(gif, SourcePictureBudget);
    if (!read.stream) {
        result.problem = "The animation can't be read: " + read.problem + ".";
        return result;
    }
    const GifStream &stream = *read.stream;
    if (stream.screenWidth < 1 || stream.screenHeight < 1) {
        result.problem = "The animation's screen is "
                         + sizeText(stream.screenWidth, stream.screenHeight)
                         + " pixels: it shows nothing.";
        return result;
    }
    StripSource source;
    source.total = int(stream.images.size());
    source.width = stream.screenWidth;
    source.height = stream.screenHeight;
    // The frames are composed one at a time, keeping those asked for.
    source.take = [&stream](const std::vector<int> &kept, int width, int height) {
        std::vector<RgbaPicture> frames;
        frames.reserve(kept.size());
        GifFrameComposer composer(stream);
        std::size_t wanted = 0;
        while (wanted < kept.size()) {
            const RgbaPicture &canvas = composer.next();
            if (int(composer.composed()) - 1 == kept[wanted]) {
                frames.push_back(scaled(canvas, width, height));
                ++wanted;
            }
        }
        return frames;
    };
    return fitStrip(source, options);
}

StripResult makeStripFromFrames(std::vector<RgbaPicture> frames, const StripOptions &options)
{
    if (frames.empty()) {
        StripResult result;
        result.problem = "The animation holds no frame.";
        return result;
    }
    StripSource source;
    source.total = int(frames.size());
    source.width = frames.front().width;
    source.height = frames.front().height;
    source.take = [&frames](const std::vector<int> &kept, int width, int height) {
        std::vector<RgbaPicture> chosen;
        chosen.reserve(kept.size());
        for (int k : kept)
            chosen.push_back(scaled(frames[std::size_t(k)], width, height));
        return chosen;
    };
    return fitStrip(source, options);
}

RgbaPicture scaledPicture(const RgbaPicture &picture, int width, int height)
{
    return scaled(picture, width, height);
}

std::string stripSummary(const StripResult &strip)
{
    return "Made a strip of " + framesText(std::size_t(strip.frameCount)) + " of "
           + sizeText(strip.frameWidth, strip.frameHeight) + " pixels in "
           + std::to_string(strip.colours) + " colours"
           + (strip.exactColours ? ", every pixel as it was" : "") + ": "
           + std::to_string(strip.gif ? strip.gif->size() : 0) + " bytes.";
}

bool takeStripTransparency(const StripResult &strip, GestureForm &form)
{
    const bool colourGiven = form.options.has(FlagTrans) || !form.red.empty() || !form.green.empty()
                             || !form.blue.empty();
    if (!strip.transparentColour || colourGiven)
        return false;
    form.options.set(FlagTrans);
    form.red = std::to_string(strip.transparentColour->red);
    form.green = std::to_string(strip.transparentColour->green);
    form.blue = std::to_string(strip.transparentColour->blue);
    return true;
}

} // namespace mimecraft
