// SPDX-License-Identifier: GPL-3.0-or-later
// Our own reader of plain PCM WAV files (RIFF WAVE, format tag 1 or the
// extensible header with the PCM subformat; 8-bit unsigned, 16-, 24- and
// 32-bit signed samples), so that converting the commonest sound needs no
// sound library. It gives what libsndfile gives for the same file: the same
// rate, channels and frames (its rules for a data chunk longer than the
// file, an odd chunk's pad byte, a data size that is not a whole number of
// frames) and the same float samples, bit for bit. A file it doesn't fully
// understand is left to libsndfile: open() answers nothing, having changed
// nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "gesture/byte_reader.h"
#include "gesture/posix_file.h"

namespace mimecraft {

struct PcmWavLayout {
    int sampleRate = 0;
    int channels = 0;
    int bytesPerSample = 0;  // 1 (unsigned), 2, 3 or 4 (signed, least significant byte first)
    bool extensible = false; // the extensible header, with the PCM subformat
    std::uint64_t dataOffset = 0;
    std::int64_t frames = 0;
};

class PcmWavReader {
public:
    // A file by its descriptor (read by position, which is left as it was)
    // or an image in memory; either must outlive the reader. Nothing when it
    // isn't a plain PCM WAV this reader fully understands.
    static std::optional<PcmWavReader> open(const posix::FileHandle &file);
    static std::optional<PcmWavReader> open(ByteSpan image);

    // Whether libsndfile would never finish reading the file (any RIFF WAVE,
    // plain or not): an entry of a LIST chunk whose length, as libsndfile adds
    // it up, turns into a step back, so that it reads the same entries over
    // and over. Such a file is refused without libsndfile.
    static bool trapsLibsndfile(const posix::FileHandle &file);
    static bool trapsLibsndfile(ByteSpan image);

    const PcmWavLayout &layout() const { return layout_; }

    // Reads up to `frames` frames from the current one on into `into` as
    // interleaved floats, full scale -1..1. Returns the frames read: fewer at
    // the end of the sound (or where the file can no longer be read).
    std::size_t readFloats(float *into, std::size_t frames);

    // Moves to frame `frame`; false (staying put) when the sound is shorter.
    bool seek(std::int64_t frame);

private:
    PcmWavReader() = default;
    // Up to `count` bytes at `at`; fewer only at the end of the bytes.
    std::size_t readAt(std::uint64_t at, std::uint8_t *into, std::size_t count) const;
    bool readLayout(std::uint64_t length);
    bool listTrap(std::uint64_t length) const;

    const posix::FileHandle *file_ = nullptr;
    ByteSpan image_;
    PcmWavLayout layout_;
    std::int64_t position_ = 0;
    std::vector<std::uint8_t> raw_; // one block of samples as stored
};

} // namespace mimecraft
