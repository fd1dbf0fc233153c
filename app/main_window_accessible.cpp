// SPDX-License-Identifier: GPL-3.0-or-later
// What a screen reader says of the main window's controls. The window's
// texts stay as they are: the boxes are tied to the labels beside them
// (their buddies), and each control gets a name from its label or caption and
// a description of what it holds, so that every control can be found and
// understood without seeing the window.
#include "app/main_window.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "app/picture_button.h"
#include "app/picturebox.h"
#include "gesture/gesture_limits.h"

namespace mimecraft {

// Each row of the table below gives one control a translated accessible name and an optional
// description, and ties a label to the control as its buddy where the row names one. Rows are
// independent of each other, but every control pointer must already be set, because the loop calls
// it without a null check.
void MainWindow::describeControls()
{
    // One row per control. Rows that leave out the number use its default of zero.
    struct Description {
        QWidget *control;
        // The label is looked up by object name among the children of client_. If no such label is
        // found, the control keeps no buddy and nothing is reported.
        const char *label; // the label beside it, by id; nullptr for none
        // This is marked for translation only and is translated in the loop. The same name may
        // serve two controls, such as Frame for both the view and the slider.
        const char *name;
        // An empty string means no description. The size labels use it, so a screen reader gets
        // only their name.
        const char *description;
        // Zero means the description has no %1 to fill. This means a limit of zero could never be
        // stated through this field.
        std::size_t number = 0; // the limit the description states as %1, if any
    };
    // QT_TRANSLATE_NOOP leaves each literal unchanged and only marks it for extraction under the
    // MainWindow context, which the loop then passes to translate.
    const Description described[] = {
        {animationPathEdit_, nullptr, QT_TRANSLATE_NOOP("MainWindow", "Animation File"),
         QT_TRANSLATE_NOOP("MainWindow", "The animation: a GIF film strip of frames side by side")},
        {soundPathEdit_, nullptr, QT_TRANSLATE_NOOP("MainWindow", "Wav File"),
         QT_TRANSLATE_NOOP("MainWindow", "The sound played with the animation (optional)")},
        {buttonPathEdit_, nullptr, QT_TRANSLATE_NOOP("MainWindow", "Button File"),
         QT_TRANSLATE_NOOP("MainWindow", "The 20 x 20 pixel button picture (a GIF)")},
        {tagLineEdit_, "Label6", QT_TRANSLATE_NOOP("MainWindow", "Tag Line"),
         QT_TRANSLATE_NOOP("MainWindow", "The gesture's tag line, up to %1 characters"),
         MaxTagLineCharacters},
        {redEdit_, "Label7", QT_TRANSLATE_NOOP("MainWindow", "Red"),
         QT_TRANSLATE_NOOP("MainWindow", "The transparent colour's red value, 0 to 255")},
        {greenEdit_, "Label9", QT_TRANSLATE_NOOP("MainWindow", "Green"),
         QT_TRANSLATE_NOOP("MainWindow", "The transparent colour's green value, 0 to 255")},
        {blueEdit_, "Label10", QT_TRANSLATE_NOOP("MainWindow", "Blue"),
         QT_TRANSLATE_NOOP("MainWindow", "The transparent colour's blue value, 0 to 255")},
        {loopToEdit_, "Label8", QT_TRANSLATE_NOOP("MainWindow", "Loop back to Frame #"),
         QT_TRANSLATE_NOOP("MainWindow", "The first frame is 0")},
        {frameWidthEdit_, "Label12", QT_TRANSLATE_NOOP("MainWindow", "Animation Frame Width"),
         QT_TRANSLATE_NOOP("MainWindow", "The width of one frame of the film strip, in pixels")},
        {soundFrameEdit_, "Label13", QT_TRANSLATE_NOOP("MainWindow", "Start Sound on Frame #"),
         QT_TRANSLATE_NOOP("MainWindow", "The first frame is 0")},
        {animationFileButton_, nullptr, QT_TRANSLATE_NOOP("MainWindow", "Animation File"),
         QT_TRANSLATE_NOOP("MainWindow", "Choose the animation file")},
        {soundFileButton_, nullptr, QT_TRANSLATE_NOOP("MainWindow", "Wav File"),
         QT_TRANSLATE_NOOP("MainWindow", "Choose the sound file")},
        {buttonFileButton_, nullptr, QT_TRANSLATE_NOOP("MainWindow", "Button File"),
         QT_TRANSLATE_NOOP("MainWindow", "Choose the button file")},
        {transparentCheck_, nullptr, QT_TRANSLATE_NOOP("MainWindow", "Transparent Color"),
         QT_TRANSLATE_NOOP("MainWindow",
                           "Whether the colour given by Red, Green and Blue is drawn transparent")},
        {loopCheck_, nullptr, QT_TRANSLATE_NOOP("MainWindow", "Animation Loop"),
         QT_TRANSLATE_NOOP("MainWindow", "Whether the animation loops")},
        {reverseCheck_, nullptr, QT_TRANSLATE_NOOP("MainWindow", "Animation reverse at end"),
         QT_TRANSLATE_NOOP("MainWindow", "Whether the animation plays backwards at its end")},
        {oneTimeOnlyCheck_, nullptr, QT_TRANSLATE_NOOP("MainWindow", "Start Sound one time Only"),
         QT_TRANSLATE_NOOP("MainWindow", "Whether the sound starts on the first run only")},
        {testButton_, nullptr, QT_TRANSLATE_NOOP("MainWindow", "Test !"),
         QT_TRANSLATE_NOOP("MainWindow", "Preview the button, the film strip and the animation")},
        {makeButton_, nullptr, QT_TRANSLATE_NOOP("MainWindow", "Make Gesture"),
         QT_TRANSLATE_NOOP("MainWindow", "Build the gesture file")},
        {buttonFace_, "Label15", QT_TRANSLATE_NOOP("MainWindow", "Button"),
         QT_TRANSLATE_NOOP("MainWindow", "Press to Test !")},
        {frameView_, nullptr, QT_TRANSLATE_NOOP("MainWindow", "Frame"),
         QT_TRANSLATE_NOOP("MainWindow", "The frame of the animation shown now")},
        {stripView_, nullptr, QT_TRANSLATE_NOOP("MainWindow", "Film strip"),
         QT_TRANSLATE_NOOP("MainWindow", "The animation's film strip")},
        {frameSlider_, nullptr, QT_TRANSLATE_NOOP("MainWindow", "Frame"),
         QT_TRANSLATE_NOOP("MainWindow", "Steps through the frames of the animation")},
        {animationSizeLabel_, nullptr, QT_TRANSLATE_NOOP("MainWindow", "Animation size in bytes"),
         ""},
        {soundSizeLabel_, nullptr, QT_TRANSLATE_NOOP("MainWindow", "Sound size in bytes"), ""},
        {buttonSizeLabel_, nullptr, QT_TRANSLATE_NOOP("MainWindow", "Button size in bytes"), ""},
        {sizeTotalLabel_, nullptr, QT_TRANSLATE_NOOP("MainWindow", "Total size in bytes"), ""},
    };
    // Runs once over all the rows. Running it again only sets the same names, descriptions and
    // buddies again.
    for (const Description &d : described) {
        // Translation happens here at run time, so the name follows whatever translator is
        // installed when this runs.
        d.control->setAccessibleName(QCoreApplication::translate("MainWindow", d.name));
        // Checking the first character keeps an empty description out of translate. It becomes a
        // null QString, which sets no description on the control.
        const QString description =
            *d.description ? QCoreApplication::translate("MainWindow", d.description) : QString();
        // The number is filled in after translation, so a translation can place %1 where its
        // grammar needs it. For example, with a limit of 140 the tag line reads "The gesture's tag
        // line, up to 140 characters".
        d.control->setAccessibleDescription(d.number ? description.arg(d.number) : description);
        // Only rows with a label id get a buddy. All the rows for buttons, check boxes, views and
        // size labels pass nullptr.
        if (d.label) {
            // findChild searches every level below client_, not only its direct children. When
            // several labels share one name, only one of them gets this control as its buddy.
            if (auto *label = client_->findChild<QLabel *>(QLatin1String(d.label)))
                label->setBuddy(d.control);
        }
    }
}

} // namespace mimecraft
