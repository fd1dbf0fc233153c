// SPDX-License-Identifier: GPL-3.0-or-later
// Our plain PCM WAV reader against libsndfile on arbitrary bytes: whatever it
// takes, libsndfile reads too, with the same rate, channels, frames and
// encoding, and the same float samples bit for bit.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

#include <sndfile.h>

#include "media/pcm_wav_reader.h"

namespace {

// The input bytes as a file libsndfile reads through its virtual I/O; position is the read cursor,
// kept between 0 and the size by the seek and read below.
struct Image {
    mimecraft::ByteSpan bytes;
    sf_count_t position = 0;
};

sf_count_t imageLength(void *user)
{
    return sf_count_t(static_cast<Image *>(user)->bytes.size());
}

// The offset is taken from the start, the cursor or the end, as whence says. A seek before the
// start fails with -1, and one past the end stops at the end: with 100 bytes, a cursor at 90 and
// SEEK_CUR 20, the cursor lands at 100.
sf_count_t imageSeek(sf_count_t offset, int whence, void *user)
{
    auto *image = static_cast<Image *>(user);
    const sf_count_t size = sf_count_t(image->bytes.size());
    const sf_count_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? image->position : size;
    if (offset < -base)
        return -1;
    image->position = std::min(base + offset, size);
    return image->position;
}

// The count is clamped to the bytes left, so a negative count or a cursor at the end reads
// nothing.
sf_count_t imageRead(void *into, sf_count_t count, void *user)
{
    auto *image = static_cast<Image *>(user);
    const sf_count_t n =
        std::clamp<sf_count_t>(count, 0, sf_count_t(image->bytes.size()) - image->position);
    if (n > 0)
        std::memcpy(into, image->bytes.data() + image->position, std::size_t(n));
    image->position += n;
    return n;
}

// The file is opened with SFM_READ only; any write stores nothing.
sf_count_t imageWrite(const void *, sf_count_t, void *)
{
    return 0;
}

sf_count_t imageTell(void *user)
{
    return static_cast<Image *>(user)->position;
}

// The sample width in bits of the four PCM subformats; any other encoding gives 0.
int bitsOf(int format)
{
    switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_U8: return 8;
    case SF_FORMAT_PCM_16: return 16;
    case SF_FORMAT_PCM_24: return 24;
    case SF_FORMAT_PCM_32: return 32;
    default: return 0;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace mimecraft;
    const ByteSpan bytes(data, size);
    std::optional<PcmWavReader> ours = PcmWavReader::open(bytes);
    if (!ours)
        return 0;
    Image image{bytes};
    SF_VIRTUAL_IO io{imageLength, imageSeek, imageRead, imageWrite, imageTell};
    SF_INFO info{};
    SNDFILE *file = sf_open_virtual(&io, SFM_READ, &info, &image);
    if (!file)
        std::abort(); // ours took what libsndfile refuses
    const PcmWavLayout &layout = ours->layout();
    const int type = info.format & SF_FORMAT_TYPEMASK;
    if (layout.sampleRate != info.samplerate || layout.channels != info.channels
        || layout.frames != info.frames
        || type != (layout.extensible ? SF_FORMAT_WAVEX : SF_FORMAT_WAV)
        || layout.bytesPerSample * 8 != bitsOf(info.format))
        std::abort();
    const std::size_t channels = std::size_t(info.channels);
    std::vector<float> theirs(1000 * channels), mine(1000 * channels);
    // Both readers go in step, 1000 frames at a time. The frame counts must match each round, and
    // the interleaved floats are compared bit for bit with memcmp. The loop ends only when both
    // have run out; if one stops early, the counts differ and the run aborts.
    for (;;) {
        const sf_count_t got = sf_readf_float(file, theirs.data(), 1000);
        const std::size_t read = ours->readFloats(mine.data(), 1000);
        if (got < 0 || std::size_t(got) != read
            || std::memcmp(theirs.data(), mine.data(), read * channels * sizeof(float)) != 0)
            std::abort();
        if (read == 0)
            break;
    }
    sf_close(file);
    return 0;
}
