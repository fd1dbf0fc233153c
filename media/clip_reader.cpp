// SPDX-License-Identifier: GPL-3.0-or-later
// ClipReader over three decoders: FFmpeg's libraries for video files and
// animated PNGs (read through the file's own descriptor, with the demuxer
// chosen from the file's content so that no other file or protocol is ever
// opened), libwebp's animation decoder for WebPs, and the program's GIF
// decoder and composer for GIFs.
#include "media/clip_reader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}
#include <dlfcn.h>

#include <libavformat/version_major.h>
#include <libavutil/version.h>
#include <libswresample/version_major.h>
#include <libswscale/version_major.h>

#include "gesture/files.h"
#include "gesture/gif_reader.h"
#include "media/gif_strip.h"
#include "media/webp_calls.h"

namespace mimecraft {

namespace {

// FFmpeg's libraries are loaded when a clip is first read, not when the
// program starts: linked in, they and the codec libraries they bring (some
// 130 shared objects) would cost every command, the thumbnailer included,
// about 23 MB and their start-up time. The calls below go through this
// table, filled from the libraries of the versions the headers describe.
#define MIMECRAFT_FFMPEG_CALLS(X)                                                                  \
    X(av_find_best_stream)                                                                         \
    X(av_find_input_format)                                                                        \
    X(av_frame_alloc)                                                                              \
    X(av_frame_free)                                                                               \
    X(av_free)                                                                                     \
    X(av_freep)                                                                                    \
    X(av_get_media_type_string)                                                                    \
    X(av_log_set_level)                                                                            \
    X(av_malloc)                                                                                   \
    X(av_packet_alloc)                                                                             \
    X(av_packet_free)                                                                              \
    X(av_packet_unref)                                                                             \
    X(av_read_frame)                                                                               \
    X(av_rescale_q)                                                                                \
    X(av_seek_frame)                                                                               \
    X(av_strerror)                                                                                 \
    X(avcodec_alloc_context3)                                                                      \
    X(avcodec_descriptor_get)                                                                      \
    X(avcodec_find_decoder)                                                                        \
    X(avcodec_flush_buffers)                                                                       \
    X(avcodec_free_context)                                                                        \
    X(avcodec_open2)                                                                               \
    X(avcodec_parameters_to_context)                                                               \
    X(avcodec_receive_frame)                                                                       \
    X(avcodec_send_packet)                                                                         \
    X(avformat_alloc_context)                                                                      \
    X(avformat_close_input)                                                                        \
    X(avformat_find_stream_info)                                                                   \
    X(avformat_open_input)                                                                         \
    X(avio_alloc_context)                                                                          \
    X(avio_context_free)                                                                           \
    X(swr_alloc_set_opts2)                                                                         \
    X(swr_convert)                                                                                 \
    X(swr_free)                                                                                    \
    X(swr_init)                                                                                    \
    X(sws_freeContext)                                                                             \
    X(sws_getCachedContext)                                                                        \
    X(sws_getCoefficients)                                                                         \
    X(sws_scale)                                                                                   \
    X(sws_setColorspaceDetails)

// One pointer per name in the list, typed from that function's own declaration in the headers, so
// each call through the table keeps its exact signature.
struct FfmpegCalls {
#define MIMECRAFT_FFMPEG_POINTER(name) decltype(&::name) name = nullptr;
    MIMECRAFT_FFMPEG_CALLS(MIMECRAFT_FFMPEG_POINTER)
#undef MIMECRAFT_FFMPEG_POINTER
};

// For example "libavcodec" with major version N gives "libavcodec.so.N", the name the dynamic
// loader looks up.
std::string libraryName(const char *base, int major)
{
    return std::string(base) + ".so." + std::to_string(major);
}

const FfmpegCalls &ffmpegCalls()
{
    // A failure leaves the table unmade: the next clip tries again.
    static const FfmpegCalls calls = [] {
        // The libraries are searched in this order for each call, and the first that exports a
        // name supplies it.
        const std::string names[] = {libraryName("libavformat", LIBAVFORMAT_VERSION_MAJOR),
                                     libraryName("libavcodec", LIBAVCODEC_VERSION_MAJOR),
                                     libraryName("libavutil", LIBAVUTIL_VERSION_MAJOR),
                                     libraryName("libswscale", LIBSWSCALE_VERSION_MAJOR),
                                     libraryName("libswresample", LIBSWRESAMPLE_VERSION_MAJOR)};
        std::vector<void *> libraries;
        for (const std::string &name : names) {
            // RTLD_NOW resolves every symbol at load time, so a library with missing dependencies
            // fails here; RTLD_LOCAL keeps its symbols out of the global namespace, reachable only
            // through dlsym.
            void *library = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (!library)
                throw ClipError("Clips can't be read here: FFmpeg's " + name + " isn't installed.");
            libraries.push_back(library);
        }
        // Returns the first library's address for the name, or throws a ClipError that names the
        // missing call.
        const auto find = [&libraries](const char *name) {
            for (void *library : libraries)
                if (void *call = ::dlsym(library, name))
                    return call;
            throw ClipError(std::string("Clips can't be read here: FFmpeg's libraries lack ") + name
                            + ".");
        };
        FfmpegCalls made;
// The name is stringized for dlsym and the result cast to the member's type.
#define MIMECRAFT_FFMPEG_FIND(name) made.name = reinterpret_cast<decltype(made.name)>(find(#name));
        MIMECRAFT_FFMPEG_CALLS(MIMECRAFT_FFMPEG_FIND)
#undef MIMECRAFT_FFMPEG_FIND
        return made;
    }();
    return calls;
}

} // namespace

} // namespace mimecraft

