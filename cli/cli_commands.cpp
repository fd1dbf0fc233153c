// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli_commands.h"

#include <new>
#include <string_view>

#include "command_kit.h"
#include "command_table.h"
#include "gesture/library_loader.h"

#ifndef MIMECRAFT_VERSION
// Used when the build does not define MIMECRAFT_VERSION, so --version always has text to print.
#define MIMECRAFT_VERSION "unknown"
#endif

namespace mimecraft::cli {

namespace {

// Only for the first argument; the commands' own arguments go through ArgumentScanner::isHelp.
bool isHelp(std::string_view arg)
{
    return arg == "--help" || arg == "-h";
}

// mimecraft-cli --completion SHELL [FILE]: the completion script for SHELL,
// written to FILE (replacing it) or else to standard output. The build makes
// the installed scripts with it.
int writeCompletion(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    // args[0] is "--completion" itself, so a shell name must follow, with at most one file after
    // it.
    if (args.size() < 2 || args.size() > 3)
        return usageFailure(err, {}, "--completion takes a shell and, optionally, a file");
    const std::string script = completionScript(args[1]);
    // An empty script is how completionScript marks a shell it has no completion for.
    if (script.empty())
        return usageFailure(err, {}, "no completion for the shell '" + args[1] + "'");
    if (args.size() == 2) {
        out << script;
        return ExitSuccess;
    }
    const auto bytes = reinterpret_cast<const std::uint8_t *>(script.data());
    // A completion file named on the command line is always replaced.
    return writeOutputFile(args[2], {bytes, script.size()}, true, out, err) ? ExitSuccess
                                                                            : ExitFailure;
}

// The tests run in order: global help, version and completion come before the word "help", and
// only then is the first argument looked up as a command, whose run gets the remaining arguments.
int dispatch(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    if (args.empty())
        return usageFailure(err, {}, "no command given");
    const std::string &name = args.front();
    if (isHelp(name)) {
        out << globalHelp();
        return ExitSuccess;
    }
    if (name == "--version" || name == "-V") {
        out << "mimecraft-cli " << versionText() << "\n";
        return ExitSuccess;
    }
    if (name == "--completion")
        return writeCompletion(args, out, err);
    if (name == "help") {
        if (args.size() == 1) {
            out << globalHelp();
            return ExitSuccess;
        }
        const Command *command = findCommand(args[1]);
        if (!command || args.size() > 2)
            return usageFailure(
                err, {}, command ? "help takes one command" : "unknown command '" + args[1] + "'");
        // "help NAME" runs the command with "--help" as its only argument, so each command prints
        // its own help.
        return command->run({"--help"}, out, err);
    }
    const Command *command = findCommand(name);
    if (!command)
        return usageFailure(err, {}, "unknown command '" + name + "'");
    return command->run(std::vector<std::string>(args.begin() + 1, args.end()), out, err);
}

} // namespace

const char *versionText()
{
    return MIMECRAFT_VERSION;
}

int runCli(const std::vector<std::string> &args, std::ostream &out, std::ostream &err)
{
    // Stays ExitFailure unless dispatch returns a status.
    int status = ExitFailure;
    try {
        // guardErrors turns errors raised while a command runs into a reported error; a
        // LibraryLoadError that still leaves it is caught below and told against the library's
        // file.
        if (const auto error = guardErrors([&] { status = dispatch(args, out, err); })) {
            printError(err, *error);
            return ExitFailure;
        }
    } catch (const LibraryLoadError &error) {
        // Not the input's fault: the error names the library's file.
        printProblem(err, error.path(), std::string("can't be loaded (") + error.what() + ")");
        return ExitFailure;
    }
    return status;
}

} // namespace mimecraft::cli
