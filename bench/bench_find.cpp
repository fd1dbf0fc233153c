// SPDX-License-Identifier: GPL-3.0-or-later
// The Find window's search (searchGestures) over a folder tree of 10,000
// files beside "find -type f | wc -l" on the same tree: the ratio (x_find)
// shows what telling gestures apart, checking them and reading their tag
// lines and buttons costs over merely listing the files. The tree is 100
// folders of 100 files each: one in ten a gesture (every other one of those
// without the .vpa extension), the rest other files of a few KB. It is made
// once in a temporary folder; every run finds it in the page cache.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "gesture/files.h"
#include "gesture/gesture_file.h"
#include "gesture/gesture_search.h"
#include "gesture/gif_codec.h"

namespace {

namespace fs = std::filesystem;
using mimecraft::Bytes;

constexpr int Folders = 100;
constexpr int FilesPerFolder = 100;
constexpr int GestureEvery = 10;

Bytes picture(int width, int height)
{
    std::vector<mimecraft::Rgb> palette;
    for (int i = 0; i < 16; ++i)
        palette.push_back({std::uint8_t(i * 16), std::uint8_t(255 - i * 16), std::uint8_t(i * 7)});
    std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height));
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = std::uint8_t((i / 3 + i / std::size_t(width)) % 16);
    const std::vector<std::vector<std::uint8_t>> pictures{pixels};
    const mimecraft::GifAnimationStep step{0, 0};
    return mimecraft::encodeGifAnimation(width, height, palette, std::nullopt, pictures,
                                         std::span(&step, 1));
}

struct Tree {
    fs::path root;
    int gestures = 0;

    Tree()
    {
        char name[] = "/tmp/mimecraft-bench-find.XXXXXX";
        if (const char *made = ::mkdtemp(name))
            root = made;
        mimecraft::GestureFile gesture;
        gesture.tagLine = "Hello there";
        gesture.anWidth = 32;
        gesture.buttonGif = picture(20, 20);
        gesture.animationGif = picture(256, 32);
        const Bytes image = mimecraft::serializeGesture(gesture);
        const Bytes other(3000, 'x');
        for (int f = 0; f < Folders; ++f) {
            const fs::path folder = root / ("folder-" + std::to_string(f));
            fs::create_directories(folder);
            for (int i = 0; i < FilesPerFolder; ++i) {
                const std::string n = std::to_string(i);
                if (i % GestureEvery == 0) {
                    const std::string file = (i / GestureEvery) % 2 ? "g" + n : "g" + n + ".vpa";
                    mimecraft::writeWholeFile((folder / file).string(), image);
                    ++gestures;
                } else {
                    mimecraft::writeWholeFile((folder / ("f" + n + ".txt")).string(), other);
                }
            }
        }
    }
    ~Tree()
    {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

const Tree &tree()
{
    static const Tree t;
    return t;
}

double findSeconds = 0.0;

void BM_FindTypeF(benchmark::State &state)
{
    const std::string command = "find '" + tree().root.string() + "' -type f | wc -l > /dev/null";
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("find failed");
            return;
        }
    findSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
                  / double(state.iterations());
    state.counters["files"] = Folders * FilesPerFolder;
}

void BM_SearchGestures(benchmark::State &state)
{
    const Tree &t = tree();
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        const auto lines = mimecraft::searchGestures(t.root.string());
        if (int(lines.size()) != t.gestures) {
            state.SkipWithError("found the wrong number of gestures");
            return;
        }
        benchmark::DoNotOptimize(lines.data());
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
        / double(state.iterations());
    state.counters["files"] = Folders * FilesPerFolder;
    state.counters["gestures"] = t.gestures;
    if (findSeconds > 0)
        state.counters["x_find"] = seconds / findSeconds;
}

} // namespace

BENCHMARK(BM_FindTypeF)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_SearchGestures)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    // Made, and read once into the page cache, before anything is timed.
    std::printf("tree: %d files, %d gestures\n", Folders * FilesPerFolder, tree().gestures);
    // Warming the cache only speeds the first round; a failure changes no figure.
    if (std::system(("cat '" + tree().root.string() + "'/*/* > /dev/null").c_str()) != 0)
        std::fprintf(stderr, "the tree could not be read ahead\n");
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
