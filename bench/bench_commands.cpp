// SPDX-License-Identifier: GPL-3.0-or-later
// mimecraft-cli's commands beside the smallest programs that do the same
// work, each run as the separate process a user's shell starts:
//   --version            beside /bin/true and a C++ hello world
//   build                beside cat of its three pieces into one file
//   extract              beside cp of the three pieces into a folder
//   extract              into a folder of 20,000 files beside an empty one
//   thumbnail -s 128     beside ImageMagick making the same thumbnail
//   sound of a WAV       beside sox making the same kind of WAV
// build and extract run on the disk (the folder given, or the working
// folder) and on a memory file system (/dev/shm) where there is one. Each
// pair runs in turns; the figures are the processor times (user and system)
// and the ratio of ours to theirs pair by pair, its least and its median, with
// the goal beside it. Last, the number of shared objects each command loads
// (the loader's own count, LD_DEBUG=libs: dlopen'ed ones included).
//   bench_commands [ROUNDS] [DISK_FOLDER]
// The inputs are made with ImageMagick's convert and sox (both needed).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "process_runs.h"

namespace {

namespace fs = std::filesystem;
using mimecraft::bench::Command;
using mimecraft::bench::Paired;
using mimecraft::bench::runPaired;
using mimecraft::bench::runProgram;

const std::string Cli = MIMECRAFT_CLI_PATH;
const std::string Hello = MIMECRAFT_HELLO_PATH;
constexpr int ManyFiles = 20000;

void make(const Command &command)
{
    if (!runProgram(command)) {
        std::fprintf(stderr, "bench_commands: can't make the inputs ('%s' failed)\n",
                     command.args[0].c_str());
        std::exit(1);
    }
}

// The pieces of a gesture near the largest the host takes, and the gesture.
struct Inputs {
    fs::path strip, button, wav, gesture, soundSource;
};

Inputs makeInputs(const fs::path &dir)
{
    Inputs in{dir / "strip.gif", dir / "button.gif", dir / "sound.wav", dir / "g.vpa",
              dir / "source.wav"};
    make({{"convert", "-seed", "7", "-size", "2400x40", "plasma:", "+noise", "Uniform", "-colors",
           "64", in.strip.string()}});
    make({{"convert", "-size", "20x20", "xc:green", in.button.string()}});
    make({{"sox", "-n", "-r", "11025", "-c", "1", "-b", "8", in.wav.string(), "synth", "4", "sine",
           "440"}});
    make({{"sox", "-n", "-r", "44100", "-c", "2", "-b", "16", in.soundSource.string(), "synth", "3",
           "sine", "440"}});
    make({{Cli, "build", "--force", "--tag", "A gesture", "--width", "40", "--animation",
           in.strip.string(), "--button", in.button.string(), "--sound", in.wav.string(),
           in.gesture.string()}});
    return in;
}

void report(const char *what, const char *baseline, const Paired &p, double goal)
{
    std::printf("%-34s %7.2f ms   %-28s %7.2f ms   ratio %.2f/%.2f (goal %.2f)%s\n", what,
                p.oursCpu, baseline, p.theirsCpu, p.bestRatio, p.medianRatio, goal,
                p.medianRatio <= goal ? "" : "  short");
}

void emptyFolder(const fs::path &folder)
{
    std::error_code ignored;
    fs::remove_all(folder, ignored);
    fs::create_directories(folder);
}

// build and extract on one file system.
void filesOn(const char *where, const fs::path &dir, const Inputs &in, int rounds)
{
    const fs::path out = dir / "out";
    fs::create_directories(out);
    const Command build{{Cli, "build", "--force", "--tag", "A gesture", "--width", "40",
                         "--animation", in.strip.string(), "--button", in.button.string(),
                         "--sound", in.wav.string(), (out / "g.vpa").string()}};
    const Command cat{{"cat", in.strip.string(), in.button.string(), in.wav.string()},
                      (out / "cat.out").string()};
    const std::string buildName = std::string("build (") + where + ")";
    report(buildName.c_str(), "cat of the pieces", runPaired("bench_commands", rounds, build, cat),
           1.5);

    const fs::path into = dir / "pieces";
    const Command extract{{Cli, "extract", in.gesture.string(), "-C", into.string()}};
    const Command cp{
        {"cp", in.strip.string(), in.button.string(), in.wav.string(), into.string() + "/"}};
    const std::string extractName = std::string("extract (") + where + ")";
    report(extractName.c_str(), "cp of the pieces",
           runPaired("bench_commands", rounds, extract, cp, [&] { emptyFolder(into); }), 1.5);
}

// The shared objects a command loads, as the loader counts them.
int sharedObjects(const fs::path &dir, std::vector<std::string> args)
{
    const fs::path log = dir / "ld";
    Command command{std::move(args)};
    command.environment = {"LD_DEBUG=libs", "LD_DEBUG_OUTPUT=" + log.string()};
    runProgram(command); // some commands fail on purpose here: only loading counts
    int count = 0;
    for (const auto &entry : fs::directory_iterator(dir)) {
        if (entry.path().filename().string().rfind("ld.", 0) != 0)
            continue;
        std::ifstream file(entry.path());
        const std::string text((std::istreambuf_iterator<char>(file)), {});
        for (std::size_t at = 0; (at = text.find("calling init:", at)) != std::string::npos; ++at)
            ++count;
        fs::remove(entry.path());
    }
    return count;
}

} // namespace

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    const fs::path disk = fs::absolute(argc > 2 ? fs::path(argv[2]) : fs::current_path())
                          / ("bench_commands." + std::to_string(::getpid()));
    fs::create_directories(disk);
    const Inputs in = makeInputs(disk);
    std::printf("%d rounds; gesture of %ju bytes (strip %ju, sound %ju); processor times, "
                "medians; ratios least/median\n",
                rounds, std::uintmax_t(fs::file_size(in.gesture)),
                std::uintmax_t(fs::file_size(in.strip)), std::uintmax_t(fs::file_size(in.wav)));

    const Command version{{Cli, "--version"}};
    report("--version", "/bin/true", runPaired("bench_commands", rounds, version, {{"true"}}), 1.2);
    report("--version", "C++ hello world", runPaired("bench_commands", rounds, version, {{Hello}}),
           1.2);

    filesOn("disk", disk, in, rounds);
    fs::path shm;
    if (fs::is_directory("/dev/shm")) {
        shm = fs::path("/dev/shm") / ("bench_commands." + std::to_string(::getpid()));
        fs::create_directories(shm);
        filesOn("memory", shm, in, rounds);
    }

    const fs::path many = disk / "many", none = disk / "none";
    fs::create_directories(many);
    for (int i = 0; i < ManyFiles; ++i)
        std::ofstream(many / ("file" + std::to_string(i)));
    emptyFolder(none);
    report("extract into 20,000 files", "extract into none",
           runPaired("bench_commands", rounds,
                     {{Cli, "extract", in.gesture.string(), "-C", many.string()}},
                     {{Cli, "extract", in.gesture.string(), "-C", none.string()}}),
           1.2);

    report("thumbnail -s 128", "ImageMagick convert",
           runPaired(
               "bench_commands", rounds,
               {{Cli, "thumbnail", in.gesture.string(), (disk / "ours.png").string(), "-s", "128"}},
               {{"convert", in.strip.string() + "[0]", "-crop", "40x40+0+0", "+repage",
                 "-thumbnail", "128x128", (disk / "theirs.png").string()}}),
           0.2);
    report("sound of a WAV", "sox",
           runPaired(
               "bench_commands", rounds,
               {{Cli, "sound", "--force", in.soundSource.string(), (disk / "ours.wav").string()}},
               {{"sox", in.soundSource.string(), "-r", "11025", "-c", "1", "-b", "8",
                 (disk / "theirs.wav").string()}}),
           1.0);

    std::printf("\nshared objects loaded (the loader's count):\n");
    const fs::path scratch = disk / "loads";
    fs::create_directories(scratch);
    const std::vector<std::pair<const char *, std::vector<std::string>>> loads = {
        {"/bin/true", {"true"}},
        {"C++ hello world", {Hello}},
        {"--version", {Cli, "--version"}},
        {"info", {Cli, "info", in.gesture.string()}},
        {"check", {Cli, "check", in.gesture.string()}},
        {"build",
         {Cli, "build", "--force", "--tag", "A gesture", "--width", "40", "--animation",
          in.strip.string(), "--button", in.button.string(), (scratch / "g.vpa").string()}},
        {"extract", {Cli, "extract", in.gesture.string(), "-C", scratch.string()}},
        {"thumbnail", {Cli, "thumbnail", in.gesture.string(), (scratch / "t.png").string()}},
        {"sound", {Cli, "sound", "--force", in.soundSource.string(), (scratch / "s.wav").string()}},
        {"strip", {Cli, "strip", "--force", in.button.string(), (scratch / "s.gif").string()}},
    };
    for (const auto &[name, args] : loads)
        std::printf("  %-18s %3d\n", name, sharedObjects(scratch, args));

    fs::remove_all(disk);
    if (!shm.empty())
        fs::remove_all(shm);
    return 0;
}
