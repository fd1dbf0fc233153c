// SPDX-License-Identifier: GPL-3.0-or-later
// The embedded media: the exact formats and sizes of the SOUND resources, the
// music played through FluidSynth, the sound and music-file helpers, the
// centring helper and the pictures.
#include <QtTest>

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

#ifdef MIMECRAFT_HAVE_FLUIDSYNTH
#include <fluidsynth.h>
#endif

#include "media-resources/resources.h"
#include "media-resources/stored_picture.h"
#include "platform/platform.h"
#include "tests/support/file_calls.h"

using namespace mimecraft;

namespace {

// Records every sound played, in order.
class RecordingSound : public SoundService {
public:
    // One entry per playWav call: the exact WAV bytes handed over and the wait flag, so a test can
    // compare them with loadResource and with its own row.
    struct Call {
        QByteArray bytes;
        bool wait;
    };
    // Filled in call order, and appended before any throw, so a playback that fails still counts
    // as one call.
    QList<Call> calls;
    // When set, playWav throws after recording the call, which lets a test check that the caller
    // catches the failure itself.
    bool failOnPlay = false;

    void playWav(const QByteArray &wavImage, bool wait) override
    {
        // Recording comes first so playResourceSoundSwallowsPlaybackErrors still sees exactly one
        // call when failOnPlay makes the next line throw.
        calls.append({wavImage, wait});
        if (failOnPlay)
            throw std::runtime_error("no audio device");
    }
    void playWavFile(const QString &, bool) override
    {
        // Any call to the file-based player fails the running test at once, since resources are
        // expected to be played from memory only.
        QFAIL("only in-memory sounds are expected");
    }
    void stop() override {}
};

// Assembles four bytes little-endian, least significant first; each byte goes through quint8 so a
// char above 0x7F does not sign-extend into the upper bits. Example: bytes D0 12 00 00 give 0x12D0
// = 4816, the RIFF size of the 4824-byte chime.
quint32 le32(const QByteArray &b, int at)
{
    return quint32(quint8(b[at])) | quint32(quint8(b[at + 1])) << 8
           | quint32(quint8(b[at + 2])) << 16 | quint32(quint8(b[at + 3])) << 24;
}
// Same as le32 for the 16-bit WAV header fields such as the format tag, channel count and bits per
// sample.
quint16 le16(const QByteArray &b, int at)
{
    return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8);
}
// Big-endian, as in standard MIDI files: bytes 00 00 00 06 give the MThd length 6.
quint32 be32(const QByteArray &b, qsizetype at)
{
    return quint32(quint8(b[at])) << 24 | quint32(quint8(b[at + 1])) << 16
           | quint32(quint8(b[at + 2])) << 8 | quint32(quint8(b[at + 3]));
}
// Big-endian 16-bit read for the MThd fields: format, track count and division.
quint16 be16(const QByteArray &b, qsizetype at)
{
    return quint16(quint8(b[at]) << 8 | quint8(b[at + 1]));
}

// What a standard MIDI file holds, read with bounds checks: any structural
// fault turns into a failed QVERIFY in the caller through `error`.
struct MidiSummary {
    // Stays -1 until a valid MThd header has been read, so a failed read never matches an expected
    // format.
    int format = -1;
    // The count the header claims; chunksFound is what was actually found.
    int trackCount = -1;
    // Ticks per quarter note; seconds() divides by it.
    int division = 0;
    // Counts only MTrk chunks; chunks with any other tag are skipped whole.
    int chunksFound = 0;
    // Turns false if any track lacks its end-of-track meta event or has bytes left after it.
    bool everyTrackEnds = true;
    // The largest absolute tick reached by any track, that is the length of the longest track.
    quint32 lastTick = 0;
    // Tempo changes gathered from all tracks in the order read, not yet sorted by tick.
    std::vector<std::pair<quint32, quint32>> tempos; // tick, microseconds per quarter
    // Note-on events with a velocity above zero only; a note-on with velocity 0 acts as a note-off
    // and is not counted.
    int notesOn = 0;
    // Notes on channel index 9, the tenth channel, which General MIDI uses for drums.
    int drumNotes = 0;
    QSet<int> channelsWithNotes;
    // Program numbers set on every channel except the drum channel.
    QSet<int> programs;
    // Empty on success; otherwise it names the first structural fault, and the other fields hold
    // what was read up to it.
    QString error;

