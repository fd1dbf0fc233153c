// SPDX-License-Identifier: GPL-3.0-or-later
// The registration for gesture files: the start-up question and when it is
// asked, the files written into a temporary $XDG_DATA_HOME and
// $XDG_CONFIG_HOME, what a moved program rewrites, the user's mimeapps.list
// kept byte for byte, and a data folder that can't be written.
#include <QtTest>

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "app/main_window.h"
#include "platform/qt_platform.h"
#include "shell/association.h"
#include "tests/support/fake_platform.h"
#include "tests/support/fixtures.h"
#include "tests/support/unprivileged_user.h"

using namespace mimecraft;
using namespace mimecraft::association;
using mimecraft::testing::folderSnapshot;
using mimecraft::testing::readFile;
using mimecraft::testing::writeFile;

namespace {

// Tests the start-up step that offers to register the program for gesture files, and the
// registration it performs under the temporary data and config folders set up before each test.
// Tests call runAssociationStep with a FakePlatform, whose settings, message box and log stand in
// for the real ones, and check the stored answer, the command line and the questions shown. Others
// call registerProgram and registeredProgram directly, or the pure helpers openCommand,
// programOfOpenCommand, withDefaultApplication and withOpenCommand, and compare files byte for
// byte. The xdg tools are run only when installed, with their environment pointed at the same
// temporary folders.
const QString Question = QStringLiteral("If you would like to have this program open gesture files "
                                        "when you click on them choose OK, if not choose Cancel.");

// Every file under a folder, with its bytes (the whole registration at once).
QMap<QString, QByteArray> treeSnapshot(const QString &folder)
{
    // Keys are paths relative to the folder, and QMap keeps them sorted, so two snapshots compare
    // as equal maps and keys() gives a stable list.
    QMap<QString, QByteArray> all;
    // QDir::Hidden is needed so dot-files are listed too; Subdirectories walks the whole tree.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        all.insert(QDir(folder).relativeFilePath(path), readFile(path));
    }
    return all;
}

// Runs a desktop tool with XDG_DATA_HOME and XDG_CONFIG_HOME pointed at the test's folders, so it
// reads the registration just written rather than the user's own.
QString runTool(const QString &tool, const QStringList &arguments, const DesktopFolders &folders)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_DATA_HOME"), folders.dataHome);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), folders.configHome);
    p.setProcessEnvironment(env);
    p.start(tool, arguments);
    // Waits at most 30 seconds; the output read afterwards is trimmed, so a trailing line end
    // doesn't spoil the comparison.
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

} // namespace

class TestAssociation : public QObject {
    Q_OBJECT

private:
    // Recreated in init, so every test function and every data row starts from an empty folder
    // that is removed afterwards.
    std::unique_ptr<QTemporaryDir> dir_;
    // Only the two paths are set here; neither folder exists yet, which some tests rely on (for
    // example that the data folder is never created).
    DesktopFolders folders_;

private slots:
    void init()
    {
        // QtTest calls init before each test function and before each of its data rows.
        dir_ = std::make_unique<QTemporaryDir>();
        QVERIFY(dir_->isValid());
        folders_ = {dir_->filePath(QStringLiteral("data")),
                    dir_->filePath(QStringLiteral("config"))};
    }

    void stepAsksOnceAndOnAForm_data()
    {
        // Only the exact text "1" counts as answered in these rows: "0" and text that isn't a
        // number both ask again.
        QTest::addColumn<QString>("stored");      // "file"/"setting" before ("" = missing)
        QTest::addColumn<QString>("commandLine"); // the start's command line
        QTest::addColumn<bool>("asked");

        QTest::newRow("first start") << ""
                                     << "" << true;
        QTest::newRow("first start with a file") << ""
                                                 << "wave.vpa" << true;
        QTest::newRow("stored 0") << "0"
                                  << "" << true;
        QTest::newRow("stored text that is no number") << "yes"
                                                       << "" << true;
        QTest::newRow("answered before") << "1"
                                         << "" << false;
        QTest::newRow("answered before, a file") << "1"
                                                 << "wave.vpa" << false;
        // A command line of exactly "/a", in either letter case, asks again even after an answer.
        QTest::newRow("/a") << "1"
                            << "/a" << true;
        QTest::newRow("/A") << "1"
                            << "/A" << true;
        // "/ab", "/a " with a trailing blank and "/a" after a file name are not the question's
        // switch; they stay as the command line.
        QTest::newRow("/ab is a file name") << "1"
                                            << "/ab" << false;
        QTest::newRow("a file, then /a") << "1"
                                         << "wave.vpa /a" << false;
        QTest::newRow("/a with a blank") << "1"
                                         << "/a " << false;
    }

