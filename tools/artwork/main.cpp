// SPDX-License-Identifier: GPL-3.0-or-later
// mimecraft-artwork: draws the program's pictures with QPainter and writes
// them as PNG files into the folder given on the command line:
//
//   menu/<name>.png   the twenty menu pictures (128 x 32 and 100 x 25)
//   splash.png        the splash portrait at the size the splash shows it
//                     (160 x 202; drawn at 241 x 318 and brought down)
//   icon256.png, icon128.png, icon64.png, icon48.png, icon32.png, icon16.png
//                     the program icon
//   make32.png        the Make button's icon
//   cross.png         the About box's close picture (24 x 22)
//
// and beside each menu picture, the splash portrait, the Make button's icon
// and the close picture
// a copy for screens of two device pixels per pixel, named <name>@2x.png: the
// same drawing in the same layout at twice the pixels, so that on such a
// screen the pictures keep their sizes and stay sharp. For such screens also
//
//   message-exclamation@2x.png, message-information@2x.png   the message
//                     boxes' icons (32 x 32 at twice the pixels)
//
// Given a compiled translation as well (mimecraft-artwork FOLDER LANG.qm), it
// draws only the twenty menu pictures (and their @2x copies) with the words
// of that translation, into menu/<language>/ ("de" for mimecraft_de.qm).
//
// Run it with QT_QPA_PLATFORM=offscreen; the words use the bold DejaVu Sans
// font of the desktop.
#include <QDir>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>
#include <QTextStream>
#include <QTranslator>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <utility>

namespace {

constexpr double Pi = 3.14159265358979323846;

QPen outline(const QColor &c, double width = 1.2)
{
    QPen pen(c, width);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

QLinearGradient vertical(double top, double bottom, const QColor &a, const QColor &b)
{
    QLinearGradient g(0, top, 0, bottom);
    g.setColorAt(0, a);
    g.setColorAt(1, b);
    return g;
}

// ---------------------------------------------------------------------------
// The ten menu icons, each drawn in a 32 x 32 unit box.
// ---------------------------------------------------------------------------

void iconComputer(QPainter &p)
{
    // monitor
    p.setPen(outline(QColor(90, 90, 96)));
    p.setBrush(vertical(3, 22, QColor(235, 235, 240), QColor(170, 170, 180)));
    p.drawRoundedRect(QRectF(2.5, 3, 27, 19), 2.5, 2.5);
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(6, 19, QColor(40, 110, 230), QColor(10, 40, 140)));
    p.drawRect(QRectF(5.5, 6, 21, 13));
    // a reflection on the screen
    p.setBrush(QColor(255, 255, 255, 90));
    p.drawPolygon(QPolygonF({QPointF(5.5, 6), QPointF(15, 6), QPointF(5.5, 14)}));
    // stand and keyboard
    p.setPen(outline(QColor(90, 90, 96)));
    p.setBrush(QColor(160, 160, 170));
    p.drawPolygon(
        QPolygonF({QPointF(13, 22), QPointF(19, 22), QPointF(20.5, 25), QPointF(11.5, 25)}));
    p.setBrush(vertical(25, 30, QColor(225, 225, 230), QColor(150, 150, 160)));
    p.drawRoundedRect(QRectF(4, 25, 24, 5), 1.5, 1.5);
}

void drawFolder(QPainter &p, const QRectF &r)
{
    // r is the body; the tab sits on its top left
    const QColor edge(120, 80, 10);
    p.setPen(outline(edge));
    p.setBrush(QColor(230, 170, 40));
    QPainterPath tab;
    tab.addRoundedRect(QRectF(r.left(), r.top() - 3.5, r.width() * 0.42, 6), 1.5, 1.5);
    p.drawPath(tab);
    p.setBrush(vertical(r.top(), r.bottom(), QColor(255, 220, 100), QColor(220, 150, 30)));
    p.drawRoundedRect(r, 2, 2);
    p.setPen(outline(QColor(255, 240, 180), 1.0));
    p.drawLine(QPointF(r.left() + 2, r.top() + 2.2), QPointF(r.right() - 2, r.top() + 2.2));
}

void iconFolder(QPainter &p)
{
    drawFolder(p, QRectF(2.5, 9, 27, 19));
}

void iconOpenFolder(QPainter &p)
{
    const QColor edge(120, 80, 10);
    // back of the folder with its tab
    p.setPen(outline(edge));
    p.setBrush(QColor(200, 135, 25));
    QPainterPath back;
    back.moveTo(2.5, 27.5);
    back.lineTo(2.5, 6);
    back.lineTo(11, 6);
    back.lineTo(13, 8.5);
    back.lineTo(25, 8.5);
    back.lineTo(25, 27.5);
    back.closeSubpath();
    p.drawPath(back);
    // a sheet of paper inside
    p.setBrush(QColor(250, 250, 245));
    p.setPen(outline(QColor(150, 150, 150), 0.9));
    p.drawPolygon(QPolygonF({QPointF(6, 19), QPointF(8, 4), QPointF(23, 5.5), QPointF(22, 19)}));
    p.setPen(outline(QColor(120, 150, 210), 0.9));
    for (double y : {8.5, 11.5, 14.5})
        p.drawLine(QPointF(10, y), QPointF(20, y + 0.4));
    // the front flap, opened towards the viewer
    p.setPen(outline(edge));
    p.setBrush(vertical(14, 28, QColor(255, 225, 110), QColor(230, 160, 35)));
    p.drawPolygon(QPolygonF({QPointF(7, 14), QPointF(31, 14), QPointF(26, 28), QPointF(2.5, 28)}));
}

void iconShapes(QPainter &p)
{
    p.setPen(outline(QColor(20, 20, 80)));
    p.setBrush(QColor(40, 110, 255));
    p.drawRect(QRectF(15, 14, 14, 14));
    p.setPen(outline(QColor(0, 70, 0)));
    p.setBrush(QColor(40, 210, 60));
    p.drawPolygon(QPolygonF({QPointF(3, 29), QPointF(12, 12), QPointF(21, 29)}));
    p.setPen(outline(QColor(90, 0, 0)));
    p.setBrush(QColor(240, 40, 40));
    p.drawEllipse(QPointF(11, 10), 7.5, 7.5);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 120));
    p.drawEllipse(QPointF(8.5, 7.5), 2.5, 2);
}

