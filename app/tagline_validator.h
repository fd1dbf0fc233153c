// SPDX-License-Identifier: GPL-3.0-or-later
// The tag line box keeps only characters that Windows-1252 can hold: any
// other character typed or pasted is left out, the rest of the text is kept,
// and the characters left out are announced (leftOut) for the window to tell
// the user.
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

    // The text without the characters Windows-1252 can't hold; those go,
    // whole (a surrogate pair as one), into leftOut when it is given.
    static QString storable(const QString &text, QString *leftOut = nullptr);

    // The characters of a text, each once, in order of first appearance,
    // separated by blanks (for telling the user).
    static QString distinctCharacters(const QString &text);

signals:
    // Characters just left out of an edit, in the order they came.
    void leftOut(const QString &characters);
};

} // namespace mimecraft
