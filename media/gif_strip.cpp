// SPDX-License-Identifier: GPL-3.0-or-later
#include "gif_strip.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <unordered_map>

#include <libimagequant.h>

#include "gesture/errors.h"
#include "gesture/gif_reader.h"
#include "media/gif_frames.h"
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

// For each output position of one axis, the source pixels it covers and how
// much of each (a box filter; when enlarging, the one or two pixels under it).
struct AxisTaps {
    std::vector<int> first;      // first source pixel of each output pixel
    std::vector<int> count;      // how many source pixels
    std::vector<float> weights;  // count weights per output pixel, in order
    std::vector<std::size_t> at; // where each output pixel's weights start
};

AxisTaps axisTaps(int from, int to)
{
    AxisTaps taps;
    const double step = double(from) / double(to);
    for (int o = 0; o < to; ++o) {
        double begin = o * step, end = (o + 1) * step;
        if (step < 1.0) { // enlarging: the pixel under the output pixel's centre
            const double centre = (o + 0.5) * step;
            begin = std::floor(centre);
            end = begin + 1.0;
        }
        const int first = std::clamp(int(std::floor(begin)), 0, from - 1);
        const int last = std::clamp(int(std::ceil(end)) - 1, first, from - 1);
        taps.first.push_back(first);
        taps.count.push_back(last - first + 1);
        taps.at.push_back(taps.weights.size());
        double total = 0;
        for (int s = first; s <= last; ++s) {
            const double w = std::min(end, double(s + 1)) - std::max(begin, double(s));
            taps.weights.push_back(float(std::max(w, 0.0)));
            total += std::max(w, 0.0);
        }
        for (int k = 0; k < last - first + 1; ++k)
            taps.weights[taps.at.back() + std::size_t(k)] /= float(total > 0 ? total : 1.0);
    }
    return taps;
}