// From here on each FFmpeg call goes through the table.
#define av_find_best_stream (::mimecraft::ffmpegCalls().av_find_best_stream)
// Each of these goes through ffmpegCalls(), so whichever FFmpeg call comes first loads the
// libraries, and a load failure comes out of that call as a ClipError.
#define av_find_input_format (::mimecraft::ffmpegCalls().av_find_input_format)
#define av_frame_alloc (::mimecraft::ffmpegCalls().av_frame_alloc)
#define av_frame_free (::mimecraft::ffmpegCalls().av_frame_free)
#define av_free (::mimecraft::ffmpegCalls().av_free)
#define av_freep (::mimecraft::ffmpegCalls().av_freep)
#define av_get_media_type_string (::mimecraft::ffmpegCalls().av_get_media_type_string)
#define av_log_set_level (::mimecraft::ffmpegCalls().av_log_set_level)
#define av_malloc (::mimecraft::ffmpegCalls().av_malloc)
#define av_packet_alloc (::mimecraft::ffmpegCalls().av_packet_alloc)
#define av_packet_free (::mimecraft::ffmpegCalls().av_packet_free)
#define av_packet_unref (::mimecraft::ffmpegCalls().av_packet_unref)
#define av_read_frame (::mimecraft::ffmpegCalls().av_read_frame)
#define av_rescale_q (::mimecraft::ffmpegCalls().av_rescale_q)
#define av_seek_frame (::mimecraft::ffmpegCalls().av_seek_frame)
#define av_strerror (::mimecraft::ffmpegCalls().av_strerror)
#define avcodec_alloc_context3 (::mimecraft::ffmpegCalls().avcodec_alloc_context3)
#define avcodec_descriptor_get (::mimecraft::ffmpegCalls().avcodec_descriptor_get)
#define avcodec_find_decoder (::mimecraft::ffmpegCalls().avcodec_find_decoder)
#define avcodec_flush_buffers (::mimecraft::ffmpegCalls().avcodec_flush_buffers)
#define avcodec_free_context (::mimecraft::ffmpegCalls().avcodec_free_context)
#define avcodec_open2 (::mimecraft::ffmpegCalls().avcodec_open2)
#define avcodec_parameters_to_context (::mimecraft::ffmpegCalls().avcodec_parameters_to_context)
#define avcodec_receive_frame (::mimecraft::ffmpegCalls().avcodec_receive_frame)
#define avcodec_send_packet (::mimecraft::ffmpegCalls().avcodec_send_packet)
#define avformat_alloc_context (::mimecraft::ffmpegCalls().avformat_alloc_context)
#define avformat_close_input (::mimecraft::ffmpegCalls().avformat_close_input)
#define avformat_find_stream_info (::mimecraft::ffmpegCalls().avformat_find_stream_info)
#define avformat_open_input (::mimecraft::ffmpegCalls().avformat_open_input)
#define avio_alloc_context (::mimecraft::ffmpegCalls().avio_alloc_context)
#define avio_context_free (::mimecraft::ffmpegCalls().avio_context_free)
#define swr_alloc_set_opts2 (::mimecraft::ffmpegCalls().swr_alloc_set_opts2)
#define swr_convert (::mimecraft::ffmpegCalls().swr_convert)
#define swr_free (::mimecraft::ffmpegCalls().swr_free)
#define swr_init (::mimecraft::ffmpegCalls().swr_init)
#define sws_freeContext (::mimecraft::ffmpegCalls().sws_freeContext)
#define sws_getCachedContext (::mimecraft::ffmpegCalls().sws_getCachedContext)
#define sws_getCoefficients (::mimecraft::ffmpegCalls().sws_getCoefficients)
#define sws_scale (::mimecraft::ffmpegCalls().sws_scale)
#define sws_setColorspaceDetails (::mimecraft::ffmpegCalls().sws_setColorspaceDetails)

namespace mimecraft {

// WebP canvases are copied into Rgba pixels byte for byte and sws_scale writes packed RGBA rows of
// width * 4 bytes into them, both of which need this size.
static_assert(sizeof(Rgba) == 4, "frames are filled as RGBA bytes");

namespace {

// A head too short to hold the magic at that offset does not match, so no read goes past its end.
bool startsWith(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view magic)
{
    return bytes.size() >= at + magic.size()
           && std::memcmp(bytes.data() + at, magic.data(), magic.size()) == 0;
}

bool holds(std::span<const std::uint8_t> bytes, std::string_view text)
{
    // The text may stand anywhere in the sniffed head, not only at an offset.
    const auto found = std::search(bytes.begin(), bytes.end(), text.begin(), text.end());
    return found != bytes.end();
}

// The name a user knows the file's type by.
std::string typeNameOf(ClipType type, std::span<const std::uint8_t> head)
{
    switch (type) {
    case ClipType::Gif: return "GIF";
    case ClipType::IsoMedia:
        // The brand after "ftyp" lies at offset 8, after the 4-byte box size and the box type.
        if (startsWith(head, 8, "qt  "))
            return "MOV";
        if (startsWith(head, 8, "M4V"))
            return "M4V";
        return "MP4";
    // A Matroska head with "webm" anywhere in it is named WebM, any other MKV.
    case ClipType::Matroska: return holds(head, "webm") ? "WebM" : "MKV";
    case ClipType::Avi: return "AVI";
    case ClipType::Png: return "animated PNG";
    case ClipType::WebP: return "WebP";
    case ClipType::Unknown: break;
    }
    return "file";
}

Bytes readHead(const std::string &path)
{
    // Trimmed to ClipSniffBytes, so the type is judged on the same bytes however much the read
    // returned.
    Bytes head = readFileAtMost(path, ClipSniffBytes);
    if (head.size() > ClipSniffBytes)
        head.resize(ClipSniffBytes);
    return head;
}

// The time a frame of `delay` hundredths of a second shows.
double gifDelaySeconds(int delay)
{
    // A delay below GifShortestDelayCentiseconds shows for GifDefaultDelayCentiseconds instead; a
    // delay of 25 that is not below it shows 0.25 s.
    return (delay < GifShortestDelayCentiseconds ? GifDefaultDelayCentiseconds : delay) / 100.0;
}

} // namespace

// Each check tests a fixed magic at a fixed offset, and the first match wins; an empty or short
// head matches none and gives Unknown.
ClipType clipTypeOf(std::span<const std::uint8_t> head)
{
    if (startsWith(head, 0, "GIF87a") || startsWith(head, 0, "GIF89a"))
        return ClipType::Gif;
    if (startsWith(head, 0, "\x89PNG\r\n\x1a\n"))
        return ClipType::Png;
    // Both WebP and AVI are RIFF files, told apart by the form type at offset 8.
    if (startsWith(head, 0, "RIFF") && startsWith(head, 8, "WEBP"))
        return ClipType::WebP;
    if (startsWith(head, 0, "RIFF") && startsWith(head, 8, "AVI "))
        return ClipType::Avi;
    if (startsWith(head, 0, "\x1a\x45\xdf\xa3"))
        return ClipType::Matroska;
    // An ISO media file opens with a box whose type follows its 4-byte size, so the known
    // top-level box types are sought at offset 4.
    for (const char *box : {"ftyp", "moov", "mdat", "wide", "free", "skip"})
        if (startsWith(head, 4, box))
            return ClipType::IsoMedia;
    return ClipType::Unknown;
}

ClipType clipTypeOfFile(const std::string &path)
{
    return clipTypeOf(readHead(path));
}

std::optional<double> gifMeanFrameSeconds(std::span<const std::uint8_t> gif)
{
    // The delays only: the images are indexed, never decoded.
    const GifReadResult read = indexGif(gif, SourcePictureBudget);
    // A GIF that can't be indexed or holds no image has no mean.
    if (!read.stream || read.stream->images.empty())
        return std::nullopt;
    double total = 0;
    for (const GifImage &image : read.stream->images)
        total += gifDelaySeconds(image.delayCentiseconds);
    // The delays go through gifDelaySeconds first, so two frames of 10 and 30 hundredths give a
    // mean of 0.2 s.
    return total / double(read.stream->images.size());
}

// Every ClipError carries ErrInvalidArgument; tooLong marks the errors sampleClip raises when the
// part taken holds more frames than a strip can.
ClipError::ClipError(const std::string &text, bool tooLong)
    : MimeError(ErrInvalidArgument, text),
      tooLong_(tooLong)
{}

// One decoder behind the reader.
struct ClipReader::Source {
    // Filled by each source's constructor; start and end are moved forward by each next() that
    // returns true.
    std::string typeName;
    int width = 0, height = 0;
    double seconds = 0;
    bool hasSound = false;
    double start = 0, end = 0; // of the current frame

