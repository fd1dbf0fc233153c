// SPDX-License-Identifier: GPL-3.0-or-later
// Reading sounds of any format libsndfile knows (WAV in all its encodings,
// FLAC, Ogg Vorbis, Opus, MP3, AIFF...), from a file or from bytes in memory.
// Both the sound converter and the preview's playback read through here.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "gesture/errors.h"
#include "media/sound_source.h"

namespace mimecraft {

// A file (or image) that isn't a sound we can read, or whose layout we refuse
// (no channels, an absurd sample rate): error 5 with libsndfile's reason.
class SoundFormatError : public MimeError {
public:
    SoundFormatError(const std::string &reason, const std::string &path = {});
};

// The highest sample rate and channel count a sound may declare.
constexpr int MaxSoundRate = 768000;
constexpr int MaxSoundChannels = 64;

class SoundReader : public SoundSource {
public:
    // Opens a sound file, or the sound track of a video file. Throws
    // MimeError (the file error: 53, 70...), SoundFormatError or ClipError
    // (a video file without sound, or a damaged one).
    static SoundReader openFile(const std::string &path);
    // Reads a sound image in memory; the bytes must outlive the reader.
    // Throws SoundFormatError.
    static SoundReader openImage(std::span<const std::uint8_t> bytes);

    SoundReader(SoundReader &&) noexcept;
    SoundReader &operator=(SoundReader &&) noexcept;
    ~SoundReader() override;

    int sampleRate() const override;
    int channels() const override;
    // The number of sample frames the file declares; -1 when it doesn't say.
    std::int64_t declaredFrames() const override;
    // True for a RIFF WAVE file (of any encoding).
    bool isWav() const;
    // The encoding's name, for messages ("IMA ADPCM", "16-bit PCM", "MP3"...).
    std::string encodingName() const override;

    // Moves to frame `frame` from the start (reading and dropping frames when
    // the format can't seek). False when the sound ends before it.
    bool skipTo(std::int64_t frame) override;

    // Appends up to maxFrames frames mixed to one channel (the mean of the
    // channels), as floats in -1..1. Returns the number of frames appended; 0
    // at the end of the sound.
    std::size_t readMono(std::vector<float> &out, std::size_t maxFrames) override;

    // Appends up to maxFrames frames as interleaved signed 16-bit samples, at
    // the sound's own level (floating-point samples are not normalised).
    std::size_t readInterleaved16(std::vector<std::int16_t> &out, std::size_t maxFrames);

private:
    // Reads and drops `frame` frames.
    bool readUpTo(std::int64_t frame);

    struct State;
    explicit SoundReader(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

} // namespace mimecraft
