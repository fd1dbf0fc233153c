// SPDX-License-Identifier: GPL-3.0-or-later
// Animated GIFs written code by code with giflib for the tests: every image
// with its own place, palette, disposal, transparent colour and interlacing,
// so that each feature of the format can be exercised exactly.
#pragma once

#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include <gif_lib.h>

namespace mimecraft::testing {

struct Colour {
    int r = 0, g = 0, b = 0;
};

// One image of an animation as it is written: its place, palette, pixels
// (row by row, display order) and graphic control.
struct Image {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<Colour> localPalette; // empty: the global one
    std::vector<int> indices;
    int disposal = 1;
    int transparent = -1;
    bool interlaced = false;
    int delay = 10;
};

struct Animation {
    int width = 0, height = 0;
    std::vector<Colour> globalPalette; // empty: none
    std::vector<Image> images;
};

inline int appendToVector(GifFileType *gif, const GifByteType *data, int length)
{
    auto *out = static_cast<std::vector<std::uint8_t> *>(gif->UserData);
    out->insert(out->end(), data, data + length);
    return length;
}

inline ColorMapObject *colourMap(const std::vector<Colour> &palette)
{
    int entries = 2;
    while (entries < int(palette.size()))
        entries *= 2;
    std::vector<GifColorType> colours(std::size_t(entries), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < palette.size(); ++i)
        colours[i] = GifColorType{GifByteType(palette[i].r), GifByteType(palette[i].g),
                                  GifByteType(palette[i].b)};
    return GifMakeMapObject(entries, colours.data());
}

inline std::vector<std::uint8_t> writeAnimation(const Animation &a)
{
    std::vector<std::uint8_t> out;
    int error = 0;
    GifFileType *gif = EGifOpen(&out, appendToVector, &error);
    if (!gif)
        return {};
    EGifSetGifVersion(gif, true);
    ColorMapObject *global = a.globalPalette.empty() ? nullptr : colourMap(a.globalPalette);
    bool ok = EGifPutScreenDesc(gif, a.width, a.height, 8, 0, global) == GIF_OK;
    GifFreeMapObject(global);
    for (const Image &image : a.images) {
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = image.disposal;
        gcb.DelayTime = image.delay;
        gcb.TransparentColor = image.transparent;
        GifByteType extension[4];
        const std::size_t length = EGifGCBToExtension(&gcb, extension);
        ok = ok && EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_OK;
        ColorMapObject *local =
            image.localPalette.empty() ? nullptr : colourMap(image.localPalette);
        ok = ok
             && EGifPutImageDesc(gif, image.left, image.top, image.width, image.height,
                                 image.interlaced, local)
                    == GIF_OK;
        GifFreeMapObject(local);
        // An interlaced image is stored in four passes of its rows.
        std::vector<int> rows;
        if (image.interlaced) {
            for (const auto &[start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
                for (int y = start; y < image.height; y += step)
                    rows.push_back(y);
        } else {
            for (int y = 0; y < image.height; ++y)
                rows.push_back(y);
        }
        std::vector<GifPixelType> line(std::size_t(image.width));
        for (int y : rows) {
            for (int x = 0; x < image.width; ++x)
                line[std::size_t(x)] =
                    GifPixelType(image.indices[std::size_t(y) * image.width + std::size_t(x)]);
            ok = ok && EGifPutLine(gif, line.data(), image.width) == GIF_OK;
        }
    }
    if (EGifCloseFile(gif, &error) != GIF_OK || !ok)
        return {};
    return out;
}

inline std::vector<Colour> paletteOf(int count, int seed)
{
    std::mt19937 random{std::uint32_t(seed)};
    std::vector<Colour> palette;
    for (int i = 0; i < count; ++i)
        palette.push_back(Colour{int(random() % 256), int(random() % 256), int(random() % 256)});
    return palette;
}

// An image of blocks of `colours` palette entries, different for each seed;
// every `holes`th block (0: none) uses index `hole` (the transparent one).
inline Image blocks(int left, int top, int width, int height, int colours, int seed, int hole = -1)
{
    Image image;
    image.left = left;
    image.top = top;
    image.width = width;
    image.height = height;
    std::mt19937 random{std::uint32_t(seed)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint32_t v = random();
            image.indices.push_back(hole >= 0 && v % 5 == 0 ? hole
                                                            : int(v % std::uint32_t(colours)));
        }
    return image;
}

// The same image, every pixel of its own colour from a local palette of
// `colours` entries (for many colours together).
inline Image manyColours(int width, int height, int colours, int seed)
{
    Image image = blocks(0, 0, width, height, colours, seed);
    image.localPalette = paletteOf(colours, seed * 7 + 1);
    return image;
}

} // namespace mimecraft::testing