    virtual ~Source() = default;
    // GIF and WebP sources decode from the first frame whatever the start, and sampleClip skips
    // the frames before it by calling next().
    virtual void seek(double) {}
    virtual bool next() = 0;
    virtual RgbaPicture picture(int width, int height) = 0;
};

namespace {

// Makes the alpha of every pixel 0 or 255, as a strip's pixels are.
void settleAlpha(RgbaPicture &image)
{
    // Alpha below 128 becomes a fully transparent Rgba{}, 128 or more becomes opaque with its
    // colour kept: 127 disappears, 128 shows.
    for (Rgba &p : image.pixels)
        p = p.alpha < 128 ? Rgba{} : Rgba{p.red, p.green, p.blue, 255};
}

void checkFrameSize(int width, int height)
{
    if (width < 1 || height < 1)
        throw ClipError("The clip's video is damaged: its frames have no size.");
    // The product is taken in 64 bits, so sides such as 70000 x 70000 are compared without int
    // overflow.
    if (std::uint64_t(width) * std::uint64_t(height) > MaxClipFramePixels)
        throw ClipError("The clip's frames of " + std::to_string(width) + " x "
                        + std::to_string(height) + " pixels are larger than the "
                        + std::to_string(MaxClipFramePixels) + " pixels a frame may have.");
}

// ---- GIF ----------------------------------------------------------------

struct GifSource final : ClipReader::Source {
    Bytes bytes;
    GifStream stream;
    std::unique_ptr<GifFrameComposer> composer;
    // Points at the picture the composer's next() returned; it is set by next() and read by
    // picture().
    const RgbaPicture *canvas = nullptr;

    explicit GifSource(Bytes file)
        : bytes(std::move(file))
    {
        // Indexed: each image is decoded as the composer draws it.
        GifReadResult read = indexGif(bytes, SourcePictureBudget);
        if (!read.stream)
            throw ClipError("The GIF can't be read: " + read.problem + ".");
        stream = std::move(*read.stream);
        typeName = "GIF";
        width = stream.screenWidth;
        height = stream.screenHeight;
        checkFrameSize(width, height);
        for (const GifImage &image : stream.images)
            seconds += gifDelaySeconds(image.delayCentiseconds);
        composer = std::make_unique<GifFrameComposer>(stream);
    }

    bool next() override
    {
        // composed() counts the frames drawn so far, so the stream ends after frameCount() of
        // them.
        if (composer->composed() >= composer->frameCount())
            return false;
        const std::size_t index = composer->composed();
        canvas = &composer->next();
        // The first frame starts at 0 and each later one where the previous ended: delays of 10
        // and 20 hundredths give [0, 0.1) and [0.1, 0.3).
        start = index == 0 ? 0.0 : end;
        end = start + gifDelaySeconds(stream.images[index].delayCentiseconds);
        return true;
    }

    RgbaPicture picture(int w, int h) override { return scaledPicture(*canvas, w, h); }
};

// ---- WebP ---------------------------------------------------------------

struct WebPSource final : ClipReader::Source {
    Bytes bytes;
    WebPAnimDecoder *decoder = nullptr;
    const std::uint8_t *canvas = nullptr;

    explicit WebPSource(Bytes file)
        : bytes(std::move(file))
    {
        typeName = "WebP";
        const WebPData data{bytes.data(), bytes.size()};
        // The canvas size and the frames' times, read before any pixel is
        // allocated.
        WebPDemuxer *demux = WebPDemux(&data);
        if (!demux)
            throw ClipError("The WebP is damaged.");
        width = int(WebPDemuxGetI(demux, WEBP_FF_CANVAS_WIDTH));
        height = int(WebPDemuxGetI(demux, WEBP_FF_CANVAS_HEIGHT));
        WebPIterator frame;
        // The demuxer numbers frames from 1; durations are in milliseconds and are summed into the
        // clip's length.
        if (WebPDemuxGetFrame(demux, 1, &frame)) {
            do
                seconds += frame.duration / 1000.0;
            while (WebPDemuxNextFrame(&frame));
            WebPDemuxReleaseIterator(&frame);
        }
        // The demuxer is deleted before the size check, so a throw there leaves nothing behind.
        WebPDemuxDelete(demux);
        checkFrameSize(width, height);

        WebPAnimDecoderOptions options;
        if (!WebPAnimDecoderOptionsInit(&options))
            throw ClipError("The WebP decoder can't be started.");
        options.color_mode = MODE_RGBA;
        options.use_threads = 0;
        // The decoder reads from `data`, which points into `bytes`, held by the source for the
        // decoder's whole life.
        decoder = WebPAnimDecoderNew(&data, &options);
        if (!decoder)
            throw ClipError("The WebP is damaged.");
    }
    ~WebPSource() override { WebPAnimDecoderDelete(decoder); }
    WebPSource(const WebPSource &) = delete;
    WebPSource &operator=(const WebPSource &) = delete;

