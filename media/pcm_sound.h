// SPDX-License-Identifier: GPL-3.0-or-later
// A sound already decoded, held in memory as floating-point samples, one
// array per channel (as a browser's audio decoding gives it), read by the
// sound fitter the way it reads a sound file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "media/sound_source.h"

namespace mimecraft {

class PcmSound : public SoundSource {
public:
    // Samples in -1..1, every channel of the same length. Throws
    // MimeError(ErrInvalidArgument) for no channel, channels of different
    // lengths, more than MaxSoundChannels channels or a rate outside 1 to
    // MaxSoundRate.
    PcmSound(int sampleRate, std::vector<std::vector<float>> channels, std::string encoding);

    int sampleRate() const override { return rate_; }
    int channels() const override { return int(channels_.size()); }
    std::int64_t declaredFrames() const override { return std::int64_t(frames_); }
    std::string encodingName() const override { return encoding_; }
    bool skipTo(std::int64_t frame) override;
    std::size_t readMono(std::vector<float> &out, std::size_t maxFrames) override;

private:
    int rate_;
    std::vector<std::vector<float>> channels_;
    std::string encoding_;
    std::size_t frames_ = 0;
    std::size_t next_ = 0;
};

} // namespace mimecraft
