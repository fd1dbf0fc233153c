// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of a running preview for the documentation: fills the main window
// with a colourful eight-frame animation, a sound and a button face (through
// the scripted file dialogs), presses "Test !" and grabs the window while the
// real timers step the frames.
//
//   preview_screenshots [--scale N] OUTPUT_FOLDER
//
// writes OUTPUT_FOLDER/preview-1.png (early in the forward run),
// preview-2.png (late in the forward run), preview-3.png (the reverse run) and
// opened-preview.png (the gesture saved, opened again and previewed); with
// --scale N at N device pixels per pixel, the names ending in "-scaleN".
// Run it on a display, e.g. under xvfb-run.
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>

#include <gif_lib.h>

#include "app/main_window.h"
#include "scale_option.h"
#include "tests/support/control_ids.h"
#include "tests/support/controls.h"
#include "tests/support/fake_platform.h"

using namespace mimecraft;
using mimecraft::testing::control;

namespace {

constexpr int FrameWidth = 48;
constexpr int FrameCount = 8;

int appendBytes(GifFileType *gif, const GifByteType *data, int length)
{
    static_cast<QByteArray *>(gif->UserData)->append(reinterpret_cast<const char *>(data), length);
    return length;
}

// Writes a picture as a one-image GIF with its own palette.
bool writeGif(const QImage &picture, const QString &path)
{
    QImage indexed =
        picture.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    std::vector<GifColorType> palette(256, GifColorType{0, 0, 0});
    const QList<QRgb> table = indexed.colorTable();
    for (qsizetype i = 0; i < table.size() && i < 256; ++i)
        palette[std::size_t(i)] =
            GifColorType{GifByteType(qRed(table[i])), GifByteType(qGreen(table[i])),
                         GifByteType(qBlue(table[i]))};

    QByteArray out;
    int error = 0;
    GifFileType *gif = EGifOpen(&out, appendBytes, &error);
    if (!gif)
        return false;
    ColorMapObject *map = GifMakeMapObject(256, palette.data());
    bool ok =
        map && EGifPutScreenDesc(gif, indexed.width(), indexed.height(), 8, 0, map) == GIF_OK
        && EGifPutImageDesc(gif, 0, 0, indexed.width(), indexed.height(), false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < indexed.height(); ++y)
        ok = EGifPutLine(gif, const_cast<GifPixelType *>(indexed.constScanLine(y)), indexed.width())
             == GIF_OK;
    if (EGifCloseFile(gif, &error) != GIF_OK)
        ok = false;
    GifFreeMapObject(map);
    if (!ok)
        return false;
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(out) == out.size();
}

// Eight frames: a ball bouncing over a background that turns through the
// colour wheel, with the frame's number in the corner.
QImage makeStrip()
{
    QImage strip(FrameWidth * FrameCount, FrameWidth, QImage::Format_RGB32);
    QPainter p(&strip);
    QFont font = p.font();
    font.setPixelSize(12);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    for (int k = 0; k < FrameCount; ++k) {
        const QRect cell(k * FrameWidth, 0, FrameWidth, FrameWidth);
        p.fillRect(cell, QColor::fromHsv(k * 360 / FrameCount, 160, 230));
        const double t = double(k) / (FrameCount - 1);
        const int x = cell.left() + 6 + int(t * (FrameWidth - 24));
        const int y = 6 + int(std::abs(std::cos(t * 3.14159)) * (FrameWidth - 24));
        p.setPen(Qt::black);
        p.setBrush(Qt::white);
        p.drawEllipse(QRect(x, y, 12, 12));
        p.drawText(cell.adjusted(3, 1, -2, -1), Qt::AlignLeft | Qt::AlignTop, QString::number(k));
    }
    return strip;
}

QImage makeButton()
{
    QImage face(20, 20, QImage::Format_RGB32);
    face.fill(QColor(30, 60, 160));
    QPainter p(&face);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 200, 0));
    p.drawPolygon(QPolygon({QPoint(6, 4), QPoint(16, 10), QPoint(6, 16)}));
    return face;
}

QByteArray makeWav()
{
    QByteArray wav;
    const int data = 4000;
    auto le32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            wav.append(char((v >> (8 * i)) & 0xFF));
    };
    auto le16 = [&](quint16 v) {
        wav.append(char(v & 0xFF));
        wav.append(char(v >> 8));
    };
    wav.append("RIFF");
    le32(36 + data);
    wav.append("WAVEfmt ");
    le32(16);
    le16(1);
    le16(1);
    le32(11025);
    le32(11025);
    le16(1);
    le16(8);
    wav.append("data");
    le32(data);
    for (int i = 0; i < data; ++i)
        wav.append(char(128 + int(60 * std::sin(i * 2 * 3.14159 * 440 / 11025))));
    return wav;
}

} // namespace