    bool next() override
    {
        if (!WebPAnimDecoderHasMoreFrames(decoder))
            return false;
        std::uint8_t *pixels = nullptr;
        int timestamp = 0;
        if (!WebPAnimDecoderGetNext(decoder, &pixels, &timestamp))
            throw ClipError("The WebP is damaged.");
        // The canvas belongs to the decoder and stays valid only until the next call to
        // WebPAnimDecoderGetNext.
        canvas = pixels;
        // The timestamp is taken as the frame's end in milliseconds, so each frame starts where
        // the last one ended; max keeps the end from falling before the start.
        start = end;
        end = std::max(start, timestamp / 1000.0);
        return true;
    }

    RgbaPicture picture(int w, int h) override
    {
        RgbaPicture full;
        full.width = width;
        full.height = height;
        full.pixels.resize(std::size_t(width) * std::size_t(height));
        // MODE_RGBA yields four bytes per pixel in Rgba's order, so the whole canvas is copied in
        // one go.
        std::memcpy(full.pixels.data(), canvas, full.pixels.size() * sizeof(Rgba));
        settleAlpha(full);
        return scaledPicture(full, w, h);
    }
};

// ---- FFmpeg -------------------------------------------------------------

std::string ffmpegReason(int code)
{
    // Zero-filled, so the text stays terminated even if av_strerror writes nothing.
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

[[noreturn]] void damaged(int code)
{
    throw ClipError("The clip's stream is damaged (" + ffmpegReason(code) + ").");
}

// FFmpeg says nothing on the terminal: faults come back as values.
void quietFfmpeg()
{
    // The level is set once per process; this first FFmpeg call is also where the libraries get
    // loaded.
    static const bool quiet = [] {
        av_log_set_level(AV_LOG_QUIET);
        return true;
    }();
    (void)quiet;
}

// A file opened through FFmpeg's demuxer for its type, read through its own
// descriptor (no URL, no protocol: the demuxer can't open another file).
class FfmpegFile {
public:
    FfmpegFile(const std::string &path, ClipType type)
    {
        quietFfmpeg();
        // The demuxer is chosen from the sniffed type rather than by FFmpeg's own probing; a GIF,
        // WebP or unknown file finds none and is refused.
        const char *demuxer = type == ClipType::IsoMedia   ? "mov"
                              : type == ClipType::Matroska ? "matroska"
                              : type == ClipType::Avi      ? "avi"
                              : type == ClipType::Png      ? "apng"
                                                           : nullptr;
        const AVInputFormat *format = demuxer ? av_find_input_format(demuxer) : nullptr;
        if (!format)
            throw ClipError("This kind of clip can't be read here.");
        // O_CLOEXEC keeps the descriptor from passing into any process the program starts.
        fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0)
            throw errorFromErrno(errno, path);
        struct stat st {};
        // Only regular files are read: a directory reports EISDIR, and when fstat succeeded on
        // some other kind of file errno may be 0, in which case EISDIR is reported too.
        if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
            const int e = errno ? errno : EISDIR;
            ::close(fd_);
            throw errorFromErrno(S_ISDIR(st.st_mode) ? EISDIR : e, path);
        }
        // Kept for seekTo, which answers FFmpeg's size queries with it.
        size_ = st.st_size;
        constexpr int BufferBytes = 1 << 16;
        auto *buffer = static_cast<unsigned char *>(av_malloc(BufferBytes));
        // Read-only (write flag 0), with this object as the opaque pointer passed to readPacket
        // and seekTo; on success the buffer belongs to the I/O context.
        io_ = buffer
                  ? avio_alloc_context(buffer, BufferBytes, 0, this, &readPacket, nullptr, &seekTo)
                  : nullptr;
        context_ = avformat_alloc_context();
        // The buffer is freed here only when no I/O context took it; otherwise release() frees it
        // through the context.
        if (!io_ || !context_) {
            if (!io_)
                av_free(buffer);
            release();
            throw MimeError(ErrOutOfMemory);
        }
        context_->pb = io_;
        // With AVFMT_FLAG_CUSTOM_IO, closing the input leaves pb alone, so release() frees the I/O
        // context itself.
        context_->flags |= AVFMT_FLAG_CUSTOM_IO;
        // Any further file a demuxer tries to open on its own is refused with EPERM.
        context_->io_open = &refuseOtherFiles;
        // The empty URL names nothing: all input comes through pb.
        const int opened = avformat_open_input(&context_, "", format, nullptr);
        if (opened < 0) { // the context is freed by the failed call
            context_ = nullptr;
            release();
            damaged(opened);
        }
        // Probes the streams to fill their codec parameters and durations; a failure frees
        // everything opened so far before throwing.
        const int found = avformat_find_stream_info(context_, nullptr);
        if (found < 0) {
            release();
            damaged(found);
        }
    }
    ~FfmpegFile() { release(); }
    FfmpegFile(const FfmpegFile &) = delete;
    FfmpegFile &operator=(const FfmpegFile &) = delete;

    AVFormatContext *context() const { return context_; }

    // The stream of `kind` FFmpeg would play, or -1.
    int stream(AVMediaType kind) const
    {
        // The result is a stream index or a negative FFmpeg error, so callers test for a negative
        // value.
        return av_find_best_stream(context_, kind, -1, -1, nullptr, 0);
    }

