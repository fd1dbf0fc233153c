// SPDX-License-Identifier: GPL-3.0-or-later
// The sound converter: read a piece, mix it to one channel, pick the layout
// that fits, resample with libsoxr, fade the cut ends and write a PCM WAV.
#include "media/gesture_sound.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

#include "media/resample_calls.h"
#include "media/time_text.h"

namespace mimecraft {

namespace {

void putLe16(std::vector<std::uint8_t> &b, std::uint32_t v)
{
    b.push_back(std::uint8_t(v & 0xFF));
    b.push_back(std::uint8_t((v >> 8) & 0xFF));
}

void putLe32(std::vector<std::uint8_t> &b, std::uint32_t v)
{
    putLe16(b, v & 0xFFFF);
    putLe16(b, v >> 16);
}

void putTag(std::vector<std::uint8_t> &b, const char *tag)
{
    b.insert(b.end(), tag, tag + 4);
}

// The frames a piece of `sourceFrames` frames at `sourceRate` becomes at `rate`.
std::int64_t resampledFrames(std::int64_t sourceFrames, int sourceRate, int rate)
{
    if (sourceRate == rate)
        return sourceFrames;
    const double exact = double(sourceFrames) * double(rate) / double(sourceRate);
    return std::max<std::int64_t>(1, std::llround(exact));
}

// A small generator for the dither: the same input always gives the same file.
class Dither {
public:
    // Triangular noise of +-1 step (the difference of two uniform values).
    float next() { return uniform() - uniform(); }

private:
    float uniform()
    {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return float(state_ >> 40) / float(1 << 24);
    }
    std::uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

float clean(float v)
{
    if (std::isnan(v))
        return 0;
    return std::clamp(v, -1.0f, 1.0f);
}

std::vector<float> resample(const std::vector<float> &in, int fromRate, int toRate,
                            std::int64_t outFrames)
{
    if (fromRate == toRate)
        return in;
    std::vector<float> out(std::size_t(outFrames), 0.0f);
    const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
    const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
    soxr_error_t error = nullptr;
    const std::unique_ptr<soxr, void (*)(soxr_t)> resampler(
        soxr_create(double(fromRate), double(toRate), 1, &error, &io, &quality, nullptr),
        soxr_delete);
    if (!resampler || error)
        throw MimeError(ErrInvalidArgument,
                        std::string("Resampling failed: ") + (error ? error : "no resampler"));
    // Fed a block at a time, so that the resampler never holds a copy of the
    // whole sound.
    constexpr std::size_t Block = 8192;
    std::size_t read = 0, written = 0;
    while (written < out.size()) {
        const bool ending = read >= in.size();
        const std::size_t n = ending ? 0 : std::min(Block, in.size() - read);
        std::size_t used = 0, given = 0;
        error = soxr_process(resampler.get(), ending ? nullptr : in.data() + read, n, &used,
                             out.data() + written, out.size() - written, &given);
        if (error)
            throw MimeError(ErrInvalidArgument, std::string("Resampling failed: ") + error);
        read += used;
        written += given;
        if (ending && given == 0)
            break;
    }
    // Any frame the resampler didn't give stays silent.
    return out;
}

void fade(std::vector<float> &samples, int rate, bool in, bool out)
{
    const std::size_t n =
        std::min<std::size_t>(std::size_t(std::lround(FadeSeconds * rate)), samples.size() / 2);
    for (std::size_t i = 0; i < n; ++i) {
        // A raised-cosine ramp: no click where it starts or ends.
        const float gain =
            float(0.5 - 0.5 * std::cos(std::numbers::pi * (double(i) + 0.5) / double(n)));
        if (in)
            samples[i] *= gain;
        if (out)
            samples[samples.size() - 1 - i] *= gain;
    }
}

std::vector<std::uint8_t> wavFile(const std::vector<float> &samples, const SoundLayout &layout)
{
    const std::size_t bytesPerSample = std::size_t(layout.bitsPerSample / 8);
    const std::size_t data = samples.size() * bytesPerSample;
    const std::size_t pad = data & 1;
    std::vector<std::uint8_t> b;
    b.reserve(SoundHeaderBytes + data + pad);
    putTag(b, "RIFF");
    putLe32(b, std::uint32_t(SoundHeaderBytes - 8 + data + pad));
    putTag(b, "WAVE");
    putTag(b, "fmt ");
    putLe32(b, 16);
    putLe16(b, 1); // PCM
    putLe16(b, 1); // one channel
    putLe32(b, std::uint32_t(layout.sampleRate));
    putLe32(b, std::uint32_t(layout.bytesPerSecond()));
    putLe16(b, std::uint32_t(bytesPerSample));
    putLe16(b, std::uint32_t(layout.bitsPerSample));
    putTag(b, "data");
    putLe32(b, std::uint32_t(data));
    if (layout.bitsPerSample == 16) {
        for (float v : samples) {
            const long s = std::lround(clean(v) * 32767.0f);
            putLe16(b, std::uint32_t(std::uint16_t(std::int16_t(s))));
        }
    } else {
        Dither dither;
        for (float v : samples) {
            // Unsigned 8-bit, 128 the silence; the dither spreads the rounding
            // error into a steady hiss instead of distortion that follows the
            // sound.
            const long s = std::lround(clean(v) * 127.0f + 128.0f + dither.next());
            b.push_back(std::uint8_t(std::clamp<long>(s, 0, 255)));
        }
    }
    if (pad)
        b.push_back(0);
    return b;
}

} // namespace

const std::vector<SoundLayout> &soundLayouts()
{
    static const std::vector<SoundLayout> layouts = {
        {22050, 16}, {11025, 16}, {8000, 16}, {11025, 8}, {8000, 8},
    };
    return layouts;
}

std::size_t soundFileBytes(const SoundLayout &layout, std::int64_t frames)
{
    const std::size_t data = std::size_t(frames) * std::size_t(layout.bitsPerSample / 8);
    return SoundHeaderBytes + data + (data & 1);
}

SoundFitError::SoundFitError(const std::string &text, bool tooLong)
    : MimeError(ErrInvalidArgument, text),
      tooLong_(tooLong)
{}

GestureSound makeGestureSound(SoundSource &reader, const SoundOptions &options)
{
    const int sourceRate = reader.sampleRate();
    const double start = options.startSeconds.value_or(0.0);
    if (!(start >= 0) || !std::isfinite(start))
        throw SoundFitError("The start must be a time of 0 seconds or more.");
    if (options.lengthSeconds
        && !(*options.lengthSeconds > 0 && std::isfinite(*options.lengthSeconds)))
        throw SoundFitError("The length must be more than 0 seconds.");

    // The most source frames that any layout could hold: the smallest layout
    // at the lowest rate. Nothing beyond that is read.
    const SoundLayout &smallest = soundLayouts().back();
    if (options.maxBytes < soundFileBytes(smallest, 1))
        throw SoundFitError("No sound fits in " + std::to_string(options.maxBytes) + " bytes.");
    const std::int64_t smallestFrames = std::int64_t(options.maxBytes - SoundHeaderBytes);
    const double mostSeconds = double(smallestFrames) / smallest.sampleRate;
    const std::int64_t mostSourceFrames = std::int64_t(std::ceil(mostSeconds * sourceRate)) + 1;

    const auto tooLong = [&](double seconds) {
        return SoundFitError("The sound lasts " + secondsText(seconds) + "; at most "
                                 + secondsText(mostSeconds) + " fit in "
                                 + std::to_string(options.maxBytes) + " bytes ("
                                 + std::to_string(smallest.sampleRate) + " Hz, "
                                 + std::to_string(smallest.bitsPerSample) + " bits).",
                             true);
    };

    // Times beyond a year are as good as endless (and keep the frame counts
    // far from overflowing).
    constexpr double Endless = 86400.0 * 365;
    const std::int64_t startFrame = std::llround(std::min(start, Endless) * sourceRate);
    const std::int64_t wanted =
        options.lengthSeconds ? std::max<std::int64_t>(
            1, std::llround(std::min(*options.lengthSeconds, Endless) * sourceRate))
                              : -1;
    const std::int64_t declared = reader.declaredFrames();
    if (declared >= 0) {
        if (startFrame >= declared)
            throw SoundFitError("The start lies past the end of the sound ("
                                + secondsText(double(declared) / sourceRate) + ").");
        const std::int64_t piece =
            wanted >= 0 ? std::min(wanted, declared - startFrame) : declared - startFrame;
        if (piece > mostSourceFrames)
            throw tooLong(double(piece) / sourceRate);
    }
    if (!reader.skipTo(startFrame))
        throw SoundFitError("The start lies past the end of the sound.");

    GestureSound result;
    result.sourceRate = sourceRate;
    result.sourceChannels = reader.channels();
    result.sourceEncoding = reader.encodingName();

    std::vector<float> samples;
    const std::int64_t readLimit =
        wanted >= 0 ? std::min(wanted, mostSourceFrames + 1) : mostSourceFrames + 1;
    // One allocation for what the file says it holds (never more than the
    // limit), rather than a vector doubling its way there.
    if (declared >= 0)
        samples.reserve(std::size_t(std::min(readLimit, declared - startFrame)));
    reader.readMono(samples, std::size_t(readLimit));
    if (std::int64_t(samples.size()) > mostSourceFrames) {
        // Say how long the piece is: the file tells, or the rest of it is
        // read (a block at a time, kept no longer) and counted.
        std::int64_t frames = declared - startFrame;
        if (declared < 0) {
            frames = std::int64_t(samples.size());
            std::vector<float> rest;
            while (wanted < 0 || frames < wanted) {
                rest.clear();
                const std::int64_t block = std::int64_t(1) << 20;
                const std::size_t n = reader.readMono(
                    rest, std::size_t(wanted < 0 ? block : std::min(block, wanted - frames)));
                if (n == 0)
                    break;
                frames += std::int64_t(n);
            }
        }
        throw tooLong(double(frames) / sourceRate);
    }
    if (samples.empty())
        throw SoundFitError(startFrame > 0 ? "The start lies past the end of the sound."
                                           : "The sound holds no samples.");

    result.fadeIn = startFrame > 0;
    if (wanted >= 0 && std::int64_t(samples.size()) == wanted) {
        std::vector<float> more;
        result.fadeOut = reader.readMono(more, 1) > 0;
    }

    // The first layout that fits, never above the source's own rate unless
    // the source is slower than every layout.
    const std::int64_t sourceFrames = std::int64_t(samples.size());
    const int highestRate = std::max(sourceRate, smallest.sampleRate);
    std::optional<SoundLayout> chosen;
    std::int64_t frames = 0;
    for (const SoundLayout &layout : soundLayouts()) {
        if (layout.sampleRate > highestRate)
            continue;
        const std::int64_t n = resampledFrames(sourceFrames, sourceRate, layout.sampleRate);
        const std::size_t bytes = soundFileBytes(layout, n);
        if (bytes <= options.maxBytes) {
            chosen = layout;
            frames = n;
            break;
        }
        result.tooBig.emplace_back(layout, bytes);
    }
    if (!chosen)
        throw tooLong(double(sourceFrames) / sourceRate);

    std::vector<float> out = resample(samples, sourceRate, chosen->sampleRate, frames);
    fade(out, chosen->sampleRate, result.fadeIn, result.fadeOut);
    result.wav = wavFile(out, *chosen);
    result.layout = *chosen;
    result.frames = frames;
    result.seconds = double(frames) / chosen->sampleRate;
    return result;
}

} // namespace mimecraft
