// SPDX-License-Identifier: GPL-3.0-or-later
// SoundReader: a plain PCM WAV through our own reader, any other sound over
// libsndfile: a file through its descriptor (so a failure to open carries the
// system's error, and a pipe is never waited on), an image in memory through
// libsndfile's virtual I/O with every read bounded by the bytes that are there.
// libsndfile is loaded only for the sounds our reader leaves to it.
#include "media/sound_reader.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <optional>

#include "gesture/files.h"
#include "gesture/posix_file.h"
#include "media/clip_reader.h"
#include "media/pcm_wav_reader.h"
#include "media/sndfile_calls.h"

namespace mimecraft {

namespace {

// The bytes of an image and the reading position, for the virtual I/O.
struct MemoryFile {
    std::span<const std::uint8_t> bytes;
    sf_count_t position = 0;
};

sf_count_t memoryLength(void *user)
{
    return sf_count_t(static_cast<MemoryFile *>(user)->bytes.size());
}

sf_count_t memorySeek(sf_count_t offset, int whence, void *user)
{
    auto *file = static_cast<MemoryFile *>(user);
    const sf_count_t size = sf_count_t(file->bytes.size());
    sf_count_t base = 0;
    switch (whence) {
    case SEEK_SET: base = 0; break;
    case SEEK_CUR: base = file->position; break;
    case SEEK_END: base = size; break;
    default: return -1;
    }
    if (offset < -base)
        return -1;
    // A position past the end reads nothing, as in a file.
    file->position = offset > size - base ? size : base + offset;
    return file->position;
}

sf_count_t memoryRead(void *ptr, sf_count_t count, void *user)
{
    auto *file = static_cast<MemoryFile *>(user);
    const sf_count_t size = sf_count_t(file->bytes.size());
    if (count <= 0 || file->position >= size)
        return 0;
    const sf_count_t n = std::min(count, size - file->position);
    std::memcpy(ptr, file->bytes.data() + file->position, std::size_t(n));
    file->position += n;
    return n;
}

sf_count_t memoryWrite(const void *, sf_count_t, void *)
{
    return 0; // read only
}

sf_count_t memoryTell(void *user)
{
    return static_cast<MemoryFile *>(user)->position;
}

// A WAV whose LIST chunk libsndfile would read for ever is refused in its
// own words for a damaged list.
constexpr const char *MalformedList = "Error in WAV file. Malformed LIST chunk.";

// Frames read from libsndfile at a time.
constexpr std::size_t BlockFrames = 4096;

} // namespace

SoundFormatError::SoundFormatError(const std::string &reason, const std::string &path)
    : MimeError(ErrInvalidArgument, "Not a sound that can be read (" + reason + ")", path)
{}

struct SoundReader::State {
    posix::FileHandle input; // the file's descriptor, closed after libsndfile lets go
    SNDFILE *file = nullptr;
    SF_INFO info{};
    std::unique_ptr<MemoryFile> memory; // for an image in memory
    SF_VIRTUAL_IO io{};
    std::vector<float> floats; // one block, interleaved
    // A plain PCM WAV, read by our own reader instead.
    std::optional<PcmWavReader> wav;
    // A video file's sound track, read through the clip reader instead.
    std::unique_ptr<ClipSound> clip;
    std::vector<float> clipFloats;

    // Reads up to `frames` frames into `into` as interleaved floats.
    sf_count_t readFloats(float *into, sf_count_t frames)
    {
        if (wav)
            return sf_count_t(wav->readFloats(into, std::size_t(frames)));
        if (!clip)
            return sf_readf_float(file, into, frames);
        clipFloats.clear();
        const std::size_t got = clip->read(clipFloats, std::size_t(frames));
        std::copy(clipFloats.begin(), clipFloats.end(), into);
        return sf_count_t(got);
    }

    ~State()
    {
        if (file)
            sf_close(file);
    }

    // Checks the layout libsndfile found; throws SoundFormatError.
    void checkLayout(const std::string &path) const
    {
        if (info.channels < 1 || info.channels > MaxSoundChannels)
            throw SoundFormatError(std::to_string(info.channels) + " channels", path);
        if (info.samplerate < 1 || info.samplerate > MaxSoundRate)
            throw SoundFormatError("a sample rate of " + std::to_string(info.samplerate) + " Hz",
                                   path);
    }

