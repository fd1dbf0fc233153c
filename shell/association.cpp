// SPDX-License-Identifier: GPL-3.0-or-later
// Registration for gesture files in the user's freedesktop folders.
#include "shell/association.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QStandardPaths>

#include <exception>

#include "gesture/files.h"
#include "gesture/message.h"
#include "gesture/number.h"
#include "platform/platform.h"
#include "platform/qt_platform.h"

namespace mimecraft::association {

namespace {

// Far more than any desktop entry or mimeapps.list this program edits.
constexpr std::size_t MaxEditedFileLength = 1 << 20;

// With XDG_DATA_HOME unset, or set to "data" (relative), this gives the home folder plus
// "/.local/share".
QString folderFromEnvironment(const char *variable, const QString &fallback)
{
    // A relative or empty value is ignored, as the base directory rules say.
    const QString value = qEnvironmentVariable(variable);
    if (!value.isEmpty() && QDir::isAbsolutePath(value))
        return value;
    return QDir::homePath() + fallback;
}

// The same name serves as the desktop entry's file name and as the handler named in mimeapps.list.
QString desktopFileName()
{
    return QString::fromLatin1(AppId) + QStringLiteral(".desktop");
}

// One line of a key file: its bytes without the line end, and where its line
// end begins and ends in the file.
struct Line {
    QByteArray text; // without "\n" and a "\r" before it
    qsizetype begin = 0;
    qsizetype end = 0;    // where the line end begins
    qsizetype nextAt = 0; // the start of the next line
};

// Splitting "a\r\nb" gives "a" (begin 0, end 1, nextAt 3) and "b" (begin 3, end 4, nextAt 4). A
// final "\n" doesn't add an empty last line, and empty input gives no lines.
QList<Line> splitLines(const QByteArray &bytes)
{
    QList<Line> lines;
    qsizetype at = 0;
    while (at < bytes.size()) {
        qsizetype newline = bytes.indexOf('\n', at);
        const qsizetype next = newline < 0 ? bytes.size() : newline + 1;
        qsizetype end = newline < 0 ? bytes.size() : newline;
        // Only a CR just before the LF, or at the very end of the file, is dropped; the end > at
        // test keeps an empty line from reading before its own start.
        if (end > at && bytes[end - 1] == '\r')
            --end;
        lines.append({bytes.mid(at, end - at), at, end, next});
        at = next;
    }
    return lines;
}

// The group a line opens ("[Desktop Entry]" -> "Desktop Entry"), or nothing.
std::optional<QByteArray> groupOf(const QByteArray &line)
{
    const QByteArray t = line.trimmed();
    // Blanks around a header are allowed, and "[]" opens the group with an empty name.
    if (t.size() >= 2 && t.startsWith('[') && t.endsWith(']'))
        return t.mid(1, t.size() - 2);
    return std::nullopt;
}

// The key of a "Key = value" line (blanks around the "=" allowed).
std::optional<QByteArray> keyOf(const QByteArray &line)
{
    const qsizetype eq = line.indexOf('=');
    // A line without "=", one that starts with "=", and a comment holding "=" have no key. A
    // localized key such as "Exec[de]" keeps its brackets, so it never equals "Exec".
    if (eq <= 0 || line.trimmed().startsWith('#'))
        return std::nullopt;
    return line.left(eq).trimmed();
}

QByteArray valueOf(const QByteArray &line)
{
    // Only called for lines that findKey matched, so an "=" is always present. Blanks at the end
    // of the value are kept.
    const QByteArray value = line.mid(line.indexOf('=') + 1);
    // Blanks after the "=" are not part of the value.
    qsizetype start = 0;
    while (start < value.size() && (value[start] == ' ' || value[start] == '\t'))
        ++start;
    return value.mid(start);
}

// The index of the line holding `key` in `group`, or -1.
qsizetype findKey(const QList<Line> &lines, const QByteArray &group, const QByteArray &key)
{
    // Lines before any header belong to the empty group. A group that appears twice is searched in
    // both places, and the first match wins.
    QByteArray current;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (const auto g = groupOf(lines[i].text)) {
            current = *g;
            continue;
        }
        if (current == group && keyOf(lines[i].text) == key)
            return i;
    }
    return -1;
}

// Only the bytes between begin and end are replaced, so the line keeps its own line end (CR LF
// stays CR LF).
QByteArray replaceLine(const QByteArray &bytes, const Line &line, const QByteArray &text)
{
    QByteArray out = bytes;
    out.replace(line.begin, line.end - line.begin, text);
    return out;
}

// A missing file, a file that can't be read and one over MaxEditedFileLength all give nothing
// alike.
std::optional<QByteArray> readSmallFile(const QString &path)
{
    try {
        const Bytes bytes = readFileAtMost(path.toStdString(), MaxEditedFileLength);
        if (bytes.size() > MaxEditedFileLength)
            return std::nullopt;
        return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// Writes one file of the registration (its folder made first); false when
// that fails, which is otherwise silent.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    try {
        // mkpath makes every missing parent folder, for example
        // ~/.local/share/icons/hicolor/48x48/apps on a fresh account.
        if (!QDir().mkpath(QFileInfo(path).path()))
            return false;
        writeFileAtomically(path.toStdString(),
                            std::span(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                      std::size_t(bytes.size())));
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// The type's default-application line, written only when it changes.
bool writeDefaultApplication(const DesktopFolders &folders)
{
    // A missing mimeapps.list reads as empty, which gets a new Default Applications group.
    const QByteArray mimeapps = readSmallFile(folders.mimeappsList()).value_or(QByteArray());
    const QByteArray edited = withDefaultApplication(mimeapps);
    // An existing file is rewritten only when its text changes, so a list already naming this
    // program is left as it is.
    if (edited != mimeapps || !QFileInfo::exists(folders.mimeappsList()))
        return writeFile(folders.mimeappsList(), edited);
    return true;
}

bool writeWholeSet(const DesktopFolders &folders, const QString &programPath)
{
    // Each file is attempted whatever became of the one before.
    bool ok = writeFile(folders.mimePackage(), mimePackage());
    // A resource icon that can't be opened skips that size's write and marks the set failed, but
    // the remaining sizes are still written.
    for (const int size : IconSizes) {
        QFile icon(QStringLiteral(":/art/icon%1.png").arg(size));
        ok &= icon.open(QIODevice::ReadOnly) && writeFile(folders.icon(size), icon.readAll());
    }
    ok &= writeFile(folders.desktopEntry(), desktopEntry(programPath));
    ok &= writeDefaultApplication(folders);
    return ok;
}

// Runs one of the desktop's cache tools when it is installed; its output and
// its outcome are of no interest.
void runTool(const QString &name, const QStringList &arguments)
{
    const QString program = QStandardPaths::findExecutable(name);
    // A tool that isn't on PATH is skipped without notice.
    if (program.isEmpty())
        return;
    QProcess tool;
    tool.setStandardOutputFile(QProcess::nullDevice());
    tool.setStandardErrorFile(QProcess::nullDevice());
    tool.start(program, arguments);
    // The tool is given 5 s to start and 30 s to finish. One that overruns is killed and given 1 s
    // to end; one that never starts is left alone.
    if (tool.waitForStarted(5000) && !tool.waitForFinished(30000)) {
        tool.kill();
        tool.waitForFinished(1000);
    }
}

// Rebuilds the per-user MIME, desktop-entry and icon caches under dataHome, so that the newly
// written files are picked up.
void refreshCaches(const DesktopFolders &folders)
{
    runTool(QStringLiteral("update-mime-database"), {folders.dataHome + QStringLiteral("/mime")});
    runTool(QStringLiteral("update-desktop-database"),
            {QStringLiteral("-q"), folders.dataHome + QStringLiteral("/applications")});
    runTool(QStringLiteral("gtk-update-icon-cache"),
            {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("-f"),
             folders.dataHome + QStringLiteral("/icons/hicolor")});
}

} // namespace

// The package gives the type its comments and icon, and recognizes it by a magic string at offset
// 0 (priority 80) or by the *.vpa name.
QByteArray mimePackage()
{
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                             "<mime-info "
                             "xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                             "  <mime-type type=\"")
           + MimeType
           + QByteArrayLiteral("\">\n"
                               "    <comment>VPA File</comment>\n"
                               "    <comment xml:lang=\"de\">VPA-Datei</comment>\n"
                               "    <icon name=\"")
           + AppId
           + QByteArrayLiteral("\"/>\n"
                               "    <magic priority=\"80\">\n"
                               "      <match type=\"string\" offset=\"0\" value=\"VPAG0100\"/>\n"
                               "    </magic>\n"
                               "    <glob pattern=\"*.vpa\"/>\n"
                               "  </mime-type>\n"
                               "</mime-info>\n");
}

// The Exec value comes from openCommand(), so the path arrives quoted and escaped; the MimeType
// list ends with ";".
QByteArray desktopEntry(const QString &programPath)
{
    return QByteArrayLiteral(
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=Mimecraft\n"
               "GenericName=Gesture Maker\n"
               "GenericName[de]=Gestenbaukasten\n"
               "Comment=Build, preview and take apart gesture files\n"
               "Comment[de]=Gestendateien bauen, in der Vorschau zeigen und zerlegen\n"
               "Exec=")
           + openCommand(programPath).toUtf8() + QByteArrayLiteral("\nIcon=") + AppId
           + QByteArrayLiteral("\nMimeType=") + MimeType
           + QByteArrayLiteral(";\n"
                               "Terminal=false\n"
                               "Categories=Graphics;2DGraphics;\n"
                               "Keywords=gesture;animation;film strip;chat;vpa;\n"
                               "Keywords[de]=Geste;Animation;Filmstreifen;Chat;vpa;\n"
                               "StartupWMClass=Mimecraft\n");
}

DesktopFolders DesktopFolders::fromEnvironment()
{
    return {folderFromEnvironment("XDG_DATA_HOME", QStringLiteral("/.local/share")),
            folderFromEnvironment("XDG_CONFIG_HOME", QStringLiteral("/.config"))};
}

QString DesktopFolders::mimePackage() const
{
    return dataHome + QStringLiteral("/mime/packages/") + QString::fromLatin1(AppId)
           + QStringLiteral(".xml");
}

QString DesktopFolders::desktopEntry() const
{
    return dataHome + QStringLiteral("/applications/") + desktopFileName();
}

// A size of 48 gives dataHome/icons/hicolor/48x48/apps/<AppId>.png.
QString DesktopFolders::icon(int size) const
{
    return dataHome + QStringLiteral("/icons/hicolor/%1x%1/apps/").arg(size)
           + QString::fromLatin1(AppId) + QStringLiteral(".png");
}

QString DesktopFolders::mimeappsList() const
{
    return configHome + QStringLiteral("/mimeapps.list");
}

// The path /x$y is quoted as /x\$y, making "/x\$y" %f. The key file's escaping then doubles the
// backslash: "/x\\$y" %f. A path /a%b becomes "/a%%b" %f.
QString openCommand(const QString &programPath)
{
    // Inside the quotes, '"', '`', '$' and '\' take a backslash; a '%' is
    // doubled so that it isn't read as a field code. Then the key file's own
    // escapes: a backslash doubles, line breaks and tabs become \n, \r, \t.
    QString quoted;
    for (const QChar c : programPath) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$')
            || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    // %f is the field code the desktop replaces with the clicked file's path.
    const QString command = QLatin1Char('"') + quoted + QStringLiteral("\" %f");
    QString escaped;
    for (const QChar c : command) {
        if (c == QLatin1Char('\\'))
            escaped += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            escaped += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            escaped += QStringLiteral("\\r");
        else if (c == QLatin1Char('\t'))
            escaped += QStringLiteral("\\t");
        else
            escaped += c;
    }
    return escaped;
}

// Undoes openCommand(): "/x\\$y" %f loses the key-file escape to become "/x\$y" %f, and the quoted
// word then gives /x$y. Escapes the key file doesn't know are kept with their backslash.
std::optional<QString> programOfOpenCommand(const QString &exec)
{
    // The key file's escapes first.
    QString command;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        // A lone backslash at the end falls to the else branch and is copied as it is.
        if (c == QLatin1Char('\\') && i + 1 < exec.size()) {
            const QChar e = exec[++i];
            if (e == QLatin1Char('s'))
                command += QLatin1Char(' ');
            else if (e == QLatin1Char('n'))
                command += QLatin1Char('\n');
            else if (e == QLatin1Char('t'))
                command += QLatin1Char('\t');
            else if (e == QLatin1Char('r'))
                command += QLatin1Char('\r');
            else if (e == QLatin1Char('\\'))
                command += QLatin1Char('\\');
            else
                command += QLatin1Char('\\') + QString(e);
        } else {
            command += c;
        }
    }

