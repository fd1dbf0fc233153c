// SPDX-License-Identifier: GPL-3.0-or-later
// RIFF WAVE parsing for playback, with every length checked against the bytes
// that are really there.
#include "platform/wav_format.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "media/sound_reader.h"

namespace mimecraft {

namespace {

std::uint32_t le32(const QByteArray &b, qsizetype at)
{
    const auto *p = reinterpret_cast<const unsigned char *>(b.constData()) + at;
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16)
           | (std::uint32_t(p[3]) << 24);
}

std::uint16_t le16(const QByteArray &b, qsizetype at)
{
    const auto *p = reinterpret_cast<const unsigned char *>(b.constData()) + at;
    return std::uint16_t(p[0] | (p[1] << 8));
}

constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatExtensible = 0xFFFE;
constexpr int MaxSampleRate = 384000;

// Frames decoded at a time.
constexpr std::size_t DecodeFrames = 1 << 16;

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

std::int16_t sample16(float v)
{
    return std::int16_t(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
}

} // namespace

std::int64_t WavSound::durationMs() const
{
    const std::int64_t bytesPerSecond = std::int64_t(sampleRate) * frameBytes();
    if (bytesPerSecond <= 0)
        return 0;
    return (std::int64_t(dataLength) * 1000 + bytesPerSecond - 1) / bytesPerSecond;
}

std::optional<WavSound> parseWav(const QByteArray &image)
{
    const qsizetype size = image.size();
    if (size < 12 || image.left(4) != "RIFF" || image.mid(8, 4) != "WAVE")
        return std::nullopt;

    bool haveFormat = false;
    bool haveData = false;
    WavSound sound;
    sound.image = image;

    qsizetype at = 12;
    while (size - at >= 8) {
        const QByteArray id = image.mid(at, 4);
        const std::uint64_t declared = le32(image, at + 4);
        const qsizetype body = at + 8;
        const qsizetype available = size - body;
        const qsizetype length =
            declared > std::uint64_t(available) ? available : qsizetype(declared);

        if (id == "fmt " && !haveFormat) {
            if (length < 16)
                return std::nullopt;
            std::uint16_t format = le16(image, body);
            const int channels = le16(image, body + 2);
            const std::uint32_t rate = le32(image, body + 4);
            const int bits = le16(image, body + 14);
            if (format == FormatExtensible && length >= 26) {
                // The sub-format's first two bytes give the actual format code.
                format = le16(image, body + 24);
            }
            if (format != FormatPcm || (channels != 1 && channels != 2) || (bits != 8 && bits != 16)
                || rate == 0 || rate > MaxSampleRate)
                return std::nullopt;
            sound.channels = channels;
            sound.sampleRate = int(rate);
            sound.bitsPerSample = bits;
            haveFormat = true;
        } else if (id == "data" && !haveData) {
            sound.dataOffset = body;
            sound.dataLength = length;
            haveData = true;
        }
        if (haveFormat && haveData)
            break;
        // Chunks are padded to an even size.
        const std::uint64_t next = std::uint64_t(body) + declared + (declared & 1);
        if (next > std::uint64_t(size))
            break;
        at = qsizetype(next);
    }

    if (!haveFormat || !haveData)
        return std::nullopt;
    sound.dataLength -= sound.dataLength % sound.frameBytes();
    return sound;
}

std::optional<WavSound> decodeWav(const QByteArray &image)
{
    if (std::optional<WavSound> plain = parseWav(image))
        return plain;
    if (image.size() < 12 || image.left(4) != "RIFF" || image.mid(8, 4) != "WAVE")
        return std::nullopt;

    // The decoded samples grow with the image (a GSM block of 65 bytes gives
    // 320 samples), never with what a header claims.
    const std::span<const std::uint8_t> bytes(
        reinterpret_cast<const std::uint8_t *>(image.constData()), std::size_t(image.size()));
    try {
        SoundReader reader = SoundReader::openImage(bytes);
        if (!reader.isWav() || reader.sampleRate() > MaxSampleRate)
            return std::nullopt;
        std::vector<std::int16_t> samples;
        int channels = reader.channels();
        if (channels <= 2) {
            while (reader.readInterleaved16(samples, DecodeFrames) > 0) {
            }
        } else {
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