    // Takes the plain PCM WAV our reader found, with what libsndfile would
    // have told of it.
    void takeWav(PcmWavReader reader)
    {
        const PcmWavLayout &layout = reader.layout();
        info.samplerate = layout.sampleRate;
        info.channels = layout.channels;
        info.frames = layout.frames;
        static constexpr int Encodings[] = {SF_FORMAT_PCM_U8, SF_FORMAT_PCM_16, SF_FORMAT_PCM_24,
                                            SF_FORMAT_PCM_32};
        info.format = (layout.extensible ? SF_FORMAT_WAVEX : SF_FORMAT_WAV)
                      | Encodings[layout.bytesPerSample - 1];
        wav = std::move(reader);
    }

    void prepare()
    {
        // Samples beyond full scale are clipped rather than wrapped.
        sf_command(file, SFC_SET_CLIPPING, nullptr, SF_TRUE);
    }
};

SoundReader::SoundReader(std::unique_ptr<State> state)
    : state_(std::move(state))
{}

SoundReader::SoundReader(SoundReader &&) noexcept = default;
SoundReader &SoundReader::operator=(SoundReader &&) noexcept = default;
SoundReader::~SoundReader() = default;

SoundReader SoundReader::openFile(const std::string &path)
{
    // Opened without waiting on a pipe, and refused unless a regular file,
    // before libsndfile sees it; the descriptor stays ours to close.
    posix::FileHandle input = openInputFile(path);
    auto state = std::make_unique<State>();
    // Our reader keeps the descriptor where the state holds it.
    state->input = std::move(input);
    if (auto wav = PcmWavReader::open(state->input)) {
        state->takeWav(std::move(*wav));
        return SoundReader(std::move(state));
    }
    if (PcmWavReader::trapsLibsndfile(state->input))
        throw SoundFormatError(MalformedList, path);
    input = std::move(state->input);
    state->file = sf_open_fd(input.get(), SFM_READ, &state->info, SF_FALSE);
    if (!state->file) {
        const std::string reason = sf_strerror(nullptr);
        input = posix::FileHandle();
        // A video file's sound track: libsndfile reads no video files.
        const ClipType type = clipTypeOfFile(path);
        if (type == ClipType::IsoMedia || type == ClipType::Matroska || type == ClipType::Avi) {
            state->clip = ClipSound::open(path);
            state->info.samplerate = state->clip->sampleRate();
            state->info.channels = state->clip->channels();
            state->checkLayout(path);
            return SoundReader(std::move(state));
        }
        throw SoundFormatError(reason, path);
    }
    state->input = std::move(input);
    state->checkLayout(path);
    state->prepare();
    return SoundReader(std::move(state));
}

SoundReader SoundReader::openImage(std::span<const std::uint8_t> bytes)
{
    auto state = std::make_unique<State>();
    if (auto wav = PcmWavReader::open(bytes)) {
        state->takeWav(std::move(*wav));
        return SoundReader(std::move(state));
    }
    if (PcmWavReader::trapsLibsndfile(bytes))
        throw SoundFormatError(MalformedList);
    state->memory = std::make_unique<MemoryFile>();
    state->memory->bytes = bytes;
    state->io = {memoryLength, memorySeek, memoryRead, memoryWrite, memoryTell};
    state->file = sf_open_virtual(&state->io, SFM_READ, &state->info, state->memory.get());
    if (!state->file)
        throw SoundFormatError(sf_strerror(nullptr));
    state->checkLayout({});
    state->prepare();
    return SoundReader(std::move(state));
}

int SoundReader::sampleRate() const
{
    return state_->info.samplerate;
}

int SoundReader::channels() const
{
    return state_->info.channels;
}

std::int64_t SoundReader::declaredFrames() const
{
    if (state_->clip)
        return state_->clip->declaredFrames();
    const sf_count_t frames = state_->info.frames;
    // libsndfile says "unknown" with the largest count it has.
    if (frames < 0 || frames >= SF_COUNT_MAX / 2)
        return -1;
    return frames;
}

bool SoundReader::isWav() const
{
    const int type = state_->info.format & SF_FORMAT_TYPEMASK;
    return type == SF_FORMAT_WAV || type == SF_FORMAT_WAVEX;
}

std::string SoundReader::encodingName() const
{
    if (state_->clip)
        return state_->clip->encodingName();
    switch (state_->info.format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8: return "8-bit PCM";
    case SF_FORMAT_PCM_16: return "16-bit PCM";
    case SF_FORMAT_PCM_24: return "24-bit PCM";
    case SF_FORMAT_PCM_32: return "32-bit PCM";
    case SF_FORMAT_FLOAT: return "32-bit float";
    case SF_FORMAT_DOUBLE: return "64-bit float";
    case SF_FORMAT_ULAW: return "mu-law";
    case SF_FORMAT_ALAW: return "A-law";
    case SF_FORMAT_IMA_ADPCM: return "IMA ADPCM";
    case SF_FORMAT_MS_ADPCM: return "MS ADPCM";
    case SF_FORMAT_GSM610: return "GSM 6.10";
    case SF_FORMAT_VORBIS: return "Vorbis";
    case SF_FORMAT_OPUS: return "Opus";
    case SF_FORMAT_MPEG_LAYER_I: return "MPEG layer I";
    case SF_FORMAT_MPEG_LAYER_II: return "MPEG layer II";
    case SF_FORMAT_MPEG_LAYER_III: return "MP3";
    default: break;
    }
    if ((state_->info.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_FLAC)
        return "FLAC";
    return "encoded";
}

bool SoundReader::skipTo(std::int64_t frame)
{
    if (frame <= 0)
        return true;
    if (state_->wav) {
        if (state_->wav->seek(frame))
            return true;
        // Past the end: read to it, as below.
        state_->wav->seek(state_->info.frames);
        return false;
    }
    if (state_->clip)
        return readUpTo(frame);
    // libsndfile's seek in an MP3 lands on silence for the decoder's start-up
    // (some 60 ms); reading up to the frame keeps the piece whole.
    const bool seekable = (state_->info.format & SF_FORMAT_TYPEMASK) != SF_FORMAT_MPEG;
    if (seekable && sf_seek(state_->file, frame, SEEK_SET) == frame)
        return true;
    // Not seekable (or not exactly): read up to it from the start.
    if (sf_seek(state_->file, 0, SEEK_SET) != 0)
        return false;
    return readUpTo(frame);
}

bool SoundReader::readUpTo(std::int64_t frame)
{
    std::int64_t left = frame;
    std::vector<float> drop;
    while (left > 0) {
        drop.clear();
        const std::size_t n = readMono(drop, std::size_t(std::min<std::int64_t>(left, 1 << 20)));
        if (n == 0)
            return false;
        left -= std::int64_t(n);
    }
    return true;
}

std::size_t SoundReader::readMono(std::vector<float> &out, std::size_t maxFrames)
{
    State &s = *state_;
    const std::size_t channels = std::size_t(s.info.channels);
    s.floats.resize(BlockFrames * channels);
    std::size_t total = 0;
    while (total < maxFrames) {
        const std::size_t want = std::min(BlockFrames, maxFrames - total);
        const sf_count_t got = s.readFloats(s.floats.data(), sf_count_t(want));
        if (got <= 0)
            break;
        const float scale = 1.0f / float(channels);
        const std::size_t frames = std::size_t(got);
        const std::size_t at = out.size();
        out.resize(at + frames);
        float *mono = out.data() + at;
        const float *in = s.floats.data();
        if (channels == 1) {
            for (std::size_t f = 0; f < frames; ++f)
                mono[f] = 0.0f + in[f];
        } else if (channels == 2) {
            // The commonest case on its own, so that it runs frames side by
            // side; each frame's sum is the same as below.
            for (std::size_t f = 0; f < frames; ++f)
                mono[f] = (0.0f + in[2 * f] + in[2 * f + 1]) * scale;
        } else {
            for (std::size_t f = 0; f < frames; ++f) {
                float sum = 0;
                const float *frame = in + f * channels;
                for (std::size_t c = 0; c < channels; ++c)
                    sum += frame[c];
                mono[f] = sum * scale;
            }
        }
        total += std::size_t(got);
    }
    return total;
}

std::size_t SoundReader::readInterleaved16(std::vector<std::int16_t> &out, std::size_t maxFrames)
{
    // Read as floats (every encoding at its own level, -1..1 for full scale)
    // and scaled here: libsndfile's own reading of floating-point samples as
    // integers either drops them to near silence or scales them to the
    // file's loudest sample.
    State &s = *state_;
    const std::size_t channels = std::size_t(s.info.channels);
    s.floats.resize(BlockFrames * channels);
    std::size_t total = 0;
    while (total < maxFrames) {
        const std::size_t want = std::min(BlockFrames, maxFrames - total);
        const sf_count_t got = s.readFloats(s.floats.data(), sf_count_t(want));
        if (got <= 0)
            break;
        const std::size_t n = std::size_t(got) * channels;
        for (std::size_t i = 0; i < n; ++i)
            out.push_back(std::int16_t(
                std::clamp(std::lround(double(s.floats[i]) * 32768.0), -32768L, 32767L)));
        total += std::size_t(got);
    }
    return total;
}

} // namespace mimecraft
