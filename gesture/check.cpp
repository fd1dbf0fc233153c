// SPDX-License-Identifier: GPL-3.0-or-later
// The gesture rules: the file is read field by field with every offset
// checked against its end, each piece is examined on its own, and each fault
// gives exactly one problem.
#include "check.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "byte_reader.h"
#include "gesture_file.h"
#include "gesture_limits.h"
#include "gif_codec.h"
#include "gif_reader.h"

namespace mimecraft {

namespace {

std::string number(std::uint64_t value)
{
    return std::to_string(value);
}

// "0x" and the value in hexadecimal, at least `digits` digits.
std::string hex(unsigned value, int digits)
{
    // Sixteen characters hold "0x", the eight hexadecimal digits of a 32-bit value and the
    // terminator, and snprintf truncates rather than overrun. For example, hex(0x1, 4) gives
    // "0x0001" and hex(0xA0, 2) gives "0xA0".
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

std::string bytesText(std::uint64_t count)
{
    // The count and its unit, singular only for exactly one: "1 byte", but "0 bytes" and "2
    // bytes".
    return number(count) + (count == 1 ? " byte" : " bytes");
}

// Collects problems in the order they are found. take() moves the list out, so each return path of
// checkGesture calls it once, as its last step.
class Problems {
public:
    void add(ProblemKind kind, std::string text) { list_.push_back({kind, std::move(text)}); }
    std::vector<GestureProblem> take() { return std::move(list_); }

private:
    std::vector<GestureProblem> list_;
};

void checkButton(std::span<const std::uint8_t> button, Problems &problems)
{
    // An empty button is caught before the decoder runs, so it gets its own wording. The size is
    // judged only once the GIF decodes.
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
                                                  + " pixels, not " + number(unsigned(ButtonSide))
                                                  + " x " + number(unsigned(ButtonSide)));
}

// The strip's width in pixels when the animation decodes.
std::optional<int> checkAnimation(std::span<const std::uint8_t> animation, Problems &problems)
{
    if (animation.empty()) {
        problems.add(ProblemKind::AnimationNotGif, "the animation is empty");
        return std::nullopt;
    }
    // A too-big animation is still decoded and measured, so a strip problem can be reported beside
    // this one.
    if (animation.size() > MaxMediaBytes)
        problems.add(ProblemKind::AnimationTooBig, "the animation is " + bytesText(animation.size())
                                                       + ", more than the " + number(MaxMediaBytes)
                                                       + " a gesture may hold");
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
    // The width is returned even when the strip is too large, so the frame checks still run on it.
    return gif->width;
}

void checkFrames(int stripWidth, GestureFlags flags, std::uint8_t frameWidth, std::uint8_t loopTo,
                 std::uint8_t soundFrame, Problems &problems)
{
    // Returns before the modulo and division below, which would divide by zero.
    if (frameWidth == 0) {
        problems.add(ProblemKind::FrameWidthZero, "the frame width is 0");
        return;
    }
    // Returns because stripWidth / frameWidth would be 0 here, and lastFrame would wrap to the
    // largest unsigned value.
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
    // Only whole frames count. A 100-pixel strip with 30-pixel frames gets the not-whole problem
    // above and lastFrame = 3 - 1 = 2, so a loopTo of 3 is past the end.
    const unsigned lastFrame = unsigned(stripWidth / frameWidth) - 1;
    // The loop target is judged only when the loop flag is set, and the sound frame only when the
    // sound flag is set.
    if (flags.has(FlagLoop) && loopTo > lastFrame)
        problems.add(ProblemKind::LoopToPastEnd, "it loops back to frame " + number(loopTo)
                                                     + ", past the last frame (" + number(lastFrame)
                                                     + ", counting from 0)");
    if (flags.has(FlagSound) && soundFrame > lastFrame)
        problems.add(ProblemKind::SoundFrameTooLate,
                     "the sound starts on frame " + number(soundFrame) + ", past the last frame ("
                         + number(lastFrame) + ", counting from 0)");
}

// The sound as a RIFF WAVE file of PCM samples whose lengths agree with the
// bytes the gesture holds; lengthField is the gesture's own sound length.
void checkSound(std::span<const std::uint8_t> wav, std::size_t lengthField, Problems &problems)
{
    // checkGesture calls this only when the sound flag is set, so an empty sound means the flag
    // claims a sound that is not there.
    if (wav.empty()) {
        problems.add(ProblemKind::SoundNotWav, "the sound flag is set but the file holds no sound");
        return;
    }
    if (wav.size() > MaxMediaBytes)
        problems.add(ProblemKind::SoundTooBig, "the sound is " + bytesText(wav.size())
                                                   + ", more than the " + number(MaxMediaBytes)
                                                   + " a gesture may hold");
    if (!isRiffWave(wav)) {
        problems.add(ProblemKind::SoundNotWav, "the sound is not a WAV file (no RIFF WAVE header)");
        return;
    }
    // The RIFF length counts the bytes after "RIFF" and the length field itself, so 8 is added to
    // get the whole file. The sum is done in 64 bits, so a field of 0xFFFFFFFF cannot wrap.
    const std::uint64_t riffLength = std::uint64_t(readLe32(wav, RiffLengthOffset)) + 8;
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
    // Only the first "fmt " chunk is read. One shorter than 16 bytes ends the walk with no format,
    // which is reported as a missing format chunk. The walk stops as soon as both the format and
    // the data chunk are found.
    walkRiffChunks(wav, [&](const RiffChunk &chunk) {
        if (chunk.id == "fmt " && !format) {
            if (chunk.declared < 16 || chunk.available < 16)
                return false;
            format = readLe16(wav, chunk.body);
            // 0xFFFE is the extensible format. Its real code is the first two bytes of the
            // sub-format, 24 bytes into the chunk body, and is read only when both the declared
            // and the held bytes reach that far.
            if (*format == 0xFFFE && chunk.declared >= 26 && chunk.available >= 26)
                format = readLe16(wav, chunk.body + 24); // the sub-format's code
        } else if (chunk.id == "data") {
            haveData = true;
            // The data chunk is cut when it declares more than the bytes that remain after its
            // header.
            dataCut = chunk.declared > chunk.available;
        }
        return !(format && haveData);
    });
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
    // Reached only for a value outside the listed kinds.
    return "unknown";
}

bool hasGestureMagic(std::span<const std::uint8_t> bytes)
{
    // False when the bytes are shorter than the magic.
    return bytesAre(bytes, 0, std::string_view(GestureMagic, vpa::MagicLength));
}

GestureProblem tooBigProblem()
{
    return {ProblemKind::TooBig, "the file is larger than any gesture can be (over "
                                     + bytesText(MaxGestureFileLength) + ")"};
}

// Fields are reached in file order. Every later offset depends on lengths read earlier, so a file
// that ends too soon stops the check there. It returns what was found so far plus the one
// cut-short problem.
std::vector<GestureProblem> checkGesture(std::span<const std::uint8_t> bytes)
{
    Problems problems;
    if (!hasGestureMagic(bytes)) {
        problems.add(ProblemKind::NotGesture,
                     "not a gesture file (it doesn't begin with \"VPAG0100\")");
        return problems.take();
    }
    const std::size_t size = bytes.size();
    // Adds the problem and hands back the whole list, so each call site can return it directly.
    auto cutShort = [&](const std::string &where) {
        problems.add(ProblemKind::CutShort, "the file is cut short " + where);
        return problems.take();
    };

    // The settings: tag line, flags, values and the button's length field.
    if (size < vpa::TagLine)
        return cutShort("in its settings (it ends after 8 bytes)");
    // The tag line's length byte. Every field after the tag line is then read at settings plus its
    // vpa offset.
    const std::size_t n = bytes[vpa::TagLength];
    const std::size_t settings = vpa::TagLine + n;
    // Requiring everything up to the button's start covers the flags, the frame values and the
    // two-byte button length. The readBe16 below therefore cannot run past the end.
    if (size < settings + vpa::Button)
        return cutShort("in its settings (it ends after " + bytesText(size) + ")");
    if (n == 0)
        problems.add(ProblemKind::EmptyTagLine, "the tag line is empty");
    else if (n > MaxTagLineCharacters)
        problems.add(ProblemKind::TagLineTooLong, "the tag line has " + number(n)
                                                      + " characters, more than "
                                                      + number(MaxTagLineCharacters));
    const GestureFlags flags = GestureFlags::fromByte(bytes[settings + vpa::Flags]);
    // Unknown bits are reported, but checking goes on with the known ones.
    if (!flags.onlyKnown())
        problems.add(ProblemKind::UnknownFlags,
                     "unknown flag bits are set (" + hex(flags.unknownBits(), 2) + ")");
    const std::uint8_t frameWidth = bytes[settings + vpa::AnWidth];
    const std::uint8_t loopTo = bytes[settings + vpa::LoopTo];
    const std::uint8_t soundFrame = bytes[settings + vpa::SoundFrame];

    // The button.
    const std::size_t buttonLength = readBe16(bytes, settings + vpa::ButtonLength);
    const std::size_t buttonAt = settings + vpa::Button;
    // buttonLength is at most 65535, so this sum cannot overflow, and the subspan below lies
    // within the bytes.
    if (size < buttonAt + buttonLength)
        return cutShort("in the button (" + number(size - buttonAt) + " of "
                        + bytesText(buttonLength) + ")");
    checkButton(bytes.subspan(buttonAt, buttonLength), problems);

    // The animation strip and the frame settings that depend on it.
    const std::size_t buttonEnd = buttonAt + buttonLength;
    if (size < buttonEnd + vpa::Animation)
        return cutShort("before the animation");
    const std::size_t animationLength = readBe16(bytes, buttonEnd + vpa::AnimationLength);
    const std::size_t animationAt = buttonEnd + vpa::Animation;
    if (size < animationAt + animationLength)
        return cutShort("in the animation (" + number(size - animationAt) + " of "
                        + bytesText(animationLength) + ")");
    // The frame settings can only be judged against a strip that decoded.
    if (const std::optional<int> stripWidth =
            checkAnimation(bytes.subspan(animationAt, animationLength), problems))
        checkFrames(*stripWidth, flags, frameWidth, loopTo, soundFrame, problems);

    // The two closing bytes, then the sound or the end of the file.
    const std::size_t animationEnd = animationAt + animationLength;
    // end is just past the sound length field: a gesture without sound must end exactly here.
    const std::size_t end = animationEnd + vpa::SoundLength;
    if (size < end)
        return cutShort("after the animation");
    if (flags.has(FlagSound)) {
        if (size < animationEnd + vpa::Sound)
            return cutShort("before the sound");
        // Everything after the sound's offset is taken as the sound. checkSound then compares both
        // length fields with what is really there, rather than trusting either.
        checkSound(bytes.subspan(animationEnd + vpa::Sound),
                   readBe16(bytes, animationEnd + vpa::SoundLength), problems);
    } else if (size > end) {
        // Bytes after the closing field count as trailing only when no sound is flagged, since
        // with the sound flag they are the sound.
        problems.add(ProblemKind::TrailingBytes,
                     bytesText(size - end)
                         + " follow the animation, but the sound flag is not set");
    }
    return problems.take();
}

} // namespace mimecraft
