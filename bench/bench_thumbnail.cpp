// SPDX-License-Identifier: GPL-3.0-or-later
// The thumbnailer on the largest gesture beside ImageMagick making the same
// size of thumbnail from the gesture's strip GIF:
//   mimecraft-cli thumbnail largest.vpa out.png -s SIZE
//   convert 'strip.gif[0]' -crop WxH+0+0 +repage -thumbnail SIZExSIZE out.png
// Both run as the separate processes a file manager starts, once per file.
// Prints the median and best times of each and their ratio (the goal: the
// thumbnailer in at most a fifth of ImageMagick's time), both as the time
// that passed and as the processor time the process used (user and system,
// from wait4: steadier than the time that passed on a machine others are
// busy on), and the time of the drawing and PNG writing alone, in this
// process.
//   bench_thumbnail [ROUNDS] [SIZE]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "gesture/files.h"
#include "gesture/gesture_file.h"
#include "gesture/gif_codec.h"
#include "media/gesture_thumbnail.h"
#include "png_writer.h"

#include "process_runs.h"

extern char **environ;

namespace {

using namespace mimecraft;
using Clock = std::chrono::steady_clock;

constexpr int FrameWidth = 40;
constexpr int FrameHeight = 40;
constexpr std::size_t MaxPiece = MaxMediaBytes; // the most an animation may hold

// A strip of frames of speckled pixels in 64 colours, as many frames as fit
// in the largest animation a gesture holds, padded to exactly that (bytes after
// a GIF's end, as files may have).
Bytes largestStrip(int &frames)
{
    std::vector<Rgb> palette;
    for (int i = 0; i < 64; ++i)
        palette.push_back(
            Rgb{std::uint8_t(i * 4), std::uint8_t(255 - i * 4), std::uint8_t(i * 37)});
    std::mt19937 random(7);
    for (frames = 50; frames > 0; --frames) {
        const int width = FrameWidth * frames;
        std::vector<std::uint8_t> pixels(std::size_t(width) * FrameHeight);
        for (int y = 0; y < FrameHeight; ++y)
            for (int x = 0; x < width; ++x)
                pixels[std::size_t(y) * width + x] =
                    std::uint8_t(((x / 4 + y / 4) * 5 + int(random() % 6)) % 64);
        const std::vector<std::vector<std::uint8_t>> pictures{pixels};
        const GifAnimationStep step{0, 0};
        Bytes gif = encodeGifAnimation(width, FrameHeight, palette, std::nullopt, pictures,
                                       std::span(&step, 1));
        if (gif.size() <= MaxPiece) {
            gif.resize(MaxPiece, 0);
            return gif;
        }
    }
    std::fprintf(stderr, "bench_thumbnail: no strip fits in %zu bytes\n", MaxPiece);
    std::exit(1);
}

// The largest gesture the build makes, with pictures that decode: the
// longest tag line, the strip above, the largest button and the largest
// sound.
GestureFile largestGesture(int &frames)
{
    GestureFile g;
    g.tagLine = std::string(MaxTagLineCharacters, 'T');
    g.flags = FlagLoop | FlagSound;
    g.anWidth = FrameWidth;
    g.animationGif = largestStrip(frames);
    std::vector<Rgb> palette{{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {255, 255, 255}};
    std::vector<std::uint8_t> face(20 * 20);
    for (std::size_t i = 0; i < face.size(); ++i)
        face[i] = std::uint8_t((i / 20 + i % 20) % 4);
    const std::vector<std::vector<std::uint8_t>> faces{face};
    const GifAnimationStep step{0, 0};
    g.buttonGif = encodeGifAnimation(20, 20, palette, std::nullopt, faces, std::span(&step, 1));
    g.buttonGif.resize(65535, 0);
    g.wav.assign(MaxPiece, 0);
    const char header[] = "RIFF\xf1\xfd\x00\x00WAVE";
    std::copy(header, header + 12, g.wav.begin());
    return g;
}

// Runs a program and waits for it; false when it fails. `cpuMs` receives the
// processor time it used.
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
    double cpuMedian = 0; // for a process: the processor time it used
    double cpuBest = 0;
};

// Times `run` (which may add the processor time of a process to its argument).
template <typename Run>
Figures timeRounds(int rounds, Run &&run)
{
    std::vector<double> ms, cpu;
    for (int i = 0; i < rounds; ++i) {
        double cpuMs = 0;
        const auto t0 = Clock::now();
        if (!run(&cpuMs)) {
            std::fprintf(stderr, "bench_thumbnail: a run failed\n");
            std::exit(1);
        }
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        cpu.push_back(cpuMs);
    }
    std::sort(ms.begin(), ms.end());
    std::sort(cpu.begin(), cpu.end());
    return Figures{ms[ms.size() / 2], ms.front(), cpu[cpu.size() / 2], cpu.front()};
}

} // namespace

