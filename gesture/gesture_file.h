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

inline constexpr std::uint8_t FlagLoop = 0x01;
inline constexpr std::uint8_t FlagReverse = 0x02;
inline constexpr std::uint8_t FlagTrans = 0x04;
inline constexpr std::uint8_t FlagSound = 0x08;
inline constexpr std::uint8_t FlagOneTimeOnly = 0x10;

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

struct GestureFile {
    std::string TagLine; // UTF-8 text; stored one Windows-1252 byte per character
    std::uint8_t Flags = 0;
    std::uint8_t AnWidth = 0;
    std::uint8_t Red = 0;
    std::uint8_t Blue = 0;
    std::uint8_t Green = 0;
    std::uint8_t LoopTo = 0;
    std::uint8_t SoundFrame = 0;
    Bytes ButtonGif;
    Bytes AnimationGif;
    Bytes Wav;

    bool operator==(const GestureFile &) const = default;
};

// A gesture read in place: the tag line and values as in GestureFile, the
// pieces as views into the file image it was read from.
struct GestureView {
    std::string TagLine;
    std::uint8_t Flags = 0;
    std::uint8_t AnWidth = 0;
    std::uint8_t Red = 0;
    std::uint8_t Blue = 0;
    std::uint8_t Green = 0;
    std::uint8_t LoopTo = 0;
    std::uint8_t SoundFrame = 0;
    std::span<const std::uint8_t> ButtonGif;
    std::span<const std::uint8_t> AnimationGif;
    std::span<const std::uint8_t> Wav;
};

// The view of a gesture held in memory (its pieces point into `gesture`).
GestureView viewOf(const GestureFile &gesture);

// The sound length field: (RIFF chunk size + 8) mod 65536, from bytes 4 and 5
// of the WAV (bytes 6 and 7 don't enter it). wav must hold at least 6 bytes.
std::uint16_t SoundLengthField(std::span<const std::uint8_t> wav);

// The whole file image. Throws MimeError(ErrInvalidArgument) when a field
// can't be stored: a tag line over 255 characters or with a character outside
// Windows-1252, a button or animation over 65535 bytes, or FlagSound with a
// WAV of fewer than 6 bytes.
Bytes SerializeGesture(const GestureFile &gesture);

// The same image as the runs of bytes it is made of, in order: the fixed
// fields and separators (held in `fields`) and the pieces (views into the
// gesture). Written one after the other they give SerializeGesture's bytes
// without a second copy of the pieces in memory. Fails as SerializeGesture.
struct GestureRuns {
    Bytes fields;
    std::vector<std::span<const std::uint8_t>> runs;
};
GestureRuns SerializeGestureRuns(const GestureFile &gesture);

// Reads a file image. nullopt: not a gesture file (no "VPAG0100" at the
// start). A one-byte field past the end throws MimeError(ErrInvalidArgument);
// pieces running past the end are cut at the end. Never reads out of bounds.
std::optional<GestureFile> ParseGesture(std::span<const std::uint8_t> bytes);

// The same reading without copying the pieces: the view points into `bytes`.
std::optional<GestureView> ParseGestureView(std::span<const std::uint8_t> bytes);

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