int main(int argc, char **argv)
{
    const int scale = screenshots::takeScaleOption(argc, argv);
    if (scale == 0)
        return 2;
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: preview_screenshots [--scale N] OUTPUT_FOLDER\n");
        return 2;
    }
    const QString suffix = screenshots::scaleSuffix(scale);
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);

    // The media live in a scratch folder that becomes the current folder, so
    // the name boxes show plain file names.
    QTemporaryDir dir;
    if (!dir.isValid() || !QDir::setCurrent(dir.path())) {
        std::fprintf(stderr, "cannot make a scratch folder\n");
        return 1;
    }
    const QString strip = QStringLiteral("bounce.gif");
    const QString button = QStringLiteral("play.gif");
    const QString sound = QStringLiteral("boing.wav");
    QFile wav(sound);
    if (!writeGif(makeStrip(), strip) || !writeGif(makeButton(), button)
        || !wav.open(QIODevice::WriteOnly) || wav.write(makeWav()) < 0) {
        std::fprintf(stderr, "cannot write the media files\n");
        return 1;
    }
    wav.close();

    FakePlatform fake(dir.filePath(QStringLiteral("program")));
    Platform services = fake.platform();
    MainWindow form(services);
    form.load();

    // What a user does: the frame width first, then the three files.
    control<QLineEdit>(form, ids::FrameWidth)->setText(QString::number(FrameWidth));
    fake.fileDialogs.choose(strip);
    control<QPushButton>(form, ids::AnimationFile)->click();
    fake.fileDialogs.choose(sound);
    control<QPushButton>(form, ids::SoundFile)->click();
    fake.fileDialogs.choose(button);
    control<QPushButton>(form, ids::ButtonFile)->click();
    control<QLineEdit>(form, ids::TagLine)->setText(QStringLiteral("Bounce!"));
    control<QCheckBox>(form, ids::Reverse)->setChecked(true);

    auto grab = [&](const char *name) {
        const QString path = out + QLatin1Char('/') + QLatin1String(name) + suffix + ".png";
        if (!form.grab().save(path))
            std::fprintf(stderr, "cannot save %s\n", qPrintable(path));
        std::printf("%s: frame at %d twips\n", name,
                    control<QScrollBar>(form, ids::FrameSlider)->value());
    };

    QTimer::singleShot(300, &form, [&] { control<QPushButton>(form, ids::Test)->click(); });
    QTimer::singleShot(300 + 450, &form, [&] { grab("preview-1"); });        // frame 2
    QTimer::singleShot(300 + 1250, &form, [&] { grab("preview-2"); });       // frame 6
    QTimer::singleShot(300 + 1400 + 700, &form, [&] { grab("preview-3"); }); // on the way back

    // The gesture saved, then opened in a second window (as from the desktop:
    // its name on the command line) and previewed from its pieces.
    const int openAt = 300 + 1400 + 800;
    std::unique_ptr<FakePlatform> openerFake;
    std::unique_ptr<MainWindow> opener;
    QTimer::singleShot(openAt, &form, [&] {
        control<QPushButton>(form, ids::Test)->click(); // "Done"
        fake.fileDialogs.choose(QStringLiteral("bounce.vpa"));
        form.findChild<QAction *>(QString::fromLatin1(ids::SaveAsItem))->trigger();
        form.hide();
        // A program folder named relative to the scratch folder, so that the
        // boxes show short names.
        openerFake = std::make_unique<FakePlatform>(QStringLiteral("mimecraft"));
        opener = std::make_unique<MainWindow>(openerFake->platform());
        opener->load(QStringLiteral("bounce.vpa"));
        control<QPushButton>(*opener, ids::Test)->click();
    });
    QTimer::singleShot(openAt + 650, &form, [&] {
        const QString path = out + QStringLiteral("/opened-preview") + suffix + ".png";
        if (!opener->grab().save(path))
            std::fprintf(stderr, "cannot save %s\n", qPrintable(path));
        std::printf("opened-preview: %s\n", qPrintable(opener->windowTitle()));
    });
    // exit() rather than quit(): quitting would ask the window, which puts
    // its exit question.
    QTimer::singleShot(openAt + 800, &app, [] { QCoreApplication::exit(0); });
    return app.exec();
}
