// The animation preview: "Test !", the button face replay, the frame slider
// and the two step timers. The tick rules themselves live in
// media/preview_rules; the handlers here read the controls into the rules'
// state and carry out what the rules return.
#include "app/form1.h"

#include <algorithm>
#include <limits>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVariant>

#include "gesture/files.h"
#include "gesture/number.h"
#include "media/preview_rules.h"

namespace mimecraft {

namespace {

const char *const TestCaption = "Test !";
const char *const DoneCaption = "Done";
const char *const FrameKeysTip = "Use PageUp and PageDown to change frames.";
// The width in twips the frame view was fitted to when the strip was loaded
// (set by LoadAnimationStrip in form1_media.cpp).
const char *const FrameViewWidthProperty = "frameViewWidthTwips";

// The window's height while idle, and the margins the preview adds below
// the views, in twips.
constexpr double IdleHeightTwips = 5700;
constexpr double PreviewBottomMarginTwips = 150;
constexpr double ScrollGapTwips = 100;

bool isSet(const QCheckBox *box)
{
    return box->checkState() == Qt::Checked;
}

std::int16_t toInt16(int v)
{
    return static_cast<std::int16_t>(std::clamp<int>(v, std::numeric_limits<std::int16_t>::min(),
                                                     std::numeric_limits<std::int16_t>::max()));
}

// Starts the named sound in the background, cutting any still playing, when
// its file exists; a missing file is passed over without a word.
void playSoundIfPresent(Form1 &f)
{
    const QString path = f.Text2->text();
    if (path.isEmpty() || !fileExists(path.toStdString()))
        return;
    f.platform.sound.playWavFile(path, false);
}

// The rules' view of the controls.
PreviewState readPreview(const Form1 &f)
{
    PreviewState s;
    s.position = toInt16(f.HScroll1->value());
    s.maximum = toInt16(f.HScroll1->maximum());
    s.largeChange = toInt16(f.HScroll1->pageStep());
    // The strip's width and the frame view's width in twips as the slider
    // was fitted to them when the strip was loaded: the picture's width and
    // the frame width then typed (single precision), so that the count of
    // whole frames agrees with the slider's maximum and large change even
    // when the frame width box has been edited since. Whether frames are
    // stepped at all follows the box as it reads now.
    const QPixmap &strip = f.Picture1->picture();
    s.stripWidth = f.toTwips(strip.isNull() ? f.Picture1->innerWidth() : strip.width());
    s.frameWidth = lenientParse(f.txtAnWidth->text().toStdString());
    const QVariant fitted = f.Picture2->property(FrameViewWidthProperty);
    s.frameViewWidth = fitted.isValid() ? fitted.toFloat()
                                        : static_cast<float>(f.toTwips(f.Picture2->innerWidth()));
    s.timer1 = f.Timer1->isActive();
    s.timer2 = f.Timer2->isActive();
    s.loopCount = toInt16(f.LoopCount);
    s.loop = isSet(f.chkLoop);
    s.reverse = isSet(f.chkReverse);
    s.oneTimeOnly = isSet(f.chkOneTimeOnly);
    s.animationNamed = !f.Text1->text().isEmpty();
    s.soundNamed = !f.Text2->text().isEmpty();
    s.stripVisible = !f.Picture1->isHidden();
    s.scrollVisible = !f.HScroll1->isHidden();
    return s;
}

// Carries out the rules' actions in order. Setting the position runs
// HScroll1_Change through the scroll bar's change signal when it changes.
void applyPreview(Form1 &f, const PreviewState &s, const PreviewActions &actions)
{
    f.LoopCount = s.loopCount;
    for (const PreviewAction &a : actions) {
        switch (a.step) {
        case PreviewStep::SetPosition: f.HScroll1->setValue(a.position); break;
        case PreviewStep::DrawFrame: f.HScroll1_Change(); break;
        case PreviewStep::StartTimer1:
            if (!f.Timer1->isActive())
                f.Timer1->start();
            break;
        case PreviewStep::StopTimer1: f.Timer1->stop(); break;
        case PreviewStep::StartTimer2:
            if (!f.Timer2->isActive())
                f.Timer2->start();
            break;
        case PreviewStep::StopTimer2: f.Timer2->stop(); break;
        case PreviewStep::PlaySound: playSoundIfPresent(f); break;
        case PreviewStep::FocusScrollBar: f.HScroll1->setFocus(); break;
        }
    }
}

} // namespace

void Form1::Command5_Click()
{
    const QString a = Text1->text();
    const QString s = Text2->text();
    const QString b = Text3->text();

    // Only a sound: play it, nothing to show.
    if (a.isEmpty() && !s.isEmpty() && b.isEmpty()) {
        playSoundIfPresent(*this);
        return;
    }
    if (a.isEmpty() && s.isEmpty())
        txtAnWidth->setText(QString());
    if (a.isEmpty() && s.isEmpty() && b.isEmpty()) {
        showMessage(QStringLiteral("Enter filename(s)."), MsgIcon::Information);
        return;
    }

    if (Command5->text() == QLatin1String(TestCaption)) {
        Command5->setText(QLatin1String(DoneCaption));
        if (!b.isEmpty()) {
            Label15->show();
            Command6->show();
        }
        if (!a.isEmpty()) {
            if (txtAnWidth->text().isEmpty()) {
                showMessage(QStringLiteral("Fill in the Animation Width first."),
                            MsgIcon::Exclamation);
                Command5->setText(QLatin1String(TestCaption));
                return;
            }
            Command5->setToolTip(QLatin1String(FrameKeysTip));
            Picture1->show();
            Picture2->show();
            HScroll1->show();
            const double h = toTwips(Picture1->innerHeight());
            setWindowHeightTwips(h + IdleHeightTwips + PreviewBottomMarginTwips);
            HScroll1->move(HScroll1->x(), toPixels(toTwips(Picture1->y()) + h + ScrollGapTwips));
        }
        PreviewState state = readPreview(*this);
        applyPreview(*this, state, previewStart(state));
    } else {
        Command5->setText(QLatin1String(TestCaption));
        Command5->setToolTip(QString());
        Label15->hide();
        Command6->hide();
        Picture1->hide();
        Picture2->hide();
        HScroll1->hide();
        setWindowHeightTwips(IdleHeightTwips);
        // The timers go on: a run in progress ends by the tick rules.
    }
}

void Form1::Command6_Click()
{
    PreviewState state = readPreview(*this);
    applyPreview(*this, state, previewReplay(state));
}

void Form1::HScroll1_Change()
{
    // One copy from the loaded strip, one to one: the strip from the frame
    // whose left edge lies at P onwards lands at the frame view's left edge,
    // which is one frame wide and so shows exactly that frame.
    const QPixmap &strip = Picture1->picture();
    if (strip.isNull())
        return;
    const int p = toPixels(HScroll1->value());
    const int width = std::min(Picture1->innerWidth(), strip.width() - p);
    if (p < 0 || width <= 0)
        return;
    Picture2->paintPicture(strip, QRect(0, 0, width, strip.height()),
                           QRect(p, 0, width, strip.height()));
}

void Form1::HScroll1_Scroll()
{
    HScroll1_Change();
}

void Form1::Timer1_Timer()
{
    PreviewState state = readPreview(*this);
    applyPreview(*this, state, previewForwardTick(state));
}

void Form1::Timer2_Timer()
{
    PreviewState state = readPreview(*this);
    applyPreview(*this, state, previewReverseTick(state));
}

} // namespace mimecraft
