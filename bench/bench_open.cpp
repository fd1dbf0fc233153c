// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the largest gesture into the real main window, beside reading and
// parsing the same file alone and beside the window-free part of Open (the
// checks and the three pieces written, each synced to disk): the rest is what
// the window adds (filling the boxes, loading the button face and cutting the
// strip).
//
//   bench_open [ROUNDS]
//
// Prints the median and the best of ROUNDS opens (default 50) of each kind.
// Run it with QT_QPA_PLATFORM=offscreen or on a display.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>

#include "app/main_window.h"
#include "gesture/gesture_file.h"
#include "gesture/open_gesture.h"
#include "tests/support/control_ids.h"
#include "tests/support/fake_platform.h"
#include "tests/support/fixtures.h"

using namespace mimecraft;
using Clock = std::chrono::steady_clock;

namespace {

Bytes padded(QByteArray bytes, qsizetype size)
{
    if (bytes.size() < size)
        bytes.append(QByteArray(size - bytes.size(), '\0'));
    return Bytes(bytes.begin(), bytes.end());
}

// The largest gesture the build makes: the longest tag line, a sound and an
// animation of the largest size each, the largest button (real pictures,
// padded after their end as files may be).
GestureFile largestGesture()
{
    GestureFile g;
    g.tagLine = std::string(MaxTagLineCharacters, 'T');
    g.flags = FlagLoop | FlagTrans | FlagSound;
    g.anWidth = 40;
    g.red = 255;
    g.green = 128;
    // 50 frames: as long a strip as the frame slider can step through.
    g.animationGif = padded(testing::makeGif(40 * 50, 40, 40), qsizetype(MaxMediaBytes));
    g.buttonGif = padded(testing::makeGif(ButtonSide, ButtonSide, 5), qsizetype(MaxPieceLength));
    g.wav = padded(testing::makeWav(int(MaxMediaBytes) - 44), qsizetype(MaxMediaBytes));
    return g;
}

struct Figures {
    double median = 0;
    double best = 0;
};

template <typename Prepare, typename Run>
Figures timeRounds(int rounds, Prepare &&prepare, Run &&run)
{
    std::vector<double> ms;
    for (int i = 0; i < rounds; ++i) {
        prepare();
        const auto t0 = Clock::now();
        run();
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    return Figures{ms[ms.size() / 2], ms.front()};
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("largest.vpa"));
    const Bytes image = serializeGesture(largestGesture());
    if (!testing::writeFile(file, QByteArray(reinterpret_cast<const char *>(image.data()),
                                             qsizetype(image.size())))) {
        std::fprintf(stderr, "cannot write the gesture\n");
        return 1;
    }
    const std::string path = QFile::encodeName(file).toStdString();

    const Figures parse = timeRounds(
        rounds, [] {},
        [&] {
            const std::optional<Bytes> bytes = readGestureImage(path);
            const std::optional<GestureView> g = parseGestureView(*bytes);
            if (!g || g->wav.empty())
                std::abort();
        });

    // The window-free part of Open: the checks and the three pieces written.
    const TemporaryPieces pieces = temporaryPiecesIn(QFile::encodeName(dir.path()).toStdString());
    const Figures extract = timeRounds(
        rounds, [] {},
        [&] {
            if (openGestureFile(path, pieces).kind != OpenOutcome::Kind::Opened)
                std::abort();
        });

    // The least any Open does: read and parse, write the three pieces as plain
    // files, and load the strip's picture. What the window takes beyond this
    // is its own cost.
    const QString plain = dir.filePath(QStringLiteral("plain"));
    QDir().mkpath(plain);
    const auto writePlain = [&](const char *name, std::span<const std::uint8_t> bytes) {
        QFile out(plain + QLatin1Char('/') + QLatin1String(name));
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || out.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()))
                   != qint64(bytes.size()))
            std::abort();
    };
    const Figures floor = timeRounds(
        rounds, [] {},
        [&] {
            const std::optional<Bytes> bytes = readGestureImage(path);
            const std::optional<GestureView> g = parseGestureView(*bytes);
            if (!g)
                std::abort();
            writePlain("button.gif", g->buttonGif);
            writePlain("animation.gif", g->animationGif);
            writePlain("sound.wav", g->wav);
            if (QImage(plain + QStringLiteral("/animation.gif")).isNull())
                std::abort();
        });

    FakePlatform fake(dir.filePath(QStringLiteral("program")));
    MainWindow form(fake.platform());
    form.show();
    auto *tagLine = form.findChild<QLineEdit *>(QString::fromLatin1(ids::TagLine));
    const Figures window = timeRounds(
        rounds,
        [&] {
            // Each round fills a form that shows something else.
            tagLine->clear();
            fake.log.clear();
        },
        [&] {
            // The file named, as on the command line: no dialog to answer.
            form.openGesture(file);
            // A tag line of the most characters brings its "maximum" notice, as
            // typing the last one would; nothing else may be shown.
            if (tagLine->text().size() != qsizetype(MaxTagLineCharacters)
                || fake.log.messages().size() != 1) {
                std::fprintf(stderr, "the open went wrong: %s\n",
                             qPrintable(fake.log.messageTexts().join(QLatin1Char('|'))));
                std::abort();
            }
        });
    QApplication::processEvents();

    std::printf("largest gesture: %zu bytes, %d rounds\n", image.size(), rounds);
    std::printf("read and parse:         median %8.3f ms   best %8.3f ms\n", parse.median,
                parse.best);
    std::printf("pieces written:         median %8.3f ms   best %8.3f ms\n", extract.median,
                extract.best);
    std::printf("parse, plain pieces, strip picture (the least an Open does): median %8.3f ms   "
                "best %8.3f ms\n",
                floor.median, floor.best);
    std::printf("Open to window filled:  median %8.3f ms   best %8.3f ms\n", window.median,
                window.best);
    std::printf("window / parse (median): %.1f\n", window.median / parse.median);
    std::printf("window / the least an Open does (median): %.2f\n", window.median / floor.median);
    return 0;
}
