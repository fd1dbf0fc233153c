// SPDX-License-Identifier: GPL-3.0-or-later
// mimecraft-cli: builds, inspects and takes apart gesture files from a terminal.
#include <csignal>
#include <iostream>
#include <string>
#include <vector>

#include "cli_commands.h"
#include "command_kit.h"

int main(int argc, char **argv)
{
    // A write beyond the file size limit (ulimit -f) fails with EFBIG and its
    // message instead of killing the tool half-way.
    std::signal(SIGXFSZ, SIG_IGN);
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int status = mimecraft::cli::runCli(args, std::cout, std::cerr);
    std::cout.flush();
    if (!std::cout)
        return mimecraft::cli::ExitFailure; // e.g. stdout closed or disk full
    return status;
}
