// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the translations, and the core's composed texts put together again
// from their translated pieces.
#include "platform/translation.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

#include "platform/qt_platform.h"

namespace mimecraft {

namespace {

std::unique_ptr<QTranslator> &programTranslator()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

std::unique_ptr<QTranslator> &qtTranslator()
{
    static std::unique_ptr<QTranslator> translator;
    return translator;
}

void unload(std::unique_ptr<QTranslator> &slot)
{
    if (slot) {
        QCoreApplication::removeTranslator(slot.get());
        slot.reset();
    }
}

// Puts a translator for `locale` in `slot` when one is found (taking out the
// one there before either way).
bool load(std::unique_ptr<QTranslator> &slot, const QLocale &locale, const QString &name,
          const QStringList &folders)
{
    unload(slot);
    auto translator = std::make_unique<QTranslator>();
    for (const QString &folder : folders) {
        if (translator->load(locale, name, QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator.get());
            slot = std::move(translator);
            return true;
        }
    }
    return false;
}

QString translated(const char *context, const QByteArray &source)
{
    return QCoreApplication::translate(context, source.constData());
}

} // namespace

QStringList translationFolders(const QString &programDir)
{
    return {QDir::cleanPath(programDir + QStringLiteral("/translations")),
            installedDataFolder(programDir) + QStringLiteral("/translations")};
}

bool loadTranslations(const QLocale &locale, const QStringList &folders)
{
    // An English user reads the texts as they are written.
    const bool english = locale.language() == QLocale::English || locale.language() == QLocale::C;
    unload(programTranslator());
    unload(qtTranslator());
    if (english || !load(programTranslator(), locale, QStringLiteral("mimecraft"), folders))
        return false;
    // Qt's own texts (the file dialog's labels and buttons) only with the
    // program's, so that a window never mixes two languages.
    load(qtTranslator(), locale, QStringLiteral("qtbase"),
         {QLibraryInfo::path(QLibraryInfo::TranslationsPath)});
    return true;
}

QString translationLanguage()
{
    const std::unique_ptr<QTranslator> &translator = programTranslator();
    return translator ? QLocale(translator->language()).name().section(QLatin1Char('_'), 0, 0)
                      : QString();
}

QString messageText(const std::string &text)
{
    return translated("Messages", QByteArray::fromStdString(text));
}

QString messageText(const Message &message)
{
    if (message.parts.empty())
        return messageText(message.text);
    std::string text;
    for (const TextPart &part : message.parts) {
        std::vector<std::string> values;
        values.reserve(part.values.size());
        for (const std::string &value : part.values)
            values.push_back(messageText(value).toStdString());
        text += fillText(messageText(part.source).toStdString(), values);
    }
    return QString::fromStdString(text);
}

QString dialogText(const QString &text)
{
    return translated("Dialogs", text.toUtf8());
}

} // namespace mimecraft
