// SPDX-License-Identifier: GPL-3.0-or-later
// The gesture rules: the file is read field by field with every offset
// checked against its end, each piece is examined on its own, and each fault
// gives exactly one problem.
#include "check.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "gesture_file.h"
#include "gif_codec.h"
#include "gif_reader.h"

namespace mimecraft {

namespace {

// What the build accepts: the window's tag line box holds 140 characters and
// the animation and sound files may be 65001 bytes long at most.
constexpr std::size_t MaxTagLineCharacters = 140;
constexpr std::size_t MaxMediaBytes = 65001;
constexpr int ButtonSide = 20;
constexpr std::uint8_t KnownFlags =
    FlagLoop | FlagReverse | FlagTrans | FlagSound | FlagOneTimeOnly;

std::string number(std::uint64_t value)
{
    return std::to_string(value);
}

// "0x" and the value in hexadecimal, at least `digits` digits.
std::string hex(unsigned value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

std::string bytesText(std::uint64_t count)
{
    return number(count) + (count == 1 ? " byte" : " bytes");
}

std::uint32_t le32(std::span<const std::uint8_t> b, std::size_t at)
{
    return std::uint32_t(b[at]) | (std::uint32_t(b[at + 1]) << 8) | (std::uint32_t(b[at + 2]) << 16)
           | (std::uint32_t(b[at + 3]) << 24);
}

std::uint16_t le16(std::span<const std::uint8_t> b, std::size_t at)
{
    return std::uint16_t(b[at] | (b[at + 1] << 8));
}

std::size_t be16(std::span<const std::uint8_t> b, std::size_t at)
{
    return (std::size_t(b[at]) << 8) | b[at + 1];
}

class Problems {
public:
    void add(ProblemKind kind, std::string text) { list_.push_back({kind, std::move(text)}); }
    std::vector<GestureProblem> take() { return std::move(list_); }

private:
    std::vector<GestureProblem> list_;
};

void checkButton(std::span<const std::uint8_t> button, Problems &problems)
{
    if (button.empty()) {
        problems.add(ProblemKind::ButtonNotGif, "the button is empty");
        return;
    }
    const std::optional<GifInfo> gif = inspectGif(button);
    if (!gif) {
        problems.add(ProblemKind::ButtonNotGif, "the button is not a GIF that can be decoded");
        return;
    }
    if (gif->width != ButtonSide || gif->height != ButtonSide)
        problems.add(ProblemKind::ButtonSize, "the button is " + number(unsigned(gif->width))
                                                  + " x " + number(unsigned(gif->height))
                                                  + " pixels, not 20 x 20");
}

// The strip's width in pixels when the animation decodes.
std::optional<int> checkAnimation(std::span<const std::uint8_t> animation, Problems &problems)
{
    if (animation.empty()) {
        problems.add(ProblemKind::AnimationNotGif, "the animation is empty");
        return std::nullopt;
    }
    if (animation.size() > MaxMediaBytes)
        problems.add(ProblemKind::AnimationTooBig,
                     "the animation is " + bytesText(animation.size())
                         + ", more than the 65001 a gesture may hold");
    const std::optional<GifInfo> gif = inspectGif(animation);
    if (!gif) {
        problems.add(ProblemKind::AnimationNotGif,
                     "the animation is not a GIF that can be decoded");
        return std::nullopt;
    }
    if (gif->width > MaxStripWidth || gif->height > MaxStripHeight)
        problems.add(ProblemKind::StripTooLarge, "the strip is " + number(unsigned(gif->width))
                                                     + " x " + number(unsigned(gif->height))
                                                     + " pixels, larger than a gesture's "
                                                     + number(unsigned(MaxStripWidth)) + " x "
                                                     + number(unsigned(MaxStripHeight)));
    return gif->width;
}

void checkFrames(int stripWidth, std::uint8_t flags, std::uint8_t frameWidth, std::uint8_t loopTo,
                 std::uint8_t soundFrame, Problems &problems)
{
    if (frameWidth == 0) {
        problems.add(ProblemKind::FrameWidthZero, "the frame width is 0");
        return;
    }
    if (frameWidth > stripWidth) {
        problems.add(ProblemKind::FrameWiderThanStrip,
                     "the frame width (" + number(frameWidth) + " pixels) is wider than the strip ("
                         + number(unsigned(stripWidth)) + " pixels)");
        return;
    }
    if (stripWidth % frameWidth != 0)
        problems.add(ProblemKind::StripNotWholeFrames,
                     "the strip (" + number(unsigned(stripWidth))
                         + " pixels wide) is not a whole number of " + number(frameWidth)
                         + "-pixel frames");
    const unsigned lastFrame = unsigned(stripWidth / frameWidth) - 1;
    if ((flags & FlagLoop) && loopTo > lastFrame)
        problems.add(ProblemKind::LoopToPastEnd, "it loops back to frame " + number(loopTo)
                                                     + ", past the last frame (" + number(lastFrame)
                                                     + ", counting from 0)");
    if ((flags & FlagSound) && soundFrame > lastFrame)
        problems.add(ProblemKind::SoundFrameTooLate,
                     "the sound starts on frame " + number(soundFrame) + ", past the last frame ("
                         + number(lastFrame) + ", counting from 0)");
}

// The sound as a RIFF WAVE file of PCM samples whose lengths agree with the
// bytes the gesture holds; lengthField is the gesture's own sound length.
void checkSound(std::span<const std::uint8_t> wav, std::size_t lengthField, Problems &problems)
{
    if (wav.empty()) {
        problems.add(ProblemKind::SoundNotWav, "the sound flag is set but the file holds no sound");
        return;
    }
    if (wav.size() > MaxMediaBytes)
        problems.add(ProblemKind::SoundTooBig, "the sound is " + bytesText(wav.size())
                                                   + ", more than the 65001 a gesture may hold");
    if (wav.size() < 12 || std::memcmp(wav.data(), "RIFF", 4) != 0
        || std::memcmp(wav.data() + 8, "WAVE", 4) != 0) {
        problems.add(ProblemKind::SoundNotWav, "the sound is not a WAV file (no RIFF WAVE header)");
        return;
    }
    const std::uint64_t riffLength = std::uint64_t(le32(wav, 4)) + 8;
    if (riffLength != wav.size()) {
        problems.add(ProblemKind::SoundLengthMismatch, "the sound's RIFF header gives it "
                                                           + bytesText(riffLength) + ", but it has "
                                                           + number(wav.size()));
    } else if (lengthField != (wav.size() & 0xFFFF)) {
        problems.add(ProblemKind::SoundLengthMismatch,
                     "the gesture's sound length field says " + bytesText(lengthField)
                         + ", but the sound has " + number(wav.size()));
    }

    // The chunks, as far as the bytes reach.
    std::optional<std::uint16_t> format;
    bool haveData = false;
    bool dataCut = false;
    std::size_t at = 12;
    while (wav.size() - at >= 8 && !(format && haveData)) {
        const std::uint64_t declared = le32(wav, at + 4);
        const std::size_t body = at + 8;
        const std::size_t available = wav.size() - body;
        if (std::memcmp(wav.data() + at, "fmt ", 4) == 0 && !format) {
            if (declared < 16 || available < 16)
                break;
            format = le16(wav, body);
            if (*format == 0xFFFE && declared >= 26 && available >= 26)
                format = le16(wav, body + 24); // the sub-format's code
        } else if (std::memcmp(wav.data() + at, "data", 4) == 0) {
            haveData = true;
            dataCut = declared > available;
        }
        const std::uint64_t next = std::uint64_t(body) + declared + (declared & 1);
        if (next > wav.size())
            break;
        at = std::size_t(next);
    }
    if (!format)
        problems.add(ProblemKind::SoundNotPcm, "the sound has no format chunk");
    else if (*format != 1)
        problems.add(ProblemKind::SoundNotPcm,
                     "the sound is not plain PCM (format " + hex(*format, 4) + ")");
    else if (!haveData)
        problems.add(ProblemKind::SoundNotPcm, "the sound has no data chunk");
    else if (dataCut && riffLength == wav.size())
        problems.add(ProblemKind::SoundLengthMismatch,
                     "the sound's data chunk runs past the end of the sound");
}

} // namespace

std::string_view problemCode(ProblemKind kind)
{
    switch (kind) {
    case ProblemKind::Unreadable: return "unreadable";
    case ProblemKind::NotGesture: return "not-gesture";
    case ProblemKind::TooBig: return "too-big";
    case ProblemKind::CutShort: return "cut-short";
    case ProblemKind::TrailingBytes: return "trailing-bytes";
    case ProblemKind::UnknownFlags: return "unknown-flags";
    case ProblemKind::EmptyTagLine: return "empty-tag-line";
    case ProblemKind::TagLineTooLong: return "tag-line-too-long";
    case ProblemKind::ButtonNotGif: return "button-not-gif";
    case ProblemKind::ButtonSize: return "button-size";
    case ProblemKind::AnimationNotGif: return "animation-not-gif";
    case ProblemKind::AnimationTooBig: return "animation-too-big";
    case ProblemKind::StripTooLarge: return "strip-too-large";
    case ProblemKind::FrameWidthZero: return "frame-width-zero";
    case ProblemKind::FrameWiderThanStrip: return "frame-wider-than-strip";
    case ProblemKind::StripNotWholeFrames: return "strip-not-whole-frames";
    case ProblemKind::LoopToPastEnd: return "loop-to-past-end";
    case ProblemKind::SoundFrameTooLate: return "sound-frame-past-end";
    case ProblemKind::SoundNotWav: return "sound-not-wav";
    case ProblemKind::SoundNotPcm: return "sound-not-pcm";
    case ProblemKind::SoundLengthMismatch: return "sound-length-mismatch";
    case ProblemKind::SoundTooBig: return "sound-too-big";
    case ProblemKind::LinkLoop: return "link-loop";
    }
    return "unknown";
}

bool hasGestureMagic(std::span<const std::uint8_t> bytes)
{
    return bytes.size() >= 8 && std::memcmp(bytes.data(), GestureMagic, 8) == 0;
}

GestureProblem tooBigProblem()
{
    return {ProblemKind::TooBig, "the file is larger than any gesture can be (over "
                                     + bytesText(MaxGestureFileLength) + ")"};
}

std::vector<GestureProblem> checkGesture(std::span<const std::uint8_t> bytes)
{
    Problems problems;
    if (!hasGestureMagic(bytes)) {
        problems.add(ProblemKind::NotGesture,
                     "not a gesture file (it doesn't begin with \"VPAG0100\")");
        return problems.take();
    }
    const std::size_t size = bytes.size();
    auto cutShort = [&](const std::string &where) {
        problems.add(ProblemKind::CutShort, "the file is cut short " + where);
        return problems.take();
    };

    // The settings: tag line, flags, values and the button's length field.
    if (size < 9)
        return cutShort("in its settings (it ends after 8 bytes)");
    const std::size_t n = bytes[8];
    if (size < 53 + n)
        return cutShort("in its settings (it ends after " + bytesText(size) + ")");
    if (n == 0)
        problems.add(ProblemKind::EmptyTagLine, "the tag line is empty");
    else if (n > MaxTagLineCharacters)
        problems.add(ProblemKind::TagLineTooLong,
                     "the tag line has " + number(n) + " characters, more than 140");
    const std::uint8_t flags = bytes[12 + n];
    if (flags & ~KnownFlags)
        problems.add(ProblemKind::UnknownFlags,
                     "unknown flag bits are set (" + hex(unsigned(flags & ~KnownFlags), 2) + ")");
    const std::uint8_t frameWidth = bytes[14 + n];
    const std::uint8_t loopTo = bytes[18 + n];
    const std::uint8_t soundFrame = bytes[19 + n];

    // The button.
    const std::size_t buttonLength = be16(bytes, 51 + n);
    const std::size_t buttonAt = 53 + n;
    if (size < buttonAt + buttonLength)
        return cutShort("in the button (" + number(size - buttonAt) + " of "
                        + bytesText(buttonLength) + ")");
    checkButton(bytes.subspan(buttonAt, buttonLength), problems);

    // The animation strip and the frame settings that depend on it.
    const std::size_t animationField = buttonAt + buttonLength + 2;
    if (size < animationField + 2)
        return cutShort("before the animation");
    const std::size_t animationLength = be16(bytes, animationField);
    const std::size_t animationAt = animationField + 2;
    if (size < animationAt + animationLength)
        return cutShort("in the animation (" + number(size - animationAt) + " of "
                        + bytesText(animationLength) + ")");
    if (const std::optional<int> stripWidth =
            checkAnimation(bytes.subspan(animationAt, animationLength), problems))
        checkFrames(*stripWidth, flags, frameWidth, loopTo, soundFrame, problems);

    // The two closing bytes, then the sound or the end of the file.
    const std::size_t end = animationAt + animationLength + 2;
    if (size < end)
        return cutShort("after the animation");
    if (flags & FlagSound) {
        if (size < end + 2)
            return cutShort("before the sound");
        checkSound(bytes.subspan(end + 2), be16(bytes, end), problems);
    } else if (size > end) {
        problems.add(ProblemKind::TrailingBytes,
                     bytesText(size - end)
                         + " follow the animation, but the sound flag is not set");
    }
    return problems.take();
}

} // namespace mimecraft