    // Sorts the tempo changes by tick, then adds up each stretch between changes as ticks ×
    // microseconds per quarter / division / 1e6. The stable sort keeps file order among changes at
    // the same tick, so the later one sets the tempo that follows. Example: division 144 at 500000
    // µs per quarter turns 144 ticks into 0.5 s.
    double seconds() const
    {
        auto sorted = tempos;
        std::stable_sort(sorted.begin(), sorted.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        double total = 0;
        quint32 at = 0;
        // 500000 µs per quarter is 120 beats per minute.
        double usPerQuarter = 500000; // the default tempo until the first change
        for (const auto &[tick, us] : sorted) {
            total += double(tick - at) * usPerQuarter / division / 1e6;
            at = tick;
            usPerQuarter = us;
        }
        // The last stretch runs from the final tempo change up to the end of the longest track.
        total += double(lastTick - at) * usPerQuarter / division / 1e6;
        return total;
    }
};

// Walks the chunks that follow the 14-byte header and decodes every MTrk event with bounds checks
// against its own chunk; it returns at the first fault, with error set.
MidiSummary readMidi(const QByteArray &d)
{
    MidiSummary m;
    // A valid header is the tag MThd followed by the length 6, so it takes exactly 14 bytes.
    if (d.size() < 14 || d.left(4) != "MThd" || be32(d, 4) != 6) {
        m.error = "no MThd header";
        return m;
    }
    m.format = be16(d, 8);
    m.trackCount = be16(d, 10);
    m.division = be16(d, 12);
    qsizetype pos = 14;
    while (pos < d.size()) {
        if (pos + 8 > d.size()) {
            m.error = "truncated chunk header";
            return m;
        }
        const QByteArray tag = d.mid(pos, 4);
        const quint32 len = be32(d, pos + 4);
        // One past the chunk's data. Every read inside a track is checked against it, so a bad
        // track can never read into the next chunk.
        const qsizetype end = pos + 8 + qsizetype(len);
        if (end > d.size()) {
            m.error = "chunk runs past the end";
            return m;
        }
        if (tag != "MTrk") {
            pos = end;
            continue;
        }
        ++m.chunksFound;
        qsizetype p = pos + 8;
        // Tick and running status start afresh in each track: every track counts its ticks from 0,
        // and running status does not carry over from the previous chunk.
        quint32 tick = 0;
        int status = 0;
        bool ended = false;
        // Reads a variable-length quantity, 7 bits per byte, most significant group first; a set
        // top bit means another byte follows. Example: 81 00 gives 128. It fails if the chunk ends
        // first or if a fourth byte still has its top bit set.
        auto readVar = [&](quint32 &value) {
            value = 0;
            for (int i = 0; i < 4; ++i) {
                if (p >= end)
                    return false;
                const quint8 b = quint8(d[p++]);
                value = (value << 7) | (b & 0x7F);
                if (!(b & 0x80))
                    return true;
            }
            return false;
        };
        while (p < end && !ended) {
            quint32 delta;
            if (!readVar(delta)) {
                m.error = "bad delta time";
                return m;
            }
            tick += delta;
            // A delta time must be followed by an event in the same chunk.
            if (p >= end) {
                m.error = "event missing";
                return m;
            }
            const quint8 b = quint8(d[p]);
            // A meta event is FF, a type byte, a variable length and then that many data bytes.
            if (b == 0xFF) {
                if (p + 2 > end) {
                    m.error = "truncated meta event";
                    return m;
                }
                const quint8 type = quint8(d[p + 1]);
                p += 2;
                quint32 mlen;
                if (!readVar(mlen) || p + qsizetype(mlen) > end) {
                    m.error = "bad meta length";
                    return m;
                }
                // A tempo meta event holds microseconds per quarter in three big-endian bytes.
                // Example: 07 A1 20 gives 500000. Events of any other length are ignored.
                if (type == 0x51 && mlen == 3)
                    m.tempos.emplace_back(tick, quint32(quint8(d[p])) << 16
                                                    | quint32(quint8(d[p + 1])) << 8
                                                    | quint8(d[p + 2]));
                // End of track stops this track's loop; the check after the loop then requires it
                // to sit exactly at the chunk's end.
                if (type == 0x2F)
                    ended = true;
                p += mlen;
                continue;
            }
            // A sysex or escape event is its status byte, a variable length and data; it is
            // skipped and leaves the running status untouched.
            if (b == 0xF0 || b == 0xF7) {
                ++p;
                quint32 slen;
                if (!readVar(slen) || p + qsizetype(slen) > end) {
                    m.error = "bad sysex length";
                    return m;
                }
                p += slen;
                continue;
            }
            // A byte with its top bit set starts a new running status; a data byte reuses the
            // previous status, which must exist.
            if (b & 0x80) {
                status = b;
                ++p;
            } else if (!status) {
                m.error = "running status without a status";
                return m;
            }
            const int kind = status & 0xF0;
            const int channel = status & 0x0F;
            // Program change (C0) and channel pressure (D0) carry one data byte; every other
            // channel message here carries two.
            const int dataBytes = (kind == 0xC0 || kind == 0xD0) ? 1 : 2;
            if (p + dataBytes > end) {
                m.error = "truncated channel event";
                return m;
            }
            // d[p + 1] is the velocity, so a note-on with velocity 0 is not counted.
            if (kind == 0x90 && quint8(d[p + 1]) > 0) {
                ++m.notesOn;
                m.channelsWithNotes.insert(channel);
                if (channel == 9)
                    ++m.drumNotes;
            }
            // On the drum channel a program selects a drum kit, not an instrument, so it is left
            // out of the count.
            if (kind == 0xC0 && channel != 9)
                m.programs.insert(quint8(d[p]));
            p += dataBytes;
        }
        // Catches both a track without end-of-track and bytes left over after it.
        if (!ended || p != end)
            m.everyTrackEnds = false;
        m.lastTick = std::max(m.lastTick, tick);
        pos = end;
    }
    return m;
}

// Looks in one fixed folder for the first of three soundfont file names; it returns an empty
// string when none is a regular file, which the music test turns into a failure.
QString findSoundFont()
{
    const QDir dir(QStringLiteral("/usr/share/sounds/sf2"));
    for (const char *name : {"TimGM6mb.sf2", "FluidR3_GM.sf2", "default-GM.sf2"}) {
        const QString path = dir.filePath(QLatin1String(name));
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

} // namespace

// A Qt Test class: each private slot is a test, and a slot ending in _data supplies rows to the
// slot of the same name, which then runs once per row.
class TestResources : public QObject {
    Q_OBJECT

private slots:
    void wavResources_data();
    void wavResources();
    void musicIsAFormat1FileOfAboutAMinute();
    void musicSoundsForAMinute();
    void loadResourceByIdAndType_data();
    void loadResourceByIdAndType();
    void playResourceSound_data();
    void playResourceSound();
    void playResourceSoundSwallowsPlaybackErrors();
    void writeMidiResourceWritesResource18();
    void writeMidiResourceIgnoresFailures_data();
    void writeMidiResourceIgnoresFailures();
    void menuPictures_data();
    void menuPictures();
    void unknownMenuPictureIsNull();
    void splashAndIcons();
    void finePicturesAreTheSameDrawing_data();
    void finePicturesAreTheSameDrawing();
    void storedPicturesAreTheirPngs_data();
    void storedPicturesAreTheirPngs();
    void storedPictureKeepsEveryPixel();
    void storedPictureRefusesWhatItIsNot_data();
    void storedPictureRefusesWhatItIsNot();
};

// Rows: resource id, sample rate, exact file size and expected length in seconds. Example: 16 has
// 4824 - 44 = 4780 bytes of samples at 8000 per second, 0.5975 s, close to 0.6.
void TestResources::wavResources_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("size");
    QTest::addColumn<double>("seconds");

    QTest::newRow("16 splash chime") << 16 << 8000 << 4824 << 0.6;
    QTest::newRow("17 make error") << 17 << 11025 << 22384 << 2.0;
    QTest::newRow("19 file error knock") << 19 << 11025 << 6660 << 0.6;
}

// Every WAV resource is a canonical PCM mono 8-bit file of the exact size,
// whose header agrees with its length, and which starts and ends on the
// centre line (no click).
void TestResources::wavResources()
{
    QFETCH(int, id);
    QFETCH(int, rate);
    QFETCH(int, size);
    QFETCH(double, seconds);

    const QByteArray w = loadResource(id, QStringLiteral("SOUND"));
    QCOMPARE(w.size(), size);
    QCOMPARE(w.left(4), QByteArray("RIFF"));
    // The RIFF size counts every byte after the first eight: 4824 gives 4816.
    QCOMPARE(le32(w, 4), quint32(size - 8));
    QCOMPARE(w.mid(8, 8), QByteArray("WAVEfmt "));
    QCOMPARE(le32(w, 16), 16u);        // fmt chunk length
    QCOMPARE(le16(w, 20), quint16(1)); // PCM
    QCOMPARE(le16(w, 22), quint16(1)); // mono
    QCOMPARE(le32(w, 24), quint32(rate));
    // With one channel of 8 bits, each sample is one byte, so the byte rate equals the sample rate
    // and the block align is 1.
    QCOMPARE(le32(w, 28), quint32(rate)); // bytes per second
    QCOMPARE(le16(w, 32), quint16(1));    // block align
    QCOMPARE(le16(w, 34), quint16(8));    // bits per sample
    QCOMPARE(w.mid(36, 4), QByteArray("data"));
    // The data chunk fills everything after the 44-byte canonical header.
    QCOMPARE(le32(w, 40), quint32(size - 44));

    // Example: row 17 has 22384 - 44 = 22340 bytes at 11025 per second, 2.026 s, within 0.05 of
    // 2.0.
    const double duration = double(size - 44) / rate;
    QVERIFY2(std::abs(duration - seconds) < 0.05, qPrintable(QString::number(duration)));

    const QByteArray samples = w.mid(44);
    // 8-bit PCM is unsigned and centred on 128, so the first two and last two samples must lie
    // within 1 of silence.
    for (int i : {0, 1, int(samples.size()) - 2, int(samples.size()) - 1})
        QVERIFY2(std::abs(int(quint8(samples[i])) - 128) <= 1,
                 qPrintable(QString("sample %1").arg(i)));
    // and it is audible: a good part of the 8-bit range is used
    const auto [lo, hi] = std::minmax_element(samples.begin(), samples.end(),
                                              [](char a, char b) { return quint8(a) < quint8(b); });
    // A spread above 150 of the 255 steps.
    QVERIFY(quint8(*hi) - quint8(*lo) > 150);
}

void TestResources::musicIsAFormat1FileOfAboutAMinute()
{
    const QByteArray mid = loadResource(SoundMusic, QStringLiteral("SOUND"));
    QCOMPARE(mid.size(), 14288);
    const MidiSummary m = readMidi(mid);
    QVERIFY2(m.error.isEmpty(), qPrintable(m.error));
    QCOMPARE(m.format, 1);
    // Format 1 means several tracks played together; the header's count must also match the MTrk
    // chunks actually found.
    QCOMPARE(m.trackCount, 13);
    QCOMPARE(m.chunksFound, 13);
    QCOMPARE(m.division, 144);
    QVERIFY(m.everyTrackEnds);
    QVERIFY(!m.tempos.empty());
    const double seconds = m.seconds();
    // The same window the rendered length must fall in, so the file's timing and FluidSynth's
    // playback agree.
    QVERIFY2(seconds > 61.5 && seconds < 62.7, qPrintable(QString::number(seconds)));
    // a real arrangement: several General MIDI instruments and drums on channel 10
    QVERIFY2(m.programs.size() >= 6, qPrintable(QString::number(m.programs.size())));
    QVERIFY(m.channelsWithNotes.contains(9));
    QVERIFY(m.drumNotes > 100);
    QVERIFY(m.notesOn > 1000);
}

// Played through FluidSynth with a General MIDI soundfont, the music is about
// 62 s long and audible nearly all the way through.
void TestResources::musicSoundsForAMinute()
{
#ifndef MIMECRAFT_HAVE_FLUIDSYNTH
    // Without the library the test fails rather than being skipped.
    QFAIL("built without FluidSynth (libfluidsynth-dev, installed by tools/deps.sh)");
#else
    const QString soundFont = findSoundFont();
    QVERIFY2(!soundFont.isEmpty(),
             "no General MIDI soundfont in /usr/share/sounds/sf2 (tools/deps.sh installs one)");
    // Installing a null handler at each level silences FluidSynth's logging for the whole run.
    for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
        fluid_set_log_function(level, nullptr, nullptr);

    // An empty type is read as SOUND, as the loadResource rows check.
    const QByteArray mid = loadResource(SoundMusic, QString());
    QVERIFY(!mid.isEmpty());

    const int rate = 22050;
    fluid_settings_t *settings = new_fluid_settings();
    // At 22050 frames per second, one window of `rate` frames is one second of audio.
    fluid_settings_setnum(settings, "synth.sample-rate", rate);
    fluid_settings_setint(settings, "synth.dynamic-sample-loading", 1);
    fluid_synth_t *synth = new_fluid_synth(settings);
    QVERIFY(synth);
    QVERIFY(fluid_synth_sfload(synth, soundFont.toLocal8Bit().constData(), 1) != FLUID_FAILED);
    fluid_player_t *player = new_fluid_player(synth);
    // The player reads the music straight from memory; no file is written.
    QCOMPARE(fluid_player_add_mem(player, mid.constData(), size_t(mid.size())), FLUID_OK);
    QCOMPARE(fluid_player_play(player), FLUID_OK);

    // Render in blocks until the player has passed the file's last tick,
    // keeping the mean square of every second. (The player itself carries on
    // a few seconds longer while the last notes die away.)
    // (The player reads the file on its first block, so the total is known
    // only from then on.)
    const int block = 256;
    // Interleaved stereo: two samples per frame, left then right.
    std::vector<int16_t> buffer(2 * block);
    std::vector<double> windowEnergy;
    double energy = 0;
    long framesInWindow = 0;
    long frames = 0;
    // 120 s at 22050 Hz is 2,646,000 frames, about twice the expected length.
    const long limit = long(rate) * 120; // never loop for ever
    // The total stays 0 until the player has read the file on its first block, so this reports
    // false until then and rendering goes on.
    auto passedTheEnd = [player] {
        const int total = fluid_player_get_total_ticks(player);
        return total > 0 && fluid_player_get_current_tick(player) >= total;
    };
    while (fluid_player_get_status(player) == FLUID_PLAYER_PLAYING && !passedTheEnd()
           && frames < limit) {
        // Left and right are written into the same buffer at offsets 0 and 1, each with a stride
        // of 2, which gives interleaved frames.
        QCOMPARE(fluid_synth_write_s16(synth, block, buffer.data(), 0, 2, buffer.data(), 1, 2),
                 FLUID_OK);
        for (int i = 0; i < block; ++i) {
            const double l = buffer[2 * i] / 32768.0;
            const double r = buffer[2 * i + 1] / 32768.0;
            // Sums the mean square of the two channels. A window is stored only once it is full,
            // so a last part-second is dropped.
            energy += (l * l + r * r) / 2;
            if (++framesInWindow == rate) {
                windowEnergy.push_back(energy / rate);
                energy = 0;
                framesInWindow = 0;
            }
        }
        // Frames advance by whole blocks, so the measured length is rounded up to a multiple of
        // 256 frames, about 11.6 ms.
        frames += block;
    }
    // Freed in the reverse order of creation: player, synth, then settings.
    delete_fluid_player(player);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);