    double seconds() const
    {
        // The duration is in AV_TIME_BASE units; an unknown or zero duration gives 0.
        return context_->duration > 0 ? double(context_->duration) / AV_TIME_BASE : 0.0;
    }

private:
    static int refuseOtherFiles(AVFormatContext *, AVIOContext **, const char *, int,
                                AVDictionary **)
    {
        return AVERROR(EPERM);
    }
    // A read interrupted by a signal is retried; end of file is reported as AVERROR_EOF, since
    // avio expects that instead of 0.
    static int readPacket(void *self, std::uint8_t *buffer, int size)
    {
        auto *file = static_cast<FfmpegFile *>(self);
        for (;;) {
            const ssize_t n = ::read(file->fd_, buffer, std::size_t(std::max(size, 0)));
            if (n > 0)
                return int(n);
            if (n == 0)
                return AVERROR_EOF;
            if (errno != EINTR)
                return AVERROR(errno);
        }
    }
    static std::int64_t seekTo(void *self, std::int64_t offset, int whence)
    {
        auto *file = static_cast<FfmpegFile *>(self);
        // AVSEEK_SIZE asks for the file's size without moving; AVSEEK_FORCE is only a hint,
        // stripped before whence reaches lseek.
        if (whence & AVSEEK_SIZE)
            return file->size_;
        const off_t at = ::lseek(file->fd_, off_t(offset), whence & ~AVSEEK_FORCE);
        return at < 0 ? AVERROR(errno) : std::int64_t(at);
    }
    // Each step leaves its member null or -1, so release() can run from a failing constructor and
    // then again from the destructor.
    void release()
    {
        if (context_)
            avformat_close_input(&context_);
        if (io_) {
            // avio may have swapped its buffer, so the one it holds now is freed rather than the
            // one first given.
            av_freep(&io_->buffer);
            avio_context_free(&io_);
        }
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = -1;
    }

    int fd_ = -1;
    std::int64_t size_ = 0;
    AVIOContext *io_ = nullptr;
    AVFormatContext *context_ = nullptr;
};

// A decoder for one stream of the file, fed packet by packet.
class StreamDecoder {
public:
    // The decoder holds a reference to the file, which must outlive it.
    StreamDecoder(FfmpegFile &file, int index)
        : file_(file),
          index_(index)
    {
        AVStream *stream = file.context()->streams[index];
        const AVCodec *codec = avcodec_find_decoder(stream->codecpar->codec_id);
        if (!codec)
            throw ClipError("The clip's "
                            + std::string(av_get_media_type_string(stream->codecpar->codec_type))
                            + " is in a form that can't be decoded here.");
        codec_ = avcodec_alloc_context3(codec);
        packet_ = av_packet_alloc();
        if (!codec_ || !packet_) {
            release();
            throw MimeError(ErrOutOfMemory);
        }
        int status = avcodec_parameters_to_context(codec_, stream->codecpar);
        if (status >= 0) {
            // No frame larger than a clip's frame may be, whatever the
            // stream itself claims later on.
            codec_->max_pixels = std::int64_t(MaxClipFramePixels);
            codec_->thread_count = 1;
            // Lets the decoder convert packet timestamps into the stream's time base.
            codec_->pkt_timebase = stream->time_base;
            status = avcodec_open2(codec_, codec, nullptr);
        }
        if (status < 0) {
            release();
            damaged(status);
        }
    }
    ~StreamDecoder() { release(); }
    StreamDecoder(const StreamDecoder &) = delete;
    StreamDecoder &operator=(const StreamDecoder &) = delete;

    AVCodecContext *codec() const { return codec_; }

    // Decodes the next frame into `frame`; false at the end of the stream.
    bool decode(AVFrame *frame)
    {
        // Frames are drawn out first; EAGAIN means the decoder needs more input, so one more
        // packet is read and the loop asks again.
        for (;;) {
            const int received = avcodec_receive_frame(codec_, frame);
            if (received == 0)
                return true;
            if (received == AVERROR_EOF)
                return false;
            if (received != AVERROR(EAGAIN))
                damaged(received);
            if (drained_)
                return false;
            const int read = av_read_frame(file_.context(), packet_);
            if (read < 0) {
                // End of file, a read error and invalid data all end the stream; only other errors
                // count as damage.
                if (read != AVERROR_EOF && read != AVERROR(EIO) && read != AVERROR_INVALIDDATA)
                    damaged(read);
                drained_ = true;
                // A null packet puts the decoder in draining mode, so the frames it still holds
                // come out until it reports AVERROR_EOF.
                avcodec_send_packet(codec_, nullptr);
                continue;
            }
            // Packets of other streams are skipped; every packet is unreferenced after use, this
            // stream's or not.
            if (packet_->stream_index == index_) {
                const int sent = avcodec_send_packet(codec_, packet_);
                if (sent < 0 && sent != AVERROR(EAGAIN)) {
                    av_packet_unref(packet_);
                    damaged(sent);
                }
            }
            av_packet_unref(packet_);
        }
    }

    // Goes back to the start of the key frame at or before `seconds`.
    void seek(double seconds)
    {
        AVStream *stream = file_.context()->streams[index_];
        const std::int64_t origin = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
        // The time is rescaled into the stream's time base and offset by its start: 2.5 s with a
        // base of 1/1000 and a start time of 0 gives 2500.
        const std::int64_t target = origin
                                    + av_rescale_q(std::llround(seconds * AV_TIME_BASE),
                                                   AVRational{1, AV_TIME_BASE}, stream->time_base);
        // AVSEEK_FLAG_BACKWARD lands on a key frame at or before the target; the decoder is
        // flushed only when the seek succeeded, so it drops frames from before the jump.
        if (av_seek_frame(file_.context(), index_, target, AVSEEK_FLAG_BACKWARD) >= 0)
            avcodec_flush_buffers(codec_);
    }

    // A frame's time in seconds from the stream's start.
    double secondsOf(std::int64_t timestamp) const
    {
        const AVStream *stream = file_.context()->streams[index_];
        const std::int64_t origin = stream->start_time == AV_NOPTS_VALUE ? 0 : stream->start_time;
        // With a base of 1/1000 and a start time of 1000, a timestamp of 3000 is 2.0 s.
        return double(timestamp - origin) * av_q2d(stream->time_base);
    }

private:
    void release()
    {
        av_packet_free(&packet_);
        avcodec_free_context(&codec_);
    }

    FfmpegFile &file_;
    int index_;
    AVCodecContext *codec_ = nullptr;
    AVPacket *packet_ = nullptr;
    bool drained_ = false;
};

struct FfmpegSource final : ClipReader::Source {
    // Declared before the decoder, so it is destroyed after it, as the decoder's reference to it
    // requires.
    FfmpegFile file;
    int index = -1;
    std::unique_ptr<StreamDecoder> decoder;
    // Reading one frame ahead: the following frame's time gives the current frame's end.
    AVFrame *current = nullptr;
    AVFrame *following = nullptr;
    bool haveFollowing = false, started = false;
    double frameSeconds = 0.1; // a frame's length when nothing says
    SwsContext *scaler = nullptr;

