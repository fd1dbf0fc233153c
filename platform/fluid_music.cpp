// SPDX-License-Identifier: GPL-3.0-or-later
// The About box's music: a MIDI file played by FluidSynth with a General MIDI
// soundfont from the system's packages, through PulseAudio.
//
// Everything is made when a file is opened and given back when its device is
// deleted ("close"): the soundfont, the synthesizer and the audio stream. The
// soundfont's samples are loaded only for the instruments the music selects
// (dynamic sample loading), so a small part of a large soundfont is read.
// Before FluidSynth is asked for a PulseAudio stream, a connection to the
// sound server is tried with a short deadline, so that a missing or stuck
// server fails at once instead of holding the window up.
#include <chrono>
#include <mutex>

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <fluidsynth.h>
#include <pulse/context.h>
#include <pulse/mainloop.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/media_control.h"

namespace mimecraft {

namespace {

// How long the sound server may take to accept a connection.
constexpr std::chrono::milliseconds ServerDeadline{1500};

// True when a PulseAudio server accepts a connection within the deadline
// (never starting one of its own).
bool soundServerAnswers()
{
    pa_mainloop *loop = pa_mainloop_new();
    if (!loop)
        return false;
    pa_context *context = pa_context_new(pa_mainloop_get_api(loop), "mimecraft");
    bool ready = false;
    if (context && pa_context_connect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) >= 0) {
        const auto deadline = std::chrono::steady_clock::now() + ServerDeadline;
        for (;;) {
            const pa_context_state_t state = pa_context_get_state(context);
            if (state == PA_CONTEXT_READY) {
                ready = true;
                break;
            }
            if (!PA_CONTEXT_IS_GOOD(state))
                break;
            const auto left = std::chrono::duration_cast<std::chrono::microseconds>(
                deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                break;
            if (pa_mainloop_prepare(loop, int(left.count())) < 0 || pa_mainloop_poll(loop) < 0
                || pa_mainloop_dispatch(loop) < 0)
                break;
        }
        pa_context_disconnect(context);
    }
    if (context)
        pa_context_unref(context);
    pa_mainloop_free(loop);
    return ready;
}

// MIDI files are small; anything larger is not the music.
constexpr qint64 MaxMidiBytes = 8 << 20;

quint32 be32(const QByteArray &b, qsizetype at)
{
    return quint32(quint8(b[at])) << 24 | quint32(quint8(b[at + 1])) << 16
           | quint32(quint8(b[at + 2])) << 8 | quint32(quint8(b[at + 3]));
}

// A standard MIDI file as far as the player needs: a header chunk of at
// least six bytes with a track count and a time division, and a track chunk
// that lies whole inside the file. (The player reads the file only once it
// plays; an unusable one would fail silently then.)
bool isMidiFile(const QByteArray &b)
{
    if (b.size() < 14 || !b.startsWith("MThd"))
        return false;
    const quint32 headerLength = be32(b, 4);
    if (headerLength < 6 || headerLength > quint32(b.size() - 8))
        return false;
    const int tracks = quint8(b[10]) << 8 | quint8(b[11]);
    const int division = quint8(b[12]) << 8 | quint8(b[13]);
    if (tracks == 0 || division == 0)
        return false;
    qsizetype at = 8 + qsizetype(headerLength);
    while (b.size() - at >= 8) {
        const quint32 length = be32(b, at + 4);
        if (length > quint32(b.size() - at - 8))
            return false;
        if (b.mid(at, 4) == "MTrk")
            return true;
        at += 8 + qsizetype(length);
    }
    return false;
}

// FluidSynth reports its troubles on stderr; here every failure is an error
// number instead.
void quietFluidSynth()
{
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
            fluid_set_log_function(level, nullptr, nullptr);
    });
}

