// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window's command controllers (the media choice, the gesture
// files) need of the window that holds the draft: the draft and its one way
// of being changed, the shared file dialog, the message boxes, and the few
// things the form shows besides the draft's values (the size total, the strip,
// the button face, the focus).
#pragma once

#include <functional>
#include <optional>
#include <string>

#include <QString>

#include "gesture/build.h"
#include "gesture/errors.h"
#include "gesture/message.h"
#include "platform/platform.h"

class QWidget;

namespace mimecraft {

struct GestureDraft;

// A box with the given text, icon and title, OK only.
inline Message plainMessage(const QString &text, MsgIcon icon = MsgIcon::None,
                            const QString &title = QString::fromLatin1(AppTitle))
{
    Message m;
    m.text = text.toStdString();
    m.title = title.toStdString();
    m.icon = icon;
    return m;
}

// The command error report of `error`: "Error number: N" CR LF "Error
// description: ...", the description as the window's text holds it (bytes
// that are no UTF-8 show as replacement characters).
inline Message commandErrorReport(const MimeError &error)
{
    return errorReportMessage(error.number(),
                              QString::fromStdString(error.description()).toStdString());
}

class FormWindow {
public:
    virtual ~FormWindow() = default;

    // The window, as the owner of the dialogs its commands show.
    virtual QWidget &widget() = 0;

    virtual const GestureDraft &draft() const = 0;
    // Changes the draft, then draws it and applies the rules that turn the
    // settings boxes on and off and show the size total, as the user's own
    // edits of the changed values would.
    virtual void changeDraft(const std::function<void(GestureDraft &)> &change) = 0;
    // The gesture file being edited (none before one is opened or saved).
    virtual void setGestureFile(std::optional<std::string> path) = 0;

    // The window's one shared file dialog (its settings persist between the
    // commands that use it).
    virtual CommonDialog &fileDialog() = 0;
    // Shows the shared file dialog as the command set it up and returns the
    // chosen path, or nothing on a cancel. Once the window counts a cancel as
    // an error (the dialog's CancelError), a cancel throws
    // MimeError(ErrDialogCancelled) instead, which ends the command in its
    // error handler. `cancelErrorAfter`: from this dialog on, cancels count
    // as errors (Open, Save as, the piece exports and the animation's
    // choice turn this on).
    virtual std::optional<QString> askForFile(FileDialogRequest::Kind kind,
                                              bool cancelErrorAfter) = 0;
    // Shows a message box through the platform and returns the answer.
    virtual MsgResult showMessage(const Message &message) = 0;

    // The size total label, from the draft.
    virtual void updateSizeTotal() = 0;
    // Cuts the animation strip at `path` into frames `frameWidth` pixels
    // wide for the preview. Throws MimeError on an unreadable picture or a
    // strip too long for the slider.
    virtual void loadAnimationStrip(const QString &path, double frameWidth) = 0;
    // The button face shows the draft's button picture.
    virtual void showButtonFace() = 0;
    // A sound just taken turns its settings on: its start frame, and "one
    // time only" when the loop is on.
    virtual void turnSoundSettingsOn() = 0;
    // Reaching the tag line's limit is noted.
    virtual void noteTagLineFull() = 0;
    // The focus to the box a check names.
    virtual void focusOn(BuildFocus focus) = 0;
    // Ends a running preview test before the form changes under it.
    virtual void endTest() = 0;
    // Make, into the file the dialog or the draft names.
    virtual void make() = 0;
};

} // namespace mimecraft