    FfmpegSource(const std::string &path, ClipType type, std::span<const std::uint8_t> head)
        : file(path, type)
    {
        typeName = typeNameOf(type, head);
        index = file.stream(AVMEDIA_TYPE_VIDEO);
        if (index < 0)
            throw ClipError("The clip holds no video.");
        const AVCodecParameters *parameters = file.context()->streams[index]->codecpar;
        width = parameters->width;
        height = parameters->height;
        checkFrameSize(width, height);
        // The video's own length when the file says it (a sound track may
        // run a little longer), else the file's.
        const AVStream *stream = file.context()->streams[index];
        // The stream's duration is counted in its own time base.
        seconds = stream->duration > 0 ? double(stream->duration) * av_q2d(stream->time_base)
                                       : file.seconds();
        hasSound = file.stream(AVMEDIA_TYPE_AUDIO) >= 0;
        const AVRational rate = file.context()->streams[index]->avg_frame_rate;
        // A rate of 25/1 gives frames of 0.04 s; a rate of 0 or an unknown one keeps the default.
        if (rate.num > 0 && rate.den > 0)
            frameSeconds = 1.0 / av_q2d(rate);
        decoder = std::make_unique<StreamDecoder>(file, index);
        current = av_frame_alloc();
        following = av_frame_alloc();
        // av_frame_free accepts a null frame, so both are freed whichever allocation failed.
        if (!current || !following) {
            av_frame_free(&current);
            av_frame_free(&following);
            throw MimeError(ErrOutOfMemory);
        }
    }
    ~FfmpegSource() override
    {
        sws_freeContext(scaler);
        av_frame_free(&current);
        av_frame_free(&following);
    }
    FfmpegSource(const FfmpegSource &) = delete;
    FfmpegSource &operator=(const FfmpegSource &) = delete;

    void seek(double to) override
    {
        // A start of 0 needs no seek, so the first frame decoded is the clip's first.
        if (to > 0)
            decoder->seek(to);
    }

    double timeOf(const AVFrame *frame, double otherwise) const
    {
        // FFmpeg's best guess at the frame's time; with none, the caller's fallback time is used.
        const std::int64_t ts = frame->best_effort_timestamp;
        return ts == AV_NOPTS_VALUE ? otherwise : decoder->secondsOf(ts);
    }

    bool next() override
    {
        // The first call only fills `following`, so every call then moves it into `current` and
        // decodes the next.
        if (!started) {
            started = true;
            haveFollowing = decoder->decode(following);
        }
        if (!haveFollowing)
            return false;
        std::swap(current, following);
        start = timeOf(current, end);
        // The origin is subtracted out, so a packet duration of 40 in a base of 1/1000 gives 0.04
        // s.
        if (current->pkt_duration > 0)
            frameSeconds = decoder->secondsOf(current->pkt_duration) - decoder->secondsOf(0);
        haveFollowing = decoder->decode(following);
        // The current frame ends where the next begins, never before its own start; the last frame
        // lasts frameSeconds.
        end = haveFollowing ? std::max(start, timeOf(following, start + frameSeconds))
                            : start + frameSeconds;
        return true;
    }

    RgbaPicture picture(int w, int h) override
    {
        // Checked again per frame, since a stream may change its frame size midway.
        checkFrameSize(current->width, current->height);
        const bool sameSize = w == current->width && h == current->height;
        // The cached context is reused while the source and target stay the same; a same-size
        // conversion uses bicubic, any other size uses area averaging.
        scaler = sws_getCachedContext(scaler, current->width, current->height,
                                      AVPixelFormat(current->format), w, h, AV_PIX_FMT_RGBA,
                                      sameSize ? SWS_BICUBIC : SWS_AREA, nullptr, nullptr, nullptr);
        if (!scaler)
            throw ClipError("The clip's frames are in a form that can't be converted here.");
        // Video in limited range and the frame's own colour matrix, as
        // players show it.
        const int matrix = current->colorspace == AVCOL_SPC_BT709        ? SWS_CS_ITU709
                           : current->colorspace == AVCOL_SPC_BT2020_NCL ? SWS_CS_BT2020
                                                                         : SWS_CS_DEFAULT;
        const int *table = sws_getCoefficients(matrix);
        // The source range is full when the frame says JPEG range, else limited; the target is
        // full range, with brightness 0 and contrast and saturation of 1 << 16 (1.0 in 16.16 fixed
        // point).
        sws_setColorspaceDetails(scaler, table, current->color_range == AVCOL_RANGE_JPEG, table, 1,
                                 0, 1 << 16, 1 << 16);
        RgbaPicture image;
        image.width = w;
        image.height = h;
        image.pixels.resize(std::size_t(w) * std::size_t(h));
        std::uint8_t *target[4] = {reinterpret_cast<std::uint8_t *>(image.pixels.data()), nullptr,
                                   nullptr, nullptr};
        // The target is a single plane of packed RGBA rows, w * 4 bytes each.
        const int stride[4] = {w * 4, 0, 0, 0};
        sws_scale(scaler, current->data, current->linesize, 0, current->height, target, stride);
        // Brings the frame's alpha to 0 or 255 like every other source's.
        settleAlpha(image);
        return image;
    }
};

std::unique_ptr<ClipReader::Source> openSource(const std::string &path)
{
    // The head alone decides the source; only GIF and WebP are read whole into memory.
    const Bytes head = readHead(path);
    const ClipType type = clipTypeOf(head);
    const auto inMemory = [&path] {
        Bytes bytes = readFileAtMost(path, MaxClipMemoryBytes);
        // A file longer than MaxClipMemoryBytes is refused; the message gives the limit in MiB
        // (shifted right by 20).
        if (bytes.size() > MaxClipMemoryBytes)
            throw ClipError("The animation is larger than "
                            + std::to_string(MaxClipMemoryBytes >> 20) + " MiB.");
        return bytes;
    };
    switch (type) {
    case ClipType::Unknown:
        throw ClipError("This is not a clip that can be read: not a GIF, WebP, animated PNG, "
                        "MP4, MOV, WebM, MKV or AVI file.");
    case ClipType::Gif: return std::make_unique<GifSource>(inMemory());
    case ClipType::WebP: return std::make_unique<WebPSource>(inMemory());
    // IsoMedia, Matroska, AVI and PNG all go to FFmpeg, which is given the head to name the type.
    default: return std::make_unique<FfmpegSource>(path, type, head);
    }
}

} // namespace

