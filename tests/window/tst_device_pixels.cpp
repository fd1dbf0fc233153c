// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures on a screen with more than one device pixel per pixel: the
// menu pictures, the Make button's icon and the splash portrait are drawn from
// the set made for the screen's device pixel ratio, in the same place and at
// the same size in pixels; the message boxes' icons are the style's own where
// it has the pixels for the screen and the program's finer ones where not; the
// user's button shows each of its pixels as a square block, never smoothed. ctest runs this suite
// twice, on an ordinary screen and with QT_SCALE_FACTOR=2; each run checks against the ratio it
// gets.
#include <QtTest>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <limits>
#include <memory>

#include "app/main_window.h"
#include "app/picture_menu.h"
#include "app/picturebox.h"
#include "app/splash_window.h"
#include "media-resources/resources.h"
#include "platform/picture.h"
#include "platform/qt_platform.h"
#include "tests/support/control_ids.h"
#include "tests/support/controls.h"
#include "tests/support/fake_platform.h"
#include "tests/window/window_harness.h"

using namespace mimecraft;
using mimecraft::testing::control;

namespace {

// Mean difference of two images of one size, over red, green and blue.
double meanDifference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q))
                   + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * x.width() * x.height());
}

// Where the opaque pixels of `icon` stand unchanged in `shot` (both in device
// pixels), or (-1, -1).
QPoint findIcon(const QImage &shot, const QImage &icon)
{
    const QImage s = shot.convertToFormat(QImage::Format_ARGB32);
    const QImage i = icon.convertToFormat(QImage::Format_ARGB32);
    for (int top = 0; top + i.height() <= s.height(); ++top)
        for (int left = 0; left + i.width() <= s.width(); ++left) {
            bool same = true;
            for (int y = 0; same && y < i.height(); ++y)
                for (int x = 0; same && x < i.width(); ++x) {
                    const QRgb p = i.pixel(x, y);
                    if (qAlpha(p) == 255 && s.pixel(left + x, top + y) != p)
                        same = false;
                }
            if (same)
                return {left, top};
        }
    return {-1, -1};
}

} // namespace

class TestDevicePixels : public QObject {
    Q_OBJECT

private:
    // The screen's device pixels per pixel, and the other set's.
    qreal ratio_ = 1;
    qreal otherRatio_ = 2;
    std::unique_ptr<QTemporaryDir> folder_;
    std::unique_ptr<FakePlatform> fake_;

private slots:
    void initTestCase()
    {
        // The run with QT_SCALE_FACTOR must really get the finer screen, or
        // it would quietly test the ordinary one twice.
        const qreal asked = qEnvironmentVariableIsSet("QT_SCALE_FACTOR")
                                ? qEnvironmentVariable("QT_SCALE_FACTOR").toDouble()
                                : 1.0;
        ratio_ = qApp->devicePixelRatio();
        QCOMPARE(ratio_, asked);
        otherRatio_ = ratio_ > 1 ? 1 : 2;
        QVERIFY2(!menuPicture(QStringLiteral("SaveAs"), 2).isNull(),
                 "the finer menu pictures are missing from the resources");
    }

    void init()
    {
        folder_ = std::make_unique<QTemporaryDir>();
        fake_ = std::make_unique<FakePlatform>(folder_->path());
    }

    void cleanup()
    {
        fake_.reset();
        folder_.reset();
    }

    void menuPicturesForTheScreen_data()
    {
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<QSize>("size"); // in pixels
        QTest::addColumn<bool>("large");
        QTest::newRow("large set") << 800 << QSize(128, 32) << true;
        QTest::newRow("small set") << 799 << QSize(100, 25) << false;
    }

