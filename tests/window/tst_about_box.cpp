// SPDX-License-Identifier: GPL-3.0-or-later
// The About box on the fakes: the media-control strings it sends as it opens,
// reopens and closes by every way there is, its timer and cross picture, and
// its pixels (the gradient, the title and byline with their shadows, nothing
// cut off at the box's edges). Run at 96 dpi, at 144 dpi and at two device
// pixels per pixel.
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QtTest>

#include "app/about_box.h"
#include "app/picturebox.h"
#include "media-resources/resources.h"
#include "tests/support/control_ids.h"
#include "window_harness.h"

using namespace mimecraft;
using mimecraft::testing::WindowHarness;

namespace {

const QString Close = QStringLiteral("close ruvazoz");
const QString Open = QStringLiteral("open ruvazoz.mid type sequencer alias ruvazoz");
const QString Play = QStringLiteral("play ruvazoz");
const QString Status = QStringLiteral("status ruvazoz mode");
const QString Stop = QStringLiteral("stop ruvazoz");

// How the box goes.
enum class Unload { Cross, Timer, CloseEvent, ExitYes, Destroyed };
} // namespace
Q_DECLARE_METATYPE(Unload)
namespace {

// A box of pixels, empty until a pixel is added.
struct Ink {
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    bool found() const { return right >= 0; }
    void add(int x, int y)
    {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
};

bool isWhite(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) > 200 && qBlue(c) > 200;
}

bool isBlack(QRgb c)
{
    return qRed(c) < 30 && qGreen(c) < 30 && qBlue(c) < 30;
}

} // namespace

