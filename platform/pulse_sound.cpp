// Sound playback through PulseAudio's simple API.
//
// Each sound gets its own playback stream on the worker thread. The samples
// are written in small pieces so that a cut is noticed quickly; once all are
// written the worker watches the stream's latency until little is left and
// then drains the stream, which returns when the last sample has been played.
// A cut flushes the stream, which silences it at once.
#include <algorithm>
#include <chrono>

#include <QFile>

#include <pulse/error.h>
#include <pulse/simple.h>

#include "platform/qt_platform.h"

namespace mimecraft {

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Playback buffer the stream asks the server for, and the piece written at a
// time: small enough that a cut takes effect within a few tens of ms.
constexpr pa_usec_t TargetLatencyUs = 100'000;
constexpr pa_usec_t PieceUs = 20'000;
// Below this much outstanding audio the worker just drains.
constexpr pa_usec_t DrainBelowUs = 25'000;

// Frees a stream, silencing whatever it still holds when asked to.
void closeStream(pa_simple *stream, bool flush)
{
    int error = 0;
    if (flush)
        pa_simple_flush(stream, &error);
    pa_simple_free(stream);
}

} // namespace

PulseSoundService::PulseSoundService() = default;

PulseSoundService::~PulseSoundService()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        cut_ = true;
        pending_.reset();
    }
    changed_.notify_all();
    if (worker_.joinable())
        worker_.join();
}

void PulseSoundService::playWav(const QByteArray &wavImage, bool wait)
{
    const std::optional<WavSound> sound = parseWav(wavImage);

    std::unique_lock lock(mutex_);
    // Every new sound ends the one still playing, even one that can't be
    // played itself.
    cut_ = true;
    pending_.reset();
    if (!sound || sound->dataLength == 0 || quit_) {
        lock.unlock();
        changed_.notify_all();
        return;
    }
    if (!worker_.joinable())
        worker_ = std::thread(&PulseSoundService::run, this);

    const std::uint64_t id = ++lastId_;
    pending_ = Job{*sound, id};
    changed_.notify_all();
    if (!wait)
        return;

    const auto deadline = Clock::now() + std::chrono::milliseconds(sound->durationMs() + WaitMarginMs);
    if (!changed_.wait_until(lock, deadline, [&] { return finishedId_ >= id; })) {
        // Not over in time (a stalled sound server): don't leave it playing
        // behind the caller's back.
        if (pending_ && pending_->id == id)
            pending_.reset();
        cut_ = true;
        changed_.notify_all();
    }
}

void PulseSoundService::playWavFile(const QString &path, bool wait)
{
    QByteArray bytes;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    playWav(bytes, wait);
}

void PulseSoundService::stop()
{
    {
        std::lock_guard lock(mutex_);
        cut_ = true;
        pending_.reset();
    }
    changed_.notify_all();
}

bool PulseSoundService::cutRequested()
{
    std::lock_guard lock(mutex_);
    return cut_ || quit_;
}

void PulseSoundService::run()
{
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return quit_ || pending_.has_value(); });
            if (quit_)
                return;
            job = std::move(*pending_);
            pending_.reset();
            cut_ = false;
        }
        playJob(job);
        {
            std::lock_guard lock(mutex_);
            finishedId_ = std::max(finishedId_, job.id);
        }
        changed_.notify_all();
    }
}

bool PulseSoundService::playJob(const Job &job)
{
    const WavSound &sound = job.sound;
    pa_sample_spec spec{};
    spec.format = sound.bitsPerSample == 8 ? PA_SAMPLE_U8 : PA_SAMPLE_S16LE;
    spec.rate = std::uint32_t(sound.sampleRate);
    spec.channels = std::uint8_t(sound.channels);
    if (!pa_sample_spec_valid(&spec))
        return false;

    const std::uint32_t frameBytes = std::uint32_t(sound.frameBytes());
    pa_buffer_attr attr{};
    attr.maxlength = std::uint32_t(-1);
    attr.tlength = std::uint32_t(pa_usec_to_bytes(TargetLatencyUs, &spec));
    // Start as soon as there is anything to play: short sounds don't wait for
    // a full buffer.
    attr.prebuf = frameBytes;
    attr.minreq = std::uint32_t(-1);
    attr.fragsize = std::uint32_t(-1);

    int error = 0;
    pa_simple *stream = pa_simple_new(nullptr, "Mimecraft", PA_STREAM_PLAYBACK, nullptr, "Sound",
                                      &spec, nullptr, &attr, &error);
    if (!stream)
        return false; // no sound server: nothing is heard, nothing reported

    const std::size_t piece = std::max<std::size_t>(
        frameBytes, pa_usec_to_bytes(PieceUs, &spec) / frameBytes * frameBytes);
    const char *data = sound.samples();
    const std::size_t total = std::size_t(sound.dataLength);
    for (std::size_t done = 0; done < total;) {
        if (cutRequested()) {
            closeStream(stream, true);
            return false;
        }
        const std::size_t n = std::min(piece, total - done);
        if (pa_simple_write(stream, data + done, n, &error) < 0) {
            closeStream(stream, true);
            return false;
        }
        done += n;
    }

    // Wait for the buffered audio to play out, noticing a cut meanwhile. The
    // watch is bounded in case the latency stops moving.
    pa_usec_t latency = pa_simple_get_latency(stream, &error);
    const auto watchUntil = Clock::now() + std::chrono::microseconds(
                                               latency == pa_usec_t(-1) ? 0 : latency)
                            + 500ms;
    while (latency != pa_usec_t(-1) && latency > DrainBelowUs && Clock::now() < watchUntil) {
        {
            std::unique_lock lock(mutex_);
            const auto nap = std::chrono::microseconds(std::min<pa_usec_t>(latency - DrainBelowUs, 10'000));
            changed_.wait_for(lock, nap, [&] { return cut_ || quit_; });
            if (cut_ || quit_) {
                lock.unlock();
                closeStream(stream, true);
                return false;
            }
        }
        latency = pa_simple_get_latency(stream, &error);
    }

    const bool drained = pa_simple_drain(stream, &error) >= 0;
    closeStream(stream, false);
    return drained;
}

} // namespace mimecraft
