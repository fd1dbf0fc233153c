// SPDX-License-Identifier: GPL-3.0-or-later
// mimecraft-cli: builds, inspects and takes apart gesture files from a terminal.
#include <cerrno>
#include <csignal>
#include <cstring>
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
    errno = 0;
    std::cout.flush();
    if (!std::cout) {
        // e.g. standard output closed, or a full disk; a command that wrote
        // its data there has told of the failure already.
        if (status != mimecraft::cli::ExitSuccess)
            return status;
        std::cerr << "mimecraft-cli: standard output: "
                  << (errno ? std::strerror(errno) : "write error") << "\n";
        return mimecraft::cli::ExitFailure;
    }
    return status;
}