class TestAboutBox : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        h_ = std::make_unique<WindowHarness>();
        music_ = h_->fake.folder.path() + QStringLiteral("/Ruvazoz.mid");
        writeMidiResource(h_->fake.folder.path(), SoundMusic, QStringLiteral("SOUND"));
        QVERIFY(QFile::exists(music_));
    }
    void cleanup()
    {
        h_.reset();
        QDir::setCurrent(QDir::tempPath());
    }

    void openPlaysMusic_data()
    {
        QTest::addColumn<bool>("musicThere");
        QTest::addColumn<int>("openFails");
        QTest::addColumn<QStringList>("commands");
        QTest::addColumn<bool>("playing");
        QTest::newRow("music file") << true << 0 << QStringList{Close, Open, Play} << true;
        QTest::newRow("no music file") << false << 0 << QStringList{Close} << false;
        QTest::newRow("open fails") << true << 275 << QStringList{Close, Open} << false;
    }

    void openPlaysMusic()
    {
        QFETCH(bool, musicThere);
        QFETCH(int, openFails);
        QFETCH(QStringList, commands);
        QFETCH(bool, playing);
        if (!musicThere)
            QVERIFY(QFile::remove(music_));
        if (openFails)
            h_->fake.media.failNextOpen(openFails);
        // Started from another folder: the box works in the program folder.
        QDir::setCurrent(QDir::tempPath());

        about();

        AboutBox *box = h_->form.aboutBox();
        QVERIFY(box);
        QVERIFY(box->isVisible());
        QCOMPARE(box->objectName(), QString::fromLatin1(ids::about::Form));
        QCOMPARE(QDir::current().canonicalPath(), QDir(h_->fake.folder.path()).canonicalPath());
        QCOMPARE(h_->fake.media.commands, commands);
        QCOMPARE(h_->fake.media.playing(), playing);
        if (playing)
            QCOMPARE(h_->fake.media.opened, QStringList{QFileInfo(music_).absoluteFilePath()});
        // The text is there with or without music: white body lines in the
        // lower half.
        QVERIFY(inkIn(box->grab().toImage(), 0.5, 1.0, isWhite).found());
        // No message about the music, whatever happened to it.
        QCOMPARE(h_->fake.log.events().size(), size_t(0));
    }

    void unloadStopsAndClosesMusic_data()
    {
        QTest::addColumn<Unload>("how");
        QTest::addColumn<bool>("ended");
        const std::pair<const char *, Unload> ways[] = {
            {"cross", Unload::Cross},
            {"timer", Unload::Timer},
            {"closed by the desktop", Unload::CloseEvent},
            {"program exit", Unload::ExitYes},
            {"deleted", Unload::Destroyed},
        };
        for (const auto &[name, how] : ways) {
            QTest::addRow("%s, playing", name) << how << false;
            QTest::addRow("%s, music ended", name) << how << true;
        }
    }

    void unloadStopsAndClosesMusic()
    {
        QFETCH(Unload, how);
        QFETCH(bool, ended);
        about();
        QPointer<AboutBox> box = h_->form.aboutBox();
        QVERIFY(h_->fake.media.playing());
        if (ended)
            h_->fake.media.endMusic();
        h_->fake.media.commands.clear();
        h_->fake.media.results.clear();

        switch (how) {
        case Unload::Cross:
            QTest::mouseClick(box->findChild<PictureBox *>(QString::fromLatin1(ids::about::Close)),
                              Qt::LeftButton);
            break;
        case Unload::Timer:
            // The box's own timer, brought forward.
            box->findChild<QTimer *>(QString::fromLatin1(ids::about::CloseTimer))->start(0);
            break;
        case Unload::CloseEvent: box->close(); break;
        case Unload::ExitYes:
            h_->fake.messages.answer(MsgResult::Yes);
            h_->form.close();
            break;
        case Unload::Destroyed:
            // As the main window's end takes its About box along.
            delete box.data();
            break;
        }
        QTRY_VERIFY(!box);
        QVERIFY(!h_->form.aboutBox());
        checkEnded(ended);
    }

    void unloadWithoutMusicOnlyAsks()
    {
        // Nothing was opened (no music file): the two status queries fail,
        // their replies are neither "playing" nor "stopped", and nothing
        // else is sent.
        QVERIFY(QFile::remove(music_));
        about();
        QPointer<AboutBox> box = h_->form.aboutBox();
        box->close();
        QTRY_VERIFY(!box);
        QCOMPARE(h_->fake.media.commands, (QStringList{Close, Status, Status}));
        QCOMPARE(h_->fake.media.openCount(), 0);
    }

    void exitAnsweredNoLeavesBoxPlaying()
    {
        about();
        AboutBox *box = h_->form.aboutBox();
        h_->fake.messages.answer(MsgResult::No);
        h_->form.close();
        QCOMPARE(h_->form.aboutBox(), box);
        QVERIFY(box->isVisible());
        QCOMPARE(h_->fake.media.commands, (QStringList{Close, Open, Play}));
        QVERIFY(h_->fake.media.playing());
    }

    void secondAboutRestartsMusic()
    {
        about();
        QPointer<AboutBox> first = h_->form.aboutBox();
        about();
        QVERIFY(!first);
        QVERIFY(h_->form.aboutBox());
        QVERIFY(h_->form.aboutBox()->isVisible());
        // The first box's unload, then the new box's load; its "close" finds
        // nothing open any more (a failure nobody hears of).
        QCOMPARE(h_->fake.media.commands,
                 (QStringList{Close, Open, Play, Status, Stop, Status, Close, Close, Open, Play}));
        QVERIFY(h_->fake.media.results.at(7) != 0);
        QCOMPARE(h_->fake.media.openCount(), 1);
        QVERIFY(h_->fake.media.playing());
    }

    void timerClosesAfterTheMusic()
    {
        about();
        auto *timer =
            h_->form.aboutBox()->findChild<QTimer *>(QString::fromLatin1(ids::about::CloseTimer));
        QVERIFY(timer);
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 62870);
        QCOMPARE(timer->timerType(), Qt::PreciseTimer);
    }

    void crossPicture()
    {
        about();
        AboutBox *box = h_->form.aboutBox();
        auto *cross = box->findChild<PictureBox *>(QString::fromLatin1(ids::about::Close));
        QVERIFY(cross);
        const double tpp = box->twipsPerPixel();
        // 252 x 252 twips in the top-right corner, at (4630, 10).
        QVERIFY(std::abs(cross->x() * tpp - 4630) <= tpp);
        QVERIFY(std::abs(cross->y() * tpp - 10) <= tpp);
        QVERIFY(std::abs(cross->width() * tpp - 252) <= tpp);
        QVERIFY(std::abs(cross->height() * tpp - 252) <= tpp);
        QVERIFY(cross->geometry().right() < box->width());
        QVERIFY(cross->stretch());
        // A 24 x 22 grey button with a black cross, drawn for the screen's
        // device pixels.
        const QPixmap picture = cross->picture();
        QCOMPARE(picture.deviceIndependentSize().toSize(), QSize(24, 22));
        QCOMPARE(picture.devicePixelRatio(), box->devicePixelRatioF() > 1 ? 2.0 : 1.0);
        const QImage img = picture.toImage();
        const qreal r = picture.devicePixelRatio();
        QCOMPARE(QColor(img.pixel(int(12 * r), int(11 * r))), QColor(Qt::black));
        QCOMPARE(QColor(img.pixel(int(4 * r), int(11 * r))), QColor(192, 192, 192));
        // On the box, the cross shows where the picture is.
        const QImage shown = box->grab().toImage();
        const QPoint centre = cross->geometry().center() * shown.devicePixelRatio();
        QVERIFY(isBlack(shown.pixel(centre)));
    }

    void gradientFromBlueToBlack()
    {
        about();
        AboutBox *box = h_->form.aboutBox();
        const QImage img = box->grab().toImage();
        const int w = img.width();
        const int h = img.height();
        // A column clear of text and of the cross: right of the title beside
        // the cross, at the right edge below it.
        const int crossBottom =
            int((box->findChild<PictureBox *>(QString::fromLatin1(ids::about::Close))
                     ->geometry()
                     .bottom()
                 + 2)
                * img.devicePixelRatio());
        auto columnAt = [&](int y) { return y < crossBottom ? w * 3 / 4 : w - 3; };
        const int x = columnAt(0);
        // Each row of pixels shows the last band drawn over it: the top row
        // is a few twips below the first band (255) and the bottom row a few
        // above the last (0).
        QVERIFY2(qBlue(img.pixel(x, 0)) >= 253,
                 qPrintable(QString::number(qBlue(img.pixel(x, 0)))));
        QVERIFY2(qBlue(img.pixel(columnAt(h - 1), h - 1)) <= 2,
                 qPrintable(QString::number(qBlue(img.pixel(columnAt(h - 1), h - 1)))));
        // Fading evenly from one to the other, in blue only.
        for (int y = 0; y < h; ++y) {
            const QRgb c = img.pixel(columnAt(y), y);
            QCOMPARE(qRed(c), 0);
            QCOMPARE(qGreen(c), 0);
            const double expected = 255.0 * (1.0 - (y + 0.5) / h);
            QVERIFY2(std::abs(qBlue(c) - expected) <= 3,
                     qPrintable(
                         QStringLiteral("row %1: %2, not %3").arg(y).arg(qBlue(c)).arg(expected)));
        }
    }

    void titleAndBylineWithShadows_data()
    {
        QTest::addColumn<double>("fromTwips"); // the rows of the lines
        QTest::addColumn<double>("toTwips");
        QTest::addColumn<QPointF>("whiteAt"); // where the white copy is printed
        QTest::addColumn<QPointF>("shadowAt");
        QTest::newRow("title") << 0.0 << 500.0 << QPointF(4, 4) << QPointF(30, 30);
        QTest::newRow("byline") << 520.0 << 1000.0 << QPointF(0, 510) << QPointF(25, 540);
    }

    void titleAndBylineWithShadows()
    {
        QFETCH(double, fromTwips);
        QFETCH(double, toTwips);
        QFETCH(QPointF, whiteAt);
        QFETCH(QPointF, shadowAt);
        about();
        AboutBox *box = h_->form.aboutBox();
        const QImage img = box->grab().toImage();
        // Twips per device pixel.
        const double tpp = box->twipsPerPixel() / img.devicePixelRatio();
        const double from = fromTwips / img.height() / tpp;
        const double to = std::min(1.0, toTwips / img.height() / tpp);
        // Left of the cross picture, which has white and black edges.
        const int right =
            int(box->findChild<PictureBox *>(QString::fromLatin1(ids::about::Close))->x()
                * img.devicePixelRatio());
        const Ink white = inkIn(img, from, to, isWhite, right);
        QVERIFY(white.found());
        // The white text starts right of and below its place.
        QVERIFY(white.left >= whiteAt.x() / tpp);
        QVERIFY(white.top >= whiteAt.y() / tpp);
        // The black copy lies under it, moved by the distance between the two
        // places: every black pixel that shows is the white text moved by
        // that distance.
        const QPointF offset = (shadowAt - whiteAt) / tpp;
        QPoint best;
        double bestShare = 0;
        for (int dy = -1; dy <= 6; ++dy) {
            for (int dx = -1; dx <= 6; ++dx) {
                int black = 0, fromText = 0;
                for (int y = int(from * img.height()); y < int(to * img.height()); ++y) {
                    for (int x = 0; x < right; ++x) {
                        if (!isBlack(img.pixel(x, y)) || x < dx || y < dy)
                            continue;
                        ++black;
                        const QRgb source = img.pixel(x - dx, y - dy);
                        fromText += qRed(source) > 128 && qGreen(source) > 128;
                    }
                }
                const double share = black ? double(fromText) / black : 0;
                if (share > bestShare) {
                    bestShare = share;
                    best = QPoint(dx, dy);
                }
            }
        }
        QVERIFY2(bestShare > 0.8, qPrintable(QString::number(bestShare)));
        QVERIFY2(std::abs(best.x() - offset.x()) <= 1 && std::abs(best.y() - offset.y()) <= 1,
                 qPrintable(QStringLiteral("shadow moved by %1, %2; expected %3, %4")
                                .arg(best.x())
                                .arg(best.y())
                                .arg(offset.x())
                                .arg(offset.y())));
    }

    void noTextCutOff()
    {
        about();
        AboutBox *box = h_->form.aboutBox();
        const QImage img = box->grab().toImage();
        auto light = [](QRgb c) { return qRed(c) > 60; };
        // Nothing light touches the box's right or bottom edge (the cross
        // picture aside), and the longest line ends inside the box.
        const int crossBottom = box->findChild<PictureBox *>(QString::fromLatin1(ids::about::Close))
                                    ->geometry()
                                    .bottom()
                                + 1;
        for (int y = int(crossBottom * img.devicePixelRatio()); y < img.height(); ++y)
            QVERIFY2(!light(img.pixel(img.width() - 1, y)), qPrintable(QString::number(y)));
        for (int x = 0; x < img.width(); ++x)
            QVERIFY2(!light(img.pixel(x, img.height() - 1)), qPrintable(QString::number(x)));
        const Ink body = inkIn(img, 0.5, 1.0, isWhite);
        QVERIFY(body.found());
        QVERIFY(body.right < img.width() - 2);
        QVERIFY(body.bottom < img.height() - 2);
    }

private:
    void about() { h_->control<QAction>(ids::AboutItem)->trigger(); }

    void checkEnded(bool ended)
    {
        const QStringList expected =
            ended ? QStringList{Status, Status, Close} : QStringList{Status, Stop, Status, Close};
        const FakeMediaControl &media = h_->fake.media;
        QCOMPARE(media.commands, expected);
        QCOMPARE(media.results, QList<int>(expected.size(), 0));
        QCOMPARE(media.openCount(), 0);
        QVERIFY(!media.playing());
    }

    // The pixels that pass `test` in the rows from `from` to `to` (parts of
    // the height), left of column `right` (all columns when not given).
    static Ink inkIn(const QImage &img, double from, double to,
                     const std::function<bool(QRgb)> &test, int right = -1)
    {
        Ink ink;
        if (right < 0)
            right = img.width();
        for (int y = int(from * img.height()); y < int(to * img.height()); ++y)
            for (int x = 0; x < right; ++x)
                if (test(img.pixel(x, y)))
                    ink.add(x, y);
        return ink;
    }

    std::unique_ptr<WindowHarness> h_;
    QString music_;
};

QTEST_MAIN(TestAboutBox)
#include "tst_about_box.moc"