    // Example: 5352 blocks are 1,370,112 frames, 62.14 s at 22050 Hz.
    const double seconds = double(frames) / rate;
    QVERIFY2(seconds > 61.5 && seconds < 62.7, qPrintable(QString::number(seconds)));
    // Full-scale is 1.0; the default synthesiser gain leaves music at roughly
    // 0.01 to 0.05 RMS, silence below 0.001.
    const double threshold = 0.004;
    int loud = 0;
    for (double e : windowEnergy)
        if (std::sqrt(e) > threshold)
            ++loud;
    const int windows = int(windowEnergy.size());
    qInfo("music: %.2f s, %d of %d seconds audible", seconds, loud, windows);
    // At least 61 full seconds, and at most two of them may fall below the threshold.
    QVERIFY2(windows >= 61, qPrintable(QString::number(windows)));
    QVERIFY2(loud >= windows - 2,
             qPrintable(QString("%1 of %2 seconds audible").arg(loud).arg(windows)));
#endif
}

void TestResources::loadResourceByIdAndType_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("type");
    // A size of 0 stands for no resource, since an unknown id or type comes back as an empty
    // array.
    QTest::addColumn<int>("size"); // 0: no resource

    QTest::newRow("16 SOUND") << 16 << "SOUND" << 4824;
    QTest::newRow("17 SOUND") << 17 << "SOUND" << 22384;
    QTest::newRow("18 SOUND") << 18 << "SOUND" << 14288;
    QTest::newRow("19 SOUND") << 19 << "SOUND" << 6660;
    // The type matches regardless of case, and an empty type counts as SOUND, but a trailing blank
    // stops the match.
    QTest::newRow("empty type means SOUND") << 19 << "" << 6660;
    QTest::newRow("type in other letter case") << 16 << "Sound" << 4824;
    QTest::newRow("other type") << 16 << "WAVE" << 0;
    QTest::newRow("type with a blank") << 16 << "SOUND " << 0;
    QTest::newRow("id below") << 15 << "SOUND" << 0;
    QTest::newRow("id above") << 20 << "SOUND" << 0;
    QTest::newRow("id 0") << 0 << "SOUND" << 0;
    QTest::newRow("negative id") << -16 << "SOUND" << 0;
}

