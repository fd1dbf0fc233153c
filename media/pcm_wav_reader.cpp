// SPDX-License-Identifier: GPL-3.0-or-later
// The plain PCM WAV reader. Its header walk follows libsndfile's own, for the
// files it takes: libsndfile reads every chunk until the end of the file
// (past the data too), parses a few kinds of chunk and skips the others. A
// chunk it would parse in a way that could change what it reports (a second
// format or data chunk, cue points, peaks, loops, a LIST holding anything but
// plain text entries), or any header that doesn't add up, makes this reader
// step aside, and libsndfile reads the file as before.
#include "media/pcm_wav_reader.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "media/sound_reader.h"

namespace mimecraft {

namespace {

// The header chunks are read a few bytes at a time, and libsndfile keeps
// them in a buffer of limited growth: a file whose chunks (the data apart)
// come to more than this is left to it.
constexpr std::uint64_t HeaderBudget = 16384;

// The chunks, and the bytes of LIST chunks, looked at for libsndfile's trap,
// at most.
constexpr int ListCheckChunks = 1024;
constexpr std::uint64_t ListCheckBudget = 1 << 20;

// Frames converted at a time.
constexpr std::size_t BlockFrames = 4096;

constexpr std::uint16_t FormatPcm = 1;
constexpr std::uint16_t FormatExtensible = 0xFFFE;
constexpr std::uint32_t PlainFormatBytes = 16;
constexpr std::uint32_t ExtensibleFormatBytes = 40;

// The extensible header's subformat for PCM, as stored.
constexpr std::array<std::uint8_t, 16> PcmSubformat = {
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Chunks libsndfile parses in ways that matter to what it reports, or that
// end its walk: they send the file to it.
constexpr std::array<std::string_view, 9> ParsedChunks = {"RIFF", "RIFX", "PEAK", "cue ", "smpl",
                                                          "acid", "INFO", "bext", "cart"};

// Data that starts as one of these streams is refused by libsndfile.
constexpr std::array<std::string_view, 2> ForeignStreams = {"wvpk", "OggS"};

// The text entries of a LIST chunk libsndfile copies into a buffer of 2048
// bytes (a longer one ends its reading of the list).
constexpr std::array<std::string_view, 14> ListTextEntries = {
    "ISFT", "ICOP", "IARL", "IART", "ICMT", "ICRD", "IENG",
    "IGNR", "INAM", "IPRD", "ISBJ", "ISRC", "IAUT", "ITRK"};
constexpr std::uint64_t ListTextBytes = 2048;

bool isOneOf(std::string_view id, std::span<const std::string_view> ids)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

std::string_view idAt(ByteSpan bytes, std::size_t at)
{
    requireBytes(bytes, at, 4);
    return {reinterpret_cast<const char *>(bytes.data() + at), 4};
}

bool printableId(std::string_view id)
{
    return std::all_of(id.begin(), id.end(), [](char c) { return c >= ' ' && c <= '~'; });
}

// Whether libsndfile reads a LIST chunk's body (all in the file) as exactly
// that many bytes of plain entries, keeping nothing but texts.
bool plainList(ByteSpan body)
{
    const std::uint64_t length = body.size();
    // A list too short for entries is skipped whole, from four bytes on.
    if (length <= 8)
        return length >= 4;
    std::uint64_t at = 0;
    while (at < length) {
        if (!bytesWithin(body, std::size_t(at), 4))
            return false;
        const std::string_view id = idAt(body, std::size_t(at));
        at += 4;
        if (id == "INFO" || id == "adtl")
            continue; // the list's type: no length follows
        if (id == std::string_view("\0\0\0\0", 4))
            return true; // the rest is skipped
        if (id == "data" || id == "exif" || id == "labl")
            return false;
        if (!bytesWithin(body, std::size_t(at), 4))
            return false;
        const std::uint64_t declared = readLe32(body, std::size_t(at));
        at += 4;
        const std::uint64_t entry = declared + (declared & 1);
        // An entry too long for the list, or a text too long for the
        // buffer, ends the reading: the rest of the list is skipped.
        if (entry > length - at)
            return entry + at < (std::uint64_t(1) << 32); // counted without wrapping round
        if (isOneOf(id, ListTextEntries) && entry >= ListTextBytes)
            return true;
        if (id == "DISP" || id == "ltxt" || id == "note")
            return true;
        at += entry;
    }
    return true;
}

// Whether libsndfile, reading the entries of a LIST chunk's body, never
// leaves it. It adds each entry's length (padded to even) to what it has read
// in 32 bits, and takes the length as a step of a signed 32-bit count: a
// length of 2^31 or more that wraps round within the list sends it back, and
// it reads on from there. Followed here as libsndfile follows it: coming back
// to where an entry was read before, it goes round for ever; wherever it
// would leave the list, it doesn't.
bool listLoops(ByteSpan body)
{
    const std::uint64_t length = body.size();
    std::vector<bool> seen(std::size_t(length), false);
    std::uint64_t at = 0;
    while (at < length) {
        if (seen[std::size_t(at)])
            return true;
        seen[std::size_t(at)] = true;
        if (!bytesWithin(body, std::size_t(at), 8))
            return false;
        const std::string_view id = idAt(body, std::size_t(at));
        if (id == "INFO" || id == "adtl") {
            at += 4;
            continue;
        }
        if (id == std::string_view("\0\0\0\0", 4) || id == "data" || id == "exif" || id == "labl"
            || id == "DISP" || id == "ltxt" || id == "note")
            return false;
        const std::uint32_t declared = readLe32(body, std::size_t(at) + 4);
        at += 8;
        const std::uint32_t entry = declared + (declared & 1); // wraps as libsndfile's does
        const auto next = std::uint32_t(at + entry);
        const bool text = isOneOf(id, ListTextEntries);
        if ((text && entry >= ListTextBytes) || next > length)
            return false; // the rest of the list is skipped
        at = next;
    }
    return false;
}

// The format chunk's layout, when it is plain PCM this reader takes.
std::optional<PcmWavLayout> pcmFormat(ByteSpan fmt)
{
    if (fmt.size() < PlainFormatBytes)
        return std::nullopt;
    const std::uint16_t tag = readLe16(fmt, 0);
    const std::uint16_t channels = readLe16(fmt, 2);
    const std::uint32_t rate = readLe32(fmt, 4);
    const std::uint16_t blockAlign = readLe16(fmt, 12);
    const std::uint16_t bits = readLe16(fmt, 14);
    PcmWavLayout layout;
    if (tag == FormatExtensible) {
        if (fmt.size() < ExtensibleFormatBytes
            || !std::equal(PcmSubformat.begin(), PcmSubformat.end(), fmt.begin() + 24))
            return std::nullopt;
        layout.extensible = true;
    } else if (tag != FormatPcm) {
        return std::nullopt;
    }
    if (bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return std::nullopt;
    // Channels and rate within what a sound may declare; outside, the file
    // goes to libsndfile, and SoundReader refuses it in the same words.
    if (channels < 1 || channels > MaxSoundChannels || rate < 1 || rate > MaxSoundRate)
        return std::nullopt;
    layout.bytesPerSample = bits / 8;
    // libsndfile frames the samples by channels and sample size whatever the
    // block alignment says; one that disagrees is left to it.
    if (blockAlign != channels * layout.bytesPerSample)
        return std::nullopt;
    layout.channels = channels;
    layout.sampleRate = int(rate);
    return layout;
}

} // namespace

std::optional<PcmWavReader> PcmWavReader::open(const posix::FileHandle &file)
{
    posix::EntryStatus status;
    if (posix::statusOf(file, status) != 0 || status.type != posix::EntryType::Regular)
        return std::nullopt;
    PcmWavReader reader;
    reader.file_ = &file;
    if (!reader.readLayout(status.size))
        return std::nullopt;
    return reader;
}

std::optional<PcmWavReader> PcmWavReader::open(ByteSpan image)
{
    PcmWavReader reader;
    reader.image_ = image;
    if (!reader.readLayout(image.size()))
        return std::nullopt;
    return reader;
}

bool PcmWavReader::trapsLibsndfile(const posix::FileHandle &file)
{
    posix::EntryStatus status;
    if (posix::statusOf(file, status) != 0 || status.type != posix::EntryType::Regular)
        return false;
    PcmWavReader reader;
    reader.file_ = &file;
    return reader.listTrap(status.size);
}

bool PcmWavReader::trapsLibsndfile(ByteSpan image)
{
    PcmWavReader reader;
    reader.image_ = image;
    return reader.listTrap(image.size());
}

std::size_t PcmWavReader::readAt(std::uint64_t at, std::uint8_t *into, std::size_t count) const
{
    if (!file_) {
        if (at >= image_.size())
            return 0;
        const std::size_t n = std::min<std::uint64_t>(count, image_.size() - at);
        std::copy_n(image_.data() + at, n, into);
        return n;
    }
    std::size_t done = 0;
    while (done < count) {
        std::size_t got = 0;
        if (posix::readSomeAt(*file_, at + done, into + done, count - done, got) != 0 || got == 0)
            break;
        done += got;
    }
    return done;
}

bool PcmWavReader::readLayout(std::uint64_t length)
{
    // Chunk lengths are 32-bit: a larger file is left to libsndfile's rules.
    if (length > 0xFFFFFFFFu)
        return false;
    std::array<std::uint8_t, 12> riff{};
    if (readAt(0, riff.data(), riff.size()) != riff.size() || !isRiffWave(riff))
        return false;
    const std::uint32_t riffLength = readLe32(riff, RiffLengthOffset);

    std::optional<PcmWavLayout> format;
    bool haveData = false;
    std::uint64_t headerBytes = RiffHeaderBytes;
    std::uint64_t at = RiffHeaderBytes;
    std::uint64_t end = at; // where the last chunk read ended, before its pad byte
    std::vector<std::uint8_t> body;
    // libsndfile stops where fewer than five bytes are left after a chunk.
    while (end + 4 < length) {
        std::array<std::uint8_t, 8> head{};
        if (at > length || length - at < head.size()
            || readAt(at, head.data(), head.size()) != head.size())
            return false;
        const std::string_view id = idAt(head, 0);
        const std::uint32_t declared = readLe32(head, 4);
        const std::uint64_t bodyAt = at + head.size();
        if (id == std::string_view("\0\0\0\0", 4))
            break; // libsndfile stops at a zero id

        if (id == "data") {
            if (!format || haveData)
                return false;
            haveData = true;
            // A data chunk longer than the file holds what the file holds.
            const std::uint64_t held = std::min<std::uint64_t>(declared, length - bodyAt);
            // An empty data chunk in a RIFF of eight bytes is taken for an
            // unfinished recording, and its file's length for the data's.
            if (declared == 0 && riffLength == 8)
                return false;
            // libsndfile refuses data that starts as another format's stream.
            std::array<std::uint8_t, 4> start{};
            if (readAt(bodyAt, start.data(), start.size()) == start.size()
                && isOneOf(idAt(start, 0), ForeignStreams))
                return false;
            format->dataOffset = bodyAt;
            format->frames =
                std::int64_t(held / std::uint64_t(format->channels * format->bytesPerSample));
            // The next chunk follows the data and its pad byte.
            end = bodyAt + held + (declared & 1);
            at = end;
            continue;
        }

        // Every other chunk lies wholly in the file, within the budget.
        const std::uint64_t pad = declared & 1;
        if (declared > length - bodyAt)
            return false;
        headerBytes += head.size() + declared + pad;
        if (headerBytes > HeaderBudget)
            return false;
        if (id == "fmt ") {
            if (format || haveData)
                return false;
            body.resize(std::min<std::size_t>(declared, ExtensibleFormatBytes));
            if (readAt(bodyAt, body.data(), body.size()) != body.size())
                return false;
            format = pcmFormat(body);
            if (!format)
                return false;
        } else if (id == "fact") {
            if (declared < 4) // libsndfile reads four bytes of it anyway
                return false;
        } else if (id == "LIST") {
            body.resize(declared);
            if (readAt(bodyAt, body.data(), body.size()) != body.size() || !plainList(body))
                return false;
        } else if (isOneOf(id, ParsedChunks) || !printableId(id) || id.starts_with("TAG")) {
            return false;
        }
        end = bodyAt + declared;
        at = end + pad;
    }
    if (!haveData)
        return false;
    layout_ = *format;
    return true;
}

bool PcmWavReader::listTrap(std::uint64_t length) const
{
    std::array<std::uint8_t, 12> riff{};
    if (readAt(0, riff.data(), riff.size()) != riff.size() || !isRiffWave(riff))
        return false;
    // The chunks one after the other (libsndfile's walk may stray from this
    // in a damaged header; a list it meets otherwise is not looked at).
    std::uint64_t at = RiffHeaderBytes;
    std::uint64_t listBytes = 0;
    std::vector<std::uint8_t> body;
    for (int chunks = 0; at < length && length - at >= 8 && chunks < ListCheckChunks; ++chunks) {
        std::array<std::uint8_t, 8> head{};
        if (readAt(at, head.data(), head.size()) != head.size())
            return false;
        const std::string_view id = idAt(head, 0);
        const std::uint32_t declared = readLe32(head, 4);
        const std::uint64_t bodyAt = at + head.size();
        if (id == "LIST" || id == "INFO") {
            // libsndfile reads no further than the file's end.
            const std::uint64_t held = std::min<std::uint64_t>(declared, length - bodyAt);
            listBytes += held;
            if (listBytes > ListCheckBudget)
                return false;
            body.resize(std::size_t(held));
            if (readAt(bodyAt, body.data(), body.size()) != body.size())
                return false;
            if (declared > 8 && listLoops(body))
                return true;
        }
        at = bodyAt + declared + (declared & 1);
    }
    return false;
}

std::size_t PcmWavReader::readFloats(float *into, std::size_t frames)
{
    const std::size_t bytesPerSample = std::size_t(layout_.bytesPerSample);
    const std::size_t frameBytes = bytesPerSample * std::size_t(layout_.channels);
    std::size_t total = 0;
    while (total < frames && position_ < layout_.frames) {
        const std::size_t want = std::size_t(std::min<std::int64_t>(
            {std::int64_t(frames - total), std::int64_t(BlockFrames), layout_.frames - position_}));
        raw_.resize(want * frameBytes);
        const std::size_t got = readAt(layout_.dataOffset + std::uint64_t(position_) * frameBytes,
                                       raw_.data(), raw_.size())
                                / frameBytes;
        const ByteSpan raw(raw_.data(), got * frameBytes);
        float *out = into + total * std::size_t(layout_.channels);
        const std::size_t samples = got * std::size_t(layout_.channels);
        // libsndfile's normalised conversion: the sample as a float, times
        // one over full scale (a power of two, so only a 32-bit sample is
        // rounded, when it becomes a float). The samples are put together
        // least significant byte first, within the block's bytes (`samples`
        // of them exactly fill `raw`), without a check per byte.
        requireBytes(raw, 0, samples * bytesPerSample);
        const std::uint8_t *in = raw.data();
        switch (layout_.bytesPerSample) {
        case 1:
            for (std::size_t i = 0; i < samples; ++i)
                out[i] = float(int(in[i]) - 128) * (1.0f / 128.0f);
            break;
        case 2:
            for (std::size_t i = 0; i < samples; ++i) {
                const auto v = std::uint16_t(in[2 * i] | (in[2 * i + 1] << 8));
                out[i] = float(std::int16_t(v)) * (1.0f / 32768.0f);
            }
            break;
        case 3:
            // Placed in the top three bytes of a 32-bit number, as libsndfile does.
            for (std::size_t i = 0; i < samples; ++i) {
                const std::uint32_t v = (std::uint32_t(in[3 * i]) << 8)
                                        | (std::uint32_t(in[3 * i + 1]) << 16)
                                        | (std::uint32_t(in[3 * i + 2]) << 24);
                out[i] = float(std::int32_t(v)) * (1.0f / 2147483648.0f);
            }
            break;
        default:
            for (std::size_t i = 0; i < samples; ++i) {
                const std::uint32_t v =
                    std::uint32_t(in[4 * i]) | (std::uint32_t(in[4 * i + 1]) << 8)
                    | (std::uint32_t(in[4 * i + 2]) << 16) | (std::uint32_t(in[4 * i + 3]) << 24);
                out[i] = float(std::int32_t(v)) * (1.0f / 2147483648.0f);
            }
            break;
        }
        position_ += std::int64_t(got);
        total += got;
        if (got < want)
            break;
    }
    return total;
}

bool PcmWavReader::seek(std::int64_t frame)
{
    if (frame < 0 || frame > layout_.frames)
        return false;
    position_ = frame;
    return true;
}

} // namespace mimecraft
