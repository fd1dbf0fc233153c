// SPDX-License-Identifier: GPL-3.0-or-later
// The media-control strings: how they are read, what the interpreter answers
// on stand-in music, and the FluidSynth music itself: without a sound server
// it fails at once; beside a private PulseAudio server with a null sink "ci"
// a recording of the sink's monitor proves that "play" is heard, that "stop"
// silences it, and that music which ends by itself reports "stopped".
#include <cmath>
#include <functional>
#include <thread>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/media_control.h"
#include "tests/support/fixtures.h"
#include "tests/support/sink_recorder.h"

using namespace mimecraft;
using mimecraft::testing::NoSoundServer;
using mimecraft::testing::recordSink;
using mimecraft::testing::sinkRecorderProblem;
using mimecraft::testing::SinkRecordRate;

// Lets MediaCommand fill a QTest data column.
Q_DECLARE_METATYPE(MediaCommand)

namespace {

// A standard MIDI file of one track: a piano note (middle C) held for
// `noteMs` milliseconds at the default tempo of 120 beats a minute, then every
// sound cut off (so the music ends without a long fading tail).
QByteArray midiNote(int noteMs)
{
    // Encodes a MIDI variable-length number with seven bits a byte, lowest bits last and the high
    // bit set on all but the last byte: 480 gives 0x83 0x60, and 0 gives one zero byte.
    auto varLen = [](quint32 v) {
        QByteArray out(1, char(v & 0x7f));
        while (v >>= 7)
            out.prepend(char(0x80 | (v & 0x7f)));
        return out;
    };
    // Multiplying before dividing keeps short notes exact: 5000 ms gives 4800 ticks and 100 ms
    // gives 96.
    const quint32 ticks = quint32(noteMs) * 480 / 500; // 480 ticks a beat of 500 ms
    QByteArray track;
    track += varLen(0) + QByteArray("\xc0\x00", 2);     // piano
    track += varLen(0) + QByteArray("\x90\x3c\x70", 3); // note on
    // After `ticks`, the only non-zero delta in the track, the note is released.
    track += varLen(ticks) + QByteArray("\x80\x3c\x40", 3);
    track += varLen(0) + QByteArray("\xb0\x78\x00", 3); // all sound off
    track += varLen(0) + QByteArray("\xff\x2f\x00", 3); // end of track
    // Chunk lengths are stored as big-endian 32-bit numbers.
    auto be32 = [](quint32 v) {
        const char bytes[] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        return QByteArray(bytes, 4);
    };
    // The header chunk takes 4 + 4 + 6 = 14 bytes, and the track chunk's length is the size of the
    // track bytes built above.
    return QByteArray("MThd", 4) + be32(6) + QByteArray("\x00\x00\x00\x01\x01\xe0", 6)
           + QByteArray("MTrk", 4) + be32(quint32(track.size())) + track;
}

// A device that plays nothing and says what it was told.
class StandInMusic final : public MusicDevice {
public:
    // The log is held by reference, and the destructor writes to it, so it must outlive the
    // device.
    explicit StandInMusic(QStringList &log)
        : log_(log)
    {}
    // Logging "freed" shows when the interpreter releases a device.
    ~StandInMusic() override { log_ << QStringLiteral("freed"); }
    int play() override
    {
        playing_ = true;
        log_ << QStringLiteral("play");
        return 0;
    }
    void stop() override
    {
        playing_ = false;
        log_ << QStringLiteral("stop");
    }
    // playing() just returns the flag that play sets and stop clears; nothing else changes it.
    bool playing() override { return playing_; }
    bool playing_ = false;

private:
    QStringList &log_;
};

constexpr int RecordRate = SinkRecordRate;
// Both loudness and peakBetween measure in windows of 20 ms.
constexpr int WindowMs = 20;

// Peak level (0..1) of each 20 ms of a recording of 16-bit stereo samples.
QList<double> loudness(const QByteArray &raw)
{
    QList<double> peaks;
    // Bytes in a window are the frames in 20 ms times 4 bytes a frame (two channels of two bytes);
    // at 48000 a second that is 960 x 4 = 3840.
    const int window = RecordRate * WindowMs / 1000 * 4;
    // A trailing part of a window is not measured.
    for (qsizetype at = 0; at + window <= raw.size(); at += window) {
        double peak = 0;
        // Every sample of both channels is read as little-endian signed 16 bits, so -32768 gives a
        // peak of exactly 1.
        for (qsizetype i = at; i < at + window; i += 2) {
            const auto v = qint16(quint16(quint8(raw[i]) | (quint8(raw[i + 1]) << 8)));
            peak = std::max(peak, std::abs(v / 32768.0));
        }
        peaks << peak;
    }
    return peaks;
}

// The loudest 20 ms between two times (ms from the start of the recording).
double peakBetween(const QList<double> &peaks, int fromMs, int toMs)
{
    double peak = 0;
    // Reads windows from fromMs/20 up to, but not including, toMs/20, cut at the recording's end:
    // 300 to 1500 ms reads windows 15 to 74, and an empty range gives 0.
    for (int i = fromMs / WindowMs; i < std::min<int>(toMs / WindowMs, int(peaks.size())); ++i)
        peak = std::max(peak, peaks[i]);
    return peak;
}

} // namespace

