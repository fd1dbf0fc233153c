// SPDX-License-Identifier: GPL-3.0-or-later
// The Find window with the gestures of a small folder tree listed, and the
// Help window on the manual's contents page: shell_screenshots [--scale N] DIR
// writes find-window.png and help-window.png into DIR (with --scale N at N
// device pixels per pixel, named find-window-scaleN.png and so on). The manual
// is the one the build places beside the program.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTreeWidget>

#include <cstdio>

#include "gesture/gesture_file.h"
#include "scale_option.h"
#include "shell/find_window.h"
#include "shell/help_window.h"
#include "tests/support/fake_platform.h"
#include "tests/support/fixtures.h"

using namespace mimecraft;

namespace {

bool writeGesture(const QString &path, const std::string &tag, int stripe, int buttonWidth = 20)
{
    const QByteArray button = testing::makeGif(buttonWidth, 20, stripe);
    const QByteArray strip = testing::makeGif(160, 40, 40);
    GestureFile g;
    g.tagLine = tag;
    g.anWidth = 40;
    g.buttonGif.assign(button.begin(), button.end());
    g.animationGif.assign(strip.begin(), strip.end());
    const Bytes bytes = serializeGesture(g);
    QDir().mkpath(QFileInfo(path).path());
    return testing::writeFile(
        path, QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size())));
}

} // namespace

int main(int argc, char **argv)
{
    const int scale = screenshots::takeScaleOption(argc, argv);
    if (scale == 0)
        return 2;
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: shell_screenshots [--scale N] DIR\n");
        return 2;
    }
    const QString suffix = screenshots::scaleSuffix(scale);
    const QString out = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    QTemporaryDir dir;
    FakePlatform fake(dir.filePath(QStringLiteral("program")));

    // Names relative to a scratch folder, so that the picture shows no
    // machine's folders.
    QDir::setCurrent(dir.path());
    bool ok = writeGesture(QStringLiteral("gestures/wave.vpa"), "Hello there!", 5)
              && writeGesture(QStringLiteral("gestures/bow.vpa"), "At your service", 10)
              && writeGesture(QStringLiteral("gestures/dance/twirl.vpa"), "Shall we dance?", 4)
              && writeGesture(QStringLiteral("gestures/old/laugh"), "Ha ha ha!", 20)
              && writeGesture(QStringLiteral("gestures/old/shrug.vpa"), "Who knows", 7, 21)
              && testing::writeFile(QStringLiteral("gestures/old/notes.vpa"), "to do: a bow");

    FindWindow find(fake.messages);
    find.setFolder(QStringLiteral("gestures"));
    find.show();
    find.startSearch();
    ok = ok && find.waitForSearchEnd(10000);
    for (int i = 0; i < 20; ++i)
        QApplication::processEvents();
    ok = ok && find.results()->topLevelItemCount() == 6;
    ok = ok && find.grab().save(out + QStringLiteral("/find-window") + suffix + ".png");

    QWidget owner;
    showHelp(&owner, fake.messages, QStringLiteral(MIMECRAFT_PROGRAM_FOLDER), {});
    auto *help = owner.findChild<HelpWindow *>();
    ok = ok && help && fake.log.messageTexts().isEmpty();
    if (help) {
        QApplication::processEvents();
        ok = ok && help->grab().save(out + QStringLiteral("/help-window") + suffix + ".png");
    }
    if (!ok)
        std::fprintf(stderr, "shell_screenshots: failed\n");
    return ok ? 0 : 1;
}
