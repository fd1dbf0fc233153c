// The tag line box accepts only characters that Windows-1252 can hold: a
// typed character it can't hold is refused, and so is a paste that holds one
// (the box keeps its text).
#pragma once

#include <QValidator>

namespace mimecraft {

class TagLineValidator : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override;

    // True when every character of the text has a Windows-1252 byte.
    static bool representable(const QString &text);
};

} // namespace mimecraft
