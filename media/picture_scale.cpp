// SPDX-License-Identifier: GPL-3.0-or-later
// The area scaler: the source pixels each new column and row covers are found
// once, then each new row is summed from the source rows it covers.
#include "media/picture_scale.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "gesture/errors.h"

namespace mimecraft {

namespace {

// For each new pixel along one side, the source pixels it covers (`count`
// of them from `first`) and how much of each.
template <typename Real>
struct SideTaps {
    std::vector<int> first;
    std::vector<int> count;
    std::vector<std::size_t> at; // where each new pixel's weights start
    std::vector<Real> weights;

    bool sameAs(std::size_t a, std::size_t b) const
    {
        return first[a] == first[b] && count[a] == count[b];
    }
};

// The area taps: each source pixel weighted by how much of it lies inside the
// new pixel (in source pixels; with `shares`, in parts of the new pixel, adding
// up to 1). Enlarging takes the one pixel under the new pixel's centre.
template <typename Real>
SideTaps<Real> areaTaps(int from, int to, bool shares)
{
    SideTaps<Real> taps;
    const double step = double(from) / double(to);
    for (int o = 0; o < to; ++o) {
        double begin = o * step, end = (o + 1) * step;
        if (step < 1.0) {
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
            const double w =
                std::max(std::min(end, double(s + 1)) - std::max(begin, double(s)), 0.0);
            taps.weights.push_back(Real(w));
            total += w;
        }
        if (shares)
            for (int k = 0; k < last - first + 1; ++k)
                taps.weights[taps.at.back() + std::size_t(k)] /= Real(total > 0 ? total : 1.0);
    }
    return taps;
}

// The whole-pixel taps: every source pixel the new pixel touches, of weight 1.
// Enlarging takes the pixel under the new pixel's top left corner.
template <typename Real>
SideTaps<Real> wholePixelTaps(int from, int to)
{
    SideTaps<Real> taps;
    for (int o = 0; o < to; ++o) {
        const int first = int(std::int64_t(o) * from / to);
        const int end = to >= from ? first + 1 : int((std::int64_t(o + 1) * from + to - 1) / to);
        taps.first.push_back(first);
        taps.count.push_back(end - first);
        taps.at.push_back(taps.weights.size());
        taps.weights.insert(taps.weights.end(), std::size_t(end - first), Real(1));
    }
    return taps;
}

// Whole-pixel taps count in whole numbers; area taps in parts of the new
// pixel when summed by rows, in source pixels when summed pixel by pixel.
template <typename Real>
SideTaps<Real> sideTaps(int from, int to)
{
    if constexpr (std::is_integral_v<Real>)
        return wholePixelTaps<Real>(from, to);
    else
        return areaTaps<Real>(from, to, std::is_same_v<Real, float>);
}

template <typename Real>
RgbaPicture scaledWith(const RgbaPicture &source, const PixelBox &box, int width, int height,
                       const AreaScale &rule)
{
    constexpr bool byRows = std::is_same_v<Real, float>;
    constexpr bool whole = std::is_integral_v<Real>;
    // Red, green and blue weighted by opacity, the opacity, and (by area,
    // pixel by pixel) the area; by rows the parts of each side add up to 1,
    // and whole pixels count their area from the taps.
    using Sums = std::array<Real, 5>;
    RgbaPicture out;
    out.width = width;
    out.height = height;
    out.pixels.resize(std::size_t(width) * std::size_t(height));
    const SideTaps<Real> across = sideTaps<Real>(box.width, width);
    const SideTaps<Real> down = sideTaps<Real>(box.height, height);
    std::vector<Sums> sums(static_cast<std::size_t>(width));
    for (int y = 0; y < height; ++y) {
        Rgba *target = out.pixels.data() + std::size_t(y) * std::size_t(width);
        if (y > 0 && down.sameAs(std::size_t(y), std::size_t(y - 1))) {
            std::copy_n(target - width, width, target); // an enlarged picture repeats its rows
            continue;
        }
        const int firstRow = box.top + down.first[std::size_t(y)];
        const auto lineOf = [&](int k) {
            return source.pixels.data() + std::size_t(firstRow + k) * std::size_t(source.width)
                   + std::size_t(box.left);
        };
        const auto rowWeight = [&](int k) {
            return down.weights[down.at[std::size_t(y)] + std::size_t(k)];
        };
        // Adds the source pixels under new pixel x in one source row.
        const auto gather = [&](Sums &into, const Rgba *line, int x, Real wy) {
            for (int j = 0; j < across.count[std::size_t(x)]; ++j) {
                const Rgba &p = line[across.first[std::size_t(x)] + j];
                // Whole pixels weigh 1 each.
                const Real wx =
                    whole ? Real(1) : across.weights[across.at[std::size_t(x)] + std::size_t(j)];
                const Real area = byRows ? wx : whole ? Real(1) : wx * wy;
                if constexpr (!byRows && !whole)
                    into[4] += area;
                if (p.alpha == 0)
                    continue; // it would add nothing
                const Real w = area * Real(p.alpha);
                into[0] += w * Real(p.red);
                into[1] += w * Real(p.green);
                into[2] += w * Real(p.blue);
                into[3] += w;
            }
        };
        if constexpr (byRows) {
            std::fill(sums.begin(), sums.end(), Sums{});
            for (int k = 0; k < down.count[std::size_t(y)]; ++k) {
                const Rgba *line = lineOf(k);
                const Real wy = rowWeight(k);
                for (int x = 0; x < width; ++x) {
                    Sums row{};
                    gather(row, line, x, wy);
                    for (std::size_t c = 0; c < 4; ++c)
                        sums[std::size_t(x)][c] += wy * row[c];
                }
            }
        } else {
            for (int x = 0; x < width; ++x) {
                Sums pixel{};
                for (int k = 0; k < down.count[std::size_t(y)]; ++k)
                    gather(pixel, lineOf(k), x, rowWeight(k));
                sums[std::size_t(x)] = pixel;
            }
        }
        for (int x = 0; x < width; ++x) {
            const Sums &s = sums[std::size_t(x)];
            const Real area =
                byRows  ? Real(1)
                : whole ? Real(down.count[std::size_t(y)]) * Real(across.count[std::size_t(x)])
                        : s[4];
            bool drawn = false;
            long alpha = 255;
            if (rule.edges == ScaleEdges::Hard) {
                if constexpr (whole)
                    drawn = 2 * s[3] >= 255 * area;
                else
                    drawn = s[3] >= area * Real(127.5);
            } else {
                alpha = whole ? std::lround(double(s[3]) / double(area)) : std::lround(s[3] / area);
                drawn = alpha != 0;
            }
            if (!drawn) {
                target[x] = Rgba{};
                continue;
            }
            const auto channel = [&](Real v) {
                const long value =
                    whole ? std::lround(double(v) / double(s[3])) : std::lround(v / s[3]);
                return std::uint8_t(std::clamp(value, 0L, 255L));
            };
            target[x] = Rgba{channel(s[0]), channel(s[1]), channel(s[2]), std::uint8_t(alpha)};
        }
    }
    return out;
}

} // namespace

RgbaPicture scaledArea(const RgbaPicture &source, const PixelBox &box, int width, int height,
                       const AreaScale &rule)
{
    if (width < 1 || height < 1 || box.width < 1 || box.height < 1 || box.left < 0 || box.top < 0
        || box.left > source.width - box.width || box.top > source.height - box.height
        || source.pixels.size() != std::size_t(source.width) * std::size_t(source.height))
        throw MimeError(ErrInvalidArgument, "the picture can't be scaled");
    if (rule.footprint == ScaleFootprint::WholePixels)
        return scaledWith<std::uint64_t>(source, box, width, height, rule);
    return rule.sums == ScaleSums::RowsSingle
               ? scaledWith<float>(source, box, width, height, rule)
               : scaledWith<double>(source, box, width, height, rule);
}

RgbaPicture scaledArea(const RgbaPicture &source, int width, int height, const AreaScale &rule)
{
    return scaledArea(source, PixelBox{0, 0, source.width, source.height}, width, height, rule);
}

} // namespace mimecraft