void iconSpeaker(QPainter &p)
{
    p.setPen(outline(QColor(60, 60, 70)));
    p.setBrush(QColor(170, 170, 180));
    p.drawRect(QRectF(2.5, 11.5, 6, 9));
    p.setBrush(vertical(4, 28, QColor(235, 235, 240), QColor(140, 140, 150)));
    p.drawPolygon(
        QPolygonF({QPointF(8.5, 11.5), QPointF(16.5, 4), QPointF(16.5, 28), QPointF(8.5, 20.5)}));
    // sound waves
    p.setBrush(Qt::NoBrush);
    p.setPen(outline(QColor(255, 255, 255), 2.2));
    for (double r : {5.0, 9.5, 14.0}) {
        const QRectF box(16.5 - r, 16 - r, 2 * r, 2 * r);
        p.drawArc(box, -40 * 16, 80 * 16);
    }
}

void iconPortrait(QPainter &p)
{
    // gilded frame
    QLinearGradient gold(0, 2, 32, 30);
    gold.setColorAt(0, QColor(255, 225, 120));
    gold.setColorAt(0.5, QColor(200, 140, 30));
    gold.setColorAt(1, QColor(255, 210, 90));
    p.setPen(outline(QColor(110, 70, 10)));
    p.setBrush(gold);
    p.drawRect(QRectF(2.5, 2.5, 27, 27));
    // the picture
    const QRectF inner(7, 7, 18, 18);
    p.setBrush(vertical(7, 25, QColor(150, 200, 255), QColor(200, 230, 255)));
    p.drawRect(inner);
    p.save();
    p.setClipRect(inner);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 40, 60));
    p.drawEllipse(QRectF(9, 19, 14, 12)); // shoulders
    p.setBrush(QColor(245, 205, 165));
    p.drawEllipse(QPointF(16, 14.5), 4.2, 4.8); // head
    p.setBrush(QColor(110, 60, 20));
    p.drawChord(QRectF(11.6, 9.4, 8.8, 8), 0, 180 * 16); // hair
    p.restore();
}

void iconPlug(QPainter &p)
{
    // cable
    p.setBrush(Qt::NoBrush);
    p.setPen(outline(QColor(230, 230, 220), 3));
    QPainterPath cable;
    cable.moveTo(16, 22);
    cable.cubicTo(16, 29, 24, 26, 27, 31);
    p.drawPath(cable);
    // prongs
    p.setPen(outline(QColor(120, 100, 40), 0.9));
    p.setBrush(vertical(2, 11, QColor(255, 235, 150), QColor(200, 160, 50)));
    p.drawRect(QRectF(10, 2.5, 3.2, 9));
    p.drawRect(QRectF(18.8, 2.5, 3.2, 9));
    // body
    p.setPen(outline(QColor(110, 110, 100)));
    p.setBrush(vertical(10, 22, QColor(250, 250, 245), QColor(190, 190, 180)));
    QPainterPath body;
    body.moveTo(6.5, 10);
    body.lineTo(25.5, 10);
    body.lineTo(25.5, 15);
    body.quadTo(25.5, 22.5, 16, 22.5);
    body.quadTo(6.5, 22.5, 6.5, 15);
    body.closeSubpath();
    p.drawPath(body);
    p.setPen(outline(QColor(160, 160, 150), 1));
    p.drawLine(QPointF(10, 14), QPointF(22, 14));
}

void iconFind(QPainter &p)
{
    drawFolder(p, QRectF(2, 7, 22, 16));
    // magnifier
    p.setPen(outline(QColor(120, 60, 20), 4));
    p.drawLine(QPointF(24.5, 24.5), QPointF(30, 30));
    p.setPen(outline(QColor(230, 230, 235), 2.4));
    p.setBrush(QColor(170, 220, 255, 170));
    p.drawEllipse(QPointF(19.5, 19.5), 6.5, 6.5);
    p.setPen(outline(QColor(255, 255, 255), 1.2));
    p.drawArc(QRectF(15.5, 15.5, 8, 8), 100 * 16, 70 * 16);
}

void iconQuestion(QPainter &p)
{
    QRadialGradient g(QPointF(12, 10), 18);
    g.setColorAt(0, QColor(90, 150, 255));
    g.setColorAt(1, QColor(20, 50, 170));
    p.setPen(outline(QColor(230, 230, 255), 1.4));
    p.setBrush(g);
    p.drawEllipse(QPointF(16, 16), 14, 14);
    p.setPen(outline(Qt::white, 3.6));
    p.setBrush(Qt::NoBrush);
    QPainterPath hook;
    const QRectF arc(10.5, 5.5, 11, 11);
    hook.arcMoveTo(arc, 165);
    hook.arcTo(arc, 165, -240);
    hook.quadTo(QPointF(16, 17.5), QPointF(16, 20));
    p.drawPath(hook);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(16, 25.3), 2.3, 2.3);
}

