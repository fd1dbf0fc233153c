// GIF decoding and encoding over giflib. The decoder walks the records the way
// giflib's DGifSlurp does, so it accepts and refuses exactly the files the
// window refuses to draw, but it decodes row by row into one line buffer
// instead of keeping every image whole.
#include "gif_codec.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

#include <gif_lib.h>

#include "errors.h"

namespace mimecraft {

namespace {

struct MemoryReader {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
};

int readFromMemory(GifFileType *gif, GifByteType *buffer, int wanted)
{
    auto *reader = static_cast<MemoryReader *>(gif->UserData);
    const std::size_t left = reader->bytes.size() - reader->at;
    const std::size_t n = std::min(left, static_cast<std::size_t>(std::max(wanted, 0)));
    if (n > 0)
        std::memcpy(buffer, reader->bytes.data() + reader->at, n);
    reader->at += n;
    return static_cast<int>(n);
}

int appendToBytes(GifFileType *gif, const GifByteType *data, int length)
{
    auto *out = static_cast<Bytes *>(gif->UserData);
    if (length > 0)
        out->insert(out->end(), data, data + length);
    return length;
}

// Closes a giflib decoder whatever way the decoding ends.
struct DecoderCloser {
    void operator()(GifFileType *gif) const
    {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

// Where the first image's rows go while it is decoded.
struct FirstImageTarget {
    GifPicture *picture = nullptr;
    int transparentIndex = NO_TRANSPARENT_COLOR;
};

// The rows of an interlaced image come in four passes.
constexpr int InterlaceOffset[] = {0, 4, 2, 1};
constexpr int InterlaceJump[] = {8, 8, 4, 2};

void placeRow(GifPicture &picture, const GifImageDesc &desc, const ColorMapObject *colours,
              int transparentIndex, int row, const std::vector<GifPixelType> &line)
{
    const int y = desc.Top + row;
    if (y < 0 || y >= picture.height)
        return;
    for (int i = 0; i < desc.Width; ++i) {
        const int x = desc.Left + i;
        if (x < 0 || x >= picture.width)
            continue;
        const int index = line[std::size_t(i)];
        if (index == transparentIndex || !colours || index >= colours->ColorCount)
            continue;
        const GifColorType &c = colours->Colors[index];
        const std::size_t at = std::size_t(y) * std::size_t(picture.width) + std::size_t(x);
        picture.pixels[at] = Rgb{c.Red, c.Green, c.Blue};
        picture.opaque[at] = 1;
    }
}

// Decodes one image's rows; the first image of a picture is placed on it.
bool decodeImage(GifFileType *gif, FirstImageTarget *target)
{
    const GifImageDesc &desc = gif->Image;
    if (desc.Width <= 0 || desc.Height <= 0 || desc.Width > INT_MAX / desc.Height)
        return false;
    std::vector<GifPixelType> line(static_cast<std::size_t>(desc.Width));
    const ColorMapObject *colours = desc.ColorMap ? desc.ColorMap : gif->SColorMap;
    auto decodeRow = [&](int row) {
        if (DGifGetLine(gif, line.data(), desc.Width) == GIF_ERROR)
            return false;
        if (target)
            placeRow(*target->picture, desc, colours, target->transparentIndex, row, line);
        return true;
    };
    if (desc.Interlace) {
        for (int pass = 0; pass < 4; ++pass)
            for (int row = InterlaceOffset[pass]; row < desc.Height; row += InterlaceJump[pass])
                if (!decodeRow(row))
                    return false;
    } else {
        for (int row = 0; row < desc.Height; ++row)
            if (!decodeRow(row))
                return false;
    }
    return true;
}

// Walks every record of the GIF. With a picture given, its size is the
// logical screen's and the first image is drawn on it.
std::optional<GifInfo> decodeAll(std::span<const std::uint8_t> bytes, GifPicture *picture)
{
    MemoryReader reader{bytes};
    int error = 0;
    std::unique_ptr<GifFileType, DecoderCloser> gif(DGifOpen(&reader, readFromMemory, &error));
    if (!gif)
        return std::nullopt;

    GifInfo info;
    info.width = gif->SWidth;
    info.height = gif->SHeight;
    if (picture) {
        if (info.width < 0 || info.height < 0
            || std::uint64_t(info.width) * std::uint64_t(info.height) > MaxPicturePixels)
            return std::nullopt;
        picture->width = info.width;
        picture->height = info.height;
        const std::size_t count = std::size_t(info.width) * std::size_t(info.height);
        picture->pixels.assign(count, Rgb{});
        picture->opaque.assign(count, 0);
    }

    int transparentIndex = NO_TRANSPARENT_COLOR;
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    do {
        if (DGifGetRecordType(gif.get(), &type) == GIF_ERROR)
            return std::nullopt;
        switch (type) {
        case IMAGE_DESC_RECORD_TYPE: {
            if (DGifGetImageDesc(gif.get()) == GIF_ERROR)
                return std::nullopt;
            FirstImageTarget target{picture, transparentIndex};
            if (!decodeImage(gif.get(), picture && info.imageCount == 0 ? &target : nullptr))
                return std::nullopt;
            ++info.imageCount;
            transparentIndex = NO_TRANSPARENT_COLOR;
            break;
        }
        case EXTENSION_RECORD_TYPE: {
            int code = 0;
            GifByteType *block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR)
                return std::nullopt;
            if (code == GRAPHICS_EXT_FUNC_CODE && block) {
                GraphicsControlBlock gcb;
                if (DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK)
                    transparentIndex = gcb.TransparentColor;
            }
            // Like DGifSlurp, asks for the next block even when the first was
            // already the end: an empty extension swallows the byte after it.
            do {
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR)
                    return std::nullopt;
            } while (block);
            break;
        }
        default: break;
        }
    } while (type != TERMINATE_RECORD_TYPE);

