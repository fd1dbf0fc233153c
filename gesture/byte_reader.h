// SPDX-License-Identifier: GPL-3.0-or-later
// Reading numbers out of a run of bytes: each read names its byte order and
// is checked against the end of the run, so that no length field can lead a
// parser past the bytes that are there. The RIFF chunk walk of the WAV
// parsers is here too.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string_view>

namespace mimecraft {

using ByteSpan = std::span<const std::uint8_t>;

// Whether `count` bytes from `at` lie within `bytes`.
constexpr bool bytesWithin(ByteSpan bytes, std::size_t at, std::size_t count)
{
    return at <= bytes.size() && count <= bytes.size() - at;
}

// Every parser checks its lengths before it reads, so a read past the end is
// a fault in the parser: it throws rather than read what isn't there.
inline void requireBytes(ByteSpan bytes, std::size_t at, std::size_t count)
{
    if (!bytesWithin(bytes, at, count))
        throw std::out_of_range("read past the end of the bytes");
}

// The 16- or 32-bit number at `at`, least significant byte first.
inline std::uint16_t readLe16(ByteSpan bytes, std::size_t at)
{
    requireBytes(bytes, at, 2);
    return std::uint16_t(bytes[at] | (bytes[at + 1] << 8));
}

inline std::uint32_t readLe32(ByteSpan bytes, std::size_t at)
{
    requireBytes(bytes, at, 4);
    return std::uint32_t(bytes[at]) | (std::uint32_t(bytes[at + 1]) << 8)
           | (std::uint32_t(bytes[at + 2]) << 16) | (std::uint32_t(bytes[at + 3]) << 24);
}

// The 16-bit number at `at`, most significant byte first.
inline std::uint16_t readBe16(ByteSpan bytes, std::size_t at)
{
    requireBytes(bytes, at, 2);
    return std::uint16_t((bytes[at] << 8) | bytes[at + 1]);
}

// Whether the bytes at `at` are `text` (false when they would reach past the
// end).
inline bool bytesAre(ByteSpan bytes, std::size_t at, std::string_view text)
{
    return bytesWithin(bytes, at, text.size())
           && std::memcmp(bytes.data() + at, text.data(), text.size()) == 0;
}

// A RIFF WAVE file: "RIFF", the length of what follows (32 bits, little
// endian), "WAVE", then the chunks.
inline constexpr std::size_t RiffLengthOffset = 4;
inline constexpr std::size_t RiffHeaderBytes = 12;

inline bool isRiffWave(ByteSpan bytes)
{
    return bytes.size() >= RiffHeaderBytes && bytesAre(bytes, 0, "RIFF")
           && bytesAre(bytes, 8, "WAVE");
}

// One chunk of a RIFF file: its four-character id and length field, and where
// its body starts. The length is as declared; `available` is what the bytes
// hold from the body on.
struct RiffChunk {
    std::string_view id;
    std::uint64_t declared = 0;
    std::size_t body = 0;
    std::size_t available = 0;
};

// Calls `visit` with each chunk after the RIFF WAVE header, in order, as long
// as a whole chunk header is there and `visit` returns true. Chunks are padded
// to an even length; a chunk whose declared length runs past the end is the
// last one visited.
template <class Visit>
void walkRiffChunks(ByteSpan wav, Visit visit)
{
    std::size_t at = RiffHeaderBytes;
    while (wav.size() >= at && wav.size() - at >= 8) {
        RiffChunk chunk;
        chunk.id = std::string_view(reinterpret_cast<const char *>(wav.data() + at), 4);
        chunk.declared = readLe32(wav, at + 4);
        chunk.body = at + 8;
        chunk.available = wav.size() - chunk.body;
        if (!visit(chunk))
            return;
        const std::uint64_t next =
            std::uint64_t(chunk.body) + chunk.declared + (chunk.declared & 1);
        if (next > wav.size())
            return;
        at = std::size_t(next);
    }
}

} // namespace mimecraft
