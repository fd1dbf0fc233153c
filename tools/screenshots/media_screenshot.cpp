// SPDX-License-Identifier: GPL-3.0-or-later
// Shows the main window with an animation, a sound and a button chosen and
// saves a picture of it: media_screenshot [--scale N] OUTPUT.png
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <cstdio>

#include "app/main_window.h"
#include "scale_option.h"
#include "tests/support/control_ids.h"
#include "tests/support/controls.h"
#include "tests/support/fake_platform.h"
#include "tests/support/fixtures.h"

using namespace mimecraft;
using mimecraft::testing::control;

int main(int argc, char **argv)
{
    // This must run before QApplication is made, because the application reads the scale it sets.
    // It also takes "--scale N" out of argv, so argc then counts only OUTPUT.png.
    if (screenshots::takeScaleOption(argc, argv) == 0)
        return 2;
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: media_screenshot [--scale N] OUTPUT.png\n");
        return 2;
    }
    // The path is made absolute now, before the current folder becomes the scratch folder.
    // Otherwise a relative OUTPUT.png would land in the temporary folder and be deleted with it.
    const QString output = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    QTemporaryDir dir;
    FakePlatform fake(dir.filePath(QStringLiteral("program")));
    Platform services = fake.platform();
    MainWindow form(services);
    form.load();

    // Names relative to a scratch folder, so that the picture shows no
    // machine's folders.
    QDir::setCurrent(dir.path());
    QDir().mkdir(QStringLiteral("gestures"));
    const QString animation = QStringLiteral("gestures/waving.gif");
    const QString sound = QStringLiteral("gestures/hello.wav");
    const QString button = QStringLiteral("gestures/wave-button.gif");
    // The width 10 * 40 is ten times the frame width typed below.
    testing::writeGif(animation, 10 * 40, 60, 40);
    testing::writeFile(sound, testing::makeWav(20000));
    testing::writeGif(button, 20, 20, 5);

    control<QLineEdit>(form, ids::TagLine)->setText(QStringLiteral("Waves hello to everyone"));
    control<QLineEdit>(form, ids::FrameWidth)->setText(QStringLiteral("40"));
    // Each choose() comes just before the click whose file dialog it answers.
    fake.fileDialogs.choose(animation);
    control<QPushButton>(form, ids::AnimationFile)->click();
    fake.fileDialogs.choose(sound);
    control<QPushButton>(form, ids::SoundFile)->click();
    fake.fileDialogs.choose(button);
    control<QPushButton>(form, ids::ButtonFile)->click();
    control<QCheckBox>(form, ids::Loop)->click();
    control<QLineEdit>(form, ids::LoopTo)->setText(QStringLiteral("2"));
    control<QLineEdit>(form, ids::SoundFrame)->setText(QStringLiteral("0"));
    // Two clicks leave Transparent as it started.
    control<QCheckBox>(form, ids::Transparent)->click();
    control<QCheckBox>(form, ids::Transparent)->click();

    // Pending events are handled first, so the changes above are drawn before the grab.
    app.processEvents();
    if (!form.grab().save(output)) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    // The run exits with 1 when the fake platform logged any message, even though the picture was
    // saved.
    return fake.log.messages().empty() ? 0 : 1;
}
