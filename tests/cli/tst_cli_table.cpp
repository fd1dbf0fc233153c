// SPDX-License-Identifier: GPL-3.0-or-later
// The command table and what is made from it or must agree with it: each
// command's help, the global help, the bash, zsh and fish completions the
// build writes, and the manual page. Every option of the table is one its
// command takes.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QtTest>

#include <sstream>

#include "cli_commands.h"
#include "command_table.h"

namespace {

using mimecraft::cli::Command;
using mimecraft::cli::CommandOption;
using mimecraft::cli::commandTable;

struct CliRun {
    int status = -1;
    QString out;
    QString err;
};

CliRun runCli(const std::vector<std::string> &args)
{
    std::ostringstream out, err;
    CliRun run;
    run.status = mimecraft::cli::runCli(args, out, err);
    run.out = QString::fromStdString(out.str());
    run.err = QString::fromStdString(err.str());
    return run;
}

QString readBuilt(const QString &name)
{
    QFile file(QStringLiteral(MIMECRAFT_BINARY_DIR "/cli/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

const Command &commandNamed(const QString &name)
{
    return *mimecraft::cli::findCommand(name.toStdString());
}

// Every spelling of every option of a command, as typed.
QStringList spellings(const Command &command)
{
    QStringList all;
    for (const CommandOption &option : command.options) {
        all << QString::fromUtf8(option.name.data(), qsizetype(option.name.size()));
        if (!option.shortName.empty())
            all << QString::fromUtf8(option.shortName.data(), qsizetype(option.shortName.size()));
    }
    return all;
}

// The text of a command in the manual page: its entry under COMMANDS and its
// subsection under OPTIONS, if it has one.
QString manualSection(const QString &page, const QString &name)
{
    QString section;
    const QStringList lines = page.split('\n');
    enum { Outside, Entry, Options } state = Outside;
    for (const QString &line : lines) {
        if (line.startsWith(".SH") || line.startsWith(".SS") || line == ".TP")
            if (state != Options || !line.startsWith(".TP"))
                state = Outside;
        if (line.startsWith(".BI " + name + " ") || line == ".B " + name)
            state = Entry;
        if (line == ".SS " + name)
            state = Options;
        if (state != Outside)
            section += line + '\n';
    }
    return section;
}

// An option as the manual page writes it: each '-' escaped.
QString manualSpelling(const QString &option)
{
    return QString(option).replace('-', QStringLiteral("\\-"));
}

} // namespace

class TestCliTable : public QObject {
    Q_OBJECT

private slots:
    void commands_data()
    {
        QTest::addColumn<QString>("name");
        for (const Command &command : commandTable())
            QTest::newRow(command.name.data()) << QString::fromUtf8(command.name.data());
    }

    // --help, -h and help COMMAND give the command's own help, which names
    // every option.
    void commandHelpNamesEveryOption_data() { commands_data(); }
    void commandHelpNamesEveryOption()
    {
        QFETCH(QString, name);
        const CliRun help = runCli({name.toStdString(), "--help"});
        QCOMPARE(help.status, 0);
        QCOMPARE(help.err, QString());
        QVERIFY2(help.out.startsWith("Usage: mimecraft-cli " + name + " "), qPrintable(help.out));
        QCOMPARE(runCli({name.toStdString(), "-h"}).out, help.out);
        QCOMPARE(runCli({"help", name.toStdString()}).out, help.out);
        for (const QString &option : spellings(commandNamed(name)))
            QVERIFY2(help.out.contains(option), qPrintable(name + " --help lacks " + option));
    }

    // An option the table lists is one the command takes: given alone it
    // gives another usage error than an unknown option.
    void everyOptionIsTaken_data() { commands_data(); }
    void everyOptionIsTaken()
    {
        QFETCH(QString, name);
        for (const CommandOption &option : commandNamed(name).options) {
            std::vector<std::string> args{name.toStdString(), std::string(option.name)};
            if (!option.value.empty())
                args.push_back("1");
            const CliRun run = runCli(args);
            QCOMPARE(run.status, 2);
            QVERIFY2(!run.err.contains("unknown option"), qPrintable(run.err));
        }
        const CliRun unknown = runCli({name.toStdString(), "--no-such-option"});
        QCOMPARE(unknown.status, 2);
        QVERIFY(unknown.err.contains("unknown option '--no-such-option'"));
    }

    void globalHelpListsEveryCommand()
    {
        const CliRun help = runCli({"--help"});
        QCOMPARE(help.status, 0);
        QCOMPARE(runCli({"-h"}).out, help.out);
        QCOMPARE(runCli({"help"}).out, help.out);
        for (const Command &command : commandTable()) {
            const QString usage = "\n  " + QString::fromUtf8(command.name.data()) + " "
                                  + QString::fromUtf8(command.arguments.data());
            QVERIFY(
                help.out.contains(QRegularExpression(QRegularExpression::escape(usage) + "[ \n]")));
            QVERIFY(help.out.contains(" " + QString::fromStdString(command.summary) + "\n"));
        }
        // It fits a terminal of 80 columns.
        for (const QString &line : help.out.split('\n'))
            QVERIFY2(line.size() <= 80, qPrintable(line));
    }

    void unknownCommands_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("unknown command") << QStringList{"fold"};
        QTest::newRow("help of an unknown command") << QStringList{"help", "fold"};
        QTest::newRow("help of two commands") << QStringList{"help", "info", "build"};
        QTest::newRow("completion without a shell") << QStringList{"--completion"};
        QTest::newRow("completion for another shell") << QStringList{"--completion", "csh"};
    }
    void unknownCommands()
    {
        QFETCH(QStringList, args);
        std::vector<std::string> list;
        for (const QString &arg : args)
            list.push_back(arg.toStdString());
        const CliRun run = runCli(list);
        QCOMPARE(run.status, 2);
        QCOMPARE(run.out, QString());
        QVERIFY2(run.err.startsWith("mimecraft-cli: "), qPrintable(run.err));
    }

    void versionSpellings()
    {
        QCOMPARE(runCli({"-V"}).out, QStringLiteral("mimecraft-cli %1\n").arg(MIMECRAFT_VERSION));
        QCOMPARE(runCli({"--version"}).out, runCli({"-V"}).out);
    }

    // The files the build writes and installs are the table's, and each
    // names every command and every option.
    void completions_data()
    {
        QTest::addColumn<QString>("shell");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("commandForm"); // %1: the command
        QTest::addColumn<QString>("longForm");    // %1: an option without its "--"
        QTest::addColumn<QString>("shortForm");   // %1: an option's letter
        QTest::newRow("bash") << "bash"
                              << "mimecraft-cli.bash"
                              << "\n        %1)\n"
                              << " --%1"
                              << " -%1";
        QTest::newRow("zsh") << "zsh"
                             << "_mimecraft-cli"
                             << "\n        '%1:"
                             << "'--%1"
                             << "'-%1";
        QTest::newRow("fish") << "fish"
                              << "mimecraft-cli.fish"
                              << "-a %1 -d"
                              << " -l %1"
                              << " -s %1";
    }
    void completions()
    {
        QFETCH(QString, shell);
        QFETCH(QString, file);
        QFETCH(QString, commandForm);
        QFETCH(QString, longForm);
        QFETCH(QString, shortForm);
        const QString script = readBuilt(file);
        const CliRun made = runCli({"--completion", shell.toStdString()});
        QCOMPARE(made.status, 0);
        QCOMPARE(script, made.out);
        for (const Command &command : commandTable()) {
            const QString name = QString::fromUtf8(command.name.data());
            QVERIFY2(script.contains(commandForm.arg(name)), qPrintable(name));
            // The command's own part of the script names its options.
            const qsizetype from =
                script.indexOf(shell == "fish" ? "__fish_seen_subcommand_from " + name + "'"
                                               : "\n        " + name + ")\n");
            QVERIFY2(from >= 0, qPrintable(name));
            for (const QString &option : spellings(command)) {
                const QString form = option.startsWith("--") ? longForm.arg(option.mid(2))
                                                             : shortForm.arg(option.mid(1));
                QVERIFY2(script.indexOf(form, from) >= 0, qPrintable(name + " " + option));
            }
        }
    }

    // The scripts are read by their shells without a syntax error (those
    // shells that are installed).
    void completionsParse_data()
    {
        QTest::addColumn<QString>("shell");
        QTest::addColumn<QString>("file");
        QTest::newRow("bash") << "bash"
                              << "mimecraft-cli.bash";
        QTest::newRow("zsh") << "zsh"
                             << "_mimecraft-cli";
        QTest::newRow("fish") << "fish"
                              << "mimecraft-cli.fish";
    }
    void completionsParse()
    {
        QFETCH(QString, shell);
        QFETCH(QString, file);
        if (QStandardPaths::findExecutable(shell).isEmpty())
            QSKIP("the shell isn't installed");
        QProcess process;
        process.start(shell, {"-n", QStringLiteral(MIMECRAFT_BINARY_DIR "/cli/") + file});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.readAllStandardError(), QByteArray());
        QCOMPARE(process.exitCode(), 0);
    }

    // The README's synopsis has a line for every command (with the lines
    // that go on from it), naming every option.
    void readmeSynopsis_data() { commands_data(); }
    void readmeSynopsis()
    {
        QFETCH(QString, name);
        QFile file(QStringLiteral(MIMECRAFT_SOURCE_DIR "/README.md"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString readme = QString::fromUtf8(file.readAll());
        const qsizetype from = readme.indexOf("\n## mimecraft-cli\n");
        QVERIFY(from >= 0);
        QString synopsis;
        bool inCommand = false;
        for (const QString &line : readme.mid(from).split('\n')) {
            if (line.startsWith("mimecraft-cli "))
                inCommand = line.startsWith("mimecraft-cli " + name + " ");
            else if (!line.startsWith(' '))
                inCommand = false;
            if (inCommand)
                synopsis += line + '\n';
            if (line == "```" && !synopsis.isEmpty())
                break;
        }
        QVERIFY2(!synopsis.isEmpty(), qPrintable(name + " has no line"));
        for (const QString &option : spellings(commandNamed(name))) {
            const QRegularExpression token("(^|[\\s\\[|])" + QRegularExpression::escape(option)
                                           + "($|[\\s\\]|=])");
            QVERIFY2(synopsis.contains(token), qPrintable(name + " " + option));
        }
    }

    // The manual page has an entry for every command, and the entry (or the
    // command's part of OPTIONS) names every option.
    void manualPage_data() { commands_data(); }
    void manualPage()
    {
        QFETCH(QString, name);
        const QString page = readBuilt("mimecraft-cli.1");
        QVERIFY(!page.isEmpty());
        QVERIFY2(!page.contains('@'), "a limit left unfilled");
        const QString section = manualSection(page, name);
        QVERIFY2(!section.isEmpty(), qPrintable(name + " has no entry"));
        for (const QString &option : spellings(commandNamed(name)))
            QVERIFY2(section.contains(manualSpelling(option)), qPrintable(name + " " + option));
    }
};

QTEST_GUILESS_MAIN(TestCliTable)
#include "tst_cli_table.moc"
