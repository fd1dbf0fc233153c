// SPDX-License-Identifier: GPL-3.0-or-later
// mimecraft-cli strip beside ImageMagick making a strip of the same animation:
//   mimecraft-cli strip --force IN.gif OUT.gif
//   convert IN.gif -coalesce +append OUT.gif
// on animations of 8, 64 and 256 frames of 32 x 32 pixels (a moving pattern
// in 64 colours, drawn over the frame before). Both run as separate
// processes. For each animation it prints the median and best times, the
// time ratio (the goal: at most a fifth of ImageMagick's) and the sizes of
// the two strips (the goal: ours no larger). Our strip is fitted to the
// largest animation a gesture holds and the preview's scroll bar: 64 frames of 32 pixels fit it as
// they are, 256 don't, and our strip of those holds fewer frames than ImageMagick's; the frame
// counts are printed beside the sizes.
//   bench_strip [ROUNDS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "gesture/files.h"
#include "gesture/gif_codec.h"
#include "media/gif_strip.h"

#include "process_runs.h"

extern char **environ;

namespace {

using namespace mimecraft;
using Clock = std::chrono::steady_clock;

constexpr int Side = 32;

// frames pictures of a ring of colours turning over a still background.
Bytes animation(int frames)
{
    std::vector<Rgb> palette;
    for (int i = 0; i < 64; ++i)
        palette.push_back(
            Rgb{std::uint8_t(i * 4), std::uint8_t((i * 37) % 256), std::uint8_t(255 - i * 4)});
    std::vector<std::vector<std::uint8_t>> pictures;
    std::vector<GifAnimationStep> steps;
    for (int f = 0; f < frames; ++f) {
        std::vector<std::uint8_t> p(std::size_t(Side) * Side);
        for (int y = 0; y < Side; ++y)
            for (int x = 0; x < Side; ++x) {
                const int dx = x - Side / 2, dy = y - Side / 2;
                const int r2 = dx * dx + dy * dy;
                const bool ring = r2 > 36 && r2 < 196;
                p[std::size_t(y) * Side + x] =
                    std::uint8_t(ring ? (32 + (x + y + f * 3) % 32) : ((x / 6 + y / 6) % 8));
            }
        pictures.push_back(std::move(p));
        steps.push_back(GifAnimationStep{std::size_t(f), 8});
    }
    return encodeGifAnimation(Side, Side, palette, std::nullopt, pictures, steps);
}

bool runProgram(const std::vector<std::string> &args)
{
    return mimecraft::bench::runProgram(mimecraft::bench::Command(args));
}

struct Figures {
    double median = 0;
    double best = 0;
};

template <typename Run>
Figures timeRounds(int rounds, Run &&run)
{
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        const auto t0 = Clock::now();
        if (!run()) {
            std::fprintf(stderr, "bench_strip: a run failed\n");
            std::exit(1);
        }
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return Figures{ms[ms.size() / 2], ms.front()};
}

} // namespace

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("bench_strip." + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::printf("animations of 32 x 32 pixels in 64 colours, %d rounds\n", rounds);
    for (int frames : {8, 64, 256}) {
        const std::string in = (dir / ("in" + std::to_string(frames) + ".gif")).string();
        const std::string ours = (dir / "ours.gif").string();
        const std::string theirs = (dir / "convert.gif").string();
        const Bytes gif = animation(frames);
        writeFileAtomically(in, gif);
        const std::vector<std::string> strip{MIMECRAFT_CLI_PATH, "strip", "--force", in, ours};
        const std::vector<std::string> convert{"convert", in, "-coalesce", "+append", theirs};
        if (!runProgram(strip) || !runProgram(convert)) {
            std::fprintf(stderr, "bench_strip: mimecraft-cli or ImageMagick's convert failed\n");
            return 1;
        }
        const Figures mine = timeRounds(rounds, [&] { return runProgram(strip); });
        const Figures magick = timeRounds(rounds, [&] { return runProgram(convert); });
        const StripResult made = makeStrip(gif, StripOptions{});
        const auto oursSize = std::filesystem::file_size(ours);
        const auto theirsSize = std::filesystem::file_size(theirs);
        std::printf("%3d frames (%zu bytes):\n", frames, gif.size());
        std::printf("  %-38s median %8.2f ms  best %8.2f ms  %7ju bytes, %d frames\n",
                    "mimecraft-cli strip", mine.median, mine.best, std::uintmax_t(oursSize),
                    made.frameCount);
        std::printf("  %-38s median %8.2f ms  best %8.2f ms  %7ju bytes, %d frames\n",
                    "convert -coalesce +append", magick.median, magick.best,
                    std::uintmax_t(theirsSize), frames);
        std::printf("  strip / convert: %.3f of its time (goal: at most 0.200), %.3f of its size "
                    "(goal: at most 1)\n",
                    mine.median / magick.median, double(oursSize) / double(theirsSize));
        for (const std::string &step : made.steps)
            std::printf("  (strip: %s)\n", step.c_str());
    }
    std::filesystem::remove_all(dir);
    return 0;
}
