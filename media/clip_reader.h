// SPDX-License-Identifier: GPL-3.0-or-later
// Clips as a gesture's animation and sound: video files (MP4, M4V, MOV,
// WebM, MKV, AVI) and animated PNGs through FFmpeg's libraries, animated
// WebPs through libwebp's demuxer, and GIFs through the program's own
// decoder, all found by their content, never by their name. A clip is read
// one frame at a time and sampled at the host's pace: one frame each 200 ms
// of the clip's own time, so that the gesture plays at the clip's speed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gesture/errors.h"
#include "media/gif_frames.h"
#include "media/preview_timeline.h"
#include "media/time_text.h"

namespace mimecraft {

// The kinds of file a clip may be, told apart by their first bytes.
enum class ClipType {
    Unknown,
    Gif,
    IsoMedia, // MP4, M4V, MOV
    Matroska, // WebM, MKV
    Avi,
    Png, // animated PNG (a still PNG is a clip of one frame)
    WebP,
};

// How many first bytes clipTypeOf looks at (fewer when the file is shorter).
inline constexpr std::size_t ClipSniffBytes = 64;

// The type of a file from its first bytes.
ClipType clipTypeOf(std::span<const std::uint8_t> head);

// The type of the file at `path` from its first bytes. Throws MimeError when
// the file can't be read.
ClipType clipTypeOfFile(const std::string &path);

// A clip that can't be used, in a user's words (error 5): a file of an
// unknown type, a clip without video, a damaged stream, a part too long.
class ClipError : public MimeError {
public:
    explicit ClipError(const std::string &text, bool tooLong = false);
    // True when the part asked for holds more frames than a strip can take:
    // a shorter part would do.
    bool tooLong() const { return tooLong_; }

private:
    bool tooLong_;
};

// The host's pace: one frame each 200 ms forward.
inline constexpr double ClipSampleSeconds = ForwardIntervalMs / 1000.0;

// The largest frame decoded (a 4K video's frames are about half of it).
inline constexpr std::uint64_t MaxClipFramePixels = MaxPicturePixels;

// The largest GIF or WebP file read; they are decoded from memory. Video
// files are read as they are decoded, whatever their size.
inline constexpr std::size_t MaxClipMemoryBytes = std::size_t(64) << 20;

// A GIF's delay below 2 hundredths of a second is shown as 10, as browsers do.
inline constexpr int GifShortestDelayCentiseconds = 2;
inline constexpr int GifDefaultDelayCentiseconds = 10;

// The mean time an image of a GIF shows, in seconds: the pace a gesture
// made of one frame per image takes it from. nullopt when not a GIF.
std::optional<double> gifMeanFrameSeconds(std::span<const std::uint8_t> gif);

// Reads a clip one frame at a time; only the frame on show (and, for video,
// the one after it) is held.
class ClipReader {
public:
    // Opens the clip at `path`. Throws ClipError (unknown type, no video,
    // damaged) or MimeError (the file can't be read).
    static ClipReader open(const std::string &path);

    ClipReader(ClipReader &&) noexcept;
    ClipReader &operator=(ClipReader &&) noexcept;
    ~ClipReader();

    // The clip's type as a user knows it: "MP4", "WebM", "animated PNG"...
    const std::string &typeName() const;
    int width() const;
    int height() const;
    // The clip's length in seconds; 0 when the file doesn't say.
    double seconds() const;
    // Whether the file holds a sound track (video files only).
    bool hasSound() const;

    // Skips towards `seconds`: the next frame is the one on show then or an
    // earlier one. Only before the first call to next().
    void seek(double seconds);
    // Moves to the next frame; false at the end of the clip. Throws
    // ClipError when the stream is damaged.
    bool next();
    // When the current frame shows, in seconds from the start of the clip.
    double frameStart() const;
    double frameEnd() const;
    // The current frame scaled to width x height; alpha is 0 or 255.
    RgbaPicture picture(int width, int height);

    struct Source;

private:
    explicit ClipReader(std::unique_ptr<Source> source);
    std::unique_ptr<Source> source_;
};

// A time as typed: digits with at most one decimal point ("2", "1.25",
// ".5"), or minutes and seconds ("1:02.5"). Nothing else.
std::optional<double> parseTimeText(std::string_view text);

// The part of a clip to take.
struct ClipRange {
    double start = 0;               // seconds from the clip's start
    std::optional<double> duration; // to the clip's end when not given
};

struct SampledClip {
    std::string typeName;
    int sourceWidth = 0, sourceHeight = 0;
    double clipSeconds = 0; // the whole clip's length; 0 when unknown
    bool hasSound = false;
    // The frames on show at start, start + 200 ms, ..., each width x height.
    std::vector<RgbaPicture> frames;
    int width = 0, height = 0;
};

// The frame size a clip's frames are sampled at: `height` pixels high when
// given, keeping their shape; otherwise their own size, scaled down to fit
// the widest frame a gesture can name.
std::pair<int, int> clipFrameSize(int width, int height, int wantedHeight);

// Samples the part of the clip in `range` at the host's pace, each frame
// scaled to clipFrameSize(..., wantedHeight) as soon as it is decoded. The
// number of frames is checked against what a strip can hold before any is
// decoded (when the clip says its length) and while decoding. Throws
// ClipError or MimeError.
SampledClip sampleClip(ClipReader &reader, const ClipRange &range, int wantedHeight);

// A clip's sound track, decoded as it is read (video files only).
class ClipSound {
public:
    // Opens the sound of the clip at `path`. Throws ClipError when the file
    // is not a video file or holds no sound, MimeError when it can't be read.
    static std::unique_ptr<ClipSound> open(const std::string &path);
    virtual ~ClipSound() = default;

    virtual int sampleRate() const = 0;
    virtual int channels() const = 0;
    // The sample frames the file declares; -1 when it doesn't say.
    virtual std::int64_t declaredFrames() const = 0;
    // The codec's name ("AAC", "Opus"...).
    virtual std::string encodingName() const = 0;
    // Appends up to maxFrames frames as interleaved floats in -1..1; returns
    // how many were appended, 0 at the end. Throws ClipError when damaged.
    virtual std::size_t read(std::vector<float> &out, std::size_t maxFrames) = 0;
};

} // namespace mimecraft