void iconTrefoil(QPainter &p)
{
    const QPointF c(16, 16);
    p.setPen(outline(Qt::black, 1.4));
    p.setBrush(QColor(255, 215, 0));
    p.drawEllipse(c, 14.5, 14.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawEllipse(c, 2.6, 2.6);
    const double inner = 4.2, outer = 12.5;
    for (double centre : {30.0, 150.0, 270.0}) {
        QPainterPath blade;
        const double a0 = centre - 30, sweep = 60;
        blade.arcMoveTo(QRectF(c.x() - outer, c.y() - outer, 2 * outer, 2 * outer), a0);
        blade.arcTo(QRectF(c.x() - outer, c.y() - outer, 2 * outer, 2 * outer), a0, sweep);
        blade.arcTo(QRectF(c.x() - inner, c.y() - inner, 2 * inner, 2 * inner), a0 + sweep, -sweep);
        blade.closeSubpath();
        p.drawPath(blade);
    }
}

// ---------------------------------------------------------------------------
// Menu pictures
// ---------------------------------------------------------------------------

struct MenuItem {
    const char *large;
    const char *largeWords;
    const char *small;
    const char *smallWords;
    QColor colour;
    void (*icon)(QPainter &);
};

const QColor Blue(80, 140, 255), Green(50, 225, 60), Yellow(255, 230, 0), Red(255, 45, 45),
    Magenta(255, 60, 255), Cyan(0, 225, 255);

const MenuItem MenuItems[] = {
    {"SaveAs", QT_TRANSLATE_NOOP("MainWindow", "Save As"), "saveasSM",
     QT_TRANSLATE_NOOP("MainWindow", "Save as"), Blue, iconComputer},
    {"Save", QT_TRANSLATE_NOOP("MainWindow", "Save"), "saveSM",
     QT_TRANSLATE_NOOP("MainWindow", "Save"), Green, iconFolder},
    {"Open", QT_TRANSLATE_NOOP("MainWindow", "Open"), "openSM",
     QT_TRANSLATE_NOOP("MainWindow", "Open"), Yellow, iconOpenFolder},
    {"SaveAni", QT_TRANSLATE_NOOP("MainWindow", "Save Animation"), "saveaniSM",
     QT_TRANSLATE_NOOP("MainWindow", "Save ani. as"), Red, iconShapes},
    {"SaveWav", QT_TRANSLATE_NOOP("MainWindow", "Save Wave"), "savewavSM",
     QT_TRANSLATE_NOOP("MainWindow", "Save wav as"), Magenta, iconSpeaker},
    {"SaveButton", QT_TRANSLATE_NOOP("MainWindow", "Save Button"), "savebuttonSM",
     QT_TRANSLATE_NOOP("MainWindow", "Save button as"), Cyan, iconPortrait},
    {"Exit", QT_TRANSLATE_NOOP("MainWindow", "Exit"), "exitSM",
     QT_TRANSLATE_NOOP("MainWindow", "Exit"), Yellow, iconPlug},
    {"find", QT_TRANSLATE_NOOP("MainWindow", "Find"), "findSM",
     QT_TRANSLATE_NOOP("MainWindow", "Find"), Blue, iconFind},
    {"help", QT_TRANSLATE_NOOP("MainWindow", "Help"), "helpSM",
     QT_TRANSLATE_NOOP("MainWindow", "Help"), Red, iconQuestion},
    {"about", QT_TRANSLATE_NOOP("MainWindow", "About"), "aboutSM",
     QT_TRANSLATE_NOOP("MainWindow", "About"), Yellow, iconTrefoil},
};

// The words of a menu picture in the language drawn (the translation loaded,
// if any).
QString menuWords(const char *words)
{
    return QCoreApplication::translate("MainWindow", words);
}

QFont wordFont(double pixels, bool condensed)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(int(pixels));
    if (condensed)
        f.setStretch(QFont::Condensed);
    f.setHintingPreference(QFont::PreferFullHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

struct WordLayout {
    QFont font;
    QStringList lines;
};

// Where the words of a menu picture start, a few pixels right of its icon.
double wordsLeft(bool large)
{
    return large ? 32 + 3 : 25 + 1;
}

// The strip a menu picture has for its words: right of the icon, with a
// margin on every side.
QSizeF wordBox(bool large)
{
    const QSize size = large ? QSize(128, 32) : QSize(100, 25);
    const double left = wordsLeft(large);
    const double margin = large ? 6 : 4;
    return QSizeF(size.width() - left - margin, size.height() - 4);
}

// The first and last pixel columns a line of words inks when drawn from x = 0,
// as drawn (the font's own bounding boxes are a few pixels too generous at
// these sizes).
std::pair<int, int> inkColumns(const QFont &f, const QString &line)
{
    const QFontMetricsF fm(f);
    const int pad = 8;
    QImage img(int(fm.horizontalAdvance(line)) + 2 * pad, int(fm.height()) + 2 * pad,
               QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QPointF(pad, pad + fm.ascent()), line);
    p.end();
    int first = img.width(), last = -1;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) > 40) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
    return {first - pad, last - pad};
}

// The words in the font on one line if they fit, otherwise on two lines split
// at a blank (the more balanced split first); no lines when neither fits.
QStringList linesIn(const QString &words, const QSizeF &box, const QFont &f, int maxLines = 2)
{
    const QFontMetricsF fm(f);
    const double lineHeight = fm.ascent() + fm.descent() * 0.35;
    auto fits = [&](const QStringList &lines) {
        if (lines.size() * lineHeight > box.height() + 0.5)
            return false;
        for (const QString &l : lines) {
            const auto [inkLeft, inkRight] = inkColumns(f, l);
            if (inkLeft < 0 || inkRight >= box.width())
                return false;
        }
        return true;
    };
    if (fits({words}))
        return {words};
    if (maxLines < 2)
        return {};
    const QStringList parts = words.split(QLatin1Char(' '));
    QList<QStringList> splits;
    for (int cut = 1; cut < parts.size(); ++cut)
        splits << QStringList{parts.mid(0, cut).join(' '), parts.mid(cut).join(' ')};
    std::sort(splits.begin(), splits.end(), [](const QStringList &a, const QStringList &b) {
        return std::abs(a[0].size() - a[1].size()) < std::abs(b[0].size() - b[1].size());
    });
    for (const QStringList &lines : std::as_const(splits))
        if (fits(lines))
            return lines;
    return {};
}

// One bold font for a whole set of menu pictures, so that no item is drawn
// smaller than its neighbours: the largest in which every item's words fit
// its strip on one line, down to a size still easy to read; below that, the
// largest in which each fits on one line or two.
QFont setFont(bool large)
{
    const QSizeF box = wordBox(large);
    auto allFit = [&](const QFont &f, int maxLines) {
        for (const MenuItem &item : MenuItems) {
            const QString words = menuWords(large ? item.largeWords : item.smallWords);
            if (linesIn(words, box, f, maxLines).isEmpty())
                return false;
        }
        return true;
    };
    const int maxPixels = large ? 16 : 13;
    const int minOneLine = large ? 12 : 10;
    for (int maxLines : {1, 2})
        for (int px = maxPixels; px >= (maxLines == 1 ? minOneLine : 7); --px)
            for (bool condensed : {false, true})
                if (allFit(wordFont(px, condensed), maxLines))
                    return wordFont(px, condensed);
    return wordFont(7, true);
}