void TestResources::loadResourceByIdAndType()
{
    QFETCH(int, id);
    QFETCH(QString, type);
    QFETCH(int, size);
    QCOMPARE(loadResource(id, type).size(), size);
}

void TestResources::playResourceSound_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("wait");
    // Whether exactly one playWav call is expected; false rows expect none at all.
    QTest::addColumn<bool>("plays");

    QTest::newRow("splash, waiting") << 16 << "SOUND" << true << true;
    QTest::newRow("make error, waiting") << 17 << "SOUND" << true << true;
    QTest::newRow("file error, waiting") << 19 << "SOUND" << true << true;
    QTest::newRow("not waiting") << 19 << "SOUND" << false << true;
    QTest::newRow("empty type plays from SOUND") << 16 << "" << true << true;
    QTest::newRow("unknown id") << 42 << "SOUND" << true << false;
    QTest::newRow("unknown id, empty type") << 20 << "" << true << false;
    QTest::newRow("unknown type") << 16 << "WAVE" << true << false;
}

void TestResources::playResourceSound()
{
    QFETCH(int, id);
    QFETCH(QString, type);
    QFETCH(bool, wait);
    QFETCH(bool, plays);

    RecordingSound sound;
    // Qualified with the namespace because this slot has the same name.
    mimecraft::playResourceSound(sound, id, type, wait);
    if (!plays) {
        QVERIFY(sound.calls.isEmpty());
        return;
    }
    QCOMPARE(sound.calls.size(), 1);
    // What is played must be the SOUND resource itself, even when the row's type was empty.
    QCOMPARE(sound.calls[0].bytes, loadResource(id, QStringLiteral("SOUND")));
    QCOMPARE(sound.calls[0].wait, wait);
}

