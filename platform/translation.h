// SPDX-License-Identifier: GPL-3.0-or-later
// The program's texts in the user's language: the translations loaded at
// start, and the core's texts as the windows show them.
#pragma once

#include <QLocale>
#include <QString>

#include <string>

#include "gesture/message.h"

namespace mimecraft {

// The folders a translation is looked for in, first found first: the
// "translations" folder beside the program (a program run from its build
// folder) and the one in the installed data folder.
QStringList translationFolders(const QString &programDir);

// Loads the program's translation for `locale` (mimecraft_LANG.qm) and Qt's
// own for the standard dialogs (qtbase_LANG.qm), replacing any loaded
// before. English needs none. Returns whether the program's was found.
bool loadTranslations(const QLocale &locale, const QStringList &folders);

// The language of the program's translation loaded ("de"), or an empty text
// when the program speaks English.
QString translationLanguage();

// A text of the core shown in a window: its translation in the "Messages"
// context, or the text itself.
QString messageText(const std::string &text);

// A message box's whole text: each piece translated and filled with its
// values (each a translated text, or shown as it is), or the text as one
// piece when it wasn't composed.
QString messageText(const Message &message);

// A title, filter or button text of a dialog: its translation in the
// "Dialogs" context, or the text itself.
QString dialogText(const QString &text);

} // namespace mimecraft
