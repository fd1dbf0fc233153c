// SPDX-License-Identifier: GPL-3.0-or-later
// Sound playback through PulseAudio's simple API.
//
// Each sound gets its own playback stream on the worker thread: its samples
// are written, then the stream is drained, which returns once the last sample
// has been played. The stream buffers a quarter of a second ahead, enough to
// ride out a busy machine, and starts when that buffer is full or the drain
// begins, so every sample is played. A cut flushes the stream from the
// cutting thread (the simple API serialises its calls on its own main loop),
// which silences it at once and ends a write or drain in progress.
#include <algorithm>
#include <chrono>

#include <QFile>

#include <pulse/error.h>
#include <pulse/simple.h>

#include "platform/qt_platform.h"

namespace mimecraft {

namespace {

using Clock = std::chrono::steady_clock;

// The stream's buffer ahead of playback, and the piece written at a time (a
// cut is noticed between pieces).
constexpr pa_usec_t BufferUs = 250'000;
constexpr pa_usec_t PieceUs = 50'000;

} // namespace

PulseSoundService::PulseSoundService() = default;

PulseSoundService::~PulseSoundService()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        pending_.reset();
        cutLocked();
    }
    changed_.notify_all();
    if (worker_.joinable())
        worker_.join();
}

void PulseSoundService::playWav(const QByteArray &wavImage, bool wait)
{
    const std::optional<WavSound> sound = decodeWav(wavImage);

    std::unique_lock lock(mutex_);
    // Every new sound ends the one still playing, even one that can't be
    // played itself.
    pending_.reset();
    cutLocked();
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

    // A server that is slow to confirm the end doesn't hold the caller up for
    // long; the sound goes on until it ends or the next one cuts it.
    const auto deadline =
        Clock::now() + std::chrono::milliseconds(sound->durationMs() + WaitMarginMs);
    changed_.wait_until(lock, deadline, [&] { return finishedId_ >= id; });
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
        pending_.reset();
        cutLocked();
    }
    changed_.notify_all();
}

void PulseSoundService::cutLocked()
{
    cut_ = true;
    if (active_) {
        int error = 0;
        pa_simple_flush(active_, &error);
    }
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

    pa_buffer_attr attr{};
    attr.maxlength = std::uint32_t(-1);
    attr.tlength = std::uint32_t(pa_usec_to_bytes(BufferUs, &spec));
    attr.prebuf = std::uint32_t(-1); // start when the buffer is full (or at the drain)
    attr.minreq = std::uint32_t(-1);
    attr.fragsize = std::uint32_t(-1);

    int error = 0;
    pa_simple *stream = pa_simple_new(nullptr, "Mimecraft", PA_STREAM_PLAYBACK, nullptr, "Sound",
                                      &spec, nullptr, &attr, &error);
    if (!stream)
        return false; // no sound server: nothing is heard, nothing reported

    {
        std::lock_guard lock(mutex_);
        if (cut_ || quit_) {
            pa_simple_free(stream);
            return false;
        }
        active_ = stream;
    }

    const std::size_t frameBytes = std::size_t(sound.frameBytes());
    const std::size_t piece =
        std::max(frameBytes, pa_usec_to_bytes(PieceUs, &spec) / frameBytes * frameBytes);
    const char *data = sound.samples();
    const std::size_t total = std::size_t(sound.dataLength);
    bool ok = true;
    for (std::size_t done = 0; ok && done < total && !cutRequested(); done += piece)
        ok = pa_simple_write(stream, data + done, std::min(piece, total - done), &error) >= 0;
    if (ok && !cutRequested())
        ok = pa_simple_drain(stream, &error) >= 0;

    bool cut;
    {
        std::lock_guard lock(mutex_);
        active_ = nullptr;
        cut = cut_ || quit_;
    }
    if (cut || !ok)
        pa_simple_flush(stream, &error);
    pa_simple_free(stream);
    return ok && !cut;
}

} // namespace mimecraft