ClipReader::ClipReader(std::unique_ptr<Source> source)
    : source_(std::move(source))
{}
// Defined here, where Source is a complete type, as the unique_ptr's deleter needs.
ClipReader::ClipReader(ClipReader &&) noexcept = default;
ClipReader &ClipReader::operator=(ClipReader &&) noexcept = default;
ClipReader::~ClipReader() = default;

ClipReader ClipReader::open(const std::string &path)
{
    return ClipReader(openSource(path));
}

// Each accessor reads the source directly; a reader that has been moved from holds no source.
const std::string &ClipReader::typeName() const
{
    return source_->typeName;
}
int ClipReader::width() const
{
    return source_->width;
}
int ClipReader::height() const
{
    return source_->height;
}
double ClipReader::seconds() const
{
    return source_->seconds;
}
bool ClipReader::hasSound() const
{
    return source_->hasSound;
}
void ClipReader::seek(double seconds)
{
    source_->seek(seconds);
}
bool ClipReader::next()
{
    return source_->next();
}
// Valid after next() has returned true; the frame shows from frameStart() up to frameEnd().
double ClipReader::frameStart() const
{
    return source_->start;
}
double ClipReader::frameEnd() const
{
    return source_->end;
}
// To be called only after next() has returned true; the picture is of the current frame at the
// size asked.
RgbaPicture ClipReader::picture(int width, int height)
{
    return source_->picture(width, height);
}