// An image of `size` pixels drawn at `scale` device pixels per pixel: a
// painter on it draws in pixels, and every line and letter gets the finer
// grid.
QImage canvas(QSize size, int scale, QImage::Format format)
{
    QImage img(size * scale, format);
    img.setDevicePixelRatio(scale);
    return img;
}

QImage menuPicture(const MenuItem &item, bool large, int scale)
{
    const QSize size = large ? QSize(128, 32) : QSize(100, 25);
    QImage img = canvas(size, scale, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                     | QPainter::SmoothPixmapTransform);

    // the icon in a square at the left end
    const double iconSize = size.height() - 4;
    p.save();
    p.translate(2, 2);
    p.scale(iconSize / 32.0, iconSize / 32.0);
    item.icon(p);
    p.restore();

    // the words to its right, vertically centred on their ink, in the set's
    // one font
    const double left = wordsLeft(large);
    const QString words = menuWords(large ? item.largeWords : item.smallWords);
    WordLayout layout{setFont(large), {}};
    layout.lines = linesIn(words, wordBox(large), layout.font);
    if (layout.lines.isEmpty())
        layout.lines = {words};
    const QFontMetricsF fm(layout.font);
    p.setFont(layout.font);
    p.setPen(item.colour);
    const double lineHeight = layout.lines.size() == 1 ? 0 : fm.ascent() + fm.descent() * 0.35;
    // ink of the whole block: from the first line's cap top to the last
    // line's baseline (descenders may hang below)
    const double capHeight = fm.tightBoundingRect(QStringLiteral("H")).height();
    const double block = capHeight + lineHeight * (layout.lines.size() - 1);
    double baseline = std::round((size.height() - block) / 2 + capHeight);
    for (const QString &line : layout.lines) {
        p.drawText(QPointF(left, baseline), line);
        baseline += std::round(lineHeight);
    }
    p.end();

    if (scale == 1)
        QTextStream(stdout) << item.large << (large ? "" : " (small)") << ": \""
                            << layout.lines.join(" / ") << "\" at " << layout.font.pixelSize()
                            << " px"
                            << (layout.font.stretch() == QFont::Condensed ? " condensed" : "")
                            << "\n";
    return img;
}

// ---------------------------------------------------------------------------
// The mime: splash portrait and program icon
// ---------------------------------------------------------------------------

void drawCurtain(QPainter &p, const QRectF &r, bool leftSide)
{
    // velvet folds: vertical bands of light and shade, the inner edge swept
    // back into a tie
    QLinearGradient folds(r.left(), 0, r.right(), 0);
    const int bands = 5;
    for (int i = 0; i <= bands * 2; ++i) {
        const double t = double(i) / (bands * 2);
        folds.setColorAt(t, i % 2 ? QColor(190, 20, 35) : QColor(95, 5, 15));
    }
    QPainterPath path;
    if (leftSide) {
        path.moveTo(r.left(), r.top());
        path.lineTo(r.right(), r.top());
        path.cubicTo(r.right() - 4, r.top() + r.height() * 0.45, r.left() + r.width() * 0.35,
                     r.top() + r.height() * 0.55, r.left() + r.width() * 0.45, r.bottom());
        path.lineTo(r.left(), r.bottom());
    } else {
        path.moveTo(r.right(), r.top());
        path.lineTo(r.left(), r.top());
        path.cubicTo(r.left() + 4, r.top() + r.height() * 0.45, r.right() - r.width() * 0.35,
                     r.top() + r.height() * 0.55, r.right() - r.width() * 0.45, r.bottom());
        path.lineTo(r.right(), r.bottom());
    }
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(folds);
    p.drawPath(path);
    // golden tie-back around the gathered cloth
    const double y = r.top() + r.height() * 0.58;
    const double x = leftSide ? r.left() + r.width() * 0.22 : r.right() - r.width() * 0.22;
    p.setPen(outline(QColor(120, 80, 0), 1));
    p.setBrush(vertical(y - 4, y + 4, QColor(255, 220, 100), QColor(190, 130, 20)));
    p.drawRoundedRect(QRectF(x - 11, y - 3, 22, 6), 3, 3);
}

void drawStripes(QPainter &p, const QPainterPath &shape, double top, double bottom, double stripe)
{
    p.save();
    p.setClipPath(shape, Qt::IntersectClip);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(245, 245, 245));
    p.drawPath(shape);
    p.setBrush(QColor(20, 20, 30));
    for (double y = top; y < bottom; y += 2 * stripe)
        p.drawRect(QRectF(-1000, y, 3000, stripe));
    p.restore();
}

// A white-gloved hand, palm to the viewer, fingers up, centred at (0, 0);
// mirrored for the left hand.
void drawGlove(QPainter &p, QPointF at, bool mirrored, double tilt)
{
    p.save();
    p.translate(at);
    p.rotate(tilt);
    if (mirrored)
        p.scale(-1, 1);
    p.setPen(outline(QColor(120, 120, 130), 1.1));
    p.setBrush(vertical(-22, 14, QColor(255, 255, 255), QColor(215, 215, 225)));
    QPainterPath hand;
    // four fingers
    const double fingers[4][3] = {{-8.5, -16, 5.2}, {-3, -21, 5.4}, {2.6, -20, 5.4}, {8, -15.5, 5}};
    for (const auto &f : fingers)
        hand.addRoundedRect(QRectF(f[0] - f[2] / 2, f[1], f[2], 18), f[2] / 2, f[2] / 2);
    // thumb, sticking out to the side
    QPainterPath thumb;
    thumb.addRoundedRect(QRectF(-4, -3.2, 16, 6.2), 3.1, 3.1);
    QTransform t;
    t.translate(-10, 2);
    t.rotate(-140);
    hand = hand.united(t.map(thumb));
    hand = hand.united([] {
        QPainterPath palm;
        palm.addRoundedRect(QRectF(-11.5, -4, 22.5, 17), 6, 6);
        return palm;
    }());
    p.drawPath(hand.simplified());
    // cuff
    p.setBrush(QColor(235, 235, 240));
    p.drawRoundedRect(QRectF(-10, 12, 20, 7), 2.5, 2.5);
    p.restore();
}

