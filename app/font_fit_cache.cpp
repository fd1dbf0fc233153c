// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/font_fit_cache.h"

#include <QFile>

#include <cstdint>
#include <span>

#include "gesture/files.h"

namespace mimecraft {

namespace {

// The file: the key's lines, then "chosen SIZE STRETCH". Far larger than any
// key the window makes; a larger file is not ours.
constexpr qint64 MostBytes = 64 * 1024;
// The start of the file's last line, after the key.
const QString ChosenPrefix = QStringLiteral("chosen ");

} // namespace

std::optional<FittedFont> readFittedFont(const QString &path, const QString &key)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte over the limit is read so that a file longer than MostBytes is told apart from one
    // exactly that long.
    const QByteArray bytes = file.read(MostBytes + 1);
    if (bytes.size() > MostBytes)
        return std::nullopt;
    const QString text = QString::fromUtf8(bytes);
    // The key may span several lines; only the last newline splits, so "a\nb\nchosen 9.5 100"
    // gives the key "a\nb" and the line "chosen 9.5 100". The key must match exactly.
    const qsizetype last = text.lastIndexOf(QLatin1Char('\n'));
    if (last < 0 || text.left(last) != key)
        return std::nullopt;
    const QString chosen = text.mid(last + 1);
    if (!chosen.startsWith(ChosenPrefix))
        return std::nullopt;
    // "9.5 100" splits into two numbers; a doubled space leaves an empty part, three parts in all,
    // and the file is refused.
    const QStringList numbers = chosen.mid(ChosenPrefix.size()).split(QLatin1Char(' '));
    if (numbers.size() != 2)
        return std::nullopt;
    bool sizeOk = false, stretchOk = false;
    const FittedFont font{numbers[0].toDouble(&sizeOk), numbers[1].toInt(&stretchOk)};
    // An unparsable number, or a size or stretch of zero or less, makes the whole file count as
    // absent.
    if (!sizeOk || !stretchOk || font.pointSize <= 0 || font.stretch <= 0)
        return std::nullopt;
    return font;
}

void writeFittedFont(const QString &path, const QString &key, const FittedFont &font)
{
    // The layout readFittedFont expects, with no newline after the chosen line: a trailing newline
    // would become the last one and leave that line empty, so the file would never be read back.
    const QByteArray bytes =
        (key + QLatin1Char('\n') + ChosenPrefix + QString::number(font.pointSize) + QLatin1Char(' ')
         + QString::number(font.stretch))
            .toUtf8();
    // Any exception from the write is swallowed; the caller gets no sign of failure.
    try {
        writeFileAtomically(QFile::encodeName(path).toStdString(),
                            std::span(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                      static_cast<std::size_t>(bytes.size())),
                            ExistingFile::Replace, Durability::Cache);
    } catch (...) {
        // a cache: the next start chooses again
    }
}

} // namespace mimecraft
