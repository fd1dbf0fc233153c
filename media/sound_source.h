// SPDX-License-Identifier: GPL-3.0-or-later
// Where the sound fitter takes its samples from: a sound file read by
// libsndfile (sound_reader.h) or samples already decoded and held in memory
// (pcm_sound.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace mimecraft {

class SoundSource {
public:
    virtual ~SoundSource() = default;

    virtual int sampleRate() const = 0;
    virtual int channels() const = 0;
    // The number of sample frames the source declares; -1 when it doesn't say.
    virtual std::int64_t declaredFrames() const = 0;
    // The encoding's name, for messages ("16-bit PCM", "MP3"...).
    virtual std::string encodingName() const = 0;
    // Moves to frame `frame` from the start. False when the sound ends before it.
    virtual bool skipTo(std::int64_t frame) = 0;
    // Appends up to maxFrames frames mixed to one channel (the mean of the
    // channels), as floats in -1..1. Returns the number of frames appended; 0
    // at the end of the sound.
    virtual std::size_t readMono(std::vector<float> &out, std::size_t maxFrames) = 0;

protected:
    SoundSource() = default;
    SoundSource(const SoundSource &) = default;
    SoundSource(SoundSource &&) = default;
    SoundSource &operator=(const SoundSource &) = default;
    SoundSource &operator=(SoundSource &&) = default;
};

} // namespace mimecraft
