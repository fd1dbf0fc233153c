// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader says of the main window's controls. The window's
// texts stay as they are: the boxes are tied to the labels beside them
// (their buddies), and each control gets a name from its label or caption and
// a description of what it holds, so that every control can be found and
// understood without seeing the window.
#include "app/main_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "app/picture_button.h"
#include "app/picturebox.h"
#include "gesture/gesture_limits.h"

namespace mimecraft {

void MainWindow::describeControls()
{
    struct Description {
        QWidget *control;
        const char *label; // the label beside it, by id; nullptr for none
        const char *name;
        const char *description;
        std::size_t number = 0; // the limit the description states as %1, if any
    };
    const Description described[] = {
        {animationPathEdit_, nullptr, "Animation File",
         "The animation: a GIF film strip of frames side by side"},
        {soundPathEdit_, nullptr, "Wav File", "The sound played with the animation (optional)"},
        {buttonPathEdit_, nullptr, "Button File", "The 20 x 20 pixel button picture (a GIF)"},
        {tagLineEdit_, "Label6", "Tag Line", "The gesture's tag line, up to %1 characters",
         MaxTagLineCharacters},
        {redEdit_, "Label7", "Red", "The transparent colour's red value, 0 to 255"},
        {greenEdit_, "Label9", "Green", "The transparent colour's green value, 0 to 255"},
        {blueEdit_, "Label10", "Blue", "The transparent colour's blue value, 0 to 255"},
        {loopToEdit_, "Label8", "Loop back to Frame #", "The first frame is 0"},
        {frameWidthEdit_, "Label12", "Animation Frame Width",
         "The width of one frame of the film strip, in pixels"},
        {soundFrameEdit_, "Label13", "Start Sound on Frame #", "The first frame is 0"},
        {animationFileButton_, nullptr, "Animation File", "Choose the animation file"},
        {soundFileButton_, nullptr, "Wav File", "Choose the sound file"},
        {buttonFileButton_, nullptr, "Button File", "Choose the button file"},
        {transparentCheck_, nullptr, "Transparent Color",
         "Whether the colour given by Red, Green and Blue is drawn transparent"},
        {loopCheck_, nullptr, "Animation Loop", "Whether the animation loops"},
        {reverseCheck_, nullptr, "Animation reverse at end",
         "Whether the animation plays backwards at its end"},
        {oneTimeOnlyCheck_, nullptr, "Start Sound one time Only",
         "Whether the sound starts on the first run only"},
        {testButton_, nullptr, "Test !", "Preview the button, the film strip and the animation"},
        {makeButton_, nullptr, "Make Gesture", "Build the gesture file"},
        {buttonFace_, "Label15", "Button", "Press to Test !"},
        {frameView_, nullptr, "Frame", "The frame of the animation shown now"},
        {stripView_, nullptr, "Film strip", "The animation's film strip"},
        {frameSlider_, nullptr, "Frame", "Steps through the frames of the animation"},
        {animationSizeLabel_, nullptr, "Animation size in bytes", ""},
        {soundSizeLabel_, nullptr, "Sound size in bytes", ""},
        {buttonSizeLabel_, nullptr, "Button size in bytes", ""},
        {sizeTotalLabel_, nullptr, "Total size in bytes", ""},
    };
    for (const Description &d : described) {
        d.control->setAccessibleName(QString::fromLatin1(d.name));
        const QString description = QString::fromLatin1(d.description);
        d.control->setAccessibleDescription(d.number ? description.arg(d.number) : description);
        if (d.label) {
            if (auto *label = client_->findChild<QLabel *>(QLatin1String(d.label)))
                label->setBuddy(d.control);
        }
    }
}

} // namespace mimecraft
