// SPDX-License-Identifier: GPL-3.0-or-later
// Takes the documentation's pictures of the splash, the main window, its open
// menus and a message box, at the screen it runs on: the menus show the large
// pictures on a screen 800 pixels wide or more, the small ones below.
//
//   mimecraft-screenshots [--scale N] DIR
//
// writes DIR/splash.png, DIR/main-window.png, DIR/menu-file-SET.png and
// DIR/menu-help-SET.png with SET "large" or "small", and the message boxes of
// Make and "Test !" on the empty window, DIR/message-box-exclamation.png and
// DIR/message-box-information.png, and the question asked when an animated
// GIF is chosen as the animation, DIR/message-box-strip-offer.png, and the
// one asked for a clip (made by ffmpeg), DIR/message-box-clip-offer.png.
// With --scale N the windows are drawn at N device pixels per pixel (as
// QT_SCALE_FACTOR does) and the names end in "-scaleN" ("menu-file-large-
// scale2.png"); the pictures then have N times the pixels. The documentation's
// pictures are taken under Xvfb, e.g. for the large and the small menus at
// scale 2:
//
//   xvfb-run -s "-screen 0 2048x1536x24" mimecraft-screenshots --scale 2 docs
//   xvfb-run -s "-screen 0 1280x960x24" mimecraft-screenshots --scale 2 docs
//
// Under a user's locale with a translation (LANG=de_DE.UTF-8) the windows
// speak its language and the names end in "-de" ("main-window-de.png").
//
// The windows run on the scripted platform (only the message box is Qt's
// own): nothing is played, asked or written outside a temporary program
// folder.
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QUrl>

#include <cstdio>
#include <functional>

#include "app/main_window.h"
#include "app/splash_window.h"
#include "gesture/files.h"
#include "gesture/gif_codec.h"
#include "media-resources/resources.h"
#include "media/clip_offer.h"
#include "platform/qt_platform.h"
#include "platform/translation.h"
#include "scale_option.h"
#include "tests/support/control_ids.h"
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
// stands on the screen, in the screen's device pixels.
QImage windowWithMenu(MainWindow &form, QMenu *menu)
{
    const QRect titleRect = form.menuBar()->actionGeometry(menu->menuAction());
    menu->popup(form.menuBar()->mapToGlobal(titleRect.bottomLeft() + QPoint(0, 1)));
    settle();
    // The title shows as pressed while its menu is open.
    form.menuBar()->setActiveAction(menu->menuAction());
    settle();
    const QImage window = form.grab().toImage();
    const QImage popup = menu->grab().toImage();
    // Positions and sizes in pixels; the images hold device pixels.
    const QPoint at = menu->pos() - form.mapToGlobal(QPoint(0, 0));
    const QRect all = QRect(QPoint(0, 0), form.size()).united(QRect(at, menu->size()));
    const qreal ratio = window.devicePixelRatio();
    QImage canvas(all.size() * ratio, QImage::Format_RGB32);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(QColor(64, 64, 64));
    QPainter p(&canvas);
    p.drawImage(-all.topLeft(), window);
    p.drawImage(at - all.topLeft(), popup);
    p.end();
    menu->hide();
    settle(50);
    return canvas;
}

// The box a button of the empty window shows, as the program draws it.
QImage messageBoxOf(const std::function<void()> &action)
{
    QImage shot;
    QTimer::singleShot(300, [&shot] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        shot = box->grab().toImage();
        box->close();
    });
    action();
    settle(50);
    return shot;
}

QImage messageBoxOf(QAbstractButton *button)
{
    return messageBoxOf([button] { button->click(); });
}

} // namespace

