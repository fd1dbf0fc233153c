// The animation preview: "Test !", the button face replay, the frame slider
// and the two step timers. The tick rules themselves live in
// media/preview_rules; the handlers here read the controls into the rules'
// state and carry out what the rules return.
#include "app/main_window.h"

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
// (set by LoadAnimationStrip in main_window_media.cpp).
const char *const FrameViewWidthProperty = "frameViewWidthTwips";

// The window's height while idle, and the margins the preview adds below
// the views, in twips.
constexpr double IdleHeightTwips = 5700;
constexpr double PreviewBottomMarginTwips = 150;
constexpr double ScrollGapTwips = 100;

std::int16_t toInt16(int v)
{
    return static_cast<std::int16_t>(std::clamp<int>(v, std::numeric_limits<std::int16_t>::min(),
                                                     std::numeric_limits<std::int16_t>::max()));
}

} // namespace

void MainWindow::playSoundIfPresent()
{
    const std::string &path = draft_.sound.path;
    if (path.empty() || !fileExists(path))
        return;
    platform_.sound.playWavFile(QString::fromStdString(path), false);
}

// The rules' view of the controls.
PreviewState MainWindow::readPreview() const
{
    PreviewState s;
    s.position = toInt16(frameSlider_->value());
    s.maximum = toInt16(frameSlider_->maximum());
    s.largeChange = toInt16(frameSlider_->pageStep());
    // The strip's width and the frame view's width in twips as the slider
    // was fitted to them when the strip was loaded: the picture's width and
    // the frame width then typed (single precision), so that the count of
    // whole frames agrees with the slider's maximum and large change even
    // when the frame width box has been edited since. Whether frames are
    // stepped at all follows the box as it reads now.
    const QPixmap &strip = stripView_->picture();
    s.stripWidth = toTwips(strip.isNull() ? stripView_->innerWidth() : strip.width());
    s.frameWidth = draft_.frameWidthPixels();
    const QVariant fitted = frameView_->property(FrameViewWidthProperty);
    s.frameViewWidth =
        fitted.isValid() ? fitted.toFloat() : static_cast<float>(toTwips(frameView_->innerWidth()));
    s.forwardTimer = forwardTimer_->isActive();
    s.reverseTimer = reverseTimer_->isActive();
    s.loopCount = toInt16(loopCount_);
    s.loop = draft_.loop;
    s.reverse = draft_.reverse;
    s.oneTimeOnly = draft_.oneTimeOnly;
    s.animationNamed = draft_.animation.named();
    s.soundNamed = draft_.sound.named();
    s.stripVisible = !stripView_->isHidden();
    s.scrollVisible = !frameSlider_->isHidden();
    return s;
}

// Carries out the rules' actions in order. Setting the position runs
// drawFrame through the scroll bar's change signal when it changes.
void MainWindow::applyPreview(const PreviewState &s, const PreviewActions &actions)
{
    loopCount_ = s.loopCount;
    for (const PreviewAction &a : actions) {
        switch (a.step) {
        case PreviewStep::SetPosition: frameSlider_->setValue(a.position); break;
        case PreviewStep::DrawFrame: drawFrame(); break;
        case PreviewStep::StartForwardTimer:
            if (!forwardTimer_->isActive())
                forwardTimer_->start();
            break;
        case PreviewStep::StopForwardTimer: forwardTimer_->stop(); break;
        case PreviewStep::StartReverseTimer:
            if (!reverseTimer_->isActive())
                reverseTimer_->start();
            break;
        case PreviewStep::StopReverseTimer: reverseTimer_->stop(); break;
        case PreviewStep::PlaySound: playSoundIfPresent(); break;
        case PreviewStep::FocusScrollBar: frameSlider_->setFocus(); break;
        }
    }
}

void MainWindow::onTestClicked()
{
    const bool a = draft_.animation.named();
    const bool s = draft_.sound.named();
    const bool b = draft_.button.named();

    // Only a sound: play it, nothing to show.
    if (!a && s && !b) {
        playSoundIfPresent();
        return;
    }
    if (!a && !s)
        frameWidthEdit_->setText(QString());
    if (!a && !s && !b) {
        showMessage(QStringLiteral("Enter filename(s)."), MsgIcon::Information);
        return;
    }

    if (testButton_->text() == QLatin1String(TestCaption)) {
        testButton_->setText(QLatin1String(DoneCaption));
        if (b) {
            buttonFaceLabel_->show();
            buttonFace_->show();
        }
        if (a) {
            if (draft_.frameWidth.empty()) {
                showMessage(QStringLiteral("Fill in the Animation Width first."),
                            MsgIcon::Exclamation);
                testButton_->setText(QLatin1String(TestCaption));
                return;
            }
            testButton_->setToolTip(QLatin1String(FrameKeysTip));
            stripView_->show();
            frameView_->show();
            frameSlider_->show();
            const double h = toTwips(stripView_->innerHeight());
            setWindowHeightTwips(h + IdleHeightTwips + PreviewBottomMarginTwips);
            frameSlider_->move(frameSlider_->x(),
                               toPixels(toTwips(stripView_->y()) + h + ScrollGapTwips));
        }
        PreviewState state = readPreview();
        applyPreview(state, previewStart(state));
    } else {
        testButton_->setText(QLatin1String(TestCaption));
        testButton_->setToolTip(QString());
        buttonFaceLabel_->hide();
        buttonFace_->hide();
        stripView_->hide();
        frameView_->hide();
        frameSlider_->hide();
        setWindowHeightTwips(IdleHeightTwips);
        // The timers go on: a run in progress ends by the tick rules.
    }
}

void MainWindow::onButtonFaceClicked()
{
    PreviewState state = readPreview();
    applyPreview(state, previewReplay(state));
}

void MainWindow::drawFrame()
{
    // One copy from the loaded strip, one to one: the strip from the frame
    // whose left edge lies at P onwards lands at the frame view's left edge,
    // which is one frame wide and so shows exactly that frame.
    const QPixmap &strip = stripView_->picture();
    if (strip.isNull())
        return;
    const int p = toPixels(frameSlider_->value());
    const int width = std::min(stripView_->innerWidth(), strip.width() - p);
    if (p < 0 || width <= 0)
        return;
    frameView_->paintPicture(strip, QRect(0, 0, width, strip.height()),
                             QRect(p, 0, width, strip.height()));
}

void MainWindow::onForwardTick()
{
    PreviewState state = readPreview();
    applyPreview(state, previewForwardTick(state));
}

void MainWindow::onReverseTick()
{
    PreviewState state = readPreview();
    applyPreview(state, previewReverseTick(state));
}

} // namespace mimecraft