void drawMimeFace(QPainter &p, const QPointF &c, double rx, double ry, bool detailed)
{
    // white make-up
    QRadialGradient skin(c + QPointF(-rx * 0.3, -ry * 0.3), ry * 1.3);
    skin.setColorAt(0, QColor(255, 255, 255));
    skin.setColorAt(0.7, QColor(240, 240, 245));
    skin.setColorAt(1, QColor(200, 200, 215));
    p.setPen(detailed ? outline(QColor(120, 120, 140), 1.2) : Qt::NoPen);
    p.setBrush(skin);
    p.drawEllipse(c, rx, ry);

    const double eyeY = c.y() - ry * 0.08;
    const double eyeDx = rx * 0.40;
    // arched eyebrows, raised high in surprise
    p.setBrush(Qt::NoBrush);
    p.setPen(outline(QColor(15, 15, 20), std::max(1.2, rx * 0.07)));
    for (int side : {-1, 1}) {
        QPainterPath brow;
        const double x = c.x() + side * eyeDx;
        brow.moveTo(x - rx * 0.22, eyeY - ry * 0.17);
        brow.quadTo(x + side * rx * 0.02, eyeY - ry * 0.50, x + rx * 0.22, eyeY - ry * 0.17);
        p.drawPath(brow);
    }
    // eyes: almond shapes with black make-up lines above and below
    for (int side : {-1, 1}) {
        const double x = c.x() + side * eyeDx;
        if (detailed) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(15, 15, 20));
            QPainterPath mark; // a long thin diamond through the eye
            mark.moveTo(x, eyeY - ry * 0.36);
            mark.lineTo(x + rx * 0.05, eyeY);
            mark.lineTo(x, eyeY + ry * 0.34);
            mark.lineTo(x - rx * 0.05, eyeY);
            mark.closeSubpath();
            p.drawPath(mark);
            p.setPen(outline(QColor(15, 15, 20), 1.2));
            p.setBrush(Qt::white);
            QPainterPath eye;
            eye.moveTo(x - rx * 0.2, eyeY);
            eye.quadTo(x, eyeY - ry * 0.16, x + rx * 0.2, eyeY);
            eye.quadTo(x, eyeY + ry * 0.13, x - rx * 0.2, eyeY);
            p.drawPath(eye);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(40, 70, 110));
            p.drawEllipse(QPointF(x, eyeY), rx * 0.075, ry * 0.07);
            p.setBrush(Qt::black);
            p.drawEllipse(QPointF(x, eyeY), rx * 0.04, ry * 0.04);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(15, 15, 20));
            p.drawEllipse(QPointF(x, eyeY), std::max(0.9, rx * 0.1), std::max(1.1, ry * 0.11));
        }
    }
    if (detailed) {
        // blush
        p.setPen(Qt::NoPen);
        for (int side : {-1, 1}) {
            QRadialGradient blush(QPointF(c.x() + side * rx * 0.55, c.y() + ry * 0.28), rx * 0.2);
            blush.setColorAt(0, QColor(255, 120, 140, 110));
            blush.setColorAt(1, QColor(255, 120, 140, 0));
            p.setBrush(blush);
            p.drawEllipse(QPointF(c.x() + side * rx * 0.55, c.y() + ry * 0.28), rx * 0.2, rx * 0.2);
        }
        // nose
        p.setPen(outline(QColor(170, 170, 185), 1.1));
        p.setBrush(Qt::NoBrush);
        QPainterPath nose;
        nose.moveTo(c.x() + rx * 0.02, eyeY + ry * 0.1);
        nose.quadTo(c.x() + rx * 0.1, c.y() + ry * 0.27, c.x() - rx * 0.06, c.y() + ry * 0.28);
        p.drawPath(nose);
    }
    // small red lips, a little smile
    const double mouthY = c.y() + ry * 0.5;
    const double mw = rx * (detailed ? 0.26 : 0.42);
    p.setPen(detailed ? outline(QColor(120, 0, 20), 1) : Qt::NoPen);
    p.setBrush(QColor(220, 20, 40));
    QPainterPath lips;
    lips.moveTo(c.x() - mw, mouthY - ry * 0.02);
    lips.quadTo(c.x() - mw * 0.5, mouthY - ry * 0.12, c.x(), mouthY - ry * 0.05);
    lips.quadTo(c.x() + mw * 0.5, mouthY - ry * 0.12, c.x() + mw, mouthY - ry * 0.02);
    lips.quadTo(c.x(), mouthY + ry * (detailed ? 0.13 : 0.2), c.x() - mw, mouthY - ry * 0.02);
    p.drawPath(lips);
}