    // Asked: the setting becomes "1" and the command line is cleared, so
    // nothing is opened. Not asked: both stay as they were.
    void stepAsksOnceAndOnAForm()
    {
        QFETCH(QString, stored);
        QFETCH(QString, commandLine);
        QFETCH(bool, asked);
        // Each row is run with both answers, since asking, storing "1" and clearing the line must
        // not depend on what the user chose.
        for (const MsgResult answer : {MsgResult::Ok, MsgResult::Cancel}) {
            // A fresh fake per answer, so the log, settings and scripted answer of the first run
            // don't leak into the second.
            FakePlatform fake(dir_->filePath(QStringLiteral("program")));
            // The stored answer is seeded into earlierRuns, while what the step writes is read
            // back from values below.
            fake.settings.earlierRuns.clear();
            if (!stored.isEmpty())
                fake.settings.earlierRuns.insert(QStringLiteral("file/setting"), stored);
            fake.messages.answer(answer);
            QString line = commandLine;
            const QString program = dir_->filePath(QStringLiteral("bin/mimecraft"));
            QCOMPARE(
                runAssociationStep(fake.settings, fake.messages, nullptr, line, folders_, program),
                asked);
            // When asked the line is emptied so that no file is opened; otherwise it must come
            // back untouched.
            QCOMPARE(line, asked ? QString() : commandLine);
            QCOMPARE(fake.log.messageTexts(), asked ? QStringList{Question} : QStringList{});
            if (asked) {
                const Message m = fake.log.messages().front();
                QCOMPARE(QString::fromStdString(m.title), QStringLiteral("Gesture Association"));
                QCOMPARE(m.buttons, MsgButtons::OkCancel);
                QCOMPARE(m.icon, MsgIcon::None);
                QCOMPARE(fake.settings.values.value(QStringLiteral("file/setting")),
                         QStringLiteral("1"));
                const bool registered = answer == MsgResult::Ok;
                // Only OK registers; Cancel still stores "1" but leaves no registration behind.
                QCOMPARE(registeredProgram(folders_).has_value(), registered);

                // The next plain start doesn't ask, whatever the answer was.
                fake.log.clear();
                QString next;
                QVERIFY(!runAssociationStep(fake.settings, fake.messages, nullptr, next, folders_,
                                            program));
                QVERIFY(fake.log.messageTexts().isEmpty());
            }
            // Removing both folders lets the Cancel pass start unregistered; after the OK pass
            // registeredProgram would otherwise still report a program.
            QDir(folders_.dataHome).removeRecursively();
            QDir(folders_.configHome).removeRecursively();
        }
    }

