// SPDX-License-Identifier: GPL-3.0-or-later
// The .vpa layout: the writer builds the whole image in memory, the reader
// takes it apart with every offset checked against the end of the data.
#include "gesture_file.h"

#include <algorithm>
#include <cstring>

#include "byte_reader.h"
#include "codepage.h"
#include "errors.h"

namespace mimecraft {

namespace {

using vpa::MagicLength;

void putZeros(Bytes &out, std::size_t count)
{
    // Fills the gaps between fields with zero bytes, as the layout requires.
    out.insert(out.end(), count, 0);
}

void putLength(Bytes &out, std::size_t length)
{
    // Most significant byte first: 300 is stored as 0x01 0x2C. Only the low 16 bits are kept,
    // which is why callers check MaxPieceLength first.
    out.push_back(static_cast<std::uint8_t>((length >> 8) & 0xFF));
    out.push_back(static_cast<std::uint8_t>(length & 0xFF));
}

void putBytes(Bytes &out, std::span<const std::uint8_t> bytes)
{
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// Bounds-checked reading of a file image.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> data)
        : data_(data)
    {}

    // A one-byte field: missing means the file is damaged (error 5).
    std::uint8_t byteAt(std::size_t offset) const
    {
        // A missing setting byte means the data ends inside the fixed fields.
        if (offset >= data_.size())
            throw MimeError(ErrInvalidArgument);
        return data_[offset];
    }

    std::size_t lengthAt(std::size_t offset) const
    {
        // Both length bytes must lie inside the data before the big-endian read.
        if (!bytesWithin(data_, offset, vpa::LengthBytes))
            throw MimeError(ErrInvalidArgument);
        return readBe16(data_, offset);
    }

    // A piece: cut at the end of the data, down to nothing.
    std::span<const std::uint8_t> piece(std::size_t offset, std::size_t length) const
    {
        // With 100 bytes of data, offset 90 and length 30 give the last 10 bytes; an offset of 100
        // or more gives an empty span.
        if (offset >= data_.size())
            return {};
        return data_.subspan(offset, std::min(length, data_.size() - offset));
    }

    std::span<const std::uint8_t> rest(std::size_t offset) const
    {
        // Everything from `offset` to the end, with no length field to bound it.
        return offset >= data_.size() ? std::span<const std::uint8_t>{} : data_.subspan(offset);
    }

private:
    std::span<const std::uint8_t> data_;
};

} // namespace

std::uint16_t soundLengthField(std::span<const std::uint8_t> wav)
{
    // Only the two bytes at RiffLengthOffset are read, so the WAV must reach that far.
    if (wav.size() < RiffLengthOffset + 2)
        throw MimeError(ErrInvalidArgument);
    const unsigned chunkLow16 = readLe16(wav, RiffLengthOffset);
    // The sum wraps at 16 bits: a low half of 0xFFFC plus 8 gives 0x10004, stored as 0x0004.
    return static_cast<std::uint16_t>((chunkLow16 + 8u) & 0xFFFFu);
}

GestureRuns serializeGestureRuns(const GestureFile &gesture)
{
    // The tag must map fully to Windows-1252 and fit the one-byte length field, so at most 255
    // characters.
    const std::optional<std::string> tag = utf8ToCp1252(gesture.tagLine);
    if (!tag || tag->size() > MaxStoredTagLineCharacters)
        throw MimeError(ErrInvalidArgument);
    if (gesture.buttonGif.size() > MaxPieceLength || gesture.animationGif.size() > MaxPieceLength)
        throw MimeError(ErrInvalidArgument);
    // A sound shorter than 6 bytes can't give the length field, so FlagSound with it is refused.
    const bool withSound = gesture.flags.has(FlagSound);
    if (withSound && gesture.wav.size() < 6)
        throw MimeError(ErrInvalidArgument);

    const std::size_t n = tag->size();
    GestureRuns image;
    Bytes &out = image.fields;
    // All the fields: the spans below stay valid.
    out.reserve(vpa::TagLine + n + vpa::Button + vpa::Animation + vpa::Sound);

    out.resize(MagicLength);
    // The 8 magic characters go in without the terminator of the C string.
    std::memcpy(out.data(), GestureMagic, MagicLength);
    // n is at most 255 here, so the cast loses nothing.
    out.push_back(static_cast<std::uint8_t>(n));
    out.insert(out.end(), tag->begin(), tag->end());
    putZeros(out, vpa::Flags);
    out.push_back(gesture.flags.byte());
    putZeros(out, vpa::AnWidth - vpa::Flags - 1);
    out.push_back(gesture.anWidth);
    // The layout stores red, blue, green in that order, not red, green, blue.
    out.push_back(gesture.red);
    out.push_back(gesture.blue);
    out.push_back(gesture.green);
    out.push_back(gesture.loopTo);
    out.push_back(gesture.soundFrame);
    // At this point `out` holds the settings up to SoundFrame + 1; the zeros bring it to
    // ButtonLength, so the button length lands at settings + 42.
    putZeros(out, vpa::ButtonLength - vpa::SoundFrame - 1);
    putLength(out, gesture.buttonGif.size());
    // With n = 5 the settings start at 14, so `head` is 58, `middle` 62 and `tail` 66 with a
    // sound.
    const std::size_t head = out.size();
    putZeros(out, vpa::AnimationLength);
    putLength(out, gesture.animationGif.size());
    const std::size_t middle = out.size();
    // These two zero bytes are written even without FlagSound, so a soundless file ends with them
    // after the animation, giving a `tail` of 64 for n = 5.
    putZeros(out, vpa::SoundLength);
    if (withSound)
        putLength(out, soundLengthField(gesture.wav));
    const std::size_t tail = out.size();

    const std::span<const std::uint8_t> fields(out);
    // The runs alternate: fields up to the button length, the button, the animation's separator
    // and length, the animation, the sound's separator and length, then the WAV if there is one.
    // The piece runs point into `gesture`, which must outlive the result.
    image.runs = {fields.first(head), gesture.buttonGif, fields.subspan(head, middle - head),
                  gesture.animationGif, fields.subspan(middle, tail - middle)};
    if (withSound)
        image.runs.push_back(gesture.wav);
    return image;
}

std::optional<std::span<const std::uint8_t>> readGestureImage(const std::string &path,
                                                              Bytes &buffer)
{
    // The cap is passed to the reader, and a length beyond it is reported as too big rather than
    // returned.
    const std::optional<std::size_t> length = readFileStartingWith(
        path, std::string_view(GestureMagic, MagicLength), MaxGestureFileLength, buffer);
    if (!length)
        return std::nullopt;
    if (*length > MaxGestureFileLength)
        throw GestureTooBigError(path);
    // The view covers only this file's bytes; `buffer` may be longer from an earlier, larger file.
    return std::span<const std::uint8_t>(buffer.data(), *length);
}

Bytes serializeGesture(const GestureFile &gesture)
{
    const GestureRuns image = serializeGestureRuns(gesture);
    Bytes out;
    // The total is summed first so that `out` is allocated once before the runs are copied in.
    std::size_t total = 0;
    for (const auto &run : image.runs)
        total += run.size();
    out.reserve(total);
    for (const auto &run : image.runs)
        putBytes(out, run);
    return out;
}

std::optional<GestureView> parseGestureView(std::span<const std::uint8_t> bytes)
{
    // Data too short for the magic, or with other bytes there, is "not a gesture" rather than an
    // error.
    if (bytes.size() < MagicLength || std::memcmp(bytes.data(), GestureMagic, MagicLength) != 0)
        return std::nullopt;

    const Reader r(bytes);
    GestureView g;
    // Every offset after the tag depends on n: the settings start at 9 + n.
    const std::size_t n = r.byteAt(vpa::TagLength);
    const auto tag = r.piece(vpa::TagLine, n);
    g.tagLine =
        cp1252ToUtf8(std::string_view(reinterpret_cast<const char *>(tag.data()), tag.size()));
    const std::size_t settings = vpa::TagLine + n;
    g.flags = GestureFlags::fromByte(r.byteAt(settings + vpa::Flags));
    g.anWidth = r.byteAt(settings + vpa::AnWidth);
    g.red = r.byteAt(settings + vpa::Red);
    g.blue = r.byteAt(settings + vpa::Blue);
    g.green = r.byteAt(settings + vpa::Green);
    g.loopTo = r.byteAt(settings + vpa::LoopTo);
    g.soundFrame = r.byteAt(settings + vpa::SoundFrame);

    // Piece lengths are taken as stored. If the file ends inside a piece, the piece is cut short
    // but the next offset still uses the stored length, so the following lengthAt throws.
    const std::size_t buttonLength = r.lengthAt(settings + vpa::ButtonLength);
    g.buttonGif = r.piece(settings + vpa::Button, buttonLength);
    const std::size_t buttonEnd = settings + vpa::Button + buttonLength;
    const std::size_t animationLength = r.lengthAt(buttonEnd + vpa::AnimationLength);
    g.animationGif = r.piece(buttonEnd + vpa::Animation, animationLength);
    const std::size_t animationEnd = buttonEnd + vpa::Animation + animationLength;
    // Without FlagSound any bytes after the animation are ignored; with it the WAV is everything
    // from the Sound offset on, and the stored sound length doesn't limit it.
    if (g.flags.has(FlagSound))
        g.wav = r.rest(animationEnd + vpa::Sound);
    return g;
}

std::optional<GestureFile> parseGesture(std::span<const std::uint8_t> bytes)
{
    const std::optional<GestureView> v = parseGestureView(bytes);
    if (!v)
        return std::nullopt;
    GestureFile g;
    static_cast<GestureSettings &>(g) = *v;
    // The pieces are copied out of the views, so the result no longer depends on `bytes`.
    g.buttonGif.assign(v->buttonGif.begin(), v->buttonGif.end());
    g.animationGif.assign(v->animationGif.begin(), v->animationGif.end());
    g.wav.assign(v->wav.begin(), v->wav.end());
    return g;
}

GestureView viewOf(const GestureFile &gesture)
{
    GestureView v;
    // The views point into `gesture`'s vectors and hold only while those are left unchanged.
    static_cast<GestureSettings &>(v) = gesture;
    v.buttonGif = gesture.buttonGif;
    v.animationGif = gesture.animationGif;
    v.wav = gesture.wav;
    return v;
}

GestureTooBigError::GestureTooBigError(const std::string &path)
    : MimeError(ErrOutOfMemory, errorDescription(ErrOutOfMemory), path)
{}

std::optional<Bytes> readGestureImage(const std::string &path)
{
    // This is the owning counterpart of the buffered overload above, with the same cap and the
    // same too-big rule.
    std::optional<Bytes> image = readFileStartingWith(
        path, std::string_view(GestureMagic, MagicLength), MaxGestureFileLength);
    if (image && image->size() > MaxGestureFileLength)
        throw GestureTooBigError(path);
    return image;
}

} // namespace mimecraft
