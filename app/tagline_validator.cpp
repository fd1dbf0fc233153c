#include "app/tagline_validator.h"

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

QValidator::State TagLineValidator::validate(QString &input, int &) const
{
    return representable(input) ? Acceptable : Invalid;
}

} // namespace mimecraft
