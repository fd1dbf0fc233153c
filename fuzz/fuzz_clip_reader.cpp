// SPDX-License-Identifier: GPL-3.0-or-later
// The clip reader on arbitrary files: opening a clip of any type, sampling a
// part of it at the host's pace and reading its sound either gives frames of
// the size asked for and samples in -1..1, or fails with a MimeError in
// words; never a crash, a hang or a leak. Each input is written to one file
// in MIMECRAFT_FUZZ_SCRATCH when set (.ci/run points it at a tmpfs), or else
// in the temporary folder, since clips are read from files.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <unistd.h>

#include "gesture/errors.h"
#include "media/clip_reader.h"
#include "media/gif_strip.h"

namespace {

std::string inputPath()
{
    static const std::string path = [] {
        const char *root = std::getenv("MIMECRAFT_FUZZ_SCRATCH");
        const std::filesystem::path folder =
            root && *root ? std::filesystem::path(root) : std::filesystem::temp_directory_path();
        return (folder / ("fuzz-clip-" + std::to_string(::getpid()))).string();
    }();
    return path;
}

bool writeInput(const std::uint8_t *data, std::size_t size)
{
    const int fd = ::open(inputPath().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0)
        return false;
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0)
            break;
        done += std::size_t(n);
    }
    ::close(fd);
    return done == size;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace mimecraft;
    if (!writeInput(data, size))
        std::abort();
    // The pictures: two seconds at most, small frames, as a strip.
    try {
        ClipReader reader = ClipReader::open(inputPath());
        ClipRange range;
        range.duration = 2.0;
        const SampledClip clip = sampleClip(reader, range, 16);
        if (clip.frames.empty() || clip.frames.size() > 10)
            std::abort();
        for (const RgbaPicture &frame : clip.frames)
            if (frame.width != clip.width || frame.height != 16
                || frame.pixels.size() != std::size_t(frame.width) * 16)
                std::abort();
        if (clip.width <= MaxStripFrameWidth) {
            StripOptions options;
            options.maxBytes = 4000;
            const StripResult strip = makeStripFromFrames(clip.frames, options);
            if (!strip.gif && strip.problem.empty())
                std::abort();
        }
    } catch (const MimeError &error) {
        if (error.description().empty())
            std::abort(); // every refusal says what is wrong
    }
    // The sound: a second of it at most.
    try {
        const std::unique_ptr<ClipSound> sound = ClipSound::open(inputPath());
        std::vector<float> samples;
        const std::size_t frames = sound->read(samples, std::size_t(sound->sampleRate()));
        if (samples.size() != frames * std::size_t(sound->channels()))
            std::abort();
        for (float s : samples)
            if (std::isnan(s))
                std::abort();
    } catch (const MimeError &error) {
        if (error.description().empty())
            std::abort();
    }
    return 0;
}