class TestMediaControl : public QObject {
    Q_OBJECT

private slots:
    // open looks up names in the current folder, so each test runs in dir_; dir_ is one folder for
    // all tests of this object, so files written earlier remain.
    void init() { QVERIFY(QDir::setCurrent(dir_.path())); }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("error");
        QTest::addColumn<MediaCommand>("command");
        using V = MediaCommand::Verb;
        // Keywords may come in any order; only the alias and the file name are kept.
        QTest::newRow("open") << "open ruvazoz.mid type sequencer alias ruvazoz" << 0
                              << MediaCommand{V::Open, "ruvazoz", "ruvazoz.mid"};
        // Verbs and keywords match in any case and extra blanks are ignored, while the alias and
        // the name keep their case.
        QTest::newRow("open, any case and spacing") << "  OPEN  Song.MID  Alias  A  Type Sequencer "
                                                    << 0 << MediaCommand{V::Open, "A", "Song.MID"};
        QTest::newRow("open, quoted name")
            << "open \"my song.mid\" alias a" << 0 << MediaCommand{V::Open, "a", "my song.mid"};
        QTest::newRow("play") << "play ruvazoz" << 0 << MediaCommand{V::Play, "ruvazoz", {}};
        QTest::newRow("stop") << "stop ruvazoz" << 0 << MediaCommand{V::Stop, "ruvazoz", {}};
        QTest::newRow("close") << "close ruvazoz" << 0 << MediaCommand{V::Close, "ruvazoz", {}};
        // status with the mode item keeps only the alias.
        QTest::newRow("status") << "status ruvazoz mode" << 0
                                << MediaCommand{V::Status, "ruvazoz", {}};
        // On every error row, the output must still equal a default command.
        const MediaCommand none;
        QTest::newRow("empty") << "   " << mediaerror::MissingCommandString << none;
        QTest::newRow("unknown verb") << "pause ruvazoz" << mediaerror::UnrecognizedCommand << none;
        QTest::newRow("open without alias")
            << "open a.mid type sequencer" << mediaerror::MissingParameter << none;
        QTest::newRow("open, alias without name")
            << "open a.mid alias" << mediaerror::MissingParameter << none;
        QTest::newRow("open, other device type")
            << "open a.mid type waveaudio alias a" << mediaerror::InvalidFile << none;
        QTest::newRow("open, unknown keyword")
            << "open a.mid shareable x alias a" << mediaerror::UnrecognizedKeyword << none;
        // An unclosed quote leaves no name, which is reported as a missing parameter.
        QTest::newRow("open, unclosed quote")
            << "open \"a.mid alias a" << mediaerror::MissingParameter << none;
        QTest::newRow("play without alias") << "play" << mediaerror::MissingParameter << none;
        // play takes no options.
        QTest::newRow("play from") << "play a from 0" << mediaerror::UnrecognizedKeyword << none;
        QTest::newRow("status without item") << "status a" << mediaerror::MissingParameter << none;
        QTest::newRow("status of another item")
            << "status a length" << mediaerror::UnrecognizedKeyword << none;
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(int, error);
        QFETCH(MediaCommand, command);
        MediaCommand parsed;
        QCOMPARE(parseMediaCommand(text, &parsed), error);
        QCOMPARE(parsed, command);
    }

    void interpreterKeepsAliases()
    {
        QStringList log;
        QStringList openedPaths;
        // The opener gets the resolved path and returns a StandInMusic logging into log; log is
        // declared first, so it outlives media, whose end frees what is still open.
        CommandMediaControl media([&](const QString &path, int *) {
            openedPaths << path;
            return std::make_unique<StandInMusic>(log);
        });
        QVERIFY(testing::writeFile(dir_.filePath(QStringLiteral("Ruvazoz.mid")), midiNote(100)));
        // reply starts non-empty to show that a failing status clears it.
        QString reply = QStringLiteral("old");

        // Nothing open yet: every command on the alias fails, and a status
        // reply is empty.
        QCOMPARE(media.send(QStringLiteral("status ruvazoz mode"), &reply),
                 mediaerror::UnknownAlias);
        QCOMPARE(reply, QString());
        QCOMPARE(media.send(QStringLiteral("close ruvazoz")), mediaerror::UnknownAlias);
        QCOMPARE(media.send(QStringLiteral("play ruvazoz")), mediaerror::UnknownAlias);

        // The name from the current folder, found whatever its letter case.
        QCOMPARE(media.send(QStringLiteral("open ruvazoz.mid type sequencer alias ruvazoz")), 0);
        QCOMPARE(openedPaths, QStringList{dir_.filePath(QStringLiteral("Ruvazoz.mid"))});
        // Aliases compare without case, so RUVAZOZ counts as a duplicate.
        QCOMPARE(media.send(QStringLiteral("open ruvazoz.mid alias RUVAZOZ")),
                 mediaerror::DuplicateAlias);
        QCOMPARE(media.send(QStringLiteral("status ruvazoz mode"), &reply), 0);
        QCOMPARE(reply, QStringLiteral("stopped"));
        QCOMPARE(media.send(QStringLiteral("play Ruvazoz"), &reply), 0);
        // Commands other than status leave the reply empty.
        QCOMPARE(reply, QString());
        QCOMPARE(media.send(QStringLiteral("status ruvazoz mode"), &reply), 0);
        QCOMPARE(reply, QStringLiteral("playing"));
        QCOMPARE(media.send(QStringLiteral("stop ruvazoz")), 0);
        QCOMPARE(media.send(QStringLiteral("status ruvazoz mode"), &reply), 0);
        QCOMPARE(reply, QStringLiteral("stopped"));
        QCOMPARE(media.openCount(), 1);
        QCOMPARE(media.send(QStringLiteral("close ruvazoz")), 0);
        QCOMPARE(media.openCount(), 0);
        // The device was told play, then stop, and close freed it.
        QCOMPARE(log, (QStringList{"play", "stop", "freed"}));
        QCOMPARE(media.send(QStringLiteral("close ruvazoz")), mediaerror::UnknownAlias);

        // Two aliases at once; the interpreter's end frees what is open.
        QCOMPARE(media.send(QStringLiteral("open ruvazoz.mid alias a")), 0);
        QCOMPARE(media.send(QStringLiteral("open ruvazoz.mid alias b")), 0);
        QCOMPARE(media.openCount(), 2);
    }

    void openFailures_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("openerError"); // what the music opener says
        QTest::addColumn<int>("error");
        // The file-not-found rows never reach the opener; only the last two rows call it, and its
        // error is returned as it is.
        QTest::newRow("no such file")
            << "open missing.mid alias a" << 0 << mediaerror::FileNotFound;
        QTest::newRow("folder given, no such file")
            << "open /nonexistent/song.mid alias a" << 0 << mediaerror::FileNotFound;
        // A folder, and a file whose name starts with a dot, both count as not found even though
        // they exist.
        QTest::newRow("a folder, not a file")
            << "open sub alias a" << 0 << mediaerror::FileNotFound;
        QTest::newRow("hidden file") << "open .hidden.mid alias a" << 0 << mediaerror::FileNotFound;
        QTest::newRow("no way to play")
            << "open song.mid alias a" << mediaerror::NoPlayback << mediaerror::NoPlayback;
        QTest::newRow("not music")
            << "open song.mid alias a" << mediaerror::InvalidFile << mediaerror::InvalidFile;
    }

    void openFailures()
    {
        QFETCH(QString, command);
        QFETCH(int, openerError);
        QFETCH(int, error);
        QVERIFY(testing::writeFile(dir_.filePath(QStringLiteral("song.mid")), midiNote(100)));
        QVERIFY(testing::writeFile(dir_.filePath(QStringLiteral(".hidden.mid")), midiNote(100)));
        QVERIFY(QDir(dir_.path()).mkpath(QStringLiteral("sub")));
        int opened = 0;
        // The opener reports openerError through the pointer and returns no device.
        CommandMediaControl media([&](const QString &, int *e) -> std::unique_ptr<MusicDevice> {
            ++opened;
            *e = openerError;
            return nullptr;
        });
        QCOMPARE(media.send(command), error);
        // The opener runs exactly once when the file is found, and not at all otherwise.
        QCOMPARE(opened, openerError != 0 ? 1 : 0);
        QCOMPARE(media.openCount(), 0);
        // A failed open leaves no alias behind.
        QCOMPARE(media.send(QStringLiteral("play a")), mediaerror::UnknownAlias);
    }

    void fileFoundIgnoringCase()
    {
        QTemporaryDir dir;
        QVERIFY(testing::writeFile(dir.filePath(QStringLiteral("Ruvazoz.mid")), "x"));
        QCOMPARE(findFileIgnoringCase(dir.path(), QStringLiteral("ruvazoz.mid")),
                 dir.filePath(QStringLiteral("Ruvazoz.mid")));
        QCOMPARE(findFileIgnoringCase(dir.path(), QStringLiteral("other.mid")), QString());
        // Two names that differ only in case: the exact one, else neither.
        QVERIFY(testing::writeFile(dir.filePath(QStringLiteral("RUVAZOZ.MID")), "y"));
        QCOMPARE(findFileIgnoringCase(dir.path(), QStringLiteral("Ruvazoz.mid")),
                 dir.filePath(QStringLiteral("Ruvazoz.mid")));
        // When two names differ only in case, the exact one wins, and a name matching both only by
        // case finds nothing.
        QCOMPARE(findFileIgnoringCase(dir.path(), QStringLiteral("ruvazoz.mid")), QString());
    }

    // ---- FluidSynth ----

    void fluidSynthFailsAtOnceWithoutServer()
    {
        // noServer is kept for the whole test, because the open below must run without a sound
        // server.
        NoSoundServer noServer;
        QVERIFY(testing::writeFile(dir_.filePath(QStringLiteral("song.mid")), midiNote(2000)));
        CommandMediaControl media(openFluidSynthMusic);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(media.send(QStringLiteral("open song.mid type sequencer alias a")) != 0);
        // The open must fail within 500 ms, not after a long wait.
        QVERIFY2(timer.elapsed() < 500, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(media.openCount(), 0);
        // The failed open left no alias, so play fails too.
        QVERIFY(media.send(QStringLiteral("play a")) != 0);
    }

    void fluidSynthRefusesWhatIsNoMusic()
    {
        QVERIFY(testing::writeFile(dir_.filePath(QStringLiteral("song.mid")), "RIFF not music"));
        // A header and a track that runs past the file's end.
        QByteArray cut = midiNote(100);
        // Dropping the last 5 bytes removes the 4-byte end of track and one byte of the
        // all-sound-off event, so the track length claims bytes the file lacks.
        cut.chop(5);
        QVERIFY(testing::writeFile(dir_.filePath(QStringLiteral("short.mid")), cut));
        // The first 14 bytes are the header chunk alone, with no track.
        QVERIFY(testing::writeFile(dir_.filePath(QStringLiteral("header.mid")), cut.left(14)));
        CommandMediaControl media(openFluidSynthMusic);
        QCOMPARE(media.send(QStringLiteral("open song.mid alias a")), mediaerror::InvalidFile);
        QCOMPARE(media.send(QStringLiteral("open short.mid alias a")), mediaerror::InvalidFile);
        QCOMPARE(media.send(QStringLiteral("open header.mid alias a")), mediaerror::InvalidFile);
        QCOMPARE(media.openCount(), 0);
    }

    void playbackPlayIsHeardAndStopSilences()
    {
        // The test needs a sink recorder and a soundfont; recorderProblem gives the reason when
        // either is missing.
        REQUIRE_SOUND_RECORDER(recorderProblem());
        // The 5000 ms note outlasts the 1200 ms play span, so the music is still sounding when it
        // is stopped.
        QVERIFY(testing::writeFile(dir_.filePath(QStringLiteral("long.mid")), midiNote(5000)));
        CommandMediaControl media(openFluidSynthMusic);
        QElapsedTimer clock;
        qint64 playAt = 0, stopAt = 0;
        // What each command returned and replied, looked at afterwards.
        QStringList answers;
        auto send = [&](const char *command) {
            QString reply;
            const int result = media.send(QLatin1String(command), &reply);
            // Result and reply are joined by a blank and trimmed, so an empty reply leaves just
            // the number.
            answers << QStringLiteral("%1 %2").arg(result).arg(reply).trimmed();
        };
        // The pauses are the spans of the recording that are measured (quiet
        // before play, heard while playing, quiet after stop), not waits for
        // a state: the status is "playing" at once.
        const QList<double> peaks = loudness(recordSink(
            [&] {
                // The 300 ms of quiet before play make up the before span.
                send("open long.mid type sequencer alias ruvazoz");
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                // Times come from the clock handed to recordSink and are used as ms into the
                // recording.
                playAt = clock.elapsed();
                send("play ruvazoz");
                std::this_thread::sleep_for(std::chrono::milliseconds(1200));
                send("status ruvazoz mode");
                stopAt = clock.elapsed();
                send("stop ruvazoz");
                send("status ruvazoz mode");
                // The 1000 ms after stop make up the after span.
                std::this_thread::sleep_for(std::chrono::milliseconds(1000));
                send("close ruvazoz");
            },
            {.clock = &clock}));
        // Open, play, status, stop, status and close all return 0, and the two statuses read
        // playing and then stopped.
        QCOMPARE(answers, (QStringList{"0", "0", "0 playing", "0", "0 stopped", "0"}));
        QCOMPARE(media.openCount(), 0);
        const double before = peakBetween(peaks, 0, int(playAt));
        // The first 300 ms after play are skipped so the sound has time to start.
        const double playing = peakBetween(peaks, int(playAt) + 300, int(stopAt));
        // Times on the recording may lag a little on a busy machine: a margin.
        const double after = peakBetween(peaks, int(stopAt) + 400, int(stopAt) + 1000);
        qDebug("peak before play %.4f, playing %.4f, after stop %.4f", before, playing, after);
        // Quiet means a peak under 0.003 of full scale; heard means a peak over 0.02.
        QVERIFY2(before < 0.003, "sound before play");
        QVERIFY2(playing > 0.02, "nothing heard after play");
        QVERIFY2(after < 0.003, "still heard after stop");
    }

    void playbackMusicThatEndsReportsStopped()
    {
        REQUIRE_SOUND_RECORDER(recorderProblem());
        // The 300 ms note ends by itself.
        QVERIFY(testing::writeFile(dir_.filePath(QStringLiteral("short.mid")), midiNote(300)));
        CommandMediaControl media(openFluidSynthMusic);
        QCOMPARE(media.send(QStringLiteral("open short.mid type sequencer alias a")), 0);
        QCOMPARE(media.send(QStringLiteral("play a")), 0);
        QString reply;
        QCOMPARE(media.send(QStringLiteral("status a mode"), &reply), 0);
        QCOMPARE(reply, QStringLiteral("playing"));
        QElapsedTimer timer;
        timer.start();
        // The player lets the last sounds fade (two seconds) before it ends.
        while (timer.elapsed() < 10000) {
            QCOMPARE(media.send(QStringLiteral("status a mode"), &reply), 0);
            if (reply != QLatin1String("playing"))
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        QCOMPARE(reply, QStringLiteral("stopped"));
        qDebug("ended after %lld ms", timer.elapsed());
        // At least 200 ms must pass, so music that reports stopped at once does not pass.
        QVERIFY(timer.elapsed() >= 200);
        QCOMPARE(media.send(QStringLiteral("close a")), 0);
        QCOMPARE(media.openCount(), 0);
    }

private:
    // The sink's recorder and a General MIDI soundfont to play with.
    static QString recorderProblem()
    {
        const QString problem = sinkRecorderProblem();
        if (!problem.isEmpty())
            return problem;
        // The first soundfont path must exist on disk.
        if (soundFontPaths().isEmpty() || !QFile::exists(soundFontPaths().first()))
            return QStringLiteral("no General MIDI soundfont installed");
        // An empty text means the recorder and a soundfont are both there.
        return {};
    }

    // One temporary folder for the object's whole life, used as every test's current folder.
    QTemporaryDir dir_;
};

QTEST_GUILESS_MAIN(TestMediaControl)
#include "tst_media_control.moc"
