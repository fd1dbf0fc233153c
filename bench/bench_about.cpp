// SPDX-License-Identifier: GPL-3.0-or-later
// The About box and its music: the program's memory before the box opens,
// while its music plays and after it has closed (the soundfont and the
// synthesizer are given back at "close"), and the time from the click on
// "About" to the first sound that comes out of the sound server.
//
// The sound is recorded from the monitor of the server's default sink, so run
// it beside a sound server, e.g. the tests' private one with its null sink:
//
//   tests/platform/with_private_pulseaudio.sh build-test/bench/bench_about [ROUNDS]
//
// under a display or with QT_QPA_PLATFORM=offscreen. The box is opened once
// without its music, for what the window alone keeps; then each round opens
// the box, lets the music play for three seconds and closes the box.
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/about_box.h"
#include "app/main_window.h"
#include "platform/media_control.h"
#include "platform/qt_platform.h"
#include "tests/support/control_ids.h"

using namespace mimecraft;

namespace {

constexpr int RecordRate = 16000;
constexpr int BytesPerMs = RecordRate * 4 / 1000; // 16-bit stereo

// A line of /proc/self/status in KB ("VmRSS", "VmHWM").
long statusKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// Lets the event loop run for `ms`, calling `each` every 50 ms.
void runFor(int ms, const std::function<void()> &each = {})
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        if (each)
            each();
        QTimer timer;
        timer.setSingleShot(true);
        QEventLoop loop;
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(std::min<qint64>(50, std::max<qint64>(1, ms - t.elapsed())));
        loop.exec();
    }
}

// The time of the first sample louder than `level` (0..1) in a recording of
// 16-bit stereo samples at or after `fromMs`; -1 when there is none.
double firstSoundMs(const QByteArray &raw, double fromMs, double level)
{
    const int threshold = int(level * 32768);
    for (qsizetype at = qsizetype(fromMs * BytesPerMs) & ~qsizetype(3); at + 2 <= raw.size();
         at += 2) {
        const auto v = qint16(quint16(quint8(raw[at]) | (quint8(raw[at + 1]) << 8)));
        if (std::abs(int(v)) > threshold)
            return double(at) / BytesPerMs;
    }
    return -1;
}

// Plays nothing: only the About music is measured.
class SilentSound final : public SoundService {
public:
    void playWav(const QByteArray &, bool) override {}
    void playWavFile(const QString &, bool) override {}
    void stop() override {}
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("mimecraft"));
    const int rounds = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 3;

    QString soundFont;
    for (const QString &path : soundFontPaths()) {
        if (QFile::exists(path)) {
            soundFont = path;
            break;
        }
    }
    if (soundFont.isEmpty()) {
        std::fprintf(stderr, "no General MIDI soundfont installed\n");
        return 1;
    }

    QTemporaryDir dir;
    QtProgramFolder folder(dir.path());
    QtMessageBoxService messages;
    QtFileDialogBackend dialogs(&folder);
    SilentSound sound;
    QtSettingsStore settings(dir.filePath(QStringLiteral("mimecraft.conf")));
    // Asked and answered before: no question at load.
    settings.setValue(setting::FileSection, setting::AssociationAskedKey, QStringLiteral("1"));
    CommandMediaControl media(openFluidSynthMusic);
    Platform platform{messages, dialogs, sound, folder, settings, media};

    // The sink's monitor, recorded from now on.
    QProcess recorder;
    QByteArray raw;
    QObject::connect(&recorder, &QProcess::readyReadStandardOutput,
                     [&] { raw += recorder.readAllStandardOutput(); });
    recorder.start(QStringLiteral("parec"),
                   {QStringLiteral("--latency-msec=10"), QStringLiteral("-d"),
                    QStringLiteral("@DEFAULT_MONITOR@"), QStringLiteral("--format=s16le"),
                    QStringLiteral("--channels=2"), QStringLiteral("--rate=%1").arg(RecordRate)});
    if (!recorder.waitForStarted(5000)) {
        std::fprintf(stderr, "parec did not start (pulseaudio-utils)\n");
        return 1;
    }
    QElapsedTimer wait;
    wait.start();
    while (raw.isEmpty() && wait.elapsed() < 5000)
        runFor(20);
    if (raw.isEmpty()) {
        std::fprintf(stderr, "nothing recorded: is there a sound server?\n");
        return 1;
    }
    // The recording's clock: byte 0 from here on.
    raw.clear();
    QElapsedTimer clock;
    clock.start();

    MainWindow window(platform);
    window.load();
    runFor(500);
    const long before = statusKb("VmRSS");
    const long beforeAnon = statusKb("RssAnon");
    std::printf("About box and its music (soundfont %s)\n", qPrintable(soundFont));
    std::printf("memory (resident set) before the About box: %ld KB, of it %ld KB the program's "
                "own data (the rest its libraries, fonts and files)\n",
                before, beforeAnon);

    QAction *about = window.findChild<QAction *>(QString::fromLatin1(ids::AboutItem));

    // First the box without its music (the music file moved away): what the
    // window alone keeps afterwards (the fonts it drew with, ...).
    const QString music = dir.filePath(QStringLiteral("Ruvazoz.mid"));
    const QString away = dir.filePath(QStringLiteral("away.mid"));
    if (QFile::rename(music, away)) {
        about->trigger();
        runFor(1000);
        window.aboutBox()->close();
        runFor(1000);
        QFile::rename(away, music);
        std::printf("without music: after closing the box %ld KB (%+ld; own data %+ld)\n",
                    statusKb("VmRSS"), statusKb("VmRSS") - before,
                    statusKb("RssAnon") - beforeAnon);
    }

    std::vector<double> firstSound;
    for (int round = 1; round <= rounds; ++round) {
        const double clickMs = double(clock.nsecsElapsed()) / 1e6;
        QElapsedTimer handler;
        handler.start();
        about->trigger();
        const double handlerMs = double(handler.nsecsElapsed()) / 1e6;
        if (!window.aboutBox()) {
            std::fprintf(stderr, "no About box\n");
            return 1;
        }
        long during = 0, duringAnon = 0;
        runFor(3000, [&] {
            during = std::max(during, statusKb("VmRSS"));
            duringAnon = std::max(duringAnon, statusKb("RssAnon"));
        });
        window.aboutBox()->close();
        runFor(1000);
        const long after = statusKb("VmRSS");
        const long afterAnon = statusKb("RssAnon");
        const double heard = firstSoundMs(raw, clickMs, 0.01);
        if (heard >= 0)
            firstSound.push_back(heard - clickMs);
        std::printf("round %d: click handled in %.1f ms; first sound %s\n"
                    "  memory while playing %ld KB (%+ld; own data %+ld), after closing %ld KB "
                    "(%+ld; own data %+ld)\n",
                    round, handlerMs,
                    heard >= 0 ? qPrintable(
                        QStringLiteral("%1 ms after the click").arg(heard - clickMs, 0, 'f', 1))
                               : "not heard",
                    during, during - before, duringAnon - beforeAnon, after, after - before,
                    afterAnon - beforeAnon);
    }
    if (!firstSound.empty()) {
        std::sort(firstSound.begin(), firstSound.end());
        std::printf("click to first sound: median %.1f ms over %zu rounds\n",
                    firstSound[firstSound.size() / 2], firstSound.size());
    }
    recorder.terminate();
    recorder.waitForFinished(2000);
    return firstSound.size() == std::size_t(rounds) ? 0 : 1;
}
