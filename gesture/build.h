// SPDX-License-Identifier: GPL-3.0-or-later
// The Make command without its window: the checks in their fixed order, the
// number fields, the flags, the composition and the atomic write.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "gesture_file.h"
#include "message.h"

namespace mimecraft {

// The tag line and the settings as the form gives them (texts in UTF-8): the
// numbers are still the typed texts, read by the build itself, and the options
// are the ones the user chose (the build adds FlagSound when there is a sound).
struct GestureForm {
    std::string tagLine;
    std::string anWidth;          // the frame width in pixels
    std::string red, green, blue; // the transparent colour
    std::string loopTo;           // the frame the loop goes back to
    std::string soundFrame;       // the frame the sound starts on
    GestureFlags options;         // FlagLoop, FlagReverse, FlagTrans, FlagOneTimeOnly

    // An option from its check box's value: 1 (checked) sets it; 0 and the
    // greyed 2 clear it.
    void setOption(GestureFlag option, int checkBoxValue)
    {
        options.set(option, checkBoxValue == 1);
    }
};

// The values a build is made from: the form and the files it names.
struct BuildInputs : GestureForm {
    std::string animationPath;
    std::string soundPath; // empty: no sound
    std::string buttonPath;
    std::string outputPath; // the gesture file to write; empty: none chosen
    // Pieces already in memory (a gesture made in one step from its sources):
    // when set, the piece is these bytes, checked as its file would be, and
    // its path only names it in messages.
    const Bytes *animationBytes = nullptr;
    const Bytes *soundBytes = nullptr;
    const Bytes *buttonBytes = nullptr;
};

// Where the input focus goes after a failed check.
enum class BuildFocus { None, TagLine, AnWidth };

struct BuildOutcome {
    enum class Kind {
        CheckFailed, // a check of the sequence failed: show message, move focus
        Declined,    // the overwrite question was answered No: nothing more
        Built,       // the file was written: show message (" has been created.")
        Error,       // a run-time error: show message (the error report), then
                     // the error sound; errorNumber says which
    };
    Kind kind = Kind::CheckFailed;
    Message message;
    BuildFocus focus = BuildFocus::None;
    int errorNumber = 0;
    std::string errorPath; // the file a run-time error is about, when there is one
    std::string outputPath;
};

// Asked when a file stands at the output path (a hidden one or a dangling
// link too, since it would be replaced), also when one appears there between
// that check and the write; receives the "Confirm Overwrite" box and answers
// true for Yes. An empty function counts as No.
using OverwriteQuestion = std::function<bool(const Message &)>;

// Runs the checks in order and, when they pass, composes and writes the file
// atomically. Nothing is written unless the outcome is Built. Unless the
// question was answered Yes, the file is only created if nothing stands at
// the output path at the moment of writing, so that a file made meanwhile by
// someone else is never silently replaced: it gets the question first.
BuildOutcome runBuild(const BuildInputs &inputs, const OverwriteQuestion &askOverwrite);

// The same checks and composition without writing: on success returns the
// image in `image` and Kind::Built with the success message (used by tests and
// by callers that write elsewhere).
BuildOutcome composeBuild(const BuildInputs &inputs, const OverwriteQuestion &askOverwrite,
                          Bytes &image);

} // namespace mimecraft
