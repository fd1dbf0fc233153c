// SPDX-License-Identifier: GPL-3.0-or-later
// The gesture being put together in the main window.
#include "gesture_draft.h"

#include <utility>

#include "codepage.h"
#include "message.h"
#include "number.h"

namespace mimecraft {

// Only an empty path drops the size; any other text keeps the size from the last take(), so
// `named()` being false never comes with a size.
void DraftFile::rename(std::string newPath)
{
    path = std::move(newPath);
    if (path.empty())
        size.reset();
}

// Path and size are set together here, so a file taken by its command always has its length.
void DraftFile::take(std::string newPath, std::uint64_t bytes)
{
    path = std::move(newPath);
    size = bytes;
}

std::string GestureDraft::caption() const
{
    // With a gesture file "/g/wave.vpa" this gives "Mimecraft - /g/wave.vpa"; with none, AppTitle.
    return gestureFile ? CaptionPrefix + *gestureFile : std::string(AppTitle);
}

// `text_` is declared before `pixels_`, so it is already set when `frameWidthFromText` reads it;
// the pixels are worked out here once and not again on reading.
FrameWidthText::FrameWidthText(std::string typed)
    : text_(std::move(typed)),
      pixels_(frameWidthFromText(text_))
{}

std::size_t GestureDraft::tagLineCharacters() const
{
    // This counts through `utf8Length`, not `tagLine.size()`, which is a byte count of the UTF-8
    // text.
    return utf8Length(tagLine);
}

BuildInputs GestureDraft::buildInputs() const
{
    BuildInputs in;
    in.tagLine = tagLine;
    // The frame width goes to the build as the typed text, not as the pixels read from it.
    in.anWidth = frameWidth.text();
    in.animationPath = animation.path;
    in.soundPath = sound.path;
    in.buttonPath = button.path;
    in.red = red;
    in.green = green;
    in.blue = blue;
    in.loopTo = loopTo;
    in.soundFrame = soundFrame;
    // Only the four checkbox options are set from the draft here; FlagSound is left to whatever
    // builds from these inputs.
    in.options.set(FlagLoop, loop);
    in.options.set(FlagReverse, reverse);
    in.options.set(FlagTrans, transparent);
    in.options.set(FlagOneTimeOnly, oneTimeOnly);
    // Without a gesture file the output path is empty.
    in.outputPath = gestureFile.value_or(std::string());
    return in;
}

} // namespace mimecraft
