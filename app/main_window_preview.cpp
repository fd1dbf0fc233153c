// SPDX-License-Identifier: GPL-3.0-or-later
// The animation preview's commands: "Test !" / "Done" shows and hides the
// views and starts a run; the button face replays it. The run itself is the
// preview controller's (app/preview_controller).
#include "app/main_window.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>

namespace mimecraft {

namespace {

const char *const TestCaption = QT_TRANSLATE_NOOP("MainWindow", "Test !");
const char *const DoneCaption = QT_TRANSLATE_NOOP("MainWindow", "Done");
const char *const FrameKeysTip =
    QT_TRANSLATE_NOOP("MainWindow", "Use PageUp and PageDown to change frames.");

// The window's height while idle, and the margins the preview adds below
// the views, in twips.
constexpr double IdleHeightTwips = 5700;
constexpr double PreviewBottomMarginTwips = 150;
constexpr double ScrollGapTwips = 100;

} // namespace

void MainWindow::showStrip(bool shown)
{
    for (QWidget *view : {static_cast<QWidget *>(stripView_), static_cast<QWidget *>(frameView_),
                          static_cast<QWidget *>(frameSlider_)})
        view->setVisible(shown);
    preview_->setStripShown(shown);
}

void MainWindow::onTestClicked()
{
    const bool a = draft_.animation.named();
    const bool s = draft_.sound.named();
    const bool b = draft_.button.named();

    // Only a sound: play it, nothing to show.
    if (!a && s && !b) {
        preview_->playSound();
        return;
    }
    if (!a && !s)
        changeDraft([](GestureDraft &draft) { draft.frameWidth.clear(); });
    if (!a && !s && !b) {
        showMessage(
            plainMessage(QStringLiteral(QT_TRANSLATE_NOOP("Messages", "Enter filename(s).")),
                         MsgIcon::Information));
        return;
    }

    if (!preview_->testing()) {
        preview_->setTesting(true);
        testButton_->setText(QCoreApplication::translate("MainWindow", DoneCaption));
        if (b) {
            buttonFaceLabel_->show();
            buttonFace_->show();
        }
        if (a) {
            if (draft_.frameWidth.empty()) {
                showMessage(plainMessage(QStringLiteral(QT_TRANSLATE_NOOP(
                                             "Messages", "Fill in the Animation Width first.")),
                                         MsgIcon::Exclamation));
                preview_->setTesting(false);
                testButton_->setText(QCoreApplication::translate("MainWindow", TestCaption));
                return;
            }
            testButton_->setToolTip(QCoreApplication::translate("MainWindow", FrameKeysTip));
            showStrip(true);
            const double h = toTwips(stripView_->innerHeight());
            setWindowHeightTwips(h + IdleHeightTwips + PreviewBottomMarginTwips);
            frameSlider_->move(frameSlider_->x(),
                               toPixels(toTwips(stripView_->y()) + h + ScrollGapTwips));
        }
        preview_->start();
    } else {
        preview_->setTesting(false);
        testButton_->setText(QCoreApplication::translate("MainWindow", TestCaption));
        testButton_->setToolTip(QString());
        buttonFaceLabel_->hide();
        buttonFace_->hide();
        showStrip(false);
        setWindowHeightTwips(IdleHeightTwips);
        // The timers go on: a run in progress ends by the tick rules.
    }
}

void MainWindow::onButtonFaceClicked()
{
    preview_->replay();
}

} // namespace mimecraft
