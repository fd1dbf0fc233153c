// SPDX-License-Identifier: GPL-3.0-or-later
// The gesture file (.vpa): its in-memory record and its exact byte layout.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "errors.h"
#include "files.h"
#include "gesture_limits.h"

namespace mimecraft {

// One of the gesture's options: its bit in the flags byte.
struct GestureFlag {
    std::uint8_t bit;
};
inline constexpr GestureFlag FlagLoop{0x01};
inline constexpr GestureFlag FlagReverse{0x02};
inline constexpr GestureFlag FlagTrans{0x04};
inline constexpr GestureFlag FlagSound{0x08};
inline constexpr GestureFlag FlagOneTimeOnly{0x10};

// The flags byte as a set of options. It keeps every bit it was read with,
// the ones no option names included, so that a file read and written again
// keeps its byte and a checker can see the bits nobody set.
class GestureFlags {
public:
    constexpr GestureFlags() = default;
    constexpr GestureFlags(GestureFlag flag)
        : bits_(flag.bit)
    {}
    static constexpr GestureFlags fromByte(std::uint8_t bits)
    {
        GestureFlags flags;
        flags.bits_ = bits;
        return flags;
    }

    constexpr std::uint8_t byte() const { return bits_; }
    constexpr bool has(GestureFlag flag) const { return (bits_ & flag.bit) != 0; }
    constexpr void set(GestureFlag flag, bool on = true)
    {
        bits_ = static_cast<std::uint8_t>(on ? bits_ | flag.bit : bits_ & ~flag.bit);
    }
    // The bits no option names (a newer or damaged file sets them).
    constexpr std::uint8_t unknownBits() const
    {
        return static_cast<std::uint8_t>(bits_ & ~KnownBits);
    }
    constexpr bool onlyKnown() const { return unknownBits() == 0; }

    constexpr GestureFlags &operator|=(GestureFlags other)
    {
        bits_ = static_cast<std::uint8_t>(bits_ | other.bits_);
        return *this;
    }
    friend constexpr GestureFlags operator|(GestureFlags a, GestureFlags b) { return a |= b; }
    bool operator==(const GestureFlags &) const = default;

private:
    static constexpr std::uint8_t KnownBits = 0x1F; // the five options
    std::uint8_t bits_ = 0;
};
constexpr GestureFlags operator|(GestureFlag a, GestureFlag b)
{
    return GestureFlags(a) | GestureFlags(b);
}

inline constexpr char GestureMagic[] = "VPAG0100"; // 8 characters, no terminator in the file

// Where each field of a gesture file lies. The tag line's length moves every
// field after it, and each piece's length the fields after that piece, so the
// offsets are counted from the end of what comes before. Lengths are 16 bits,
// most significant byte first; the bytes between the fields are zero.
namespace vpa {
inline constexpr std::size_t MagicLength = 8;
inline constexpr std::size_t TagLength = 8; // one byte: the tag line's length n
inline constexpr std::size_t TagLine = 9;   // n bytes, Windows-1252
// From the end of the tag line (TagLine + n):
inline constexpr std::size_t Flags = 3;
inline constexpr std::size_t AnWidth = 5;
inline constexpr std::size_t Red = 6; // the colour is stored red, blue, green
inline constexpr std::size_t Blue = 7;
inline constexpr std::size_t Green = 8;
inline constexpr std::size_t LoopTo = 9;
inline constexpr std::size_t SoundFrame = 10;
inline constexpr std::size_t ButtonLength = 42;
inline constexpr std::size_t Button = 44; // also the settings' length
// From the end of the button:
inline constexpr std::size_t AnimationLength = 2;
inline constexpr std::size_t Animation = 4;
// From the end of the animation (the sound's length and the sound only with
// FlagSound):
inline constexpr std::size_t SoundLength = 2;
inline constexpr std::size_t Sound = 4;
inline constexpr std::size_t LengthBytes = 2;
} // namespace vpa

// The largest gesture file that is read: a gesture holds a tag line of at most
// 255 characters and pieces of at most 65535 bytes each (under 200 KB in
// all), so a larger file is refused rather than read into memory.
inline constexpr std::size_t MaxGestureFileLength = 1048576;

// The tag line and the animation settings of one gesture, as a gesture file
// stores them. Every record of a gesture (the file in memory, the file read in
// place) is this record with its pieces.
struct GestureSettings {
    std::string tagLine; // UTF-8 text; stored one Windows-1252 byte per character
    GestureFlags flags;
    std::uint8_t anWidth = 0; // the width of one animation frame in pixels
    std::uint8_t red = 0;
    std::uint8_t blue = 0;
    std::uint8_t green = 0;
    std::uint8_t loopTo = 0;
    std::uint8_t soundFrame = 0;

    bool operator==(const GestureSettings &) const = default;
};

// A gesture in memory: its settings and its three pieces.
struct GestureFile : GestureSettings {
    Bytes buttonGif;
    Bytes animationGif;
    Bytes wav;

    bool operator==(const GestureFile &) const = default;
};

// A gesture read in place: the settings as in GestureFile, the pieces as views
// into the file image it was read from.
struct GestureView : GestureSettings {
    std::span<const std::uint8_t> buttonGif;
    std::span<const std::uint8_t> animationGif;
    std::span<const std::uint8_t> wav;
};

// The view of a gesture held in memory (its pieces point into `gesture`).
GestureView viewOf(const GestureFile &gesture);

// The sound length field: (RIFF chunk size + 8) mod 65536, from bytes 4 and 5
// of the WAV (bytes 6 and 7 don't enter it). wav must hold at least 6 bytes.
std::uint16_t soundLengthField(std::span<const std::uint8_t> wav);

// The whole file image. Throws MimeError(ErrInvalidArgument) when a field
// can't be stored: a tag line over 255 characters or with a character outside
// Windows-1252, a button or animation over 65535 bytes, or FlagSound with a
// WAV of fewer than 6 bytes.
Bytes serializeGesture(const GestureFile &gesture);

// The same image as the runs of bytes it is made of, in order: the fixed
// fields and separators (held in `fields`) and the pieces (views into the
// gesture). Written one after the other they give serializeGesture's bytes
// without a second copy of the pieces in memory. Fails as serializeGesture.
struct GestureRuns {
    Bytes fields;
    std::vector<std::span<const std::uint8_t>> runs;
};
GestureRuns serializeGestureRuns(const GestureFile &gesture);

// Reads a file image. nullopt: not a gesture file (no "VPAG0100" at the
// start). A one-byte field past the end throws MimeError(ErrInvalidArgument);
// pieces running past the end are cut at the end. Never reads out of bounds.
std::optional<GestureFile> parseGesture(std::span<const std::uint8_t> bytes);

// The same reading without copying the pieces: the view points into `bytes`.
std::optional<GestureView> parseGestureView(std::span<const std::uint8_t> bytes);

// Thrown when a gesture file holds more than MaxGestureFileLength bytes
// (error 7, out of memory); path() names the file.
class GestureTooBigError : public MimeError {
public:
    explicit GestureTooBigError(const std::string &path);
};

// Reads a gesture file with memory bounded by MaxGestureFileLength: nullopt
// when it doesn't begin with the magic (only its first bytes are read), the
// file image otherwise. Throws GestureTooBigError or MimeError.
std::optional<Bytes> readGestureImage(const std::string &path);

// The same into a buffer kept from call to call (for reading many files): the
// file image is the start of `buffer`.
std::optional<std::span<const std::uint8_t>> readGestureImage(const std::string &path,
                                                              Bytes &buffer);

} // namespace mimecraft