    // Then the first word of the command.
    qsizetype i = 0;
    while (i < command.size() && command[i] == QLatin1Char(' '))
        ++i;
    QString program;
    // Inside quotes, a backslash takes the next character literally, whatever it is.
    if (i < command.size() && command[i] == QLatin1Char('"')) {
        bool closed = false;
        for (++i; i < command.size(); ++i) {
            const QChar c = command[i];
            if (c == QLatin1Char('\\') && i + 1 < command.size()) {
                program += command[++i];
            } else if (c == QLatin1Char('"')) {
                closed = true;
                break;
            } else {
                program += c;
            }
        }
        // A quote that is never closed gives no program.
        if (!closed)
            return std::nullopt;
    } else {
        // An unquoted program runs to the first space, with backslashes kept as they are.
        while (i < command.size() && command[i] != QLatin1Char(' '))
            program += command[i++];
    }
    // Undoing the doubling that openCommand() applies to "%", in quoted and unquoted words alike.
    program.replace(QStringLiteral("%%"), QStringLiteral("%"));
    if (program.isEmpty())
        return std::nullopt;
    return program;
}

// Nothing when the entry can't be read, has no Exec key in its Desktop Entry group, or its command
// yields no program.
std::optional<QString> registeredProgram(const DesktopFolders &folders)
{
    const std::optional<QByteArray> entry = readSmallFile(folders.desktopEntry());
    if (!entry)
        return std::nullopt;
    const QList<Line> lines = splitLines(*entry);
    const qsizetype at = findKey(lines, "Desktop Entry", "Exec");
    if (at < 0)
        return std::nullopt;
    return programOfOpenCommand(QString::fromUtf8(valueOf(lines[at].text)));
}

