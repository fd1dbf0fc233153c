// SPDX-License-Identifier: GPL-3.0-or-later
// Running programs for the benchmarks that set mimecraft-cli beside other
// tools: each run is a separate process, as a user's shell or a file manager
// starts it, and is measured both as the time that passed and as the
// processor time it used (user and system, from wait4: steadier than the time
// that passed on a machine others are busy on). Two commands compared are run
// in turns, so that a busy moment of the machine falls on both, and compared
// pair by pair.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace mimecraft::bench {

// One run of a program: its arguments, and where its standard output goes
// (nowhere: /dev/null).
struct Command {
    Command(std::vector<std::string> arguments, std::string outputPath = "/dev/null")
        : args(std::move(arguments)),
          output(std::move(outputPath))
    {}

    std::vector<std::string> args;
    std::string output = "/dev/null";
    std::vector<std::string> environment; // added to this process's, NAME=VALUE
};

struct Measure {
    double ms = 0;    // the time that passed
    double cpuMs = 0; // the processor time the process used
};

inline double milliseconds(const timeval &t)
{
    return double(t.tv_sec) * 1000.0 + double(t.tv_usec) / 1000.0;
}

// Runs the command and waits for it; false when it can't start or fails.
inline bool runProgram(const Command &command, Measure *measure = nullptr)
{
    std::vector<char *> argv;
    for (const std::string &arg : command.args)
        argv.push_back(const_cast<char *>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    for (char **e = environ; *e; ++e)
        environment.emplace_back(*e);
    environment.insert(environment.end(), command.environment.begin(), command.environment.end());
    std::vector<char *> envp;
    for (const std::string &entry : environment)
        envp.push_back(const_cast<char *>(entry.c_str()));
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, command.output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return false;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return false;
    if (measure) {
        measure->ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        measure->cpuMs = milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime);
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// Two commands run in turns: each one's median processor time, and the ratio
// of ours to theirs taken pair by pair, its least and its median.
struct Paired {
    double oursCpu = 0, theirsCpu = 0;
    double oursMs = 0, theirsMs = 0;
    double bestRatio = 0, medianRatio = 0; // processor time, ours / theirs
};

// `before` runs ahead of each run of either command, unmeasured (to empty a
// folder, say). Exits the benchmark when a run fails.
template <typename Before>
Paired runPaired(const char *benchmark, int rounds, const Command &ours, const Command &theirs,
                 Before before)
{
    std::vector<double> oursCpu, theirsCpu, oursMs, theirsMs, ratios;
    for (int i = -1; i < rounds; ++i) { // round -1 warms the caches
        Measure a, b;
        before();
        const bool okA = runProgram(ours, &a);
        before();
        const bool okB = runProgram(theirs, &b);
        if (!okA || !okB) {
            std::fprintf(stderr, "%s: '%s' or '%s' failed\n", benchmark, ours.args[0].c_str(),
                         theirs.args[0].c_str());
            std::exit(1);
        }
        if (i < 0)
            continue;
        oursCpu.push_back(a.cpuMs);
        theirsCpu.push_back(b.cpuMs);
        oursMs.push_back(a.ms);
        theirsMs.push_back(b.ms);
        // A process too short for the clock's grain counts as one tick.
        ratios.push_back(std::max(a.cpuMs, 0.001) / std::max(b.cpuMs, 0.001));
    }
    Paired p;
    p.oursCpu = medianOf(oursCpu);
    p.theirsCpu = medianOf(theirsCpu);
    p.oursMs = medianOf(oursMs);
    p.theirsMs = medianOf(theirsMs);
    p.bestRatio = *std::min_element(ratios.begin(), ratios.end());
    p.medianRatio = medianOf(ratios);
    return p;
}

inline Paired runPaired(const char *benchmark, int rounds, const Command &ours,
                        const Command &theirs)
{
    return runPaired(benchmark, rounds, ours, theirs, [] {});
}

} // namespace mimecraft::bench
