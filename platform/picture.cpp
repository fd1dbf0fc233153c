// GIF pictures: giflib decides whether a file decodes whole (Qt's reader
// draws a cut-off GIF without complaint), then Qt draws it.
#include "platform/picture.h"

#include <cstring>

#include <QFile>
#include <QImage>

#include <gif_lib.h>

#include "gesture/errors.h"
#include "gesture/files.h"

namespace mimecraft {

namespace {

struct MemoryReader {
    const QByteArray *bytes;
    qsizetype at = 0;
};

int readFromMemory(GifFileType *gif, GifByteType *buffer, int wanted)
{
    auto *reader = static_cast<MemoryReader *>(gif->UserData);
    const qsizetype left = reader->bytes->size() - reader->at;
    const int n = int(qMin<qsizetype>(qMax(wanted, 0), left));
    std::memcpy(buffer, reader->bytes->constData() + reader->at, std::size_t(n));
    reader->at += n;
    return n;
}

} // namespace

bool gifDecodesWhole(const QByteArray &bytes)
{
    MemoryReader reader{&bytes};
    int error = 0;
    GifFileType *gif = DGifOpen(&reader, readFromMemory, &error);
    if (!gif)
        return false;
    const bool whole = DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0;
    DGifCloseFile(gif, &error);
    return whole;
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
