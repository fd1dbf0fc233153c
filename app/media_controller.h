// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's media commands: choosing the animation, the sound and
// the button file, and the offers of a film strip made from an animated GIF
// or a clip (chosen or dropped on the window). Each command takes its file
// into the draft through the window's changeDraft and shows what it found
// through the platform; the strip and clip offers are decided in media/.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <QObject>
#include <QString>

#include "app/form_window.h"
#include "gesture/gesture_draft.h"
#include "platform/platform.h"

namespace mimecraft {

class MediaController : public QObject {
    Q_OBJECT
public:
    MediaController(const Platform &platform, FormWindow &window, QObject *parent = nullptr);
    ~MediaController() override;

    // The three media commands.
    void chooseAnimation();
    void chooseSound();
    void chooseButton();
    // A clip dropped on the window: its offer, and the strip taken on Yes.
    void takeDroppedClip(const QString &path);

private:
    // One media file to choose: the dialog's title and filter, the file of
    // the draft it names and whether the dialog's cancel error turns on.
    struct MediaChoice {
        const char *title;
        const char *filter;
        DraftFile GestureDraft::*file;
        bool cancelErrorAfter; // turn on the dialog's cancel error once it closes
    };
    // Asks for the file; when one is chosen, the draft names it with its
    // size. Returns the size, or nothing when the dialog was cancelled.
    std::optional<std::uint64_t> takeMediaFile(const MediaChoice &choice);
    // Takes the file at `path` into the draft as its command does: named
    // first, then with its length. Returns the length.
    std::uint64_t takeFile(DraftFile GestureDraft::*file, const std::string &path);
    // Runs a media command inside the shared error handler; on an error the
    // draft forgets the command's file.
    void runMediaCommand(DraftFile GestureDraft::*file, const std::function<void()> &command);
    // When the animation just chosen is a GIF of several frames, offers to
    // make its film strip; on Yes the strip takes its place (name box, size
    // label, frame width), and frameWidth and bytes are the strip's. False
    // when nothing changed.
    bool takeOfferedStrip(double &frameWidth, std::uint64_t &bytes);
    // The same offer for a clip (a video file, an animated PNG or WebP): the
    // part taken is asked in the question, and the clip's sound is taken too
    // when no sound is chosen yet. False when `clip` is no clip or nothing
    // was taken.
    bool takeOfferedClip(const std::string &clip, double &frameWidth, std::uint64_t &bytes);
    // A strip made by an offer takes the animation's place, as if it had
    // been chosen, with its frame width.
    void takeMadeStrip(const std::string &path, int stripFrameWidth, double &frameWidth,
                       std::uint64_t &bytes);

    Platform platform_;
    FormWindow &window_;
};

} // namespace mimecraft
