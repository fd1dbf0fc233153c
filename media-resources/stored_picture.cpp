// SPDX-License-Identifier: GPL-3.0-or-later
#include "media-resources/stored_picture.h"

#include <QtEndian>

#include <cstring>

namespace mimecraft {

namespace {

// The four tag bytes that open every stored picture; storedPictureImage refuses any bytes that
// start otherwise.
constexpr char Tag[] = {'M', 'C', 'P', 'X'};
// The tag (4 bytes), the width (4) and the height (4), so a picture of 2 x 1 pixels takes 12 + 2 *
// 1 * 4 = 20 bytes.
constexpr qsizetype HeaderBytes = 12;

} // namespace

QByteArray storedPictureBytes(const QImage &image)
{
    // A side above MostStoredPictureSide is refused here as well as on reading, so every picture
    // written can be read back.
    if (image.isNull() || image.width() > MostStoredPictureSide
        || image.height() > MostStoredPictureSide)
        return {};
    // Converted to the stored pixel format, so each scan line holds one native 32-bit
    // premultiplied ARGB value per pixel.
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const int w = pixels.width(), h = pixels.height();
    QByteArray bytes(HeaderBytes + qsizetype(w) * h * 4, Qt::Uninitialized);
    uchar *out = reinterpret_cast<uchar *>(bytes.data());
    std::memcpy(out, Tag, sizeof Tag);
    qToLittleEndian<quint32>(quint32(w), out + 4);
    qToLittleEndian<quint32>(quint32(h), out + 8);
    out += HeaderBytes;
    for (int y = 0; y < h; ++y) {
        // Each value is written little-endian, so the stored bytes are the same whatever the byte
        // order of the machine that made them.
        const auto *row = reinterpret_cast<const quint32 *>(pixels.constScanLine(y));
        for (int x = 0; x < w; ++x, out += 4)
            qToLittleEndian<quint32>(row[x], out);
    }
    return bytes;
}

QImage storedPictureImage(QByteArrayView bytes)
{
    if (bytes.size() < HeaderBytes || std::memcmp(bytes.data(), Tag, sizeof Tag) != 0)
        return {};
    const auto *in = reinterpret_cast<const uchar *>(bytes.data());
    const quint32 w = qFromLittleEndian<quint32>(in + 4);
    const quint32 h = qFromLittleEndian<quint32>(in + 8);
    if (w < 1 || h < 1 || w > quint32(MostStoredPictureSide) || h > quint32(MostStoredPictureSide)
        || bytes.size() - HeaderBytes != qsizetype(w) * qsizetype(h) * 4)
        return {};
    QImage image(int(w), int(h), QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    in += HeaderBytes;
    for (int y = 0; y < int(h); ++y, in += qsizetype(w) * 4) {
        uchar *row = image.scanLine(y);
        // On a little-endian machine the stored row already has the scan line's layout and is
        // copied whole; elsewhere each value is swapped.
        if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
            std::memcpy(row, in, std::size_t(w) * 4);
        } else {
            auto *pixels = reinterpret_cast<quint32 *>(row);
            for (quint32 x = 0; x < w; ++x)
                pixels[x] = qFromLittleEndian<quint32>(in + 4 * x);
        }
    }
    return image;
}

} // namespace mimecraft