int main(int argc, char **argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;
    const int size = argc > 2 ? std::clamp(std::atoi(argv[2]), 1, MaxThumbnailSize) : 128;

    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("bench_thumbnail." + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    int frames = 0;
    const GestureFile gesture = largestGesture(frames);
    const Bytes image = serializeGesture(gesture);
    const std::string vpa = (dir / "largest.vpa").string();
    const std::string strip = (dir / "strip.gif").string();
    writeFileAtomically(vpa, image);
    writeFileAtomically(strip, gesture.animationGif);

    const std::string ours = (dir / "ours.png").string();
    const std::string theirs = (dir / "convert.png").string();
    const std::string sizeText = std::to_string(size);
    const std::string crop =
        std::to_string(FrameWidth) + "x" + std::to_string(FrameHeight) + "+0+0";
    const std::vector<std::string> thumbnail{
        MIMECRAFT_CLI_PATH, "thumbnail", vpa, ours, "-s", sizeText};
    const std::vector<std::string> convert{
        "convert", strip + "[0]", "-crop", crop, "+repage", "-thumbnail", sizeText + "x" + sizeText,
        theirs};

    // One run of each first (caches warm, and ImageMagick present).
    if (!runProgram(thumbnail) || !runProgram(convert)) {
        std::fprintf(stderr, "bench_thumbnail: mimecraft-cli or ImageMagick's convert failed\n");
        return 1;
    }
    // The two in turns, so that a change in the machine's load meets both.
    std::vector<double> mineMs, mineCpu, magickMs, magickCpu;
    const auto timeOne = [](const std::vector<std::string> &args, std::vector<double> &ms,
                            std::vector<double> &cpu) {
        const Figures f = timeRounds(1, [&](double *c) { return runProgram(args, c); });
        ms.push_back(f.median);
        cpu.push_back(f.cpuMedian);
    };
    for (int i = 0; i < rounds; ++i) {
        timeOne(thumbnail, mineMs, mineCpu);
        timeOne(convert, magickMs, magickCpu);
    }
    const auto figures = [](std::vector<double> ms, std::vector<double> cpu) {
        std::sort(ms.begin(), ms.end());
        std::sort(cpu.begin(), cpu.end());
        return Figures{ms[ms.size() / 2], ms.front(), cpu[cpu.size() / 2], cpu.front()};
    };
    const Figures mine = figures(mineMs, mineCpu);
    const Figures magick = figures(magickMs, magickCpu);
    const GestureView view = viewOf(gesture);
    const Figures inside = timeRounds(
        rounds, [&](double *) { return !cli::encodePng(gestureThumbnail(view, size)).empty(); });

    std::printf("largest gesture: %zu bytes, a strip of %d frames of %d x %d pixels, size %d, "
                "%d rounds\n",
                image.size(), frames, FrameWidth, FrameHeight, size, rounds);
    std::printf("%-40s median %7.2f ms  best %7.2f ms  processor median %7.2f ms  best %7.2f ms\n",
                "mimecraft-cli thumbnail (process)", mine.median, mine.best, mine.cpuMedian,
                mine.cpuBest);
    std::printf("%-40s median %7.2f ms  best %7.2f ms  processor median %7.2f ms  best %7.2f ms\n",
                "convert strip.gif[0] -crop -thumbnail", magick.median, magick.best,
                magick.cpuMedian, magick.cpuBest);
    std::printf("%-40s median %7.2f ms  best %7.2f ms\n", "drawing and PNG alone (in process)",
                inside.median, inside.best);
    std::printf("thumbnailer / convert: %.3f of its time, %.3f of its processor time (goal: at "
                "most 0.200)\n",
                mine.median / magick.median, mine.cpuMedian / magick.cpuMedian);
    std::filesystem::remove_all(dir);
    return 0;
}