    // The whole set: the type by name and by magic, the desktop entry, the
    // icons and the default application, as the desktop's own tools read them.
    void okWritesTheWholeSet()
    {
        // The blank in the path makes the test check that the Exec value is quoted.
        const QString program = QStringLiteral("/opt/mime tools/mimecraft");
        QCOMPARE(registerProgram(folders_, program), Registration::WholeSet);

        QCOMPARE(registeredProgram(folders_), std::optional<QString>(program));
        const QByteArray entry = readFile(folders_.desktopEntry());
        // Exec is the quoted program followed by %f, the field code for a single file.
        QVERIFY(entry.contains("\nExec=\"/opt/mime tools/mimecraft\" %f\n"));
        QVERIFY(entry.contains("\nMimeType=application/x-vpa-gesture;\n"));
        QVERIFY(entry.contains("\nIcon=org.mimecraft.Mimecraft\n"));

        const QByteArray package = readFile(folders_.mimePackage());
        QVERIFY(package.contains("<mime-type type=\"application/x-vpa-gesture\">"));
        QVERIFY(package.contains("<comment>VPA File</comment>"));
        // The magic is the eight bytes at offset 0, the same bytes the xdg-mime check below writes
        // into a file.
        QVERIFY(package.contains("offset=\"0\" value=\"VPAG0100\""));
        QVERIFY(package.contains("<glob pattern=\"*.vpa\"/>"));

        // Every size in IconSizes must be written as a square image of that size.
        for (const int size : IconSizes) {
            const QImage icon(folders_.icon(size));
            QCOMPARE(icon.size(), QSize(size, size));
        }
        // With no mimeapps.list before, the file holds just the group and the one default line.
        QCOMPARE(readFile(folders_.mimeappsList()),
                 QByteArray("[Default Applications]\n"
                            "application/x-vpa-gesture=org.mimecraft.Mimecraft.desktop\n"));

        // The desktop's database, when its tool is installed, knows the type
        // by its name and by its magic.
        if (!QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty()) {
            const QByteArray globs = readFile(folders_.dataHome + QStringLiteral("/mime/globs2"));
            QVERIFY(globs.contains("application/x-vpa-gesture:*.vpa"));
            const QByteArray magic = readFile(folders_.dataHome + QStringLiteral("/mime/magic"));
            QVERIFY(magic.contains("application/x-vpa-gesture"));
            QVERIFY(magic.contains("VPAG0100"));
        }
        const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
        if (!xdgMime.isEmpty()) {
            // The file has no .vpa suffix, so xdg-mime can only recognise it through the magic:
            // eight magic bytes followed by 40 zero bytes.
            const QString gesture = dir_->filePath(QStringLiteral("wave"));
            QVERIFY(writeFile(gesture, QByteArray("VPAG0100") + QByteArray(40, '\0')));
            // Asks for the type of the file as the desktop sees it, reading the freshly built
            // database.
            QCOMPARE(runTool(xdgMime,
                             {QStringLiteral("query"), QStringLiteral("filetype"), gesture},
                             folders_),
                     QStringLiteral("application/x-vpa-gesture"));
            // Asks which desktop entry is the default for the type, which reads the mimeapps.list
            // written above.
            QCOMPARE(runTool(xdgMime,
                             {QStringLiteral("query"), QStringLiteral("default"),
                              QStringLiteral("application/x-vpa-gesture")},
                             folders_),
                     QStringLiteral("org.mimecraft.Mimecraft.desktop"));
        }
    }

    void installedProgramWritesTheDefaultOnly_data()
    {
        // What the prefix beside the program holds: the data folder that
        // marks an installed program, the desktop entry, the type package.
        QTest::addColumn<bool>("dataFolder");
        QTest::addColumn<bool>("entry");
        QTest::addColumn<bool>("package");
        // Stored as int because the Registration enum is not registered as a test data type.
        QTest::addColumn<int>("outcome");
        // Only when all three are present is the registration cut down to the default line; each
        // row below leaves one out.
        QTest::newRow("installed whole")
            << true << true << true << int(Registration::DefaultApplicationOnly);
        QTest::newRow("no system entry") << true << false << true << int(Registration::WholeSet);
        QTest::newRow("no type package") << true << true << false << int(Registration::WholeSet);
        QTest::newRow("not installed") << false << true << true << int(Registration::WholeSet);
    }

