// SPDX-License-Identifier: GPL-3.0-or-later
#include "media/pcm_sound.h"

#include <algorithm>
#include <utility>

#include "gesture/errors.h"
#include "media/sound_reader.h"

namespace mimecraft {

PcmSound::PcmSound(int sampleRate, std::vector<std::vector<float>> channels, std::string encoding)
    : rate_(sampleRate),
      channels_(std::move(channels)),
      encoding_(std::move(encoding))
{
    // The rate, the channel count and the channel lengths are all checked here, so every later
    // read can index any channel up to frames_.
    if (rate_ < 1 || rate_ > MaxSoundRate)
        throw MimeError(ErrInvalidArgument, "The sound's sample rate of " + std::to_string(rate_)
                                                + " Hz is not one a sound can have.");
    if (channels_.empty() || channels_.size() > std::size_t(MaxSoundChannels))
        throw MimeError(ErrInvalidArgument, "The sound has " + std::to_string(channels_.size())
                                                + " channels; a sound has 1 to "
                                                + std::to_string(MaxSoundChannels) + ".");
    // The first channel sets the frame count that every other channel must match.
    frames_ = channels_.front().size();
    for (const std::vector<float> &channel : channels_)
        if (channel.size() != frames_)
            throw MimeError(ErrInvalidArgument, "The sound's channels are of different lengths.");
}

bool PcmSound::skipTo(std::int64_t frame)
{
    // A frame at or before 0 reports success and leaves next_ where it is.
    if (frame <= 0)
        return true;
    // A frame equal to frames_ is accepted and leaves nothing to read.
    if (std::uint64_t(frame) > frames_)
        return false;
    next_ = std::size_t(frame);
    return true;
}

std::size_t PcmSound::readMono(std::vector<float> &out, std::size_t maxFrames)
{
    // next_ never passes frames_, so the subtraction cannot wrap; at the end count is 0.
    const std::size_t count = std::min(maxFrames, frames_ - next_);
    // The mean of the channels, summed in the channels' order as a sound
    // file's frames are, so that both give the very same samples.
    const float scale = 1.0f / float(channels_.size());
    for (std::size_t f = next_; f < next_ + count; ++f) {
        float sum = 0;
        for (const std::vector<float> &channel : channels_)
            sum += channel[f];
        // Samples are appended, not written over; two channels of 0.5 and -0.25 sum to 0.25 and
        // give 0.125, while one channel is passed through unscaled.
        out.push_back(channels_.size() == 1 ? sum : sum * scale);
    }
    next_ += count;
    return count;
}

} // namespace mimecraft