// Empty input gives "[Default Applications]\n<type>=<AppId>.desktop\n". An existing line for the
// type is replaced whole, including any other handlers it listed; lines for other types stay.
QByteArray withDefaultApplication(const QByteArray &mimeapps)
{
    const QByteArray group = "Default Applications";
    const QByteArray entry = QByteArray(MimeType) + '=' + desktopFileName().toLatin1();
    const QList<Line> lines = splitLines(mimeapps);
    if (const qsizetype at = findKey(lines, group, MimeType); at >= 0)
        return replaceLine(mimeapps, lines[at], entry);

    for (const Line &line : lines) {
        if (groupOf(line.text) == group) {
            // The group's header, then the new line, with the header's own
            // line end (a header that ends the file gets one).
            QByteArray out = mimeapps;
            // Reuses the header's own line end, so a CR LF file stays CR LF.
            QByteArray lineEnd = mimeapps.mid(line.end, line.nextAt - line.end);
            if (lineEnd.isEmpty()) {
                lineEnd = "\n";
                out.insert(line.end, lineEnd);
            }
            // Inserted straight after the header, so the line lands in that group even when other
            // groups follow.
            out.insert(line.end + lineEnd.size(), entry + lineEnd);
            return out;
        }
    }

    QByteArray out = mimeapps;
    // Ends an unterminated last line first, so the new header starts on a line of its own.
    if (!out.isEmpty() && !out.endsWith('\n'))
        out += '\n';
    out += '[' + group + "]\n" + entry + '\n';
    return out;
}

