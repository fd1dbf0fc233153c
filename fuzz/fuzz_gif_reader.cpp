// SPDX-License-Identifier: GPL-3.0-or-later
// Our GIF reader against giflib on arbitrary bytes. giflib walks the records
// the way its DGifSlurp does, except that an image of zero width or height is
// passed over (its data sub-blocks skipped) where DGifSlurp gives up: that is
// the one kind of file our reader accepts on purpose beyond giflib (a code
// table that fills and goes on without a clear code giflib decodes itself).
// Then:
//  - where giflib decodes the file whole, readGif gives the same screen,
//    palettes, image rectangles, interlacing and indices;
//  - where giflib refuses, readGif refuses too;
//  - where the file declares a screen or images too large to decode (checked
//    before giflib allocates them), readGif refuses;
//  - gifProblem accepts exactly what readGif accepts, with the same words.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include <gif_lib.h>

#include "gesture/gif_reader.h"

namespace {

using namespace mimecraft;

struct Source {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

int readSource(GifFileType *gif, GifByteType *buffer, int wanted)
{
    auto *source = static_cast<Source *>(gif->UserData);
    const std::size_t n =
        std::min(source->bytes.size() - source->at, std::size_t(std::max(wanted, 0)));
    if (n > 0)
        std::memcpy(buffer, source->bytes.data() + source->at, n);
    source->at += n;
    return int(n);
}

struct Closer {
    GifFileType *gif;
    ~Closer()
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

enum class Verdict { Decoded, Refused, TooLarge };

std::vector<Rgb> palette(const ColorMapObject *map)
{
    std::vector<Rgb> colours;
    if (map)
        for (int i = 0; i < map->ColorCount; ++i)
            colours.push_back(Rgb{map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue});
    return colours;
}

Verdict giflibReads(std::span<const std::uint8_t> bytes, GifStream &stream)
{
    Source source{bytes};
    int error = 0;
    GifFileType *gif = DGifOpen(&source, readSource, &error);
    if (!gif)
        return Verdict::Refused;
    Closer closer{gif};
    if (std::uint64_t(gif->SWidth) * std::uint64_t(gif->SHeight) > MaxPicturePixels)
        return Verdict::TooLarge;
    stream.screenWidth = gif->SWidth;
    stream.screenHeight = gif->SHeight;
    stream.backgroundIndex = gif->SBackGroundColor;
    stream.globalPalette = palette(gif->SColorMap);

    std::uint64_t pixels = 0;
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    do {
        if (DGifGetRecordType(gif, &type) == GIF_ERROR)
            return Verdict::Refused;
        if (type == IMAGE_DESC_RECORD_TYPE) {
            if (DGifGetImageDesc(gif) == GIF_ERROR)
                return Verdict::Refused;
            const GifImageDesc &desc = gif->Image;
            GifByteType *block = nullptr;
            if (desc.Width == 0 || desc.Height == 0) {
                int codeSize = 0;
                if (DGifGetCode(gif, &codeSize, &block) == GIF_ERROR)
                    return Verdict::Refused;
                while (block)
                    if (DGifGetCodeNext(gif, &block) == GIF_ERROR)
                        return Verdict::Refused;
                continue;
            }
            const std::uint64_t area = std::uint64_t(desc.Width) * std::uint64_t(desc.Height);
            pixels += area;
            if (area > MaxPicturePixels || pixels > MaxGifStreamPixels)
                return Verdict::TooLarge;
            GifImage image;
            image.left = desc.Left;
            image.top = desc.Top;
            image.width = desc.Width;
            image.height = desc.Height;
            image.interlaced = desc.Interlace;
            image.localPalette = palette(desc.ColorMap);
            image.indices.resize(area);
            if (desc.Interlace) {
                static constexpr int Start[] = {0, 4, 2, 1};
                static constexpr int Step[] = {8, 8, 4, 2};
                for (int pass = 0; pass < 4; ++pass)
                    for (int row = Start[pass]; row < desc.Height; row += Step[pass])
                        if (DGifGetLine(gif, image.indices.data() + std::size_t(row) * desc.Width,
                                        desc.Width)
                            == GIF_ERROR)
                            return Verdict::Refused;
            } else if (DGifGetLine(gif, image.indices.data(), int(area)) == GIF_ERROR) {
                return Verdict::Refused;
            }
            stream.images.push_back(std::move(image));
        } else if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType *block = nullptr;
            if (DGifGetExtension(gif, &code, &block) == GIF_ERROR)
                return Verdict::Refused;
            do {
                if (DGifGetExtensionNext(gif, &block) == GIF_ERROR)
                    return Verdict::Refused;
            } while (block);
        }
    } while (type != TERMINATE_RECORD_TYPE);
    return stream.images.empty() ? Verdict::Refused : Verdict::Decoded;
}

void require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    const GifReadResult ours = readGif(bytes);
    const std::optional<std::string> problem = gifProblem(bytes);
    require(problem.has_value() == !ours.stream.has_value());
    require(!problem || (*problem == ours.problem && !problem->empty()));

    GifStream theirs;
    switch (giflibReads(bytes, theirs)) {
    case Verdict::Refused:
    case Verdict::TooLarge: require(!ours.stream); break;
    case Verdict::Decoded: {
        require(ours.stream.has_value());
        const GifStream &stream = *ours.stream;
        require(stream.screenWidth == theirs.screenWidth);
        require(stream.screenHeight == theirs.screenHeight);
        require(stream.backgroundIndex == theirs.backgroundIndex);
        require(stream.globalPalette == theirs.globalPalette);
        require(stream.images.size() == theirs.images.size());
        for (std::size_t i = 0; i < stream.images.size(); ++i) {
            const GifImage &a = stream.images[i];
            const GifImage &b = theirs.images[i];
            require(a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height
                    && a.interlaced == b.interlaced);
            require(a.localPalette == b.localPalette);
            require(a.indices == b.indices);
        }
        break;
    }
    }
    return 0;
}