    if (info.imageCount == 0)
        return std::nullopt;
    return info;
}

struct EncoderCloser {
    void operator()(GifFileType *gif) const
    {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};

struct MapDeleter {
    void operator()(ColorMapObject *map) const { GifFreeMapObject(map); }
};

} // namespace

std::optional<GifInfo> inspectGif(std::span<const std::uint8_t> bytes)
{
    return decodeAll(bytes, nullptr);
}

std::optional<GifPicture> decodeGifPicture(std::span<const std::uint8_t> bytes)
{
    GifPicture picture;
    if (!decodeAll(bytes, &picture))
        return std::nullopt;
    return picture;
}

Bytes encodeGifAnimation(int width, int height, std::span<const Rgb> palette,
                         std::optional<int> transparentIndex,
                         std::span<const std::vector<std::uint8_t>> pictures,
                         std::span<const GifAnimationStep> steps)
{
    if (width < 1 || height < 1 || width > 0xFFFF || height > 0xFFFF || palette.empty()
        || palette.size() > 256 || steps.empty()
        || (transparentIndex
            && (*transparentIndex < 0 || *transparentIndex >= int(palette.size()))))
        throw MimeError(ErrInvalidArgument);
    const std::size_t area = std::size_t(width) * std::size_t(height);
    for (const std::vector<std::uint8_t> &picture : pictures)
        if (picture.size() != area)
            throw MimeError(ErrInvalidArgument);
    for (const GifAnimationStep &step : steps)
        if (step.picture >= pictures.size() || step.delayCentiseconds < 0
            || step.delayCentiseconds > 0xFFFF)
            throw MimeError(ErrInvalidArgument);

    // A GIF palette holds a power of two entries, at least two.
    int entries = 2;
    while (entries < int(palette.size()))
        entries *= 2;
    std::vector<GifColorType> colours(std::size_t(entries), GifColorType{0, 0, 0});
    for (std::size_t i = 0; i < palette.size(); ++i)
        colours[i] = GifColorType{palette[i].red, palette[i].green, palette[i].blue};
    std::unique_ptr<ColorMapObject, MapDeleter> map(GifMakeMapObject(entries, colours.data()));
    if (!map)
        throw MimeError(ErrOutOfMemory);

    Bytes out;
    int error = 0;
    std::unique_ptr<GifFileType, EncoderCloser> gif(EGifOpen(&out, appendToBytes, &error));
    if (!gif)
        throw MimeError(ErrOutOfMemory);
    EGifSetGifVersion(gif.get(), true);
    auto check = [](int result) {
        if (result == GIF_ERROR)
            throw MimeError(ErrInvalidArgument);
    };
    check(EGifPutScreenDesc(gif.get(), width, height, 8, 0, map.get()));

    std::vector<GifPixelType> line(static_cast<std::size_t>(width));
    for (const GifAnimationStep &step : steps) {
        GraphicsControlBlock gcb{};
        gcb.DisposalMode = transparentIndex ? DISPOSE_BACKGROUND : DISPOSE_DO_NOT;
        gcb.UserInputFlag = false;
        gcb.DelayTime = step.delayCentiseconds;
        gcb.TransparentColor = transparentIndex ? *transparentIndex : NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        const std::size_t length = EGifGCBToExtension(&gcb, extension);
        check(EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, int(length), extension));
        check(EGifPutImageDesc(gif.get(), 0, 0, width, height, false, nullptr));
        const std::vector<std::uint8_t> &picture = pictures[step.picture];
        for (int y = 0; y < height; ++y) {
            const auto row = picture.begin() + std::ptrdiff_t(std::size_t(y) * std::size_t(width));
            std::copy(row, row + width, line.begin());
            check(EGifPutLine(gif.get(), line.data(), width));
        }
    }
    if (EGifCloseFile(gif.release(), &error) == GIF_ERROR)
        throw MimeError(ErrInvalidArgument);
    return out;
}

} // namespace mimecraft