// Only the first Exec line of the Desktop Entry group changes; every other byte of the entry is
// kept.
std::optional<QByteArray> withOpenCommand(const QByteArray &desktopEntry, const QString &exec)
{
    const QList<Line> lines = splitLines(desktopEntry);
    const qsizetype at = findKey(lines, "Desktop Entry", "Exec");
    if (at < 0)
        return std::nullopt;
    return replaceLine(desktopEntry, lines[at], QByteArrayLiteral("Exec=") + exec.toUtf8());
}

bool isInstalledWithDesktopFiles(const QString &programPath)
{
    // The share folder is the parent of the installed data folder. All three must exist: the data
    // folder, the system desktop entry and the MIME package.
    const QFileInfo data(installedDataFolder(QFileInfo(programPath).absolutePath()));
    const QString share = data.absolutePath();
    const QString id = QString::fromLatin1(AppId);
    return data.isDir()
           && QFileInfo(share + QStringLiteral("/applications/") + id + QStringLiteral(".desktop"))
                  .isFile()
           && QFileInfo(share + QStringLiteral("/mime/packages/") + id + QStringLiteral(".xml"))
                  .isFile();
}

Registration registerProgram(const DesktopFolders &folders, const QString &programPath)
{
    Registration outcome = Registration::WholeSet;
    try {
        // With the system's desktop files present, only the user's default-application line is
        // written.
        if (isInstalledWithDesktopFiles(programPath))
            return writeDefaultApplication(folders) ? Registration::DefaultApplicationOnly
                                                    : Registration::Failed;
        const std::optional<QString> registered = registeredProgram(folders);
        // The whole path is compared, letter case counting.
        if (registered && *registered == programPath)
            return Registration::Unchanged;
        // An entry naming another program gets just its Exec line rewritten. If reading, editing
        // or writing fails, outcome stays WholeSet and the whole set is written below.
        if (registered) {
            const std::optional<QByteArray> entry = readSmallFile(folders.desktopEntry());
            const std::optional<QByteArray> edited =
                entry ? withOpenCommand(*entry, openCommand(programPath)) : std::nullopt;
            if (edited && writeFile(folders.desktopEntry(), *edited))
                outcome = Registration::OpenCommandOnly;
        }
        if (outcome == Registration::WholeSet && !writeWholeSet(folders, programPath))
            outcome = Registration::Failed;
        // Run after every write attempt, failed ones included, so that files which were written
        // get picked up.
        refreshCaches(folders);
    } catch (const std::exception &) {
        // A registration that can't be made leaves the start as it is.
        outcome = Registration::Failed;
    }
    return outcome;
}

