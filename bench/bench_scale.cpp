// SPDX-License-Identifier: GPL-3.0-or-later
// The area scaler with each of the rules the program scales by, on the
// largest pictures each meets: a strip frame of 255 x 1024 reduced to three
// quarters (a fitting step), a 2048 x 2048 picture made a 20 x 20 button, the
// largest strip reduced to a 1024-pixel thumbnail and to a 128-pixel one, and
// a 32 x 32 frame enlarged to 1024. A fifth of the pixels are transparent.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "gesture/gesture_limits.h"
#include "gesture/gif_reader.h"
#include "gesture/picture.h"
#include "media/picture_scale.h"

namespace {

using namespace mimecraft;

RgbaPicture patterned(int width, int height)
{
    RgbaPicture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels.resize(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                Rgba{std::uint8_t(x), std::uint8_t(y), std::uint8_t(x ^ y),
                     std::uint8_t((x + y) % 5 != 0 ? 255 : 0)};
    return picture;
}

constexpr AreaScale Strip{ScaleFootprint::Area, ScaleSums::RowsSingle, ScaleEdges::Hard};
constexpr AreaScale Button{ScaleFootprint::Area, ScaleSums::PixelsDouble, ScaleEdges::Hard};
constexpr AreaScale Thumbnail{ScaleFootprint::WholePixels, ScaleSums::PixelsDouble,
                              ScaleEdges::Soft};

void scale(benchmark::State &state, const RgbaPicture &source, int width, int height,
           const AreaScale &rule)
{
    for (auto _ : state) {
        RgbaPicture out = scaledArea(source, width, height, rule);
        benchmark::DoNotOptimize(out.pixels.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(source.pixels.size()));
}

void BM_StripFrame(benchmark::State &state)
{
    static const RgbaPicture frame = patterned(255, MaxStripHeight);
    scale(state, frame, 191, 768, Strip);
}
BENCHMARK(BM_StripFrame);

void BM_Button(benchmark::State &state)
{
    static const RgbaPicture picture = patterned(2048, 2048);
    scale(state, picture, ButtonSide, ButtonSide, Button);
}
BENCHMARK(BM_Button);

void BM_ThumbnailOfLargestStrip(benchmark::State &state)
{
    static const RgbaPicture strip = patterned(MaxStripWidth, MaxStripHeight);
    const int size = int(state.range(0));
    scale(state, strip, size, int(std::int64_t(MaxStripHeight) * size / MaxStripWidth), Thumbnail);
}
BENCHMARK(BM_ThumbnailOfLargestStrip)->Arg(1024)->Arg(128);

void BM_ThumbnailEnlarged(benchmark::State &state)
{
    static const RgbaPicture frame = patterned(32, 32);
    scale(state, frame, 1024, 1024, Thumbnail);
}
BENCHMARK(BM_ThumbnailEnlarged);

} // namespace

BENCHMARK_MAIN();