    // Every menu picture comes from the set for the screen, keeps its size in
    // pixels, and the open menu shows its device pixels one for one.
    void menuPicturesForTheScreen()
    {
        QFETCH(int, screenWidth);
        QFETCH(QSize, size);
        QFETCH(bool, large);

        MainWindow form(fake_->platform());
        form.screenWidthPixels = [screenWidth] { return screenWidth; };
        form.load();
        QCOMPARE(form.devicePixelRatio(), ratio_);

        const struct {
            const char *menu, *item, *large, *small;
        } items[] = {
            {ids::FileMenu, ids::SaveAsItem, "SaveAs", "saveasSM"},
            {ids::FileMenu, ids::SaveItem, "Save", "saveSM"},
            {ids::FileMenu, ids::OpenItem, "Open", "openSM"},
            {ids::FileMenu, ids::SaveAnimationItem, "SaveAni", "saveaniSM"},
            {ids::FileMenu, ids::SaveSoundItem, "SaveWav", "savewavSM"},
            {ids::FileMenu, ids::SaveButtonItem, "SaveButton", "savebuttonSM"},
            {ids::FileMenu, ids::ExitItem, "Exit", "exitSM"},
            {ids::HelpMenu, ids::FindItem, "find", "findSM"},
            {ids::HelpMenu, ids::HelpItem, "help", "helpSM"},
            {ids::HelpMenu, ids::AboutItem, "about", "aboutSM"},
        };
        for (const char *menuName : {ids::FileMenu, ids::HelpMenu}) {
            QMenu *menu = control<QMenu>(form, menuName);
            menu->popup(form.mapToGlobal(QPoint(0, 0)));
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            const QPixmap grabbed = menu->grab();
            QCOMPARE(grabbed.devicePixelRatio(), ratio_);
            const QImage shot = grabbed.toImage().convertToFormat(QImage::Format_RGB32);

            for (const auto &item : items) {
                if (qstrcmp(item.menu, menuName) != 0)
                    continue;
                const QString name = QString::fromLatin1(large ? item.large : item.small);
                auto *action = control<QAction>(form, item.item);
                const QPixmap picture = menuPictureOf(action);
                QCOMPARE(picture.devicePixelRatio(), ratio_);
                QCOMPARE(picture.deviceIndependentSize().toSize(), size);
                const QRect geometry = menu->actionGeometry(action);
                QCOMPARE(geometry.size(), size + QSize(2, 2) * PictureMenuStyle::Margin);

                // The menu's device pixels where the picture stands are the
                // picture's own finer pixels, not the coarse ones blown up.
                const QImage expected =
                    menuPicture(name, ratio_).toImage().convertToFormat(QImage::Format_RGB32);
                QCOMPARE(expected.size(), size * ratio_);
                const QPoint origin =
                    (geometry.topLeft() + QPoint(1, 1) * PictureMenuStyle::Margin) * ratio_;
                const QImage shown = shot.copy(QRect(origin, expected.size()));
                int differing = 0;
                for (int y = 0; y < expected.height(); ++y)
                    for (int x = 0; x < expected.width(); ++x)
                        differing += shown.pixel(x, y) != expected.pixel(x, y);
                QVERIFY2(
                    differing == 0,
                    qPrintable(
                        QStringLiteral("%1: %2 device pixels differ").arg(name).arg(differing)));
            }
            menu->close();
        }
    }

    // The Make button shows its 32 x 32 icon from the set for the screen, its
    // device pixels one for one.
    void makeButtonShowsTheIconForTheScreen()
    {
        MainWindow form(fake_->platform());
        form.load();
        auto *button = control<QToolButton>(form, ids::Make);
        QCOMPARE(button->iconSize(), QSize(32, 32));
        const QImage shot = button->grab().toImage();
        const QIcon icon = mimecraft::makeButtonIcon();
        const QImage fine = icon.pixmap(QSize(32, 32), ratio_).toImage();
        QCOMPARE(fine.size(), QSize(32, 32) * ratio_);
        const QPoint at = findIcon(shot, fine);
        QVERIFY2(at.x() >= 0, "the icon's own device pixels are not on the button");
        // ... and not another set's, scaled to fit.
        const QPixmap other = icon.pixmap(QSize(32, 32), otherRatio_);
        const QImage otherScaled =
            other.toImage().scaled(fine.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QCOMPARE(findIcon(shot, otherScaled), QPoint(-1, -1));
    }

    // The splash portrait comes from the set for the screen, stretched over
    // the same area as ever: the window's device pixels are the finer
    // portrait's brought down to them, not the coarse one's blown up.
    void splashShowsThePortraitForTheScreen()
    {
        SplashWindow splash(fake_->platform(), [] {});
        splash.load();
        control<QTimer>(splash, ids::splash::EndTimer)->stop();
        splash.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splash));

        auto *portrait = control<PictureBox>(splash, ids::splash::Portrait);
        QCOMPARE(portrait->picture().devicePixelRatio(), ratio_);
        QCOMPARE(portrait->picture().deviceIndependentSize().toSize(), QSize(160, 202));

