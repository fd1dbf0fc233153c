// SPDX-License-Identifier: GPL-3.0-or-later
// "mimecraft-cli check" over a folder tree of 10,000 gestures beside "cat" of
// the same files to /dev/null: the ratio shows what checking costs over just
// reading the files, in time taken (x_cat) and in processor time over all
// cores (x_cat_cpu). The tree (100 folders of 100 gestures of a few KB each,
// every other one with a sound) is made once in a temporary folder; every
// run reads it from the page cache. The core's checkTree is also timed
// in-process, on one thread and on every core.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>

#include <sys/resource.h>

#include "gesture/check_tree.h"
#include "gesture/files.h"
#include "gesture/gesture_file.h"
#include "gesture/gif_codec.h"

#ifndef MIMECRAFT_CLI_PATH
#define MIMECRAFT_CLI_PATH "mimecraft-cli"
#endif

namespace {

namespace fs = std::filesystem;
using mimecraft::Bytes;

constexpr int Folders = 100;
constexpr int GesturesPerFolder = 100;

// A one-image GIF of width x height pixels in 16 colours, with enough detail
// that its LZW data is as long as a drawn picture's.
Bytes picture(int width, int height, unsigned seed)
{
    std::vector<mimecraft::Rgb> palette;
    for (int i = 0; i < 16; ++i)
        palette.push_back({std::uint8_t(i * 16), std::uint8_t(255 - i * 16), std::uint8_t(i * 7)});
    std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height));
    unsigned state = seed;
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        state = state * 1103515245u + 12345u;
        // Runs of one colour with a change now and then.
        if ((state >> 16) % 5 == 0 || i == 0)
            pixels[i] = std::uint8_t((state >> 20) % 16);
        else
            pixels[i] = pixels[i - 1];
    }
    const std::vector<std::vector<std::uint8_t>> pictures{pixels};
    const mimecraft::GifAnimationStep step{0, 0};
    return mimecraft::encodeGifAnimation(width, height, palette, std::nullopt, pictures,
                                         std::span(&step, 1));
}

Bytes wav(std::size_t dataBytes)
{
    Bytes w(44 + dataBytes, 0x80);
    auto le32 = [&w](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            w[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
    };
    std::memcpy(w.data(), "RIFF", 4);
    le32(4, std::uint32_t(36 + dataBytes));
    std::memcpy(w.data() + 8, "WAVEfmt ", 8);
    le32(16, 16);
    const std::uint8_t format[16] = {1, 0, 1, 0, 0x11, 0x2B, 0, 0, 0x11, 0x2B, 0, 0, 1, 0, 8, 0};
    std::memcpy(w.data() + 20, format, 16);
    std::memcpy(w.data() + 36, "data", 4);
    le32(40, std::uint32_t(dataBytes));
    return w;
}

// The tree, made on first use and removed at exit; MIMECRAFT_BENCH_TREE names
// a folder to make it in and keep instead (for profiling the command alone).
struct Tree {
    fs::path root;
    std::uint64_t bytes = 0;
    bool keep = false;

    Tree()
    {
        if (const char *kept = std::getenv("MIMECRAFT_BENCH_TREE"); kept && *kept) {
            root = kept;
            keep = true;
        } else {
            char name[] = "/tmp/mimecraft-bench-check.XXXXXX";
            if (const char *made = ::mkdtemp(name))
                root = made;
        }
        for (int f = 0; f < Folders; ++f) {
            const fs::path folder = root / ("folder-" + std::to_string(f));
            fs::create_directories(folder);
            for (int g = 0; g < GesturesPerFolder; ++g) {
                const unsigned seed = unsigned(f * GesturesPerFolder + g);
                mimecraft::GestureFile gesture;
                gesture.tagLine = "Gesture " + std::to_string(seed);
                gesture.flags = mimecraft::FlagLoop;
                gesture.anWidth = 32;
                gesture.buttonGif = picture(20, 20, seed);
                gesture.animationGif = picture(256, 32, seed + 7);
                if (g % 2 == 0) {
                    gesture.flags |= mimecraft::FlagSound;
                    gesture.wav = wav(4000);
                }
                const Bytes image = mimecraft::serializeGesture(gesture);
                bytes += image.size();
                mimecraft::writeWholeFile((folder / ("g" + std::to_string(g) + ".vpa")).string(),
                                          image);
            }
        }
    }
    ~Tree()
    {
        if (keep)
            return;
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

const Tree &tree()
{
    static const Tree t;
    return t;
}

double catSeconds = 0.0;
double catCpuSeconds = 0.0;

double childCpuSeconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// Runs the command once per iteration; returns the processor time (user and
// system, on every core) one run took.
double runShell(benchmark::State &state, const std::string &command)
{
    const double before = childCpuSeconds();
    for (auto _ : state) {
        const int status = std::system(command.c_str());
        if (status != 0) {
            state.SkipWithError(("failed: " + command).c_str());
            return 0.0;
        }
    }
    const double perRun = (childCpuSeconds() - before) / double(state.iterations());
    state.counters["cpu_ms"] = perRun * 1000.0;
    return perRun;
}

void BM_CatToDevNull(benchmark::State &state)
{
    const Tree &t = tree();
    const auto start = std::chrono::steady_clock::now();
    catCpuSeconds = runShell(state, "cd '" + t.root.string() + "' && cat */*.vpa > /dev/null");
    catSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
                 / double(state.iterations());
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(t.bytes));
    state.counters["files"] = Folders * GesturesPerFolder;
}

void BM_CheckCommand(benchmark::State &state)
{
    const Tree &t = tree();
    const auto start = std::chrono::steady_clock::now();
    const double cpu = runShell(state, std::string("'") + MIMECRAFT_CLI_PATH + "' check '"
                                           + t.root.string() + "'");
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
        / double(state.iterations());
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(t.bytes));
    if (catSeconds > 0)
        state.counters["x_cat"] = seconds / catSeconds;
    if (catCpuSeconds > 0)
        state.counters["x_cat_cpu"] = cpu / catCpuSeconds;
}

void BM_CheckTreeInProcess(benchmark::State &state)
{
    const Tree &t = tree();
    mimecraft::CheckTreeOptions options;
    options.threads = unsigned(state.range(0));
    for (auto _ : state) {
        const auto entries = mimecraft::checkTree({t.root.string()}, options);
        for (const auto &entry : entries)
            if (!entry.problems.empty()) {
                state.SkipWithError(("a problem: " + entry.problems.front().text).c_str());
                return;
            }
        benchmark::DoNotOptimize(entries.data());
    }
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(t.bytes));
}

} // namespace

BENCHMARK(BM_CatToDevNull)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_CheckCommand)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_CheckTreeInProcess)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10)
    ->Arg(1)
    ->Arg(int(std::max(1u, std::thread::hardware_concurrency())));

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    // Made, and read once into the page cache, before anything is timed.
    std::printf("tree: %d gestures, %llu bytes\n", Folders * GesturesPerFolder,
                static_cast<unsigned long long>(tree().bytes));
    // Warming the cache only speeds the first round; a failure changes no figure.
    if (std::system(("cat '" + tree().root.string() + "'/*/*.vpa > /dev/null").c_str()) != 0)
        std::fprintf(stderr, "the tree could not be read ahead\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