bool runAssociationStep(SettingsStore &settings, MessageBoxService &messages, QWidget *parent,
                        QString &commandLine, const DesktopFolders &folders,
                        const QString &programPath)
{
    const QString asked =
        settings.value(setting::FileSection, setting::AssociationAskedKey, QStringLiteral("0"));
    // The default "0" means the question is asked on the first start; after that, only "/a" (in
    // any letter case) asks again. False means no question was shown.
    if (lenientParse(asked.toStdString()) != 0 && commandLine.toLower() != QStringLiteral("/a"))
        return false;

    // Asked once from now on, whatever the answer; and neither "/a" nor a
    // file named on this start is opened.
    settings.setValue(setting::FileSection, setting::AssociationAskedKey, QStringLiteral("1"));
    // Clearing the caller's command line keeps it from opening "/a" or a named file after the
    // question.
    commandLine.clear();

    Message question;
    question.text = QT_TRANSLATE_NOOP("Messages", "If you would like to have this program open "
                                                  "gesture files when you click on them choose OK, "
                                                  "if not choose Cancel.");
    question.title = QT_TRANSLATE_NOOP("Messages", "Gesture Association");
    question.buttons = MsgButtons::OkCancel;
    question.icon = MsgIcon::None;
    // Any answer but OK leaves the registration alone, but the step still counts as done.
    if (messages.show(question, parent) != MsgResult::Ok)
        return true;

    // The outcome isn't shown to the user.
    registerProgram(folders, programPath);
    return true;
}

} // namespace mimecraft::association