void drawBeret(QPainter &p, const QPointF &c, double rx, double ry, double tilt, bool detailed)
{
    p.save();
    p.translate(c);
    p.rotate(tilt);
    p.setPen(detailed ? outline(QColor(70, 70, 80), 1.2) : Qt::NoPen);
    QRadialGradient felt(QPointF(-rx * 0.3, -ry * 0.5), rx * 1.2);
    felt.setColorAt(0, QColor(70, 70, 80));
    felt.setColorAt(1, QColor(10, 10, 14));
    p.setBrush(felt);
    // the stalk on top
    p.drawRoundedRect(QRectF(-rx * 0.06, -ry * 1.45, rx * 0.12, ry * 0.6), 1.5, 1.5);
    p.drawEllipse(QPointF(0, 0), rx, ry);
    if (detailed) {
        // the band
        p.setPen(outline(QColor(60, 60, 70), 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(-rx * 0.82, -ry * 0.2, rx * 1.64, ry * 1.1), 200 * 16, 140 * 16);
    }
    p.restore();
}

QImage splash(int scale)
{
    const QSize size(241, 318);
    QImage img = canvas(size, scale, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                     | QPainter::SmoothPixmapTransform);

    // the dark stage and a warm spotlight behind the mime
    const QRect all(QPoint(0, 0), size);
    p.fillRect(all, QColor(18, 6, 20));
    QRadialGradient spot(QPointF(120, 150), 150);
    spot.setColorAt(0, QColor(255, 230, 170));
    spot.setColorAt(0.45, QColor(150, 90, 90));
    spot.setColorAt(1, QColor(18, 6, 20));
    p.fillRect(all, spot);
    // stage floor boards
    const double floorTop = 262;
    p.fillRect(QRectF(0, floorTop, 241, 318 - floorTop),
               vertical(floorTop, 318, QColor(120, 70, 35), QColor(40, 20, 10)));
    p.setPen(outline(QColor(60, 30, 15), 1));
    for (int i = -6; i <= 6; ++i)
        p.drawLine(QPointF(120.5 + i * 14, floorTop), QPointF(120.5 + i * 40, 318));
    p.drawLine(QPointF(0, floorTop), QPointF(241, floorTop));

    // curtains on both sides and a valance above
    drawCurtain(p, QRectF(-2, 0, 62, 300), true);
    drawCurtain(p, QRectF(181, 0, 62, 300), false);
    QPainterPath valance;
    valance.moveTo(0, 0);
    valance.lineTo(241, 0);
    valance.lineTo(241, 14);
    const int scallops = 7;
    const double sw = 241.0 / scallops;
    for (int i = scallops - 1; i >= 0; --i)
        valance.quadTo(sw * (i + 0.5), 26, sw * i, 14);
    valance.closeSubpath();
    QLinearGradient velvet(0, 0, 0, 24);
    velvet.setColorAt(0, QColor(110, 5, 18));
    velvet.setColorAt(1, QColor(200, 25, 40));
    p.setPen(outline(QColor(230, 180, 60), 2));
    p.setBrush(velvet);
    p.drawPath(valance);

    // the mime: arms raised, pressing on an invisible wall
    const QPointF face(120.5, 138);
    const double frx = 40, fry = 51;

    // striped shirt: shoulders and body
    QPainterPath shirt;
    shirt.moveTo(78, 300);
    shirt.lineTo(76, 232);
    shirt.quadTo(78, 206, 104, 198);
    shirt.lineTo(137, 198);
    shirt.quadTo(163, 206, 165, 232);
    shirt.lineTo(163, 300);
    shirt.closeSubpath();
    // sleeves going up to the hands
    QPainterPath sleeves;
    for (int side : {-1, 1}) {
        QPainterPath s;
        const double sx = 120.5 + side * 34;
        s.moveTo(sx - side * 4, 204);
        s.quadTo(120.5 + side * 66, 214, 120.5 + side * 76, 178);
        s.lineTo(120.5 + side * 90, 184);
        s.quadTo(120.5 + side * 80, 236, sx + side * 8, 238);
        s.closeSubpath();
        sleeves.addPath(s);
    }
    const QPainterPath clothes = shirt.united(sleeves).simplified();
    drawStripes(p, clothes, 199, 300, 7);
    p.setPen(outline(QColor(40, 40, 50), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(clothes);

    // white neck and a red neckerchief
    p.setPen(Qt::NoPen);
    p.setBrush(vertical(180, 205, QColor(240, 240, 245), QColor(200, 200, 210)));
    p.drawRect(QRectF(108, 178, 25, 24));
    p.setPen(outline(QColor(110, 0, 15), 1.1));
    p.setBrush(vertical(196, 222, QColor(240, 40, 50), QColor(170, 10, 25)));
    QPainterPath scarf;
    scarf.moveTo(102, 198);
    scarf.quadTo(120.5, 208, 139, 198);
    scarf.lineTo(125, 222);
    scarf.lineTo(116, 222);
    scarf.closeSubpath();
    p.drawPath(scarf);

    // gloved hands at the invisible wall
    drawGlove(p, QPointF(120.5 - 80, 168), true, -8);
    drawGlove(p, QPointF(120.5 + 80, 168), false, 8);

    // face and beret
    drawMimeFace(p, face, frx, fry, true);
    drawBeret(p, QPointF(114, 94), 50, 17, -10, true);

    // the name on the stage front
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setBold(true);
    f.setItalic(true);
    f.setPixelSize(34);
    QPainterPath word;
    word.addText(0, 0, f, QStringLiteral("Mimecraft"));
    const QRectF wb = word.boundingRect();
    word.translate(120.5 - wb.center().x(), 304 - wb.bottom());
    p.setPen(outline(QColor(60, 25, 0), 3.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(word);
    p.setPen(Qt::NoPen);
    QLinearGradient gold(0, word.boundingRect().top(), 0, word.boundingRect().bottom());
    gold.setColorAt(0, QColor(255, 245, 180));
    gold.setColorAt(0.5, QColor(255, 200, 50));
    gold.setColorAt(1, QColor(200, 120, 10));
    p.setBrush(gold);
    p.drawPath(word);
    p.end();
    return img;
}

// The portrait as the splash window shows it: stretched over the window's
// 2400 x 3024 twips, 160 x 202 pixels at 96 dpi. It is drawn at its design
// size (241 x 318) and brought down here by the same painter call the splash
// window's picture box makes, so that the window draws the stored picture one
// pixel for one and shows the very pixels it showed when it scaled the
// portrait itself at every start.
QImage shownSplash(int scale)
{
    const QRect shown(0, 0, 160, 202);
    QImage img = canvas(shown.size(), scale, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter p(&img);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawPixmap(shown, QPixmap::fromImage(splash(scale)));
    p.end();
    return img;
}

// The program icon: the mime's white face under a black beret on a purple
// tile. The small features sit on whole pixels so that they stay sharp at 32
// and at 16 pixels.
QImage programIcon(int px)
{
    QImage img(px, px, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHints(QPainter::Antialiasing);
    const double k = px / 32.0;
    QLinearGradient bg(0, 0, 0, px);
    bg.setColorAt(0, QColor(120, 45, 185));
    bg.setColorAt(1, QColor(45, 12, 90));
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawRoundedRect(QRectF(0, 0, px, px), 6 * k, 6 * k);

    // face
    QRadialGradient skin(QPointF(13 * k, 15 * k), 13 * k);
    skin.setColorAt(0, Qt::white);
    skin.setColorAt(1, QColor(215, 215, 230));
    p.setBrush(skin);
    p.drawEllipse(QPointF(16 * k, 18.5 * k), 10.5 * k, 12 * k);
    // beret
    p.save();
    p.translate(14.5 * k, 7.6 * k);
    p.rotate(-10);
    p.setBrush(QColor(20, 20, 26));
    p.drawEllipse(QPointF(0, 0), 12.8 * k, 4.8 * k);
    p.drawRect(QRectF(-0.8 * k, -7 * k, 1.6 * k, 3 * k));
    p.restore();

    p.setRenderHint(QPainter::Antialiasing, false);
    const QColor ink(15, 15, 20), lips(225, 20, 45);
    if (px >= 32) {
        // The features on the 32-pixel grid, each grid cell k pixels wide
        // (whole pixels at 32; the larger sizes scale the same cells).
        const auto cell = [&](int x, int y, int w, int h, const QColor &c) {
            p.fillRect(QRectF(x * k, y * k, w * k, h * k), c);
        };
        for (int x : {10, 19}) {
            // almond eye, with the make-up lines above and below it
            cell(x, 15, 3, 2, ink);
            cell(x + 1, 14, 1, 4, ink);
            cell(x + 1, 11, 1, 2, ink);
            cell(x + 1, 19, 1, 2, ink);
        }
        cell(13, 24, 6, 1, lips);
        cell(14, 25, 4, 1, lips);
        cell(12, 23, 2, 1, lips);
        cell(18, 23, 2, 1, lips);
    } else {
        p.fillRect(5, 8, 1, 2, ink);
        p.fillRect(10, 8, 1, 2, ink);
        p.fillRect(6, 12, 4, 1, lips);
    }
    p.end();
    return img;
}

QImage makeIcon(int scale)
{
    QImage img = canvas(QSize(32, 32), scale, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHints(QPainter::Antialiasing);
    // a film strip along the bottom
    const QRectF strip(1, 19, 30, 11);
    p.setPen(outline(QColor(20, 20, 20), 1));
    p.setBrush(QColor(45, 45, 50));
    p.drawRect(strip);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(230, 230, 230));
    for (double x = 2.5; x < 31; x += 4) {
        p.drawRect(QRectF(x, 20, 2, 1.6));
        p.drawRect(QRectF(x, 27.4, 2, 1.6));
    }
    const QColor frames[] = {QColor(90, 170, 255), QColor(255, 200, 60), QColor(120, 220, 120)};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(frames[i]);
        p.drawRect(QRectF(2.5 + i * 9.7, 22.2, 8.3, 4.6));
    }
    // a spark where the hammer strikes
    QPainterPath star;
    const QPointF sc(10, 17);
    for (int i = 0; i < 16; ++i) {
        const double a = i * Pi / 8;
        const double r = i % 2 ? 2.4 : (i % 4 ? 5.5 : 7.5);
        const QPointF pt(sc.x() + r * std::cos(a), sc.y() + r * std::sin(a));
        if (i == 0)
            star.moveTo(pt);
        else
            star.lineTo(pt);
    }
    star.closeSubpath();
    p.setPen(outline(QColor(200, 90, 0), 0.9));
    p.setBrush(QColor(255, 230, 40));
    p.drawPath(star);
    // the hammer, handle to the upper right, head striking down to the left
    p.save();
    p.translate(16, 10);
    p.rotate(-40);
    p.setPen(outline(QColor(80, 40, 10), 1));
    p.setBrush(QLinearGradient(0, -1.6, 0, 1.6));
    QLinearGradient wood(0, -2, 0, 2);
    wood.setColorAt(0, QColor(230, 170, 90));
    wood.setColorAt(1, QColor(150, 90, 30));
    p.setBrush(wood);
    p.drawRoundedRect(QRectF(-2, -1.8, 18, 3.6), 1.5, 1.5);
    QLinearGradient steel(-8, 0, 0, 0);
    steel.setColorAt(0, QColor(240, 240, 250));
    steel.setColorAt(1, QColor(120, 120, 135));
    p.setPen(outline(QColor(40, 40, 50), 1));
    p.setBrush(steel);
    p.drawRoundedRect(QRectF(-5, -6.5, 5.5, 13), 1.2, 1.2);
    p.restore();
    p.end();
    return img;
}

// ---------------------------------------------------------------------------
// The message boxes' exclamation and information icons, 32 x 32, for screens
// of two device pixels per pixel only: at one the style's own icons serve, and
// these follow their look (a yellow warning triangle; a white speech bubble
// with a blue "i"; each with a black edge and a grey shadow to the lower
// right).
// ---------------------------------------------------------------------------

QImage exclamationIcon(int scale)
{
    QImage img = canvas(QSize(32, 32), scale, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHints(QPainter::Antialiasing);
    // a triangle with rounded corners
    const QPointF corners[3] = {QPointF(15, 1), QPointF(29, 27), QPointF(1, 27)};
    QPainterPath triangle;
    for (int i = 0; i < 3; ++i) {
        const QPointF c = corners[i], prev = corners[(i + 2) % 3], next = corners[(i + 1) % 3];
        const auto towards = [&](const QPointF &to) {
            const QPointF d = to - c;
            return c + d * (2.2 / std::hypot(d.x(), d.y()));
        };
        if (i == 0)
            triangle.moveTo(towards(prev));
        else
            triangle.lineTo(towards(prev));
        triangle.quadTo(c, towards(next));
    }
    triangle.closeSubpath();
    // the shadow, then the triangle over it
    p.setPen(QPen(QColor(128, 128, 128), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(128, 128, 128));
    p.drawPath(triangle.translated(2, 2));
    p.setPen(QPen(Qt::black, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(255, 255, 0));
    p.drawPath(triangle);
    // the mark: a bar narrowing downwards and a dot
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    QPainterPath bar;
    bar.moveTo(12.6, 10);
    bar.cubicTo(12.6, 6.8, 17.4, 6.8, 17.4, 10);
    bar.lineTo(16.1, 19.8);
    bar.lineTo(13.9, 19.8);
    bar.closeSubpath();
    p.drawPath(bar);
    p.drawEllipse(QPointF(15, 23), 2.1, 2.1);
    p.end();
    return img;
}

QImage informationIcon(int scale)
{
    QImage img = canvas(QSize(32, 32), scale, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHints(QPainter::Antialiasing);
    // a rounded bubble with a tail down from its lower middle
    QPainterPath bubble;
    bubble.addEllipse(QRectF(1, 1, 28.5, 22));
    QPainterPath tail;
    tail.moveTo(10, 19);
    tail.lineTo(16, 20.5);
    tail.lineTo(15, 28.5);
    tail.closeSubpath();
    bubble = bubble.united(tail).simplified();
    p.setPen(QPen(QColor(128, 128, 128), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(128, 128, 128));
    p.drawPath(bubble.translated(2, 2));
    p.setPen(QPen(Qt::black, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    p.drawPath(bubble);
    // the "i": a dot and a stem with serifs
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 255));
    p.drawEllipse(QPointF(15.2, 5.6), 2.6, 2.2);
    QPainterPath stem;
    stem.moveTo(11.6, 9);
    stem.lineTo(17.4, 9);
    stem.lineTo(17.4, 18);
    stem.lineTo(19.6, 18);
    stem.lineTo(19.6, 20.4);
    stem.lineTo(10.8, 20.4);
    stem.lineTo(10.8, 18);
    stem.lineTo(13, 18);
    stem.lineTo(13, 11.2);
    stem.lineTo(11.6, 11.2);
    stem.closeSubpath();
    p.drawPath(stem);
    p.end();
    return img;
}

// ---------------------------------------------------------------------------
// The About box's close picture, 24 x 22: a grey push button, raised (light
// edges at the top and left, dark at the bottom and right), with a black cross
// on its face.
// ---------------------------------------------------------------------------

QImage closeCross(int scale)
{
    const QSize size(24, 22);
    QImage img = canvas(size, scale, QImage::Format_RGB32);
    img.fill(QColor(192, 192, 192));
    QPainter p(&img);
    // the raised edges, one pixel each: white and light grey outside, dark
    // grey and black inside, as a button face of the desktop is drawn
    const double w = size.width();
    const double h = size.height();
    auto edge = [&](double inset, const QColor &topLeft, const QColor &bottomRight) {
        p.setPen(Qt::NoPen);
        p.setBrush(topLeft);
        p.drawRect(QRectF(inset, inset, w - 2 * inset, 1));
        p.drawRect(QRectF(inset, inset, 1, h - 2 * inset));
        p.setBrush(bottomRight);
        p.drawRect(QRectF(inset, h - inset - 1, w - 2 * inset, 1));
        p.drawRect(QRectF(w - inset - 1, inset, 1, h - 2 * inset));
    };
    edge(0, QColor(255, 255, 255), QColor(0, 0, 0));
    edge(1, QColor(223, 223, 223), QColor(128, 128, 128));
    // the cross, its arms ending well inside the face
    p.setRenderHints(QPainter::Antialiasing);
    QPen pen(Qt::black, 2.6);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    const QRectF arms(6.5, 5.5, 11, 11);
    p.drawLine(arms.topLeft(), arms.bottomRight());
    p.drawLine(arms.topRight(), arms.bottomLeft());
    p.end();
    return img;
}

bool save(const QImage &img, const QString &path)
{
    if (!img.save(path, "PNG")) {
        QTextStream(stderr) << "cannot write " << path << "\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2 && args.size() != 3) {
        QTextStream(stderr) << "usage: mimecraft-artwork <output folder> [<translation.qm>]\n";
        return 2;
    }
    QDir out(args[1]);
    // The menu pictures in another language go into their own folder.
    QString menuFolder = QStringLiteral("menu");
    QTranslator translator;
    const bool translated = args.size() == 3;
    if (translated) {
        if (!translator.load(args[2])) {
            QTextStream(stderr) << "cannot read " << args[2] << "\n";
            return 1;
        }
        QCoreApplication::installTranslator(&translator);
        menuFolder += QLatin1Char('/') + QLocale(translator.language()).name().section('_', 0, 0);
    }
    if (!out.mkpath(menuFolder)) {
        QTextStream(stderr) << "cannot create " << out.filePath(menuFolder) << "\n";
        return 1;
    }
    bool ok = true;
    for (int scale : {1, 2}) {
        // "name.png" at one device pixel per pixel, "name@2x.png" at two
        const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
        for (const MenuItem &item : MenuItems) {
            ok &= save(
                menuPicture(item, true, scale),
                out.filePath(QStringLiteral("%1/%2%3.png").arg(menuFolder, item.large, suffix)));
            ok &= save(
                menuPicture(item, false, scale),
                out.filePath(QStringLiteral("%1/%2%3.png").arg(menuFolder, item.small, suffix)));
        }
        if (translated)
            continue;
        ok &= save(shownSplash(scale), out.filePath(QStringLiteral("splash%1.png").arg(suffix)));
        ok &= save(makeIcon(scale), out.filePath(QStringLiteral("make32%1.png").arg(suffix)));
        ok &= save(closeCross(scale), out.filePath(QStringLiteral("cross%1.png").arg(suffix)));
    }
    if (translated)
        return ok ? 0 : 1;
    ok &= save(exclamationIcon(2), out.filePath(QStringLiteral("message-exclamation@2x.png")));
    ok &= save(informationIcon(2), out.filePath(QStringLiteral("message-information@2x.png")));
    for (int px : {256, 128, 64, 48, 32, 16})
        ok &= save(programIcon(px), out.filePath(QStringLiteral("icon%1.png").arg(px)));
    return ok ? 0 : 1;
}
