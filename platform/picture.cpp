// GIF pictures: our GIF reader decides whether a file decodes whole (Qt's
// reader draws a cut-off GIF without complaint), then Qt draws it.
#include "platform/picture.h"

#include <QFile>
#include <QImage>

#include "gesture/errors.h"
#include "gesture/files.h"
#include "gesture/gif_reader.h"

namespace mimecraft {

bool gifDecodesWhole(const QByteArray &bytes)
{
    return !gifProblem(std::span(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                 std::size_t(bytes.size())));
}

QPixmap loadPicture(const QString &path)
{
    // One read of the whole file: the same bytes are checked and drawn.
    const Bytes data = readWholeFile(QFile::encodeName(path).toStdString());
    const QByteArray bytes(reinterpret_cast<const char *>(data.data()), qsizetype(data.size()));
    if (!gifDecodesWhole(bytes))
        throw MimeError(ErrBadPicture);
    QImage image;
    if (!image.loadFromData(bytes, "GIF") || image.isNull())
        throw MimeError(ErrBadPicture);
    return QPixmap::fromImage(image);
}

} // namespace mimecraft
