// Takes the documentation's pictures of the splash, the main window and its
// open menus, at the screen it runs on: the menus show the large pictures on
// a screen 800 pixels wide or more, the small ones below.
//
//   mimecraft-screenshots DIR
//
// writes DIR/splash.png, DIR/main-window.png and DIR/menu-file-SET.png,
// DIR/menu-help-SET.png with SET "large" or "small". The windows run on the
// scripted platform: nothing is played, asked or written outside a
// temporary program folder.
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

#include "app/main_window.h"
#include "app/splash_window.h"
#include "tests/support/controls.h"
#include "tests/support/fake_platform.h"

using namespace mimecraft;
using mimecraft::testing::control;

namespace {

void settle(int ms = 150)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool save(const QImage &image, const QString &path)
{
    const bool ok = image.save(path, "PNG");
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

// The window (menu bar and client area) with an open menu drawn where it
// stands on the screen.
QImage windowWithMenu(MainWindow &form, QMenu *menu)
{
    const QRect titleRect = form.menuBar()->actionGeometry(menu->menuAction());
    menu->popup(form.menuBar()->mapToGlobal(titleRect.bottomLeft() + QPoint(0, 1)));
    // The title shows as pressed while its menu is open.
    form.menuBar()->setActiveAction(menu->menuAction());
    settle();
    const QImage window = form.grab().toImage();
    const QImage popup = menu->grab().toImage();
    const QPoint at = menu->pos() - form.mapToGlobal(QPoint(0, 0));
    const QRect all = QRect(QPoint(0, 0), window.size()).united(QRect(at, popup.size()));
    QImage canvas(all.size(), QImage::Format_RGB32);
    canvas.fill(QColor(64, 64, 64));
    QPainter p(&canvas);
    p.drawImage(-all.topLeft(), window);
    p.drawImage(at - all.topLeft(), popup);
    p.end();
    menu->hide();
    settle(50);
    return canvas;
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("mimecraft"));
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc < 2) {
        std::fprintf(stderr, "usage: mimecraft-screenshots DIR\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(dir);
    QTemporaryDir folder;
    FakePlatform fake(folder.path());
    bool ok = true;

    SplashWindow splash(fake.platform(), [] {});
    splash.load();
    control<QTimer>(splash, "Timer1")->stop(); // the pictures are taken without ending the splash
    splash.show();
    settle();
    ok &= save(splash.grab().toImage(), dir + QStringLiteral("/splash.png"));
    splash.hide();

    MainWindow form(fake.platform());
    form.load();
    settle();
    const QString set =
        form.largeMenuPictures() ? QStringLiteral("large") : QStringLiteral("small");
    ok &= save(form.grab().toImage(), dir + QStringLiteral("/main-window.png"));
    ok &= save(windowWithMenu(form, control<QMenu>(form, "mnuFile")),
               dir + QStringLiteral("/menu-file-%1.png").arg(set));
    ok &= save(windowWithMenu(form, control<QMenu>(form, "mnuHelp")),
               dir + QStringLiteral("/menu-help-%1.png").arg(set));

    // No exit question: the pictures are taken, the program just ends.
    form.hide();
    return ok ? 0 : 1;
}