namespace {

std::optional<double> parseDecimal(std::string_view text)
{
    // Only digits and points pass; a second point stops from_chars early, so "1.2.3" fails the end
    // check below.
    if (text.empty() || text.front() == '-' || text.front() == '+')
        return std::nullopt;
    for (char c : text)
        if (!(c == '.' || (c >= '0' && c <= '9')))
            return std::nullopt; // no exponents, blanks or "inf"
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<double> parseTimeText(std::string_view text)
{
    const auto colon = text.find(':');
    if (colon == std::string_view::npos)
        return parseDecimal(text);
    const std::string_view minutes = text.substr(0, colon);
    const std::optional<double> m = parseDecimal(minutes);
    const std::optional<double> s = parseDecimal(text.substr(colon + 1));
    // Minutes must be whole and the seconds below 60: "1:02.5" gives 62.5, while "1.5:00", "1:60"
    // and "1:2:3" are refused.
    if (!m || !s || minutes.find('.') != std::string_view::npos || *s >= 60)
        return std::nullopt;
    return *m * 60 + *s;
}

std::pair<int, int> clipFrameSize(int width, int height, int wantedHeight)
{
    // Zero or negative sides give {0, 0}.
    if (width < 1 || height < 1)
        return {0, 0};
    if (wantedHeight > 0)
        return {std::max(1, int(std::lround(double(width) * wantedHeight / height))), wantedHeight};
    if (width <= MaxStripFrameWidth)
        return {width, height};
    // A frame twice MaxStripFrameWidth wide comes out MaxStripFrameWidth wide and half as high,
    // never less than 1.
    return {MaxStripFrameWidth,
            std::max(1, int(std::lround(double(height) * MaxStripFrameWidth / width)))};
}

SampledClip sampleClip(ClipReader &reader, const ClipRange &range, int wantedHeight)
{
    SampledClip clip;
    clip.typeName = reader.typeName();
    clip.sourceWidth = reader.width();
    clip.sourceHeight = reader.height();
    clip.clipSeconds = reader.seconds();
    clip.hasSound = reader.hasSound();
    const std::pair<int, int> size =
        clipFrameSize(clip.sourceWidth, clip.sourceHeight, wantedHeight);
    const int width = size.first, height = size.second;
    clip.width = width;
    clip.height = height;

    // The negated test also refuses a NaN start.
    if (!(range.start >= 0) || !std::isfinite(range.start))
        throw ClipError("The start must be a time of 0 seconds or more.");
    if (range.duration && !(*range.duration > 0 && std::isfinite(*range.duration)))
        throw ClipError("The length must be more than 0 seconds.");
    // A clip of unknown length (0 s) skips this test, and a start past its end is found only when
    // no frame comes.
    if (clip.clipSeconds > 0 && range.start >= clip.clipSeconds)
        throw ClipError("The clip lasts " + secondsText(clip.clipSeconds) + ": a start of "
                        + secondsText(range.start) + " lies past its end.");

    // The frames a strip can hold at this size; more is refused before
    // decoding when the clip says how long it is.
    const std::uint64_t framePixels = std::uint64_t(width) * std::uint64_t(height);
    // The most frames of this size a strip's MaxPicturePixels can hold, at least 1.
    const std::size_t most =
        std::size_t(std::max<std::uint64_t>(1, MaxPicturePixels / framePixels));
    const double rangeEnd =
        range.duration ? range.start + *range.duration : std::numeric_limits<double>::infinity();
    // The part ends at the range's end, cut at the clip's length when known; with neither it is
    // infinite.
    const double knownEnd = clip.clipSeconds > 0 ? std::min(rangeEnd, clip.clipSeconds) : rangeEnd;
    // Times are compared a microsecond early: a frame at 0.6 s is the one
    // shown at 3 x 0.2 s, whatever the rounding of either.
    constexpr double Slack = 1e-6;
    const auto sampleTime = [&](std::size_t k) {
        return range.start + double(k) * ClipSampleSeconds;
    };
    const auto tooLong = [&](double seconds) {
        return ClipError("The part taken lasts " + secondsText(seconds) + ": a strip holds at most "
                             + std::to_string(most) + " frames of " + std::to_string(width) + " x "
                             + std::to_string(height) + " pixels, "
                             + secondsText(double(most) * ClipSampleSeconds) + " of the clip.",
                         true);
    };
    if (std::isfinite(knownEnd)) {
        const double taken = knownEnd - range.start;
        // If ClipSampleSeconds is 0.2, a part of 1.0 s needs ceil(5 - 1e-6) = 5 frames, even when
        // the division rounds just above 5.
        const auto wanted = std::size_t(std::ceil(taken / ClipSampleSeconds - Slack));
        if (wanted > most)
            throw tooLong(taken);
        clip.frames.reserve(wanted);
    }

    // The loop advances the reader until the current frame still shows at sample time t, then
    // takes its picture; a long frame is taken for several samples, a short one may be skipped.
    reader.seek(range.start);
    bool shown = false;
    for (std::size_t k = 0;;) {
        const double t = sampleTime(k);
        if (t >= rangeEnd - Slack)
            break;
        // The first pass has no frame yet, and a frame ending at or before t is left behind.
        if (!shown || t + Slack >= reader.frameEnd()) {
            if (!reader.next())
                break;
            shown = true;
            continue;
        }
        // For a clip of unknown length the frame limit is met here, during decoding, rather than
        // before it.
        if (clip.frames.size() == most)
            throw tooLong(range.duration ? *range.duration : t - range.start);
        clip.frames.push_back(reader.picture(width, height));
        ++k;
    }
    // No frame means the start lay past the clip's end, or the clip had none.
    if (clip.frames.empty()) {
        if (range.start > 0)
            throw ClipError("The clip ends before a start of " + secondsText(range.start) + ".");
        throw ClipError("The clip holds no frame.");
    }
    return clip;
}

// ---- sound --------------------------------------------------------------

namespace {

struct FfmpegSound final : ClipSound {
    FfmpegFile file;
    int index = -1;
    std::unique_ptr<StreamDecoder> decoder;
    AVFrame *frame = nullptr;
    SwrContext *resampler = nullptr;
    int rate = 0, count = 0;
    // Interleaved float samples, all channels of one sample time together; pendingAt counts the
    // values already handed out.
    std::vector<float> pending; // converted and not yet handed out
    std::size_t pendingAt = 0;
    bool ended = false;

    FfmpegSound(const std::string &path, ClipType type)
        : file(path, type)
    {
        index = file.stream(AVMEDIA_TYPE_AUDIO);
        if (index < 0)
            throw ClipError("The clip holds no sound.");
        decoder = std::make_unique<StreamDecoder>(file, index);
        AVCodecContext *codec = decoder->codec();
        rate = codec->sample_rate;
        count = codec->ch_layout.nb_channels;
        if (rate < 1 || count < 1)
            throw ClipError("The clip's sound is damaged: it has no sample rate or channels.");
        frame = av_frame_alloc();
        if (!frame)
            throw MimeError(ErrOutOfMemory);
    }
    ~FfmpegSound() override
    {
        swr_free(&resampler);
        av_frame_free(&frame);
    }
    FfmpegSound(const FfmpegSound &) = delete;
    FfmpegSound &operator=(const FfmpegSound &) = delete;

    int sampleRate() const override { return rate; }
    int channels() const override { return count; }
    // The stream's duration is rescaled into sample frames: 1 s at 44100 Hz gives 44100; otherwise
    // the file's length is used, and -1 when neither is known.
    std::int64_t declaredFrames() const override
    {
        const AVStream *stream = file.context()->streams[index];
        if (stream->duration > 0)
            return av_rescale_q(stream->duration, stream->time_base, AVRational{1, rate});
        const double seconds = file.seconds();
        return seconds > 0 ? std::int64_t(seconds * rate) : -1;
    }
    std::string encodingName() const override
    {
        const AVCodecDescriptor *codec = avcodec_descriptor_get(decoder->codec()->codec_id);
        // FFmpeg's long codec name, else its short one, else "sound".
        return codec ? codec->long_name ? codec->long_name : codec->name : "sound";
    }

    // Decodes one frame into `pending` as interleaved floats.
    bool decodeMore()
    {
        // Once the decoder ends, every later call returns false at once.
        if (ended || !decoder->decode(frame)) {
            ended = true;
            return false;
        }
        // The resampler is set up from the first frame, so every later frame must keep its channel
        // count and rate.
        if (frame->ch_layout.nb_channels != count || frame->sample_rate != rate)
            throw ClipError("The clip's sound changes its layout midway.");
        if (!resampler) {
            // Channels and rate stay as they are; only the sample format changes, to packed float.
            const int made = swr_alloc_set_opts2(&resampler, &frame->ch_layout, AV_SAMPLE_FMT_FLT,
                                                 rate, &frame->ch_layout,
                                                 AVSampleFormat(frame->format), rate, 0, nullptr);
            if (made < 0 || swr_init(resampler) < 0)
                throw ClipError("The clip's sound is in a form that can't be converted here.");
        }
        // Room for the whole frame; the count actually converted then trims it.
        pending.assign(std::size_t(frame->nb_samples) * std::size_t(count), 0.0F);
        std::uint8_t *out[1] = {reinterpret_cast<std::uint8_t *>(pending.data())};
        const int converted =
            swr_convert(resampler, out, frame->nb_samples,
                        const_cast<const std::uint8_t **>(frame->extended_data), frame->nb_samples);
        if (converted < 0)
            damaged(converted);
        pending.resize(std::size_t(converted) * std::size_t(count));
        pendingAt = 0;
        return true;
    }

    // Appends up to maxFrames sample frames (one value per channel each) to `out` and returns how
    // many; leftovers wait in `pending` for the next call, and 0 means the sound has ended.
    std::size_t read(std::vector<float> &out, std::size_t maxFrames) override
    {
        std::size_t done = 0;
        while (done < maxFrames) {
            if (pendingAt >= pending.size() && !decodeMore())
                break;
            const std::size_t frames =
                std::min(maxFrames - done, (pending.size() - pendingAt) / std::size_t(count));
            const auto from = pending.begin() + std::ptrdiff_t(pendingAt);
            out.insert(out.end(), from, from + std::ptrdiff_t(frames * std::size_t(count)));
            pendingAt += frames * std::size_t(count);
            done += frames;
        }
        return done;
    }
};

} // namespace

std::unique_ptr<ClipSound> ClipSound::open(const std::string &path)
{
    const ClipType type = clipTypeOfFile(path);
    // Only video files have their sound taken; GIFs, WebPs and animated PNGs are refused.
    if (type != ClipType::IsoMedia && type != ClipType::Matroska && type != ClipType::Avi)
        throw ClipError("Only a video file's sound can be taken.");
    return std::make_unique<FfmpegSound>(path, type);
}

} // namespace mimecraft