void TestResources::playResourceSoundSwallowsPlaybackErrors()
{
    RecordingSound sound;
    sound.failOnPlay = true;
    // It must not throw.
    mimecraft::playResourceSound(sound, SoundMakeError, QStringLiteral("SOUND"), true);
    // The recorder throws after recording, so one call plus a normal return shows the error was
    // caught inside playResourceSound.
    QCOMPARE(sound.calls.size(), 1);
}

void TestResources::writeMidiResourceWritesResource18()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The file name the writer is expected to use inside the given folder.
    const QString path = dir.filePath(QStringLiteral("Ruvazoz.mid"));
    // A longer leftover in its place is replaced whole, never just overwritten
    // at its start.
    {
        // 20000 bytes is longer than the 14288-byte music, so a write that only overwrote the
        // start would leave a larger file behind.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(20000, 'x'));
    }
    // The music is cache, written again when missing: whole, but without
    // waiting for the disk.
    mimecraft::testing::startCountingSyncs();
    mimecraft::writeMidiResource(dir.path(), SoundMusic, QStringLiteral("SOUND"));
    QCOMPARE(mimecraft::testing::syncsCounted().files, 0);
    QCOMPARE(mimecraft::testing::syncsCounted().folders, 0);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    QCOMPARE(written.size(), 14288);
    QCOMPARE(written, loadResource(SoundMusic, QStringLiteral("SOUND")));
    // Only the finished file may remain; hidden files are listed too, so no leftover temporary
    // file can pass unseen.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Ruvazoz.mid"});
}

void TestResources::writeMidiResourceIgnoresFailures_data()
{
    QTest::addColumn<QString>("folder"); // relative to a fresh temporary folder
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("type");

    QTest::newRow("missing folder") << "no/such/folder" << 18 << "SOUND";
    QTest::newRow("folder is a file") << "plain-file" << 18 << "SOUND";
    QTest::newRow("no such resource") << "." << 99 << "SOUND";
    QTest::newRow("other type") << "." << 18 << "MIDI";
}

void TestResources::writeMidiResourceIgnoresFailures()
{
    QFETCH(QString, folder);
    QFETCH(int, id);
    QFETCH(QString, type);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    {
        QFile plain(dir.filePath(QStringLiteral("plain-file")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
    }
    const QString target = QDir(dir.path()).filePath(folder);
    mimecraft::writeMidiResource(target, id, type); // returns quietly
    // Nothing may appear at the target, and the temporary folder must still hold only plain-file.
    QVERIFY(!QFileInfo::exists(QDir(target).filePath(QStringLiteral("Ruvazoz.mid"))));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"plain-file"});
}

