// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/tagline_validator.h"

#include <QStringList>

#include "gesture/codepage.h"

namespace mimecraft {

bool TagLineValidator::representable(const QString &text)
{
    // Every Windows-1252 character lies in the basic plane, so any surrogate
    // (half of a pair or not) already fails.
    for (const QChar c : text) {
        if (c.isSurrogate() || !isCp1252Representable(char32_t(c.unicode())))
            return false;
    }
    return true;
}

QString TagLineValidator::storable(const QString &text, QString *leftOut)
{
    QString kept;
    kept.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (!c.isSurrogate() && isCp1252Representable(char32_t(c.unicode()))) {
            kept += c;
            continue;
        }
        qsizetype n = 1;
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            n = 2;
        if (leftOut)
            *leftOut += text.mid(i, n);
        i += n - 1;
    }
    return kept;
}

QString TagLineValidator::distinctCharacters(const QString &text)
{
    QStringList seen;
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype n = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            n = 2;
        const QString one = text.mid(i, n);
        if (!seen.contains(one))
            seen << one;
        i += n - 1;
    }
    return seen.join(QLatin1Char(' '));
}

QValidator::State TagLineValidator::validate(QString &input, int &pos) const
{
    if (representable(input))
        return Acceptable;
    // Keep what can be stored; the cursor stays after the same kept text.
    QString dropped;
    const QString kept = storable(input, &dropped);
    pos = int(storable(input.left(pos)).size());
    input = kept;
    emit const_cast<TagLineValidator *>(this)->leftOut(dropped);
    return Acceptable;
}

} // namespace mimecraft
