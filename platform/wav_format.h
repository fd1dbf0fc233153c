// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the sample format and sample data out of a WAV image, and decoding
// the encodings played through a decoder into plain samples.
#pragma once

#include <cstdint>
#include <optional>

#include <QByteArray>

namespace mimecraft {

// The playable part of a WAV image: PCM samples and their format. The samples
// share the image's bytes.
struct WavSound {
    QByteArray image; // the whole WAV image
    qsizetype dataOffset = 0;
    qsizetype dataLength = 0; // whole sample frames only
    int channels = 0;         // 1 or 2
    int sampleRate = 0;       // frames per second
    int bitsPerSample = 0;    // 8 (unsigned) or 16 (signed, little-endian)

    int frameBytes() const { return channels * bitsPerSample / 8; }
    // Playing time in milliseconds, rounded up.
    std::int64_t durationMs() const;
    const char *samples() const { return image.constData() + dataOffset; }
};

// Parses a RIFF WAVE image: the "fmt " chunk must describe PCM with 1 or 2
// channels of 8 or 16 bits at a sample rate from 1 to 384000; the "data"
// chunk holds the samples. Chunks may come in any order and odd-sized chunks
// are padded to an even size. A length field that reaches past the end of the
// image is cut to the bytes that are there. Anything else gives no sound.
std::optional<WavSound> parseWav(const QByteArray &image);

// The sound of any RIFF WAVE image that can be played: 8- and 16-bit PCM as
// parseWav() reads it, and every other encoding the sound reader decodes
// (24- and 32-bit PCM, float, mu-law, A-law, IMA and MS ADPCM, GSM 6.10...)
// as 16-bit samples, one or two channels as they are, more mixed to one. An
// image that isn't a WAV, or that holds no sample, gives no sound.
std::optional<WavSound> decodeWav(const QByteArray &image);

} // namespace mimecraft
