// SPDX-License-Identifier: GPL-3.0-or-later
// RIFF WAVE parsing for playback, with every length checked against the bytes
// that are really there.
#include "platform/wav_format.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "gesture/byte_reader.h"
#include "media/sound_reader.h"

namespace mimecraft {

namespace {

// The span points into the image's own buffer without copying it, so it stays valid only while
// `image` lives unchanged.
ByteSpan spanOf(const QByteArray &image)
{
    return {reinterpret_cast<const std::uint8_t *>(image.constData()), std::size_t(image.size())};
}

constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatExtensible = 0xFFFE;
constexpr int MaxSampleRate = 384000;

// Frames decoded at a time.
constexpr std::size_t DecodeFrames = 1 << 16;

// Writes each sample low byte first, the signed little-endian layout WavSound expects for 16 bits:
// -2 is 0xFFFE and becomes the bytes FE FF.
QByteArray bytesOf(const std::vector<std::int16_t> &samples)
{
    QByteArray bytes;
    bytes.reserve(qsizetype(samples.size() * 2));
    for (const std::int16_t s : samples) {
        const auto u = std::uint16_t(s);
        bytes.append(char(u & 0xFF));
        bytes.append(char(u >> 8));
    }
    return bytes;
}

// The input is clamped to [-1, 1] before scaling, so the result never overflows and never reaches
// -32768: 0.5 gives 16383.5, rounded away from zero to 16384, and -1.2 gives -32767.
std::int16_t sample16(float v)
{
    return std::int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

} // namespace

std::int64_t WavSound::durationMs() const
{
    // A zero rate or frame size gives a duration of 0 rather than a division by zero.
    const std::int64_t bytesPerSecond = std::int64_t(sampleRate) * frameBytes();
    if (bytesPerSecond <= 0)
        return 0;
    // Adding bytesPerSecond - 1 before dividing rounds up: 1000 bytes of 44100 Hz 16-bit stereo
    // (176400 bytes a second) give 1176399 / 176400 = 6 ms, where 5.67 ms is exact.
    return (std::int64_t(dataLength) * 1000 + bytesPerSecond - 1) / bytesPerSecond;
}

std::optional<WavSound> parseWav(const QByteArray &image)
{
    const ByteSpan bytes = spanOf(image);
    if (!isRiffWave(bytes))
        return std::nullopt;

    bool haveFormat = false;
    bool haveData = false;
    bool refused = false;
    WavSound sound;
    sound.image = image;

    walkRiffChunks(bytes, [&](const RiffChunk &chunk) {
        const qsizetype body = qsizetype(chunk.body);
        // A chunk that claims more bytes than the image holds is cut: 1000 declared with 600 left
        // gives 600.
        const qsizetype length = chunk.declared > chunk.available ? qsizetype(chunk.available)
                                                                  : qsizetype(chunk.declared);
        // Only the first "fmt " and the first "data" chunk are used; later ones are ignored.
        if (chunk.id == "fmt " && !haveFormat) {
            // The fields read below reach offset 14 + 2, so fewer than 16 bytes can't hold them.
            if (length < 16) {
                refused = true;
                return false;
            }
            std::uint16_t format = readLe16(bytes, chunk.body);
            const int channels = readLe16(bytes, chunk.body + 2);
            const std::uint32_t rate = readLe32(bytes, chunk.body + 4);
            const int bits = readLe16(bytes, chunk.body + 14);
            // The extensible format's sub-format code sits at offset 24, and reading it needs 26
            // bytes.
            if (format == FormatExtensible && length >= 26) {
                // The sub-format's first two bytes give the actual format code.
                format = readLe16(bytes, chunk.body + 24);
            }
            if (format != FormatPcm || (channels != 1 && channels != 2) || (bits != 8 && bits != 16)
                || rate == 0 || rate > MaxSampleRate) {
                refused = true;
                return false;
            }
            sound.channels = channels;
            sound.sampleRate = int(rate);
            sound.bitsPerSample = bits;
            haveFormat = true;
        } else if (chunk.id == "data" && !haveData) {
            sound.dataOffset = body;
            sound.dataLength = length;
            haveData = true;
        }
        // The callback answers false once both chunks have been found, or when the format was
        // refused above.
        return !(haveFormat && haveData);
    });

    if (refused || !haveFormat || !haveData)
        return std::nullopt;
    // Drops a partial last frame: a 16-bit stereo frame is 4 bytes, so 1003 bytes become 1000.
    // frameBytes() can't be zero here, since the format check allows only 1 or 2 channels of 8 or
    // 16 bits.
    sound.dataLength -= sound.dataLength % sound.frameBytes();
    return sound;
}

std::optional<WavSound> decodeWav(const QByteArray &image)
{
    // Plain 8- and 16-bit PCM keeps sharing the original image; only other encodings are decoded.
    if (std::optional<WavSound> plain = parseWav(image))
        return plain;
    const ByteSpan bytes = spanOf(image);
    if (!isRiffWave(bytes))
        return std::nullopt;

    // The decoded samples grow with the image (a GSM block of 65 bytes gives
    // 320 samples), never with what a header claims.
    try {
        SoundReader reader = SoundReader::openImage(bytes);
        if (!reader.isWav() || reader.sampleRate() > MaxSampleRate)
            return std::nullopt;
        std::vector<std::int16_t> samples;
        int channels = reader.channels();
        if (channels <= 2) {
            // The reader is called DecodeFrames frames at a time until it reports no more frames.
            while (reader.readInterleaved16(samples, DecodeFrames) > 0) {
            }
        } else {
            // With more than two channels, the reader's mono mix is turned into 16-bit samples and
            // the sound becomes one channel.
            std::vector<float> mono;
            while (reader.readMono(mono, DecodeFrames) > 0) {
            }
            samples.reserve(mono.size());
            for (const float v : mono)
                samples.push_back(sample16(v));
            channels = 1;
        }
        if (samples.empty())
            return std::nullopt;

        // The new image is raw samples with no header, so the samples start at offset 0 and fill
        // it.
        WavSound sound;
        sound.image = bytesOf(samples);
        sound.dataOffset = 0;
        sound.dataLength = sound.image.size();
        sound.channels = channels;
        sound.sampleRate = reader.sampleRate();
        sound.bitsPerSample = 16;
        return sound;
    } catch (const MimeError &) {
        return std::nullopt;
    }
}

} // namespace mimecraft
