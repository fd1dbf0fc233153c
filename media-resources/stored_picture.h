// SPDX-License-Identifier: GPL-3.0-or-later
// The program's pictures as they are compiled in: each one's pixels as they
// are drawn, so that showing a picture is a copy, not a decoding. The build
// makes them from the PNGs under art/ (tools/pixels); the PNGs stay the
// pictures' source.
//
// Layout, all numbers little-endian:
//   "MCPX"          4 bytes
//   width, height   32 bits each, 1 to MostStoredPictureSide
//   pixels          width x height 32-bit values, row by row from the top,
//                   premultiplied 0xAARRGGBB
// and nothing after them.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>

namespace mimecraft {

// The suffix of a stored picture's resource name (":/art/splash.pixels").
inline constexpr char StoredPictureSuffix[] = ".pixels";
inline constexpr int MostStoredPictureSide = 4096;

// The stored form of image; empty for a null image or one too large.
QByteArray storedPictureBytes(const QImage &image);

// The picture stored in bytes; a null image when they are anything else (a
// wrong tag, a side of 0 or too long, more or fewer pixel bytes than the
// sides call for).
QImage storedPictureImage(QByteArrayView bytes);

} // namespace mimecraft