class FluidMusic final : public MusicDevice {
public:
    ~FluidMusic() override
    {
        // The audio stream first: it drives the player from its own thread.
        if (driver_)
            delete_fluid_audio_driver(driver_);
        if (player_)
            delete_fluid_player(player_);
        if (synth_)
            delete_fluid_synth(synth_);
        if (settings_)
            delete_fluid_settings(settings_);
#if defined(__GLIBC__)
        // The soundfont's samples were many small blocks: hand the freed
        // memory back to the system now rather than keep it for later.
        malloc_trim(0);
#endif
    }

    int open(const QString &path)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.size() > MaxMidiBytes)
            return mediaerror::InvalidFile;
        const QByteArray music = file.read(MaxMidiBytes);
        if (!isMidiFile(music))
            return mediaerror::InvalidFile;
        QString soundFont;
        for (const QString &candidate : soundFontPaths()) {
            if (QFileInfo(candidate).isFile()) {
                soundFont = candidate;
                break;
            }
        }
        if (soundFont.isEmpty() || !soundServerAnswers())
            return mediaerror::NoPlayback;

        settings_ = new_fluid_settings();
        if (!settings_)
            return mediaerror::NoPlayback;
        fluid_settings_setstr(settings_, "audio.driver", "pulseaudio");
        fluid_settings_setint(settings_, "synth.dynamic-sample-loading", 1);
        // Louder than FluidSynth's cautious default: the tune's loudest
        // chord stays well below full scale.
        fluid_settings_setnum(settings_, "synth.gain", 0.8);
        synth_ = new_fluid_synth(settings_);
        if (!synth_)
            return mediaerror::NoPlayback;
        if (fluid_synth_sfload(synth_, QFile::encodeName(soundFont).constData(), 1) == FLUID_FAILED)
            return mediaerror::NoPlayback;
        player_ = new_fluid_player(synth_);
        // The player keeps its own copy of the bytes.
        if (!player_
            || fluid_player_add_mem(player_, music.constData(), std::size_t(music.size()))
                   != FLUID_OK)
            return mediaerror::InvalidFile;
        driver_ = new_fluid_audio_driver(settings_, synth_);
        if (!driver_)
            return mediaerror::NoPlayback;
        return 0;
    }

    int play() override
    {
        if (fluid_player_get_status(player_) == FLUID_PLAYER_PLAYING)
            return 0;
        fluid_synth_reverb_on(synth_, -1, 1);
        fluid_synth_chorus_on(synth_, -1, 1);
        return fluid_player_play(player_) == FLUID_OK ? 0 : mediaerror::NoPlayback;
    }

    void stop() override
    {
        fluid_player_stop(player_);
        // Silence now: the notes still sounding end at once rather than after
        // their release, and so does the echo of the room.
        fluid_synth_all_sounds_off(synth_, -1);
        fluid_synth_reverb_on(synth_, -1, 0);
        fluid_synth_chorus_on(synth_, -1, 0);
    }

    bool playing() override
    {
        return fluid_player_get_status(player_) == FLUID_PLAYER_PLAYING;
    }

private:
    fluid_settings_t *settings_ = nullptr;
    fluid_synth_t *synth_ = nullptr;
    fluid_player_t *player_ = nullptr;
    fluid_audio_driver_t *driver_ = nullptr;
};

} // namespace

QStringList soundFontPaths()
{
    return {
        QStringLiteral("/usr/share/sounds/sf2/TimGM6mb.sf2"),
        QStringLiteral("/usr/share/sounds/sf2/default-GM.sf2"),
        QStringLiteral("/usr/share/sounds/sf2/FluidR3_GM.sf2"),
        QStringLiteral("/usr/share/soundfonts/default.sf2"),
        QStringLiteral("/usr/share/soundfonts/FluidR3_GM.sf2"),
    };
}

std::unique_ptr<MusicDevice> openFluidSynthMusic(const QString &path, int *error)
{
    quietFluidSynth();
    auto music = std::make_unique<FluidMusic>();
    const int result = music->open(path);
    if (result != 0) {
        if (error)
            *error = result;
        return nullptr;
    }
    return music;
}

} // namespace mimecraft
