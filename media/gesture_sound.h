// SPDX-License-Identifier: GPL-3.0-or-later
// Making a gesture's sound from any sound: one channel, resampled to 22050,
// 11025 or 8000 Hz at 16 or 8 bits, as a plain PCM WAV no larger than a bound.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gesture/errors.h"
#include "gesture/gesture_limits.h"
#include "media/sound_reader.h"

namespace mimecraft {

// The size the host plays without a warning.
constexpr std::size_t DefaultSoundMaxBytes = SuggestedMediaBytes;
// The largest sound the build takes.
constexpr std::size_t MaxGestureSoundBytes = MaxMediaBytes;
// The header of the WAV written (RIFF, fmt and data chunk headers).
constexpr std::size_t SoundHeaderBytes = 44;
// The smallest bound a sound can fit: the header, one 8-bit sample and the
// pad byte that keeps the data chunk even.
constexpr std::size_t MinSoundMaxBytes = SoundHeaderBytes + 2;

// One rate and sample width the result may take.
struct SoundLayout {
    int sampleRate = 0;
    int bitsPerSample = 0;
    int bytesPerSecond() const { return sampleRate * bitsPerSample / 8; }
};

// The layouts in the order they are tried: the most bytes per second first
// (the most of the sound kept). 22050 Hz at 8 bits takes as many bytes as
// 11025 Hz at 16 bits and is left out: 8-bit noise is heard sooner than a
// lower treble.
const std::vector<SoundLayout> &soundLayouts();

struct SoundOptions {
    std::size_t maxBytes = DefaultSoundMaxBytes;
    std::optional<double> startSeconds;  // from the start when not given
    std::optional<double> lengthSeconds; // to the end when not given
};

// The length of the fade applied where the piece was cut out of a longer sound.
constexpr double FadeSeconds = 0.015;

struct GestureSound {
    std::vector<std::uint8_t> wav; // the whole WAV file
    SoundLayout layout;
    std::int64_t frames = 0;
    double seconds = 0;
    bool fadeIn = false;  // the piece starts after the sound's start
    bool fadeOut = false; // the piece ends before the sound's end
    // The better layouts passed over, with the bytes each would have taken.
    std::vector<std::pair<SoundLayout, std::size_t>> tooBig;
    // The source.
    int sourceRate = 0;
    int sourceChannels = 0;
    std::string sourceEncoding;
};

// The bytes of a mono PCM WAV of `frames` frames in `layout`, pad byte
// included.
std::size_t soundFileBytes(const SoundLayout &layout, std::int64_t frames);

// Thrown when even the smallest layout doesn't fit, when the piece asked for
// lies outside the sound, or holds no sample: error 5 with a text that says
// what to do.
class SoundFitError : public MimeError {
public:
    explicit SoundFitError(const std::string &text, bool tooLong = false);
    // True when the piece is longer than the smallest layout holds.
    bool tooLong() const { return tooLong_; }

private:
    bool tooLong_;
};

// Reads the piece of the sound (all of it by default), mixes it to one
// channel, and picks the first layout whose WAV fits options.maxBytes;
// resamples to it (libsoxr, high quality), fades a cut end over FadeSeconds,
// and writes 8-bit samples with triangular dither. Reads no more of the
// source than the smallest layout could hold. Throws SoundFitError,
// SoundFormatError or the reader's MimeError.
GestureSound makeGestureSound(SoundSource &reader, const SoundOptions &options);

} // namespace mimecraft
