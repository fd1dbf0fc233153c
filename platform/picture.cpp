// SPDX-License-Identifier: GPL-3.0-or-later
// GIF pictures: the program's own GIF reader decides whether a file decodes
// whole, and the picture drawn is the one it composes (the first frame, with
// the images that follow it without a delay, gif_frames.h): what the window
// accepts, what it shows and what a film strip holds come from one decoder.
#include "platform/picture.h"

#include <QFile>
#include <QImage>

#include "gesture/errors.h"
#include "gesture/files.h"
#include "gesture/gif_reader.h"
#include "media/gif_frames.h"

namespace mimecraft {

bool gifDecodesWhole(const QByteArray &bytes)
{
    return !gifProblem(std::span(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                 std::size_t(bytes.size())));
}

namespace {

QImage pictureImage(const RgbaPicture &picture)
{
    QImage image(picture.width, picture.height, QImage::Format_ARGB32);
    if (image.isNull())
        throw MimeError(ErrBadPicture);
    for (int y = 0; y < picture.height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < picture.width; ++x) {
            const Rgba &p = picture.at(x, y);
            line[x] = qRgba(p.red, p.green, p.blue, p.alpha);
        }
    }
    return image;
}

} // namespace

QPixmap loadPicture(const QString &path)
{
    // One read of the whole file: the same bytes are checked and drawn.
    const Bytes data = readWholeFile(QFile::encodeName(path).toStdString());
    const std::optional<RgbaPicture> picture = gifFirstPicture(data);
    if (!picture || picture->width < 1 || picture->height < 1)
        throw MimeError(ErrBadPicture);
    return QPixmap::fromImage(pictureImage(*picture));
}

} // namespace mimecraft
