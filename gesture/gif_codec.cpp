// SPDX-License-Identifier: GPL-3.0-or-later
// GIF pictures: what the reader decodes, as the window's rule and the first
// picture, and the writing of an animated GIF over giflib.
#include "gif_codec.h"

#include <algorithm>
#include <memory>

#include "byte_reader.h"
#include "errors.h"
#include "gesture/gif_calls.h"
#include "gif_reader.h"

namespace mimecraft {

namespace {

// The output callback given to EGifOpen. UserData is the Bytes passed there, and every chunk
// giflib writes is appended to it. Returning the full length tells giflib the whole chunk was
// written; a length of 0 or less appends nothing.
int appendToBytes(GifFileType *gif, const GifByteType *data, int length)
{
    auto *out = static_cast<Bytes *>(gif->UserData);
    if (length > 0)
        out->insert(out->end(), data, data + length);
    return length;
}

// Closes an encoder that a throw leaves open. The close's own error code is dropped, since the
// exception already reports the failure.
struct EncoderCloser {
    void operator()(GifFileType *gif) const
    {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};

// Frees the colour map on every way out of encodeGifAnimation, thrown or returned.
struct MapDeleter {
    void operator()(ColorMapObject *map) const { GifFreeMapObject(map); }
};

} // namespace

// gifProblem walks the whole stream without keeping pixels. Passing it means at least the 13
// header bytes are there, so reading the screen size at offsets 6 and 8 stays in bounds.
std::optional<GifInfo> inspectGif(std::span<const std::uint8_t> bytes)
{
    if (gifProblem(bytes))
        return std::nullopt;
    // The reader has seen the logical screen whole.
    return GifInfo{readLe16(bytes, 6), readLe16(bytes, 8)};
}

// readGif keeps no image of zero size and reports NoImage when none is left, so images.front()
// below always exists.
std::optional<RgbaPicture> decodeGifPicture(std::span<const std::uint8_t> bytes)
{
    const GifReadResult read = readGif(bytes);
    if (!read.stream)
        return std::nullopt;
    const GifStream &stream = *read.stream;
    RgbaPicture picture;
    picture.width = stream.screenWidth;
    picture.height = stream.screenHeight;
    // Pixels that no image covers keep the value of Rgba{}.
    picture.pixels.assign(std::size_t(picture.width) * std::size_t(picture.height), Rgba{});

    const GifImage &image = stream.images.front();
    // A local palette wins. With neither palette present, colours is empty and every pixel is
    // skipped.
    const std::vector<Rgb> &colours =
        image.localPalette.empty() ? stream.globalPalette : image.localPalette;
    for (int row = 0; row < image.height; ++row) {
        const int y = image.top + row;
        // An image may reach past the screen. Its rows and columns outside are cut: on a screen 10
        // wide, an image at left 8 with width 4 draws columns 0 and 1 and stops at column 2, where
        // x is 10.
        if (y >= picture.height)
            break;
        for (int column = 0; column < image.width; ++column) {
            const int x = image.left + column;
            if (x >= picture.width)
                break;
            const int index =
                image.indices[std::size_t(row) * std::size_t(image.width) + std::size_t(column)];
            // An index past the palette is left transparent, as index 7 is with a palette of 4
            // colours.
            if (index == image.transparentIndex || std::size_t(index) >= colours.size())
                continue;
            const std::size_t at = std::size_t(y) * std::size_t(picture.width) + std::size_t(x);
            const Rgb &colour = colours[std::size_t(index)];
            picture.pixels[at] = Rgba{colour.red, colour.green, colour.blue, 255};
        }
    }
    return picture;
}

Bytes encodeGifAnimation(int width, int height, std::span<const Rgb> palette,
                         std::optional<int> transparentIndex,
                         std::span<const std::vector<std::uint8_t>> pictures,
                         std::span<const GifAnimationStep> steps, bool loops)
{
    // Every check runs before anything is allocated or written. The 0xFFFF limits are those of
    // GIF's 16-bit fields.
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
    // A palette of 5 colours gives 2, 4, then 8 entries. The 3 extra entries stay black, and a
    // single colour still gets 2 entries.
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
    // Marks the file GIF89a, the version that holds the graphic control and application extensions
    // written below.
    EGifSetGifVersion(gif.get(), true);
    auto check = [](int result) {
        if (result == GIF_ERROR)
            throw MimeError(ErrInvalidArgument);
    };
    // Writes the one palette for every frame, since each image descriptor below passes no palette
    // of its own.
    check(EGifPutScreenDesc(gif.get(), width, height, 8, 0, map.get()));
    // This extension has to come before the first image, so it is written straight after the
    // screen descriptor.
    if (loops) {
        // The application extension browsers read as "play over and over"
        // (a repeat count of 0).
        static const GifByteType Netscape[] = {'N', 'E', 'T', 'S', 'C', 'A',
                                               'P', 'E', '2', '.', '0'};
        static const GifByteType Forever[] = {1, 0, 0};
        check(EGifPutExtensionLeader(gif.get(), APPLICATION_EXT_FUNC_CODE));
        check(EGifPutExtensionBlock(gif.get(), sizeof Netscape, Netscape));
        check(EGifPutExtensionBlock(gif.get(), sizeof Forever, Forever));
        check(EGifPutExtensionTrailer(gif.get()));
    }

    // One row buffer is reused for every line, because EGifPutLine takes a pointer that isn't
    // const.
    std::vector<GifPixelType> line(static_cast<std::size_t>(width));
    for (const GifAnimationStep &step : steps) {
        GraphicsControlBlock gcb{};
        // With a transparent entry, each frame's area is cleared so the frame before doesn't show
        // through. Without one, each full-screen frame covers the last.
        gcb.DisposalMode = transparentIndex ? DISPOSE_BACKGROUND : DISPOSE_DO_NOT;
        gcb.UserInputFlag = false;
        gcb.DelayTime = step.delayCentiseconds;
        gcb.TransparentColor = transparentIndex ? *transparentIndex : NO_TRANSPARENT_COLOR;
        GifByteType extension[4];
        const std::size_t length = EGifGCBToExtension(&gcb, extension);
        check(EGifPutExtension(gif.get(), GRAPHICS_EXT_FUNC_CODE, int(length), extension));
        // Every frame covers the whole screen at 0,0, is not interlaced and uses the screen's
        // palette.
        check(EGifPutImageDesc(gif.get(), 0, 0, width, height, false, nullptr));
        const std::vector<std::uint8_t> &picture = pictures[step.picture];
        for (int y = 0; y < height; ++y) {
            const auto row = picture.begin() + std::ptrdiff_t(std::size_t(y) * std::size_t(width));
            std::copy(row, row + width, line.begin());
            check(EGifPutLine(gif.get(), line.data(), width));
        }
    }
    // The handle is released first, because EGifCloseFile frees it whether it succeeds or not. The
    // final flush it does can still fail, which throws.
    if (EGifCloseFile(gif.release(), &error) == GIF_ERROR)
        throw MimeError(ErrInvalidArgument);
    return out;
}

} // namespace mimecraft
