// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a gesture file without the window: the checks, the notices, the
// three pieces written out as the program's temporary files, and the draft
// the window then shows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gesture_draft.h"
#include "message.h"

namespace mimecraft {

class MimeError;

// The names of the three temporary files that hold an opened gesture's pieces.
inline constexpr const char *ButtonTempName = "ButtonTemp.gif";
inline constexpr const char *AnimationTempName = "ANGifTemp.gif";
inline constexpr const char *SoundTempName = "WAVTemp.wav";

// The folder and the full paths of the three temporary files in it.
struct TemporaryPieces {
    std::string folder;
    std::string button;
    std::string animation;
    std::string sound;

    bool operator==(const TemporaryPieces &) const = default;
};
TemporaryPieces temporaryPiecesIn(const std::string &folder);

// The folder a file dialog's choice is remembered by: the full path without
// the file's own name and the separator before it. A file in the root folder
// gives "/" (the root itself, not an empty text).
std::string chosenFileFolder(const std::string &fullPath, const std::string &fileTitle);

// The option check boxes as a gesture's flags set them.
struct OpenedOptions {
    bool loop = false;
    bool reverse = false;
    bool transparent = false;
    bool oneTimeOnly = false;

    bool operator==(const OpenedOptions &) const = default;
};

struct OpenOutcome {
    enum class Kind {
        Missing,    // no such file: the notice, then the caption names the file
        NotGesture, // the notice; nothing else changes
        Failed,     // the error report (after the options, when they were set)
        Opened,     // the notice (if any), then the opened draft
    };
    Kind kind = Kind::Failed;
    // Shown first: "File not found...", "Not a gesture file." or the notice
    // about flags the program doesn't know.
    std::optional<Message> notice;
    // The check boxes to set; none when the flags are out of range (the boxes
    // keep their states).
    std::optional<OpenedOptions> options;
    // Failed: the error and its report.
    int errorNumber = 0;
    Message errorReport;
    // The draft the open was made over, with the options when they were read
    // and, once Opened, the gesture's values: the three files are the pieces
    // written (no sound file when the gesture has none), each with its size,
    // and the boxes' texts are the gesture's numbers and its tag line. The
    // gesture file it edits is left to the window.
    GestureDraft draft;

    // Whether the window's gesture file becomes the path opened.
    bool namesFile() const { return kind == Kind::Missing || kind == Kind::Opened; }
};

// Opens the gesture file at path: checks that it exists and is a gesture,
// takes it apart, writes its pieces to the temporary files (the sound only
// when the gesture has one; all of them replaced, or none when a write fails)
// and returns what the window shows over `current`, the draft it shows now.
// Never throws a MimeError: a run-time error is the Failed outcome.
OpenOutcome openGestureFile(const std::string &path, const TemporaryPieces &pieces,
                            const GestureDraft &current = {});

// How the window reports an error met while it fills itself from an opened
// gesture (loading the button face or the strip) or while asking for the file.
struct OpenErrorOutcome {
    bool silent = false;             // a cancelled dialog: no message
    bool playFileErrorSound = false; // the file error sound, waited for, first
    Message message;
    bool forgetGestureFile = false; // the window then edits no gesture file
};
OpenErrorOutcome openErrorOutcome(int errorNumber, const std::string &description);

} // namespace mimecraft
