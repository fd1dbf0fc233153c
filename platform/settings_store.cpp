// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user settings in an INI file, through QSettings.
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

#include "platform/qt_platform.h"

namespace mimecraft {

namespace {

QString settingsKey(const QString &section, const QString &key)
{
    return section + QLatin1Char('/') + key;
}

} // namespace

QtSettingsStore::QtSettingsStore()
    : QtSettingsStore(defaultFilePath())
{}

QtSettingsStore::QtSettingsStore(QString iniFilePath)
    : filePath_(std::move(iniFilePath))
{}

QString QtSettingsStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/mimecraft/mimecraft.conf");
}

QString QtSettingsStore::value(const QString &section, const QString &key,
                               const QString &defaultValue)
{
    const QSettings settings(filePath_, QSettings::IniFormat);
    const QVariant stored = settings.value(settingsKey(section, key));
    if (!stored.isValid())
        return defaultValue;
    // A value edited by hand with an unquoted comma reads as a list: the
    // text is the whole line as written.
    if (stored.typeId() == QMetaType::QStringList)
        return stored.toStringList().join(QLatin1Char(','));
    return stored.toString();
}

void QtSettingsStore::setValue(const QString &section, const QString &key, const QString &value)
{
    QSettings settings(filePath_, QSettings::IniFormat);
    settings.setValue(settingsKey(section, key), value);
    // A settings file that can't be written keeps its old values; the
    // commands go on as if the value had been kept.
    settings.sync();
}

} // namespace mimecraft