    // An installed program with its desktop files in place names the system's
    // entry as the default and writes nothing else: no copy of the entry, the
    // type or the icons that would outlive the package. Anything less falls
    // back to the per-user set.
    void installedProgramWritesTheDefaultOnly()
    {
        QFETCH(bool, dataFolder);
        QFETCH(bool, entry);
        QFETCH(bool, package);
        QFETCH(int, outcome);
        // The program is placed at prefix/bin/mimecraft, and installedDataFolder gives the data
        // folder that is looked for beside it.
        const QString prefix = dir_->filePath(QStringLiteral("prefix"));
        QVERIFY(QDir().mkpath(prefix + QStringLiteral("/bin")));
        if (dataFolder)
            QVERIFY(QDir().mkpath(installedDataFolder(prefix + QStringLiteral("/bin"))));
        // The share folder is the parent of the installed data folder; the system entry and type
        // package are looked up under it.
        const QString share =
            QFileInfo(installedDataFolder(prefix + QStringLiteral("/bin"))).path();
        QVERIFY(QDir().mkpath(share + QStringLiteral("/applications")));
        QVERIFY(QDir().mkpath(share + QStringLiteral("/mime/packages")));
        // The config folder must exist before mimeapps.list can be written into it.
        QVERIFY(QDir().mkpath(folders_.configHome));
        if (entry)
            QVERIFY(
                writeFile(share + QStringLiteral("/applications/org.mimecraft.Mimecraft.desktop"),
                          desktopEntry(QStringLiteral("mimecraft"))));
        if (package)
            QVERIFY(writeFile(share + QStringLiteral("/mime/packages/org.mimecraft.Mimecraft.xml"),
                              mimePackage()));
        // A user line for another type that must survive the registration unchanged.
        const QByteArray mine = "[Default Applications]\ntext/plain=editor.desktop\n";
        QVERIFY(writeFile(folders_.mimeappsList(), mine));

        QCOMPARE(int(registerProgram(folders_, prefix + QStringLiteral("/bin/mimecraft"))),
                 outcome);

        // The line goes first in its group; the user's own line stays.
        const QByteArray expected = "[Default Applications]\n"
                                    "application/x-vpa-gesture=org.mimecraft.Mimecraft.desktop\n"
                                    "text/plain=editor.desktop\n";
        QCOMPARE(readFile(folders_.mimeappsList()), expected);
        if (outcome == int(Registration::DefaultApplicationOnly)) {
            // Not even the data folder itself may be created when only the default is written.
            QVERIFY(!QFileInfo::exists(folders_.dataHome));
            // The config folder must hold mimeapps.list and nothing else.
            QCOMPARE(treeSnapshot(folders_.configHome).keys(), QStringList{"mimeapps.list"});
        } else {
            // Any missing piece means the per-user desktop entry is written as in a full
            // registration.
            QVERIFY(QFileInfo::exists(folders_.desktopEntry()));
        }
    }

    void registeredProgramDecides_data()
    {
        QTest::addColumn<QString>("registered");
        QTest::addColumn<QString>("running");
        QTest::addColumn<int>("outcome");

        const QString at = QStringLiteral("/opt/mimecraft/mimecraft");
        QTest::newRow("same program") << at << at << int(Registration::Unchanged);
        QTest::newRow("moved") << at << QStringLiteral("/home/me/bin/mimecraft")
                               << int(Registration::OpenCommandOnly);
        // Paths are compared with letter case: a difference only in case counts as a move.
        QTest::newRow("differs only in letter case") << QStringLiteral("/opt/Mimecraft/mimecraft")
                                                     << at << int(Registration::OpenCommandOnly);
        // A path that only adds a character, or lacks one, is also a move, so the comparison is of
        // whole paths, not prefixes.
        QTest::newRow("registered path longer")
            << at + QStringLiteral("2") << at << int(Registration::OpenCommandOnly);
        QTest::newRow("registered path shorter")
            << at << at + QStringLiteral("2") << int(Registration::OpenCommandOnly);
    }

    // A program that moved rewrites only the Exec line: every other file and
    // every other byte stays.
    void registeredProgramDecides()
    {
        QFETCH(QString, registered);
        QFETCH(QString, running);
        QFETCH(int, outcome);
        // First registration from the registered path, which always writes the whole set into the
        // empty folders.
        QCOMPARE(registerProgram(folders_, registered), Registration::WholeSet);
        // The user's own line in the entry survives a rewrite.
        QByteArray entry = readFile(folders_.desktopEntry()) + "X-Note=kept\n";
        QVERIFY(writeFile(folders_.desktopEntry(), entry));
        // The snapshot covers the whole temporary folder, data and config together, so a stray
        // file anywhere shows up.
        QMap<QString, QByteArray> before = treeSnapshot(dir_->path());

        QCOMPARE(int(registerProgram(folders_, running)), outcome);

        QMap<QString, QByteArray> after = treeSnapshot(dir_->path());
        const QString entryKey = QDir(dir_->path()).relativeFilePath(folders_.desktopEntry());
        // The desktop entry is taken out of both snapshots and checked on its own below, since its
        // Exec line may change.
        const QByteArray newEntry = after.take(entryKey);
        before.remove(entryKey);
        // The caches may be rebuilt; the registration's own files aren't.
        for (auto *tree : {&before, &after})
            for (const QString &key : tree->keys())
                if ((key.startsWith(QStringLiteral("data/mime/"))
                     && !key.startsWith(QStringLiteral("data/mime/packages/")))
                    || key.endsWith(QStringLiteral(".cache")))
                    tree->remove(key);
        // Everything else, mimeapps.list, icons and the type package included, must be byte for
        // byte as before.
        QCOMPARE(after, before);
        QCOMPARE(registeredProgram(folders_), std::optional<QString>(running));
        // The expected entry is the old one with only the Exec value replaced; in the "same
        // program" row this replacement changes nothing.
        QByteArray expected = entry;
        expected.replace(("Exec=" + openCommand(registered)).toUtf8(),
                         ("Exec=" + openCommand(running)).toUtf8());
        QCOMPARE(newEntry, expected);
    }