// Scales a picture to width x height: colours averaged over the area each
// new pixel covers, weighted by opacity; a new pixel is opaque when at least
// half of its area was. The same size is a plain copy.
RgbaImage scaled(const RgbaImage &source, int width, int height)
{
    if (width == source.width && height == source.height)
        return source;
    RgbaImage out;
    out.width = width;
    out.height = height;
    out.pixels.resize(std::size_t(width) * std::size_t(height));
    const AxisTaps across = axisTaps(source.width, width);
    const AxisTaps down = axisTaps(source.height, height);
    std::vector<std::array<float, 4>> row(static_cast<std::size_t>(width));
    std::vector<std::array<float, 4>> sum(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        std::fill(sum.begin(), sum.end(), std::array<float, 4>{});
        for (int k = 0; k < down.count[std::size_t(y)]; ++k) {
            const int sy = down.first[std::size_t(y)] + k;
            const float wy = down.weights[down.at[std::size_t(y)] + std::size_t(k)];
            const Rgba *line = source.pixels.data() + std::size_t(sy) * std::size_t(source.width);
            for (int x = 0; x < width; ++x) {
                std::array<float, 4> acc{};
                for (int j = 0; j < across.count[std::size_t(x)]; ++j) {
                    const Rgba &p = line[across.first[std::size_t(x)] + j];
                    const float w =
                        across.weights[across.at[std::size_t(x)] + std::size_t(j)] * float(p.alpha);
                    acc[0] += w * float(p.red);
                    acc[1] += w * float(p.green);
                    acc[2] += w * float(p.blue);
                    acc[3] += w;
                }
                row[std::size_t(x)] = acc;
            }
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 4; ++c)
                    sum[std::size_t(x)][std::size_t(c)] += wy * row[std::size_t(x)][std::size_t(c)];
        }
        Rgba *target = out.pixels.data() + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width; ++x) {
            const std::array<float, 4> &s = sum[std::size_t(x)];
            if (s[3] < 127.5F) {
                target[x] = Rgba{};
                continue;
            }
            const auto channel = [&](float v) {
                return std::uint8_t(std::clamp(std::lround(v / s[3]), 0L, 255L));
            };
            target[x] = Rgba{channel(s[0]), channel(s[1]), channel(s[2]), 255};
        }
    }
    return out;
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
std::optional<IndexedStrip> exactPalette(const RgbaImage &strip)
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
IndexedStrip quantisedPalette(const RgbaImage &strip, int colours, bool retried = false)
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
RgbaImage joined(const std::vector<const RgbaImage *> &frames, int width, int height)
{
    RgbaImage strip;
    strip.width = width * int(frames.size());
    strip.height = height;
    strip.pixels.resize(std::size_t(strip.width) * std::size_t(height));
    RgbaImage sized;
    for (std::size_t k = 0; k < frames.size(); ++k) {
        const bool same = frames[k]->width == width && frames[k]->height == height;
        if (!same)
            sized = scaled(*frames[k], width, height);
        const RgbaImage &frame = same ? *frames[k] : sized;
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
std::optional<std::vector<Rgb>> exactColours(const std::vector<RgbaImage> &frames)
{
    ColourTable table;
    bool transparent = false;
    const int height = frames.empty() ? 0 : frames.front().height;
    for (int y = 0; y < height; ++y)
        for (const RgbaImage &frame : frames)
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
Encoded encodeStrip(const RgbaImage &strip, int colours, std::size_t exactColours)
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
void keepColours(RgbaImage &strip, const std::vector<Rgb> &colours)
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
std::size_t exactColourCount(const RgbaImage &strip)
{
    const std::optional<IndexedStrip> exact = exactPalette(strip);
    return exact ? exact->palette.size() : 0;
}

std::string bytesText(std::uint64_t bytes)
{
    return std::to_string(bytes) + " bytes";
}

// Refuses the strip: problem says what is wrong and which options would do
// instead, fault what is wrong alone.
void refuse(StripResult &result, const std::string &fault, const std::string &advice)
{
    result.fault = fault;
    result.problem = fault + " " + advice;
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
    std::function<std::vector<RgbaImage>(const std::vector<int> &, int, int)> take;
};

StripResult fitStrip(const StripSource &supply, const StripOptions &options)
{
    StripResult result;
    const int total = supply.total;
    // The frames asked for.
    const int first = options.firstFrame;
    const int last = options.lastFrame == 0 ? total : options.lastFrame;
    if (first < 1 || first > total || last < first || last > total) {
        result.problem = "The animation has " + framesText(std::size_t(total))
                         + ": frames from 1 to " + std::to_string(total) + " can be taken.";
        return result;
    }
    if (options.every < 1) {
        result.problem = "Every Nth frame needs N of 1 or more.";
        return result;
    }
    std::vector<int> chosen;
    for (int f = first; f <= last; f += options.every)
        chosen.push_back(f - 1);

    // The frame size, scaled to the height asked for.
    const int screenWidth = supply.width, screenHeight = supply.height;
    int width = screenWidth, height = screenHeight;
    if (options.height != 0) {
        if (options.height < 1 || options.height > MaxStripHeight) {
            result.problem =
                "A frame height must be from 1 to " + std::to_string(MaxStripHeight) + " pixels.";
            return result;
        }
        height = options.height;
        width = std::max(1, int(std::lround(double(screenWidth) * height / screenHeight)));
    }
    if (width > MaxStripFrameWidth || height > MaxStripHeight) {
        const int fitting = std::min(
            MaxStripHeight,
            std::max(1, int(double(std::min(width, MaxStripFrameWidth)) * height / width)));
        const bool tooTall = width <= MaxStripFrameWidth;
        refuse(result,
               "The frames would be " + sizeText(width, height)
                   + " pixels, and a gesture's frames may be at most "
                   + (tooTall ? std::to_string(MaxStripHeight) + " pixels high."
                              : std::to_string(MaxStripFrameWidth) + " pixels wide."),
               "Scale them to a height of " + std::to_string(fitting) + " pixels or less (--height "
                   + std::to_string(fitting) + ").");
        return result;
    }

    // The scales that fitting may use, and the frames left after dropping
    // every other one `drops` times.
    std::vector<double> scales;
    for (double s : FitScales) {
        const int w = int(std::lround(width * s));
        if (s == 1.0 || (options.fit && w >= int(MinSteppedFrameWidth)))
            scales.push_back(s);
    }
    const auto frameSize = [&](double s) {
        return std::pair{std::max(1, int(std::lround(width * s))),
                         std::max(1, int(std::lround(height * s)))};
    };
    const auto dropped = [&](int drops) {
        std::vector<int> kept;
        for (std::size_t i = 0; i < chosen.size(); i += std::size_t(1) << drops)
            kept.push_back(chosen[i]);
        return kept;
    };
    const auto sliderFitsAt = [&](std::size_t frames, double s) {
        return sliderFits(frames, frameSize(s).first);
    };

    // The fewest drops after which some scale fits the scroll bar.
    int drops = 0;
    for (;; ++drops) {
        const std::size_t frames = dropped(drops).size();
        if (std::any_of(scales.begin(), scales.end(),
                        [&](double s) { return sliderFitsAt(frames, s); }))
            break;
        if (frames == 1 || !options.fit)
            break;
    }
    if (!sliderFitsAt(chosen.size(), 1.0) && !options.fit) {
        std::size_t fitting = 1;
        while (sliderFits(fitting + 1, width))
            ++fitting;
        refuse(result,
               framesText(chosen.size()) + " of " + std::to_string(width)
                   + " pixels make a strip too long for the preview's frame scroll bar: "
                   + "at most " + framesText(fitting) + " of that width fit.",
               "Take fewer frames (--frames, --every) or make them smaller (--height).");
        return result;
    }

    // Compose the frames one at a time, keeping those that may be used.
    const std::vector<int> kept = dropped(drops);
    const std::uint64_t screenPixels = std::uint64_t(screenWidth) * std::uint64_t(screenHeight);
    const std::uint64_t keptPixels = std::uint64_t(width) * std::uint64_t(height) * kept.size();
    if (keptPixels > MaxKeptPixels
        || (screenPixels != std::uint64_t(width) * std::uint64_t(height)
            && screenPixels * kept.size() > MaxScaledScreenPixels)) {
        refuse(result,
               framesText(kept.size()) + " of " + sizeText(width, height)
                   + " pixels are too many to make a strip of.",
               "Take fewer frames (--frames, --every) or make them smaller (--height).");
        return result;
    }
    std::vector<RgbaImage> frames = supply.take(kept, width, height);

    // Whether the frames as they are hold at most 256 colours together.
    // Smaller frames are drawn in those same colours.
    std::vector<Rgb> sourceColours;
    const std::optional<std::vector<Rgb>> source = exactColours(frames);
    const bool sourceExact = source.has_value();
    if (source)
        sourceColours = *source;

    // Try the strips in the order fitting prefers them: fewer colours first,
    // then smaller frames, then fewer frames.
    const std::uint64_t maxBytes = options.maxBytes;
    std::optional<Encoded> best;
    int bestDrops = drops;
    double bestScale = 1.0;
    int bestColours = 256;
    std::uint64_t firstBytes = 0;
    for (int d = drops; !best; ++d) {
        std::vector<const RgbaImage *> shown;
        const std::size_t step = std::size_t(1) << (d - drops);
        for (std::size_t i = 0; i < frames.size(); i += step)
            shown.push_back(&frames[i]);
        for (double s : scales) {
            if (!sliderFitsAt(shown.size(), s))
                continue;
            const auto [w, h] = frameSize(s);
            RgbaImage strip = joined(shown, w, h);
            if (sourceExact && s < 1.0 && !sourceColours.empty())
                keepColours(strip, sourceColours);
            const std::size_t exact = exactColourCount(strip);
            Encoded full = encodeStrip(strip, 256, exact);
            if (firstBytes == 0)
                firstBytes = full.gif.size();
            if (full.gif.size() <= maxBytes) {
                best = std::move(full);
                bestDrops = d, bestScale = s, bestColours = 256;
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
                    best = std::move(candidate);
                    bestDrops = d, bestScale = s, bestColours = c;
                    break;
                }
            }
            if (best)
                break;
        }
        if (!options.fit || shown.size() == 1)
            break;
    }

    if (!best) {
        if (!options.fit)
            refuse(result,
                   "The strip takes " + bytesText(firstBytes) + ", more than " + bytesText(maxBytes)
                       + ".",
                   "Take fewer frames (--frames, --every), make them smaller (--height), or let "
                   "the strip be fitted (leave out --no-fit).");
        else
            refuse(result,
                   "Even one frame, at half its size and in " + std::to_string(FitColours.back())
                       + " colours, takes more than " + bytesText(maxBytes) + ".",
                   "Make the frames smaller (--height).");
        return result;
    }

    // What was done, in the order it was tried.
    const auto [w, h] = frameSize(bestScale);
    const std::size_t count =
        (kept.size() + (std::size_t(1) << (bestDrops - drops)) - 1) >> (bestDrops - drops);
    const bool sliderForcedScale = !sliderFitsAt(kept.size(), 1.0);
    const std::string bound = "to fit " + bytesText(maxBytes);
    if (!sourceExact && bestColours == 256)
        result.steps.push_back(
            "The frames hold more than 256 colours together: chose the 256 that show them best.");
    if (bestColours < 256)
        result.steps.push_back("Reduced the colours to " + std::to_string(best->colours) + " "
                               + bound + ".");
    else if (sourceExact && !best->exact)
        result.steps.push_back("The smaller frames hold more than 256 colours together: chose "
                               "the 256 that show them best.");
    if (bestScale < 1.0)
        result.steps.push_back("Scaled the frames down from " + sizeText(width, height) + " to "
                               + sizeText(w, h) + " pixels "
                               + (sliderForcedScale && bestDrops == drops
                                      ? std::string("to fit the preview's frame scroll bar")
                                      : bound)
                               + ".");
    if (bestDrops > 0) {
        result.steps.push_back(
            "Dropped every other frame"
            + (bestDrops > 1 ? ", " + std::to_string(bestDrops) + " times," : "") + " "
            + (drops == 0          ? bound
               : bestDrops > drops ? bound + " and the preview's frame scroll bar"
                                   : "to fit the preview's frame scroll bar")
            + ": " + std::to_string(count) + " of " + framesText(chosen.size()) + " kept.");
    }

    result.frameWidth = w;
    result.frameHeight = h;
    result.frameCount = int(count);
    result.colours = best->colours;
    result.exactColours = best->exact && bestScale == 1.0 && options.height == 0;
    result.transparentColour = best->transparentColour;
    result.gif = std::move(best->gif);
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
        std::vector<RgbaImage> frames;
        frames.reserve(kept.size());
        GifFrameComposer composer(stream);
        std::size_t wanted = 0;
        while (wanted < kept.size()) {
            const RgbaImage &canvas = composer.next();
            if (int(composer.composed()) - 1 == kept[wanted]) {
                frames.push_back(scaled(canvas, width, height));
                ++wanted;
            }
        }
        return frames;
    };
    return fitStrip(source, options);
}

StripResult makeStripFromFrames(std::vector<RgbaImage> frames, const StripOptions &options)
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
        std::vector<RgbaImage> chosen;
        chosen.reserve(kept.size());
        for (int k : kept)
            chosen.push_back(scaled(frames[std::size_t(k)], width, height));
        return chosen;
    };
    return fitStrip(source, options);
}

RgbaImage scaledPicture(const RgbaImage &picture, int width, int height)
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

} // namespace mimecraft
