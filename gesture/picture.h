// SPDX-License-Identifier: GPL-3.0-or-later
// Colours and the one picture type every reader, scaler and writer of
// pictures shares: red, green, blue and alpha bytes, row by row.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace mimecraft {

// One colour as red, green, blue.
struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    bool operator==(const Rgb &) const = default;
};

// One pixel as red, green, blue and alpha (not premultiplied; 0 is fully
// transparent).
struct Rgba {
    std::uint8_t red = 0, green = 0, blue = 0, alpha = 0;

    bool operator==(const Rgba &) const = default;
};
static_assert(sizeof(Rgba) == 4, "a row of pixels is a row of red, green, blue, alpha bytes");

// A picture of width x height pixels, row by row. A picture decoded from a
// GIF has alpha 0 or 255 only.
struct RgbaPicture {
    int width = 0, height = 0;
    std::vector<Rgba> pixels;

    const Rgba &at(int x, int y) const
    {
        return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
    }
    bool operator==(const RgbaPicture &) const = default;
};

// The pixels as red, green, blue and alpha bytes, for the libraries that read
// or write them so (libpng, libimagequant, the window's images).
inline std::span<const std::uint8_t> rgbaBytes(const RgbaPicture &picture)
{
    return {reinterpret_cast<const std::uint8_t *>(picture.pixels.data()),
            picture.pixels.size() * sizeof(Rgba)};
}
inline std::span<std::uint8_t> rgbaBytes(RgbaPicture &picture)
{
    return {reinterpret_cast<std::uint8_t *>(picture.pixels.data()),
            picture.pixels.size() * sizeof(Rgba)};
}

} // namespace mimecraft