int main(int argc, char *argv[])
{
    const int scale = screenshots::takeScaleOption(argc, argv);
    if (scale == 0)
        return 2;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("mimecraft"));
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc != 2) {
        std::fprintf(stderr, "usage: mimecraft-screenshots [--scale N] DIR\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QString suffix = screenshots::scaleSuffix(scale);
    if (loadTranslations(QLocale(), {QStringLiteral(MIMECRAFT_TRANSLATIONS_DIR)}))
        suffix = QLatin1Char('-') + translationLanguage() + suffix;
    auto file = [&](const QString &name) {
        return dir + QLatin1Char('/') + name + suffix + QStringLiteral(".png");
    };
    QDir().mkpath(dir);
    QTemporaryDir folder;
    FakePlatform fake(folder.path());
    bool ok = true;

    SplashWindow splash(fake.platform(), [] {});
    splash.load();
    control<QTimer>(splash, ids::splash::EndTimer)
        ->stop(); // the pictures are taken without ending the splash
    splash.show();
    settle();
    ok &= save(splash.grab().toImage(), file(QStringLiteral("splash")));
    splash.hide();

    // The fakes, but Qt's own message boxes.
    QtMessageBoxService boxes;
    for (const auto icon : {MsgIcon::Exclamation, MsgIcon::Information})
        boxes.setFinerIcon(icon, finerMessageIcon(icon));
    const Platform services{boxes,       fake.fileDialogs, fake.sound,
                            fake.folder, fake.settings,    fake.media};
    MainWindow form(services);
    form.load();
    settle();
    const QString set =
        form.largeMenuPictures() ? QStringLiteral("large") : QStringLiteral("small");
    ok &= save(form.grab().toImage(), file(QStringLiteral("main-window")));
    ok &= save(windowWithMenu(form, control<QMenu>(form, ids::FileMenu)),
               file(QStringLiteral("menu-file-%1").arg(set)));
    ok &= save(windowWithMenu(form, control<QMenu>(form, ids::HelpMenu)),
               file(QStringLiteral("menu-help-%1").arg(set)));
    // Make on the empty window (an exclamation), "Test !" (information).
    ok &= save(messageBoxOf(control<QToolButton>(form, ids::Make)),
               file(QStringLiteral("message-box-exclamation")));
    ok &= save(messageBoxOf(control<QPushButton>(form, ids::Test)),
               file(QStringLiteral("message-box-information")));

    // An animated GIF chosen as the animation: the film strip question.
    {
        const std::vector<Rgb> palette{{200, 40, 40}, {40, 160, 60}, {40, 60, 200}};
        std::vector<std::vector<std::uint8_t>> pictures;
        std::vector<GifAnimationStep> steps;
        for (std::size_t k = 0; k < 12; ++k) {
            pictures.emplace_back(std::size_t(32 * 32), std::uint8_t(k % 3));
            steps.push_back(GifAnimationStep{k, 10});
        }
        const QString gif = folder.filePath(QStringLiteral("dancer.gif"));
        writeFileAtomically(QFile::encodeName(gif).toStdString(),
                            encodeGifAnimation(32, 32, palette, std::nullopt, pictures, steps));
        control<QLineEdit>(form, ids::FrameWidth)->setText(QStringLiteral("32"));
        fake.fileDialogs.choose(gif);
        ok &= save(messageBoxOf(control<QPushButton>(form, ids::AnimationFile)),
                   file(QStringLiteral("message-box-strip-offer")));
    }

    // A clip (made by ffmpeg) chosen or dropped: the film strip question with
    // the part of the clip to take, as the window asks it.
    {
        const QString clip = folder.filePath(QStringLiteral("party.mp4"));
        QProcess::execute(QStringLiteral("ffmpeg"),
                          {"-v", "error", "-f", "lavfi", "-i",
                           "testsrc2=size=640x360:rate=25:duration=14", "-f", "lavfi", "-i",
                           "sine=f=440:duration=14", "-c:v", "libx264", "-pix_fmt", "yuv420p",
                           "-c:a", "aac", clip});
        std::optional<ClipOfferOutcome> outcome =
            clipOfferFor(QFile::encodeName(clip).toStdString(),
                         QFile::encodeName(fake.folder.path()).toStdString(), false);
        ok &= outcome && outcome->offer
              && save(messageBoxOf([&] {
                          boxes.ask(outcome->offer->question, outcome->offer->fields, &form);
                      }),
                      file(QStringLiteral("message-box-clip-offer")));
    }

    // No exit question: the pictures are taken, the program just ends.
    form.hide();
    return ok ? 0 : 1;
}
