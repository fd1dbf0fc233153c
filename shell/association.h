// SPDX-License-Identifier: GPL-3.0-or-later
// The program's registration as the opener of gesture files on a freedesktop
// desktop, per user: a shared-mime-info package that names the type (by the
// ".vpa" name and by the "VPAG0100" magic), a desktop entry whose Exec runs
// this program with the file, the program icon in the hicolor theme, and the
// default-application line of mimeapps.list. Also the start-up step that asks
// the user once whether to register.
#pragma once

#include <optional>

#include <QByteArray>
#include <QString>

class QWidget;

namespace mimecraft {

class SettingsStore;
class MessageBoxService;

namespace association {

// One name for the type, used in every file.
inline constexpr char MimeType[] = "application/x-vpa-gesture";
// The application id: the desktop entry's name, the icon's name.
inline constexpr char AppId[] = "org.mimecraft.Mimecraft";
// The icon sizes installed in the hicolor theme.
inline constexpr int IconSizes[] = {16, 32, 48, 256};

// The per-user folders the files go into.
struct DesktopFolders {
    QString dataHome;   // $XDG_DATA_HOME, by default ~/.local/share
    QString configHome; // $XDG_CONFIG_HOME, by default ~/.config

    static DesktopFolders fromEnvironment();

    QString mimePackage() const;  // <data>/mime/packages/<AppId>.xml
    QString desktopEntry() const; // <data>/applications/<AppId>.desktop
    QString icon(int size) const; // <data>/icons/hicolor/NxN/apps/<AppId>.png
    QString mimeappsList() const; // <config>/mimeapps.list
};

// The shared-mime-info package that names the type. An installed copy of the
// program ships the same bytes system-wide.
QByteArray mimePackage();

// The desktop entry that opens gesture files with the program at
// `programPath`. An installed copy ships the same entry, under the same id,
// with the plain program name as its command.
QByteArray desktopEntry(const QString &programPath);

// The Exec value that opens a file with the program at `programPath`: the
// path quoted and escaped as the desktop entry format asks, then " %f".
QString openCommand(const QString &programPath);

// The program an Exec value runs (its first word, quotes and escapes
// removed); nullopt when the value can't be read as a command.
std::optional<QString> programOfOpenCommand(const QString &exec);

// The program the registered open command runs: nullopt when there is no
// desktop entry, no Exec in it, or an Exec that can't be read.
std::optional<QString> registeredProgram(const DesktopFolders &folders);

// mimeapps.list with this program as the type's default application: the
// type's line in "[Default Applications]" replaced, or added to that group
// (the group added at the end when it is missing). Every other byte is kept.
QByteArray withDefaultApplication(const QByteArray &mimeapps);

// The desktop entry with its Exec line replaced; every other byte is kept.
// nullopt when the entry has no Exec line in its "[Desktop Entry]" group.
std::optional<QByteArray> withOpenCommand(const QByteArray &desktopEntry, const QString &exec);

// Whether the program at `programPath` is installed with its desktop entry and
// type package in place beside it (<prefix>/share/applications and
// <prefix>/share/mime/packages for <prefix>/bin/mimecraft): the system then
// knows the type and the program, and a user needs only the default.
bool isInstalledWithDesktopFiles(const QString &programPath);

// What registerProgram did.
enum class Registration {
    Unchanged,              // the open command already runs this program
    OpenCommandOnly,        // only the open command was rewritten
    WholeSet,               // every file was written
    DefaultApplicationOnly, // installed: only the default-application line
    Failed,                 // a file couldn't be written (a read-only folder)
};

// Registers the program at `programPath`. An installed program whose desktop
// files are in place writes only the type's default-application line of
// mimeapps.list, naming the system's entry (no copies that would outlive the
// package). Otherwise nothing is written when the open command already runs
// exactly this program; only the Exec line is rewritten when it runs another
// one (the whole set when that rewrite fails); the whole set is written when
// there is no readable open command, and the desktop's caches are refreshed
// by their tools when they are installed. Every file is written through the
// safe write. Never throws.
Registration registerProgram(const DesktopFolders &folders, const QString &programPath);

// The start-up step. Asks the question when the setting "file"/"setting" is
// 0 (or missing) or the command line is "/a" in any letter case; it then
// marks the setting "1" and clears the command line before asking (so
// neither "/a" nor a file given on this start is opened). On OK the program
// is registered. Returns true when the question was asked.
bool runAssociationStep(SettingsStore &settings, MessageBoxService &messages, QWidget *parent,
                        QString &commandLine, const DesktopFolders &folders,
                        const QString &programPath);

} // namespace association
} // namespace mimecraft