        const QPixmap grabbed = splash.grab();
        const QImage shot = grabbed.toImage();
        QCOMPARE(shot.size(), splash.size() * ratio_);
        // Stored at the size it is shown: the window's device pixels are the
        // stored portrait's own, one for one.
        QCOMPARE(portrait->geometry(), QRect(QPoint(0, 0), SplashPortraitSize));
        QCOMPARE(meanDifference(shot, mimecraft::splashPortrait(ratio_).toImage()), 0.0);
        // The window drawn from either set, the same way: the portrait
        // stretched over the picture box.
        auto drawnFrom = [&](qreal set) {
            QImage img(shot.size(), QImage::Format_RGB32);
            img.setDevicePixelRatio(ratio_);
            img.fill(Qt::black);
            QPainter p(&img);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            p.drawPixmap(portrait->geometry(), mimecraft::splashPortrait(set));
            p.end();
            return img;
        };
        const double own = meanDifference(shot, drawnFrom(ratio_));
        const double other = meanDifference(shot, drawnFrom(otherRatio_));
        QVERIFY2(own * 3 < other, qPrintable(QStringLiteral("difference from the screen's set "
                                                            "%1, from the other set %2")
                                                 .arg(own)
                                                 .arg(other)));
        splash.hide();
    }

    // The button face holds the user's 20 x 20 button with, for the
    // screen's device pixels, each of its pixels as a square block (its
    // stripes keep their sharp edges), never a smoothed enlargement.
    void buttonFaceKeepsItsPixels()
    {
        testing::WindowHarness h;
        const QString file = h.button();
        h.chooseButton(file);
        auto *face = h.control<QToolButton>(ids::ButtonFace);
        QCOMPARE(face->iconSize(), QSize(20, 20));
        const QPixmap own = loadPicture(file);
        QCOMPARE(own.size(), QSize(20, 20));
        QImage blocks =
            own.scaled(own.size() * ratio_, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        blocks.setDevicePixelRatio(ratio_);
        const QPixmap shown = face->icon().pixmap(QSize(20, 20), ratio_);
        QCOMPARE(shown.devicePixelRatio(), ratio_);
        QCOMPARE(shown.toImage().convertToFormat(QImage::Format_RGB32), blocks);
    }

    void messageBoxIcons_data()
    {
        QTest::addColumn<MsgIcon>("icon");
        QTest::addColumn<int>("kind");         // QMessageBox::Icon
        QTest::addColumn<int>("standardIcon"); // QStyle::StandardPixmap
        QTest::newRow("exclamation") << MsgIcon::Exclamation << int(QMessageBox::Warning)
                                     << int(QStyle::SP_MessageBoxWarning);
        QTest::newRow("information") << MsgIcon::Information << int(QMessageBox::Information)
                                     << int(QStyle::SP_MessageBoxInformation);
    }

    // A message box shows its icon from device pixels enough for the screen:
    // the style's own 32 x 32 icon on an ordinary screen, the finer picture
    // where the style's would be blown up; the box keeps its icon kind.
    void messageBoxIcons()
    {
        QFETCH(MsgIcon, icon);
        QFETCH(int, kind);
        QFETCH(int, standardIcon);

        QtMessageBoxService service;
        service.setFinerIcon(icon, finerMessageIcon(icon));
        const QPixmap finer = finerMessageIcon(icon);
        QCOMPARE(finer.devicePixelRatio(), 2.0);
        QCOMPARE(finer.deviceIndependentSize().toSize(), QSize(32, 32));

        QImage shot, expected;
        QPixmap shown;
        int seenKind = -1;
        QTimer watch;
        watch.setInterval(10);
        connect(&watch, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            watch.stop();
            seenKind = box->icon();
            shown = box->findChild<QLabel *>(QStringLiteral("qt_msgboxex_icon_label"))->pixmap();
            shot = box->grab().toImage();
            expected = ratio_ > 1
                           ? finer.toImage()
                           : box->style()
                                 ->standardIcon(QStyle::StandardPixmap(standardIcon), nullptr, box)
                                 .pixmap(QSize(32, 32), 1.0)
                                 .toImage();
            box->button(QMessageBox::Ok)->click();
        });
        watch.start();
        Message message;
        message.text = "Tag Line not entered.";
        message.title = "Mimecraft";
        message.icon = icon;
        service.show(message, nullptr);

        QCOMPARE(seenKind, kind);
        QCOMPARE(shown.deviceIndependentSize().toSize(), QSize(32, 32));
        QCOMPARE(shown.devicePixelRatio(), ratio_);
        QVERIFY2(findIcon(shot, expected).x() >= 0, "the icon's device pixels are not in the box");
    }
};

QTEST_MAIN(TestDevicePixels)
#include "tst_device_pixels.moc"