void TestResources::menuPictures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("ratio"); // device pixels per pixel
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("hue"); // of the words

    // Hues in degrees on the HSV circle, 0 to 359.
    const int blue = 225, green = 120, yellow = 55, red = 0, magenta = 300, cyan = 185;
    const struct {
        const char *large, *small;
        int hue;
    } items[] = {
        {"SaveAs", "saveasSM", blue},      {"Save", "saveSM", green},
        {"Open", "openSM", yellow},        {"SaveAni", "saveaniSM", red},
        {"SaveWav", "savewavSM", magenta}, {"SaveButton", "savebuttonSM", cyan},
        {"Exit", "exitSM", yellow},        {"find", "findSM", blue},
        {"help", "helpSM", red},           {"about", "aboutSM", yellow},
    };
    for (int ratio : {1, 2}) {
        // The finer set's rows get " @2x" appended to their names, which keeps every row name
        // distinct.
        const QByteArray set = ratio == 1 ? QByteArray() : QByteArray(" @2x");
        for (const auto &item : items) {
            QTest::newRow(item.large + set)
                << QString(item.large) << ratio << QSize(128, 32) << item.hue;
            QTest::newRow(item.small + set)
                << QString(item.small) << ratio << QSize(100, 25) << item.hue;
        }
    }
}

// Each menu picture has its size, a black strip and words in the item's
// colour to the right of the icon; the finer set has twice the pixels and
// the same size in pixels.
void TestResources::menuPictures()
{
    QFETCH(QString, name);
    QFETCH(int, ratio);
    QFETCH(QSize, size);
    QFETCH(int, hue);

    const QPixmap pixmap = menuPicture(name, ratio);
    QVERIFY(!pixmap.isNull());
    QCOMPARE(pixmap.devicePixelRatio(), qreal(ratio));
    QCOMPARE(pixmap.deviceIndependentSize().toSize(), size);
    QCOMPARE(pixmap.size(), size * ratio);
    const QImage image = pixmap.toImage().convertToFormat(QImage::Format_RGB32);
    const int w = image.width(), h = image.height();
    // the icon's square, in device pixels
    const int iconEnd = (size.height() + 2) * ratio;
    for (QPoint corner : {QPoint(0, 0), QPoint(w - 1, 0), QPoint(0, h - 1), QPoint(w - 1, h - 1)})
        QCOMPARE(QColor(image.pixel(corner)), QColor(Qt::black));

    // The words start after the icon: look at the right part for strongly
    // coloured pixels and their mean hue.
    int coloured = 0;
    double sx = 0, sy = 0;
    for (int y = 0; y < h; ++y)
        for (int x = iconEnd; x < w; ++x) {
            const QColor c(image.pixel(x, y));
            // Only strongly coloured pixels count: saturation and value both above 150 of 255.
            if (c.hsvSaturation() > 150 && c.value() > 150) {
                ++coloured;
                // Hues are averaged as unit vectors, so 350° and 10° average to 0° rather than
                // 180°.
                sx += std::cos(c.hsvHue() * M_PI / 180);
                sy += std::sin(c.hsvHue() * M_PI / 180);
            }
        }
    // More than a fiftieth of all pixels: for a large picture at ratio 1 that is 128 × 32 / 50, 81
    // pixels.
    QVERIFY2(coloured > w * h / 50, qPrintable(QString::number(coloured)));
    double mean = std::atan2(sy, sx) * 180 / M_PI;
    // atan2 returns -180 to 180; this maps the mean onto 0 to 360 like hsvHue.
    if (mean < 0)
        mean += 360;
    double off = std::abs(mean - hue);
    // The shorter way round the circle: a mean of 350 against a hue of 0 gives 350 first, then 10.
    off = std::min(off, 360 - off);
    QVERIFY2(off < 20, qPrintable(QString("hue %1, expected %2").arg(mean).arg(hue)));

    // The words keep clear of the picture's edges: no ink in the last four
    // columns, nor in the top and bottom rows of their strip (in pixels, so
    // as many device pixels again in the finer set).
    auto ink = [&](int x, int y) { return QColor(image.pixel(x, y)).value() > 60; };
    for (int y = 0; y < h; ++y)
        for (int x = w - 4 * ratio; x < w; ++x)
            QVERIFY2(!ink(x, y), qPrintable(QString("ink at %1, %2").arg(x).arg(y)));
    for (int x = iconEnd; x < w; ++x)
        for (int y = 0; y < ratio; ++y)
            for (int row : {y, h - 1 - y})
                QVERIFY2(!ink(x, row), qPrintable(QString("ink at %1, %2").arg(x).arg(row)));
}

void TestResources::unknownMenuPictureIsNull()
{
    // Lookup is by exact name: another case, a path-like name or an empty name each gives a null
    // pixmap.
    QVERIFY(menuPicture(QStringLiteral("saveas")).isNull()); // names keep their case
    QVERIFY(menuPicture(QStringLiteral("../splash")).isNull());
    QVERIFY(menuPicture(QString()).isNull());
}

