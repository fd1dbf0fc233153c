// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/about_box.h"

#include <QCoreApplication>

#include <QCloseEvent>
#include <QDir>
#include <QFontMetricsF>
#include <QPainter>
#include <QShortcut>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "app/about_music.h"
#include "app/picturebox.h"
#include "app/screen_placement.h"
#include "media-resources/resources.h"
#include "platform/media_control.h"

namespace mimecraft {

namespace {

constexpr double TwipsPerInch = 1440.0;

// The faces the box is written in. The title and byline are in the box's
// serif face ("Times New Roman", here its metric twin Liberation Serif), the
// body in a plain sans.
enum class Face { Title, Byline, Body };

QFont faceFont(Face face, double dpi)
{
    QFont font;
    double points = 10;
    switch (face) {
    case Face::Title:
        font.setFamilies({QStringLiteral("Liberation Serif"), QStringLiteral("Times New Roman")});
        font.setStyleHint(QFont::Serif);
        font.setItalic(true);
        points = 24;
        break;
    case Face::Byline:
        font.setFamilies({QStringLiteral("Liberation Serif"), QStringLiteral("Times New Roman")});
        font.setStyleHint(QFont::Serif);
        points = 14;
        break;
    case Face::Body:
        font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
        font.setStyleHint(QFont::SansSerif);
        break;
    }
    font.setBold(true);
    // Whole pixels, as the desktop of the program's origin sizes its fonts.
    font.setPixelSize(std::max(1, int(std::lround(points * dpi / 72.0))));
    return font;
}

// One piece of text: where it goes (in twips; NextLine: at the left edge of
// the line after the previous piece), its face and its colour (a number of the
// standard 16-colour palette: 0 black, 15 bright white).
constexpr int NextLine = -1;
struct Print {
    const char *text;
    Face face;
    int colour;
    int x;
    int y;
};

// The title and the byline, each with its black shadow printed first, then
// the body lines below the byline.
const Print AboutText[] = {
    {" Mimecraft", Face::Title, 0, 30, 30},
    {" Mimecraft", Face::Title, 15, 4, 4},
    {QT_TRANSLATE_NOOP("About", "       by Orrilon"), Face::Byline, 0, 25, 540},
    {QT_TRANSLATE_NOOP("About", "       by Orrilon"), Face::Byline, 15, 0, 510},
    {" ", Face::Body, 15, NextLine, NextLine},
    {" ", Face::Body, 15, NextLine, NextLine},
    {QT_TRANSLATE_NOOP("About", "  Version 1.2"), Face::Body, 15, NextLine, NextLine},
    {QT_TRANSLATE_NOOP("About", "  Allows WAV files up to 62K !!!"), Face::Body, 15, NextLine,
     NextLine},
    {QT_TRANSLATE_NOOP("About", "  Decompiles gestures into individual files."), Face::Body, 15,
     NextLine, NextLine},
    {QT_TRANSLATE_NOOP("About", "  92K limit on total gesture and Gesture Preview"), Face::Body, 15,
     NextLine, NextLine},
};

QColor paletteColour(int number)
{
    return number == 15 ? QColor(255, 255, 255) : QColor(0, 0, 0);
}

// A number as a 16-bit integer, rounded half to even.
int toInt16(double value)
{
    const double r = std::nearbyint(value);
    return int(std::clamp(r, double(std::numeric_limits<qint16>::min()),
                          double(std::numeric_limits<qint16>::max())));
}

} // namespace

AboutBox::AboutBox(const Platform &platform, QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint),
      platform_(platform)
{
    setObjectName(QStringLiteral("Form3"));
    setWindowTitle(QString());
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_QuitOnClose, false);

    const int dpi = logicalDpiY();
    tpp_ = dpi > 0 ? TwipsPerInch / dpi : 15.0;
    auto px = [this](double twips) { return int(std::lround(twips / tpp_)); };
    setFixedSize(px(WidthTwips), px(HeightTwips));

