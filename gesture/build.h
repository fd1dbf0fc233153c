// The Make command without its window: the checks in their fixed order, the
// number fields, the flags, the composition and the atomic write.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "gesture_file.h"
#include "message.h"

namespace mimecraft {

inline constexpr const char *CaptionPrefix = "Mimecraft - ";

// What the window's controls hold when Make is pressed (texts in UTF-8).
struct BuildInputs {
    std::string tagLine;                                               // Text4
    std::string anWidth;                                               // txtAnWidth
    std::string animationPath;                                         // Text1
    std::string soundPath;                                             // Text2 (empty: no sound)
    std::string buttonPath;                                            // Text3
    std::string red, green, blue;                                      // txtRed, txtGreen, txtBlue
    std::string loopTo;                                                // txtLoopTo
    std::string soundFrame;                                            // txtSoundFrame
    int chkLoop = 0, chkReverse = 0, chkTrans = 0, chkOneTimeOnly = 0; // 1 = checked
    std::string caption;                                               // the window caption
};

// Where the input focus goes after a failed check.
enum class BuildFocus { None, TagLine, AnWidth };

// The output path: the caption's text after "Mimecraft - ", else empty.
std::string outputPathFromCaption(const std::string &caption);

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
    std::string outputPath;
};

// Asked when a file stands at the output path (a hidden one too, since it
// would be replaced); receives the "Confirm Overwrite" box and answers true
// for Yes. An empty function counts as No.
using OverwriteQuestion = std::function<bool(const Message &)>;

// Runs the checks in order and, when they pass, composes and writes the file
// atomically. Nothing is written unless the outcome is Built.
BuildOutcome runBuild(const BuildInputs &inputs, const OverwriteQuestion &askOverwrite);

// The same checks and composition without writing: on success returns the
// image in `image` and Kind::Built with the success message (used by tests and
// by callers that write elsewhere).
BuildOutcome composeBuild(const BuildInputs &inputs, const OverwriteQuestion &askOverwrite,
                          Bytes &image);

} // namespace mimecraft