void TestResources::splashAndIcons()
{
    // Stored at the size the splash shows it at 96 dpi, and at twice that.
    QCOMPARE(SplashPortraitSize, QSize(160, 202));
    QCOMPARE(splashPortrait().size(), QSize(160, 202));
    const QPixmap fineSplash = splashPortrait(2);
    QCOMPARE(fineSplash.size(), QSize(320, 404));
    QCOMPARE(fineSplash.devicePixelRatio(), 2.0);
    // A ratio between 1 and 2 takes the finer picture too (scaled down when
    // drawn, rather than blown up).
    QCOMPARE(splashPortrait(1.25).devicePixelRatio(), 2.0);
    QCOMPARE(splashPortrait(1).devicePixelRatio(), 1.0);

    // The Make button's icon holds both sets and is drawn from the one for
    // the screen: 32 x 32 pixels either way.
    const QIcon make = makeButtonIcon();
    for (const qreal ratio : {1.0, 2.0}) {
        const QPixmap p = make.pixmap(QSize(32, 32), ratio);
        QCOMPARE(p.size(), QSize(32, 32) * ratio);
        QCOMPARE(p.devicePixelRatio(), ratio);
    }

    const QIcon icon = programIcon();
    QVERIFY(!icon.isNull());
    // The window icon holds the small sizes only (the desktop's icon theme
    // has the large ones): nothing larger is read at start.
    QList<QSize> sizes = icon.availableSizes();
    // Sorted by width so the comparison does not depend on the order the icon reports its sizes.
    std::sort(sizes.begin(), sizes.end(),
              [](const QSize &a, const QSize &b) { return a.width() < b.width(); });
    QCOMPARE(sizes, (QList<QSize>{{16, 16}, {32, 32}, {48, 48}}));
    QCOMPARE(icon.pixmap(QSize(16, 16)).size(), QSize(16, 16));
    // the pictures are not empty: they differ from their own first pixel
    for (const QPixmap &p : {splashPortrait(), make.pixmap(QSize(32, 32), 1.0),
                             icon.pixmap(QSize(32, 32)), icon.pixmap(QSize(48, 48))}) {
        const QImage img = p.toImage();
        const QRgb first = img.pixel(0, 0);
        int differing = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                differing += img.pixel(x, y) != first;
        // More than a quarter of the pixels must differ from the top-left one.
        QVERIFY(differing > img.width() * img.height() / 4);
    }
}

void TestResources::finePicturesAreTheSameDrawing_data()
{
    QTest::addColumn<QPixmap>("coarse");
    QTest::addColumn<QPixmap>("fine");
    for (const char *name :
         {"SaveAs",    "Save",         "Open",   "SaveAni",  "SaveWav", "SaveButton", "Exit",
          "find",      "help",         "about",  "saveasSM", "saveSM",  "openSM",     "saveaniSM",
          "savewavSM", "savebuttonSM", "exitSM", "findSM",   "helpSM",  "aboutSM"})
        QTest::newRow(name) << menuPicture(QString::fromLatin1(name), 1)
                            << menuPicture(QString::fromLatin1(name), 2);
    // One extra row for the splash and one for the Make icon, besides the 20 menu pictures.
    QTest::newRow("splash") << splashPortrait(1) << splashPortrait(2);
    const QIcon make = makeButtonIcon();
    QTest::newRow("Make") << make.pixmap(QSize(32, 32), 1.0) << make.pixmap(QSize(32, 32), 2.0);
}

// Each finer picture, brought down to one device pixel per pixel, is the
// coarse one: the same drawing in the same place, only with finer edges. (The
// same pictures differ by at most about 2.5 on a scale of 255; another item's
// picture in the same set, by 8 and more.)
void TestResources::finePicturesAreTheSameDrawing()
{
    QFETCH(QPixmap, coarse);
    QFETCH(QPixmap, fine);
    QVERIFY(!coarse.isNull() && !fine.isNull());
    QCOMPARE(fine.size(), coarse.size() * 2);
    const QImage a = coarse.toImage().convertToFormat(QImage::Format_ARGB32);
    // The finer picture is scaled down smoothly to the coarse size before comparing.
    const QImage b = fine.toImage()
                         .scaled(coarse.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                         .convertToFormat(QImage::Format_ARGB32);
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q))
                   + std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
        }
    // The mean absolute difference per channel, over four channels of 0 to 255.
    const double mean = sum / (4.0 * a.width() * a.height());
    QVERIFY2(mean < 4, qPrintable(QString("mean difference %1").arg(mean)));
}

void TestResources::storedPicturesAreTheirPngs_data()
{
    QTest::addColumn<QPixmap>("shown");
    QTest::addColumn<QString>("png"); // under media-resources/art
    QStringList names = {"SaveAs",       "Save",   "Open",   "SaveAni",   "SaveWav",
                         "SaveButton",   "Exit",   "find",   "help",      "about",
                         "saveasSM",     "saveSM", "openSM", "saveaniSM", "savewavSM",
                         "savebuttonSM", "exitSM", "findSM", "helpSM",    "aboutSM"};
    for (const QString &name : names) {
        for (const int ratio : {1, 2}) {
            // The finer picture's PNG has the same name with @2x added.
            const QString suffix = ratio == 2 ? QStringLiteral("@2x") : QString();
            QTest::newRow(qPrintable(name + suffix))
                << menuPicture(name, ratio) << QStringLiteral("menu/") + name + suffix;
        }
    }
    QTest::newRow("splash") << splashPortrait(1) << "splash";
    QTest::newRow("splash@2x") << splashPortrait(2) << "splash@2x";
    QTest::newRow("cross") << aboutClosePicture(1) << "cross";
    QTest::newRow("cross@2x") << aboutClosePicture(2) << "cross@2x";
    const QIcon make = makeButtonIcon();
    QTest::newRow("make32") << make.pixmap(QSize(32, 32), 1.0) << "make32";
    QTest::newRow("make32@2x") << make.pixmap(QSize(32, 32), 2.0) << "make32@2x";
    const QIcon icon = programIcon();
    for (const int size : {16, 32, 48})
        QTest::newRow(qPrintable(QStringLiteral("icon%1").arg(size)))
            << icon.pixmap(QSize(size, size)) << QStringLiteral("icon%1").arg(size);
    // The message icons are checked in their finer version only.
    QTest::newRow("message-exclamation@2x")
        << finerMessageIcon(MsgIcon::Exclamation) << "message-exclamation@2x";
    QTest::newRow("message-information@2x")
        << finerMessageIcon(MsgIcon::Information) << "message-information@2x";
}