    closePicture_ = new PictureBox(this);
    closePicture_->setObjectName(QStringLiteral("Image1"));
    closePicture_->setBorder(false);
    closePicture_->setStretch(true);
    closePicture_->setPicture(aboutClosePicture(devicePixelRatioF()));
    closePicture_->setGeometry(px(4630), px(10), px(252), px(252));
    closePicture_->setCursor(Qt::PointingHandCursor);
    connect(closePicture_, &PictureBox::clicked, this, &QWidget::close);
    // What a screen reader says of the box, whose words are drawn as a
    // picture, and Escape as the keyboard's way to the cross.
    setAccessibleName(QCoreApplication::translate("About", "About Mimecraft"));
    closePicture_->setAccessibleName(QCoreApplication::translate("About", "Close"));
    closePicture_->setAccessibleDescription(
        QCoreApplication::translate("About", "Closes the About box"));
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setObjectName(QStringLiteral("aboutCloseKey"));
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    closeTimer_ = new QTimer(this);
    closeTimer_->setObjectName(QStringLiteral("Timer1"));
    closeTimer_->setInterval(CloseAfterMs);
    // A coarse timer may fire up to 5% early: seconds before the music ends.
    closeTimer_->setTimerType(Qt::PreciseTimer);
    connect(closeTimer_, &QTimer::timeout, this, &QWidget::close);
}

AboutBox::~AboutBox()
{
    queryUnload();
}

void AboutBox::load()
{
    const QString folder = platform_.folder.path();
    QDir::setCurrent(folder);
    centerOnScreen(this);
    aboutmusic::start(platform_.media,
                      !findFileIgnoringCase(folder, QLatin1String(aboutmusic::FileName)).isEmpty());
    drawAboutText();
    closeTimer_->start();
}

void AboutBox::drawAboutText()
{
    const qreal ratio = devicePixelRatioF();
    const QSize device(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
    image_ = QImage(device, QImage::Format_RGB32);
    image_.setDevicePixelRatio(ratio);

    // The background: bands 2 twips apart, each 3 twips high (so they
    // overlap), from blue 255 at the top fading by 510 / H a band: black from
    // half way down. Each row of pixels takes the colour of the last band
    // drawn over its middle.
    const int h = toInt16(height() * tpp_);
    std::vector<int> bands;
    float blue = 255.0f;
    const float step = h > 0 ? -510.0f / float(h) : 0.0f;
    for (int y = 0; y <= h; y += 2) {
        bands.push_back(std::clamp(int(std::nearbyint(blue)), 0, 255));
        blue += step;
    }
    if (bands.empty())
        bands.push_back(255);
    for (int row = 0; row < image_.height(); ++row) {
        const double twips = (row + 0.5) / ratio * tpp_;
        const auto band = std::clamp<qsizetype>(qsizetype(std::floor((twips + 1) / 2)), 0,
                                                qsizetype(bands.size()) - 1);
        const QRgb colour = qRgb(0, 0, bands[std::size_t(band)]);
        auto *line = reinterpret_cast<QRgb *>(image_.scanLine(row));
        std::fill(line, line + image_.width(), colour);
    }

    // The text, each piece printed with the top of its line at its place; the
    // next line starts one line height below, at the left edge. The body's
    // size steps down should its widest line not fit the box.
    const double dpi = logicalDpiY();
    QFont body = faceFont(Face::Body, dpi);
    const QFontMetricsF bylineMetrics(faceFont(Face::Byline, dpi));
    const double bodyTop = 510 / tpp_ + bylineMetrics.height();
    for (;;) {
        const QFontMetricsF fm(body);
        double widest = 0;
        int lines = 0;
        for (const Print &print : AboutText) {
            if (print.face != Face::Body)
                continue;
            widest = std::max(
                widest, fm.horizontalAdvance(QCoreApplication::translate("About", print.text)));
            ++lines;
        }
        if ((widest < width() && bodyTop + lines * fm.height() <= height())
            || body.pixelSize() <= 8)
            break;
        body.setPixelSize(body.pixelSize() - 1);
    }

    QPainter p(&image_);
    p.setRenderHint(QPainter::TextAntialiasing);
    double nextTop = 0;
    for (const Print &print : AboutText) {
        const QFont font = print.face == Face::Body ? body : faceFont(print.face, dpi);
        const QFontMetricsF fm(font);
        const double left = print.x == NextLine ? 0 : print.x / tpp_;
        const double top = print.y == NextLine ? nextTop : print.y / tpp_;
        p.setFont(font);
        p.setPen(paletteColour(print.colour));
        p.drawText(QPointF(left, top + fm.ascent()),
                   QCoreApplication::translate("About", print.text));
        nextTop = top + fm.height();
    }
    p.end();
    update();
}

void AboutBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (!image_.isNull())
        p.drawImage(0, 0, image_);
}

void AboutBox::closeEvent(QCloseEvent *event)
{
    queryUnload();
    event->accept();
}

void AboutBox::queryUnload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    closeTimer_->stop();
    aboutmusic::finish(platform_.media);
}

} // namespace mimecraft
