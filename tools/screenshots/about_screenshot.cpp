// SPDX-License-Identifier: GPL-3.0-or-later
// Opens the About box from the main window's Help menu and saves a picture of
// it: about_screenshot [--scale N] OUTPUT.png. Run it with QT_FONT_DPI=144 for
// the box on a screen of 144 dots per inch (everything in it measured in
// twips grows by half).
#include <QAction>
#include <QApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

#include "app/about_box.h"
#include "app/main_window.h"
#include "scale_option.h"
#include "tests/support/control_ids.h"
#include "tests/support/controls.h"
#include "tests/support/fake_platform.h"

using namespace mimecraft;
using mimecraft::testing::control;

int main(int argc, char **argv)
{
    if (screenshots::takeScaleOption(argc, argv) == 0)
        return 2;
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: about_screenshot [--scale N] OUTPUT.png\n");
        return 2;
    }
    const QString output = QFileInfo(QString::fromLocal8Bit(argv[1])).absoluteFilePath();
    QTemporaryDir dir;
    FakePlatform fake(dir.filePath(QStringLiteral("program")));
    Platform services = fake.platform();
    MainWindow form(services);
    form.load();
    control<QAction>(form, ids::AboutItem)->trigger();
    AboutBox *box = form.aboutBox();
    QEventLoop loop;
    QTimer::singleShot(200, &loop, &QEventLoop::quit);
    loop.exec();
    const bool ok = box && box->grab().save(output, "PNG");
    std::printf("%s %s (%d dpi)\n", ok ? "wrote" : "FAILED", qPrintable(output),
                box ? box->logicalDpiY() : 0);
    // No exit question: the picture is taken, the program just ends.
    form.hide();
    return ok ? 0 : 1;
}
