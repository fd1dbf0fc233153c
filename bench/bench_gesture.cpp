// SPDX-License-Identifier: GPL-3.0-or-later
// Composing and reading the largest gesture the build can make (the largest
// button, animation and sound, the longest tag line), beside a
// plain memcpy of as many bytes: the ratio shows what the format costs over
// moving the bytes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "gesture/gesture_file.h"

namespace {

using mimecraft::Bytes;
using mimecraft::GestureFile;
using mimecraft::MaxMediaBytes;
using mimecraft::MaxPieceLength;
using mimecraft::MaxTagLineCharacters;

Bytes pattern(std::size_t size, std::uint8_t seed)
{
    Bytes bytes(size);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<std::uint8_t>(seed + i * 31);
    return bytes;
}

const GestureFile &largestGesture()
{
    static const GestureFile g = [] {
        GestureFile g;
        g.tagLine = std::string(MaxTagLineCharacters, 'T');
        g.flags = mimecraft::FlagLoop | mimecraft::FlagTrans | mimecraft::FlagSound;
        g.anWidth = 32;
        g.red = 255;
        g.green = 128;
        g.buttonGif = pattern(MaxPieceLength, 1);
        g.animationGif = pattern(MaxMediaBytes, 2);
        g.wav = pattern(MaxMediaBytes, 3);
        const std::uint8_t riff[8] = {'R',  'I',  'F',  'F',
                                      0xE1, 0xFD, 0x00, 0x00}; // MaxMediaBytes - 8
        std::memcpy(g.wav.data(), riff, sizeof riff);
        return g;
    }();
    return g;
}

const Bytes &largestImage()
{
    static const Bytes image = mimecraft::serializeGesture(largestGesture());
    return image;
}

void BM_SerializeGesture(benchmark::State &state)
{
    const GestureFile &g = largestGesture();
    for (auto _ : state) {
        Bytes image = mimecraft::serializeGesture(g);
        benchmark::DoNotOptimize(image.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(largestImage().size()));
}
BENCHMARK(BM_SerializeGesture);

void BM_ParseGesture(benchmark::State &state)
{
    const Bytes &image = largestImage();
    for (auto _ : state) {
        auto g = mimecraft::parseGesture(image);
        benchmark::DoNotOptimize(g);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(image.size()));
}
BENCHMARK(BM_ParseGesture);

// The floor: copying the image's bytes, which the two operations above must
// at least do (into a buffer allocated once).
void BM_Memcpy(benchmark::State &state)
{
    const Bytes &image = largestImage();
    Bytes copy(image.size());
    for (auto _ : state) {
        std::memcpy(copy.data(), image.data(), image.size());
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(image.size()));
}
BENCHMARK(BM_Memcpy);

// Console output as usual, keeping each benchmark's time per iteration for
// the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter()
        : ConsoleReporter(isatty(fileno(stdout)) ? OO_Defaults : OO_Tabular)
    {}

    std::map<std::string, double> nanoseconds;

    void ReportRuns(const std::vector<Run> &runs) override
    {
        for (const Run &run : runs) {
            // With repetitions the median (reported after the runs) wins.
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if ((run.run_type != Run::RT_Iteration && !median) || run.error_occurred)
                continue;
            const double ns = run.GetAdjustedRealTime() * multiplier(run.time_unit);
            nanoseconds[run.run_name.function_name] = ns;
        }
        ConsoleReporter::ReportRuns(runs);
    }

private:
    static double multiplier(benchmark::TimeUnit unit)
    {
        switch (unit) {
        case benchmark::kSecond: return 1e9;
        case benchmark::kMillisecond: return 1e6;
        case benchmark::kMicrosecond: return 1e3;
        default: return 1.0;
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nLargest gesture: %zu bytes\n", largestImage().size());
    const auto copy = reporter.nanoseconds.find("BM_Memcpy");
    if (copy == reporter.nanoseconds.end() || copy->second <= 0)
        return 0;
    for (const char *name : {"BM_SerializeGesture", "BM_ParseGesture"}) {
        const auto it = reporter.nanoseconds.find(name);
        if (it != reporter.nanoseconds.end())
            std::printf("%-20s %10.0f ns = %5.2f x memcpy (%.0f ns)\n", name, it->second,
                        it->second / copy->second, copy->second);
    }
    return 0;
}