// The pictures compiled in are their PNGs pixel for pixel, transparency and
// all.
void TestResources::storedPicturesAreTheirPngs()
{
    QFETCH(QPixmap, shown);
    QFETCH(QString, png);
    // The source folder macro is joined to the literal at compile time, so the PNGs are read from
    // the source tree.
    const QImage source(QStringLiteral(MIMECRAFT_SOURCE_DIR "/media-resources/art/") + png
                        + QStringLiteral(".png"));
    QVERIFY(!source.isNull());
    QVERIFY(!shown.isNull());
    // Both sides are brought to premultiplied ARGB32, so the same colour stored in different
    // formats compares equal; after premultiplication, fully transparent pixels compare equal
    // whatever their colour.
    QCOMPARE(shown.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
             source.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

// Every pixel comes back where it was, each channel and the transparency,
// at the largest side allowed.
void TestResources::storedPictureKeepsEveryPixel()
{
    QImage image(MostStoredPictureSide, 3, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y,
                           qRgba(x % 251, (x / 7 + y) % 256, (x * 3) % 256, (x + 85 * y) % 256));
    const QByteArray bytes = storedPictureBytes(image);
    // A 12-byte header (the 4-byte tag and two 32-bit sides, as the rows below build it) followed
    // by 4 bytes per pixel.
    QCOMPARE(bytes.size(), 12 + MostStoredPictureSide * 3 * 4);
    QCOMPARE(bytes.left(4), QByteArray("MCPX"));
    const QImage back = storedPictureImage(bytes);
    QCOMPARE(back.size(), image.size());
    // The image is read back premultiplied, so the source is converted the same way before
    // comparing.
    QCOMPARE(back, image.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    // The first pixel as stored: little-endian premultiplied 0xAARRGGBB.
    const QRgb first = image.convertToFormat(QImage::Format_ARGB32_Premultiplied).pixel(0, 1);
    // Row 1 starts after the 12 header bytes and one full row of MostStoredPictureSide × 4 bytes,
    // which is why pixel (0, 1) is the one taken above.
    const auto *at =
        reinterpret_cast<const uchar *>(bytes.constData()) + 12 + MostStoredPictureSide * 4;
    // Assembles the four stored bytes little-endian into one 0xAARRGGBB value.
    QCOMPARE(quint32(at[0] | at[1] << 8 | at[2] << 16 | quint32(at[3]) << 24), quint32(first));
}

void TestResources::storedPictureRefusesWhatItIsNot_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("read");
    // Builds a stored picture: the tag, then width and height each as four little-endian bytes,
    // then the given number of pixel bytes, all 0x7f.
    const auto stored = [](quint32 w, quint32 h, qsizetype pixelBytes) {
        QByteArray b("MCPX");
        for (const quint32 v : {w, h})
            for (int i = 0; i < 4; ++i)
                b.append(char((v >> (8 * i)) & 0xff));
        return b + QByteArray(pixelBytes, '\x7f');
    };
    // 2 × 3 pixels need exactly 2 × 3 × 4 = 24 bytes; the next rows are one short, one over and
    // none.
    QTest::newRow("2 x 3") << stored(2, 3, 24) << true;
    QTest::newRow("a pixel byte short") << stored(2, 3, 23) << false;
    QTest::newRow("a byte too many") << stored(2, 3, 25) << false;
    QTest::newRow("no pixels") << stored(2, 3, 0) << false;
    QTest::newRow("width 0") << stored(0, 3, 0) << false;
    QTest::newRow("height 0") << stored(2, 0, 0) << false;
    // The largest side is accepted; one pixel more in either direction is refused.
    QTest::newRow("widest") << stored(MostStoredPictureSide, 1, MostStoredPictureSide * 4) << true;
    QTest::newRow("one wider") << stored(MostStoredPictureSide + 1, 1,
                                         (MostStoredPictureSide + 1) * 4)
                               << false;
    QTest::newRow("one higher") << stored(1, MostStoredPictureSide + 1,
                                          (MostStoredPictureSide + 1) * 4)
                                << false;
    // Sides whose product wraps in 32 bits to the bytes that are there.
    QTest::newRow("wrapping sides") << stored(0x10000, 0x10000, 0) << false;
    // Only the tag's last letter differs from a picture that is otherwise valid.
    QTest::newRow("another tag") << QByteArray("MCPY") + stored(2, 3, 24).mid(4) << false;
    // Eleven bytes: one short of the 12-byte header.
    QTest::newRow("header cut short") << stored(2, 3, 0).left(11) << false;
    QTest::newRow("nothing") << QByteArray() << false;
    // The 8-byte PNG signature followed by 40 zero bytes.
    QTest::newRow("a PNG") << QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(40, '\0') << false;
}

void TestResources::storedPictureRefusesWhatItIsNot()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, read);
    // Readable input gives a non-null image; everything refused must come back null.
    QCOMPARE(!storedPictureImage(bytes).isNull(), read);
}

QTEST_MAIN(TestResources)
#include "tst_resources.moc"
