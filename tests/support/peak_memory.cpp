// SPDX-License-Identifier: GPL-3.0-or-later
// Runs a program and prints the most memory it held: "PEAK EXIT" on one
// line of standard output (the program's own output goes to standard error), PEAK the maximum
// resident set in KiB as getrusage gives it for the child, EXIT its exit status (-1 when a signal
// ended it). A program of its own, so that the child starts from a small process: a child forked
// from the test itself would count the test's memory as its own.
//   mimecraft_peak_memory PROGRAM [ARGUMENTS...]
#include <cstdio>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: mimecraft_peak_memory PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    const pid_t child = fork();
    if (child < 0)
        return 2;
    if (child == 0) {
        // What the program prints goes to standard error: standard output
        // holds the figures alone.
        dup2(2, 1);
        execv(argv[1], argv + 1);
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child)
        return 2;
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    std::printf("%ld %d\n", usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return 0;
}