    // An entry without a readable open command gets the whole set again.
    void unreadableEntryWritesWholeSet_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::newRow("no Exec") << QByteArray("[Desktop Entry]\nName=Mimecraft\n");
        QTest::newRow("Exec in another group")
            << QByteArray("[Desktop Entry]\nName=M\n[Desktop Action x]\nExec=/opt/m %f\n");
        QTest::newRow("unclosed quote") << QByteArray("[Desktop Entry]\nExec=\"/opt/m %f\n");
        QTest::newRow("empty Exec") << QByteArray("[Desktop Entry]\nExec=\n");
    }

    void unreadableEntryWritesWholeSet()
    {
        QFETCH(QByteArray, entry);
        // Only the entry is written; the type package doesn't exist yet, so finding it later shows
        // the whole set was written.
        QVERIFY(QDir().mkpath(QFileInfo(folders_.desktopEntry()).path()));
        QVERIFY(writeFile(folders_.desktopEntry(), entry));
        // Each entry here has no Exec value that programOfOpenCommand can read in the Desktop
        // Entry group, so no earlier program is found.
        QCOMPARE(registerProgram(folders_, QStringLiteral("/opt/m")), Registration::WholeSet);
        QCOMPARE(registeredProgram(folders_), std::optional<QString>(QStringLiteral("/opt/m")));
        QVERIFY(QFileInfo::exists(folders_.mimePackage()));
    }

    void openCommandRoundTrip_data()
    {
        QTest::addColumn<QString>("path");
        // Expected values are C++ literals: each quote and dollar ends up behind two backslashes,
        // each backslash as four, following the Desktop Entry rules for quoted Exec arguments plus
        // the string escaping on top.
        QTest::addColumn<QString>("exec"); // as written after "Exec=" ("" = not compared)
        QTest::newRow("plain") << "/usr/bin/mimecraft"
                               << "\"/usr/bin/mimecraft\" %f";
        QTest::newRow("blank") << "/opt/my apps/mimecraft"
                               << "\"/opt/my apps/mimecraft\" %f";
        QTest::newRow("quote and dollar") << "/opt/a\"b$c/m"
                                          << "\"/opt/a\\\\\"b\\\\$c/m\" %f";
        QTest::newRow("backslash") << "/opt/a\\b/m"
                                   << "\"/opt/a\\\\\\\\b/m\" %f";
        // A literal percent is doubled so it isn't read as a field code like %f.
        QTest::newRow("percent") << "/opt/100%f/m"
                                 << "\"/opt/100%%f/m\" %f";
        // These rows only check the round trip and the absence of a raw line break.
        QTest::newRow("backtick, tab, line break") << "/opt/`x`\t\n/m"
                                                   << "";
        QTest::newRow("non-ASCII") << QStringLiteral("/opt/mîme/m") << "";
    }

    void openCommandRoundTrip()
    {
        QFETCH(QString, path);
        QFETCH(QString, exec);
        if (!exec.isEmpty())
            QCOMPARE(openCommand(path), exec);
        // Whatever the path, parsing the written command must give the exact path back.
        QCOMPARE(programOfOpenCommand(openCommand(path)), std::optional<QString>(path));
        // A raw line break would end the Exec line in the desktop entry.
        QVERIFY(!openCommand(path).contains(QLatin1Char('\n')));
    }

    void mimeappsKeepsOtherLines_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        const QByteArray ours = "application/x-vpa-gesture=org.mimecraft.Mimecraft.desktop";

        // No file at all gives the group and our line, with LF line ends.
        QTest::newRow("no file") << QByteArray() << "[Default Applications]\n" + ours + "\n";
        // A missing final line end is added before the new group, which uses LF even though the
        // rest of the file uses CR LF.
        QTest::newRow("other groups, no final line end")
            << QByteArray("[Added Associations]\r\ntext/plain=vi.desktop;\r\n# note")
            << "[Added Associations]\r\ntext/plain=vi.desktop;\r\n# note\n"
               "[Default Applications]\n"
                   + ours + "\n";
        // Our line goes first in an existing group and takes that group's CR LF line end; blank
        // lines and later groups stay.
        QTest::newRow("group with other types, CR LF")
            << QByteArray("# mine\r\n[Default Applications]\r\ntext/plain=vi.desktop\r\n\r\n"
                          "[Added Associations]\r\nimage/gif=gimp.desktop;\r\n")
            << "# mine\r\n[Default Applications]\r\n" + ours
                   + "\r\ntext/plain=vi.desktop\r\n\r\n"
                     "[Added Associations]\r\nimage/gif=gimp.desktop;\r\n";
        // An existing line for our type, even with blanks around "=", is replaced where it stands
        // rather than moved, and the missing final line end of the last line stays missing.
        QTest::newRow("our type set to another program")
            << QByteArray("[Default Applications]\nimage/png=eog.desktop\n"
                          "application/x-vpa-gesture = other.desktop;\nx/y=z.desktop")
            << "[Default Applications]\nimage/png=eog.desktop\n" + ours + "\nx/y=z.desktop";
        // Our type in another group is left alone; a final group header with no line end gets one
        // before our line is added.
        QTest::newRow("our type in another group only")
            << QByteArray("[Added Associations]\napplication/x-vpa-gesture=a.desktop;\n"
                          "[Default Applications]")
            << "[Added Associations]\napplication/x-vpa-gesture=a.desktop;\n"
               "[Default Applications]\n"
                   + ours + "\n";
        // A file that already names our entry comes back unchanged.
        QTest::newRow("already ours") << "[Default Applications]\n" + ours + "\n"
                                      << "[Default Applications]\n" + ours + "\n";
    }

    void mimeappsKeepsOtherLines()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        // The pure function is checked first, then the same result through a real registration.
        QCOMPARE(withDefaultApplication(before), after);

        // And in place, through a registration.
        if (!before.isEmpty()) {
            QVERIFY(QDir().mkpath(folders_.configHome));
            QVERIFY(writeFile(folders_.mimeappsList(), before));
        }
        QCOMPARE(registerProgram(folders_, QStringLiteral("/opt/m")), Registration::WholeSet);
        QCOMPARE(readFile(folders_.mimeappsList()), after);
        // The registration writes nothing else into the config folder.
        QCOMPARE(testing::everythingIn(folders_.configHome), QStringList{"mimeapps.list"});
    }

    // A data folder that can't be written: the step asks, fails quietly and
    // the start goes on.
    void unwritableDataFolderIsSilent_data()
    {
        QTest::addColumn<bool>("readOnlyFolder"); // else a file stands where the folder goes
        QTest::newRow("read-only folder") << true;
        QTest::newRow("a file in the folder's place") << false;
    }

    void unwritableDataFolderIsSilent()
    {
        QFETCH(bool, readOnlyFolder);
        if (readOnlyFolder) {
            // A read-only folder only holds for a user without privileges, so the test switches to
            // one here.
            MIMECRAFT_RUN_AS_UNPRIVILEGED_USER();
            QVERIFY(QDir().mkpath(folders_.dataHome));
            QVERIFY(QFile::setPermissions(folders_.dataHome, QFile::ReadOwner | QFile::ExeOwner));
            QFile probe(folders_.dataHome + QStringLiteral("/probe"));
            // If writing still works the current user ignores permissions, and the row can't test
            // anything.
            if (probe.open(QIODevice::WriteOnly)) {
                probe.remove();
                QSKIP("this user writes into read-only folders (root)");
            }
        } else {
            // A regular file at the data folder's path means no folder can be made there.
            QVERIFY(writeFile(folders_.dataHome, "not a folder"));
        }
        FakePlatform fake(dir_->filePath(QStringLiteral("program")));
        fake.settings.earlierRuns.clear();
        QString line;
        // The step still reports that it asked, even though registering failed.
        QVERIFY(runAssociationStep(fake.settings, fake.messages, nullptr, line, folders_,
                                   QStringLiteral("/opt/m")));
        // The question is the only message: the failure shows no error box.
        QCOMPARE(fake.log.messageTexts(), QStringList{Question});
        // Calling registerProgram directly shows the outcome is Failed and nothing counts as
        // registered.
        QCOMPARE(registerProgram(folders_, QStringLiteral("/opt/m")), Registration::Failed);
        QVERIFY(!registeredProgram(folders_));
        // Write permission is given back so the temporary folder can be removed afterwards.
        QFile::setPermissions(folders_.dataHome,
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // In the window: "/A" after the question was answered asks again, and
    // nothing is opened.
    // An installed copy ships the registration's files system-wide: the same
    // type, and the same desktop entry under the same id (so the desktop
    // sees one application whether the user also registered or not), with
    // the plain program name as its command.
    void installedFilesAgreeWithRegistration()
    {
        // The result isn't checked; the call only produces the per-user files that the installed
        // ones are compared against.
        registerProgram(folders_, QStringLiteral("/opt/mimecraft/bin/mimecraft"));
        // The installed files live in the source tree and must carry the same file names as the
        // per-user ones.
        const QString installed = QStringLiteral(MIMECRAFT_SOURCE_DIR "/shell/desktop/");
        const QString entryName = QFileInfo(folders_.desktopEntry()).fileName();
        const QString packageName = QFileInfo(folders_.mimePackage()).fileName();

        const QByteArray installedEntry = readFile(installed + entryName);
        QVERIFY2(!installedEntry.isEmpty(), qPrintable(installed + entryName));
        // The installed entry must equal the per-user entry with just its open command replaced by
        // the plain name.
        QCOMPARE(installedEntry, withOpenCommand(readFile(folders_.desktopEntry()),
                                                 QStringLiteral("mimecraft %f")));
        // The plain command, unquoted, must still parse back to the program name.
        QCOMPARE(programOfOpenCommand(QStringLiteral("mimecraft %f")), QStringLiteral("mimecraft"));
        // The type package is shared byte for byte between both ways of registering.
        QCOMPARE(readFile(installed + packageName), readFile(folders_.mimePackage()));

        // The metainfo file is generated in the build folder, named after AppId.
        const QByteArray metainfo =
            readFile(QStringLiteral(MIMECRAFT_BINARY_DIR "/shell/%1.metainfo.xml")
                         .arg(QLatin1String(AppId)));
        QVERIFY(metainfo.contains("<id>" + QByteArray(AppId) + "</id>"));
        // The launchable must be the same desktop entry file name used by the registration.
        QVERIFY(metainfo.contains(">" + entryName.toUtf8() + "</launchable>"));
        QVERIFY(metainfo.contains("<mediatype>" + QByteArray(MimeType) + "</mediatype>"));
    }

    void windowLoadAsksOnSlashA()
    {
        // The window registers through the environment rather than a DesktopFolders argument, so
        // both variables are pointed at the test's folders; they stay set for the rest of the
        // process.
        qputenv("XDG_DATA_HOME", folders_.dataHome.toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", folders_.configHome.toLocal8Bit());
        FakePlatform fake(dir_->filePath(QStringLiteral("program")));
        MainWindow form(fake.platform());
        bool visibleWhenAsked = true;
        // Records whether the window was already shown at the moment the question appeared.
        fake.messages.onShow = [&](const Message &) { visibleWhenAsked = form.isVisible(); };
        fake.messages.answer(MsgResult::Ok);
        form.load(QStringLiteral("/A"));
        QCOMPARE(fake.log.messageTexts(), QStringList{Question});
        // The question must come before the window is shown.
        QVERIFY(!visibleWhenAsked);
        // "/A" was taken by the question: nothing was opened.
        QCOMPARE(form.windowTitle(), QStringLiteral("Mimecraft"));
        QVERIFY(fake.log.fileDialogs().empty());
        // The window registers the running executable, which here is the test binary itself.
        QCOMPARE(registeredProgram(folders_),
                 std::optional<QString>(QCoreApplication::applicationFilePath()));
        form.hide();
    }
};

// QTEST_MAIN creates the application and runs each private slot in turn, with init before each one
// and before each data row.
QTEST_MAIN(TestAssociation)
#include "tst_association.moc"
