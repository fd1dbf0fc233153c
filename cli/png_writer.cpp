// SPDX-License-Identifier: GPL-3.0-or-later
#include "png_writer.h"

#include <csetjmp>
#include <new>

#include "gesture/errors.h"
#include "media/png_calls.h"

namespace mimecraft::cli {

namespace {

void appendToBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto *out = static_cast<Bytes *>(png_get_io_ptr(png));
    try {
        out->insert(out->end(), data, data + length);
    } catch (const std::bad_alloc &) {
        png_error(png, "out of memory");
    }
}

void noFlush(png_structp) {}

// Writes the picture into `out`; false when libpng gave up. Nothing with a
// destructor lives in this frame, so libpng's longjmp out of it is safe.
bool writePng(const RgbaPicture &picture, Bytes &out)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_set_write_fn(png, &out, appendToBytes, noFlush);
    // Thumbnails are made while a folder is shown: quick compression, and one
    // row filter (the sum of differences from the left neighbour) in place of
    // trying all five on every row.
    png_set_compression_level(png, 3);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_IHDR(png, info, png_uint_32(picture.width), png_uint_32(picture.height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const std::size_t stride = std::size_t(picture.width) * 4;
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png, rgbaBytes(picture).data() + std::size_t(y) * stride);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

Bytes encodePng(const RgbaPicture &picture)
{
    Bytes out;
    if (picture.width < 1 || picture.height < 1
        || picture.pixels.size() != std::size_t(picture.width) * std::size_t(picture.height)
        || !writePng(picture, out))
        throw MimeError(ErrOutOfMemory, "the PNG picture could not be made");
    return out;
}

} // namespace mimecraft::cli
