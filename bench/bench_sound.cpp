// SPDX-License-Identifier: GPL-3.0-or-later
// mimecraft-cli sound beside sox making the same kind of WAV from the same
// sound, both as the separate processes a person runs:
//   mimecraft-cli sound --force IN OUT.wav
//   sox IN -r 11025 -c 1 -b 8 OUT.wav
// The input is 5 s of music-like sound (chords with a beat), so that the
// converter picks 11025 Hz at 8 bits, the layout sox is asked for. Prints, per
// input format, the median and best wall-clock times of each, their median
// processor times (user and system, from the child's own accounting: steady
// on a busy machine) and the ratios (the goal: no slower than sox, a ratio of
// at most 1). mimecraft-cli writes through the safe write, which waits for the
// disk (fsync of the file and its folder); sox doesn't, so the wall-clock
// figure includes that wait and the processor figure doesn't. The files go
// in TMPDIR: TMPDIR=/dev/shm (a memory file system, where the wait is nil)
// compares the two tools' own work.
//   bench_sound [ROUNDS]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sndfile.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "process_runs.h"

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Rate = 44100;
constexpr int Channels = 2;
constexpr double Seconds = 5.0;

// Writes the input sound in `format`; false on failure.
bool writeInput(const std::string &path, int format)
{
    SF_INFO info{};
    info.samplerate = Rate;
    info.channels = Channels;
    info.format = format;
    SNDFILE *file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file)
        return false;
    const auto frames = std::size_t(Seconds * Rate);
    std::vector<float> samples;
    samples.reserve(frames * Channels);
    const double notes[] = {220.0, 277.2, 329.6, 440.0};
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = double(i) / Rate;
        const double beat = 0.6 + 0.4 * std::exp(-8.0 * std::fmod(t, 0.5));
        double left = 0, right = 0;
        for (std::size_t n = 0; n < 4; ++n) {
            const double s = std::sin(2 * std::numbers::pi * notes[n] * t);
            left += (n % 2 ? 0.12 : 0.18) * s;
            right += (n % 2 ? 0.18 : 0.12) * s;
        }
        samples.push_back(float(beat * left));
        samples.push_back(float(beat * right));
    }
    const bool ok = sf_writef_float(file, samples.data(), sf_count_t(frames)) == sf_count_t(frames);
    sf_close(file);
    return ok;
}

// Runs a program with its output thrown away and waits for it; false when it
// fails. *cpuMs gets its processor time.
bool runProgram(const std::vector<std::string> &args, double *cpuMs = nullptr)
{
    mimecraft::bench::Measure measure;
    const bool ok = mimecraft::bench::runProgram(mimecraft::bench::Command(args), &measure);
    if (cpuMs)
        *cpuMs = measure.cpuMs;
    return ok;
}

struct Figures {
    double median = 0;
    double best = 0;
    double cpuMedian = 0;
};

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

Figures timeRounds(int rounds, const std::vector<std::string> &command)
{
    std::vector<double> ms, cpu;
    for (int i = 0; i < rounds; ++i) {
        const auto t0 = Clock::now();
        double cpuMs = 0;
        if (!runProgram(command, &cpuMs)) {
            std::fprintf(stderr, "bench_sound: a run failed\n");
            std::exit(1);
        }
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        cpu.push_back(cpuMs);
    }
    return Figures{medianOf(ms), *std::min_element(ms.begin(), ms.end()), medianOf(cpu)};
}

} // namespace

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("bench_sound." + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);

    struct Input {
        const char *name;
        const char *file;
        int format;
    };
    const Input inputs[] = {
        {"WAV 16-bit stereo 44100 Hz", "in.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
        {"FLAC 16-bit stereo 44100 Hz", "in.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
        {"Ogg Vorbis stereo 44100 Hz", "in.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
    };
    std::printf("%.1f s of sound, %d rounds; both write 11025 Hz 8-bit mono\n", Seconds, rounds);
    int status = 0;
    for (const Input &input : inputs) {
        const std::string in = (dir / input.file).string();
        if (!writeInput(in, input.format)) {
            std::fprintf(stderr, "bench_sound: can't write %s\n", input.name);
            return 1;
        }
        const std::string ours = (dir / "ours.wav").string();
        const std::string theirs = (dir / "sox.wav").string();
        const std::vector<std::string> sound{MIMECRAFT_CLI_PATH, "sound", "--force", in, ours};
        const std::vector<std::string> sox{"sox", in, "-r", "11025", "-c", "1", "-b", "8", theirs};
        // One run of each first (caches warm, and sox present for the format).
        if (!runProgram(sound) || !runProgram(sox)) {
            std::fprintf(stderr, "bench_sound: mimecraft-cli or sox failed on %s\n", input.name);
            status = 1;
            continue;
        }
        // Taken in turns, so that a busy moment of the machine falls on both.
        Figures mine, soxs;
        {
            std::vector<double> a, b, ca, cb;
            for (int i = 0; i < rounds; ++i) {
                const Figures m = timeRounds(1, sound);
                const Figures x = timeRounds(1, sox);
                a.push_back(m.median);
                ca.push_back(m.cpuMedian);
                b.push_back(x.median);
                cb.push_back(x.cpuMedian);
            }
            mine = Figures{medianOf(a), *std::min_element(a.begin(), a.end()), medianOf(ca)};
            soxs = Figures{medianOf(b), *std::min_element(b.begin(), b.end()), medianOf(cb)};
        }
        std::printf("%s\n", input.name);
        std::printf("  %-24s median %7.2f ms  best %7.2f ms  processor %6.2f ms  %ju bytes\n",
                    "mimecraft-cli sound", mine.median, mine.best, mine.cpuMedian,
                    std::uintmax_t(std::filesystem::file_size(ours)));
        std::printf("  %-24s median %7.2f ms  best %7.2f ms  processor %6.2f ms  %ju bytes\n",
                    "sox -r 11025 -c 1 -b 8", soxs.median, soxs.best, soxs.cpuMedian,
                    std::uintmax_t(std::filesystem::file_size(theirs)));
        std::printf("  sound / sox: %.3f of its time, %.3f of its processor time (goal: at most "
                    "1.000)\n",
                    mine.median / soxs.median, mine.cpuMedian / soxs.cpuMedian);
    }
    std::filesystem::remove_all(dir);
    return status;
}
