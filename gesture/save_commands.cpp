// SPDX-License-Identifier: GPL-3.0-or-later
// Save, Save as and the piece exports without the window.
#include "save_commands.h"

#include "files.h"
#include "gesture_limits.h"

namespace mimecraft {

namespace {

// Each message built here carries the Information icon; the "not a valid file" message in
// pieceExportCheck is built without it.
Message information(std::string_view source, std::vector<std::string> values = {})
{
    Message m;
    m.append(source, std::move(values));
    m.icon = MsgIcon::Information;
    return m;
}

} // namespace

std::optional<Message> saveCheck(const GestureDraft &draft)
{
    if (!draft.gestureFile)
        return information(MIMECRAFT_TEXT("Messages", "No filename choosen."));
    return std::nullopt;
}

std::optional<SaveAsCheck> saveAsCheck(const GestureDraft &draft)
{
    // The tag line is checked before the frame width, so when both are empty only the tag line's
    // message is shown and the focus goes there.
    if (draft.tagLine.empty())
        return SaveAsCheck{
            information(MIMECRAFT_TEXT("Messages", "You must enter a tag line first.")),
            BuildFocus::TagLine};
    if (draft.frameWidth.empty())
        return SaveAsCheck{
            // %1 and %2 are filled from MinFrameWidth and MaxFrameWidth.
            information(MIMECRAFT_TEXT("Messages", "the Animation Frame Width "
                                                   "must be between %1 and %2 "
                                                   "pixels."),
                        {std::to_string(MinFrameWidth), std::to_string(MaxFrameWidth)}),
            BuildFocus::AnWidth};
    return std::nullopt;
}

PieceExportDialog pieceExportDialog(Piece piece)
{
    switch (piece) {
    case Piece::Animation:
        return {MIMECRAFT_TEXT("Dialogs", "Save Animation as"),
                MIMECRAFT_TEXT("Dialogs", "VP Animation File (*.gif)|*.gif|")};
    case Piece::Button:
        return {MIMECRAFT_TEXT("Dialogs", "Save Button as"),
                MIMECRAFT_TEXT("Dialogs", "VP Button File (*.gif)|*.gif|")};
    case Piece::Sound:
        return {MIMECRAFT_TEXT("Dialogs", "Save WAV as"),
                MIMECRAFT_TEXT("Dialogs", "WAV File (*.wav)|*.wav|")};
    }
    // Reached only for a value outside the three pieces; it gives an empty title and filter.
    return {"", ""};
}

const std::string &pieceSource(const GestureDraft &draft, Piece piece)
{
    switch (piece) {
    case Piece::Animation: return draft.animation.path;
    case Piece::Button: return draft.button.path;
    case Piece::Sound: return draft.sound.path;
    }
    // A value outside the three pieces falls back to the animation's path.
    return draft.animation.path;
}

std::optional<Message> pieceExportCheck(const std::string &sourcePath)
{
    if (sourcePath.empty())
        return information(MIMECRAFT_TEXT("Messages", "Nothing to save."));
    // An empty path is caught first, so fileExists is only asked about a named file.
    if (!fileExists(sourcePath)) {
        Message m;
        m.append(MIMECRAFT_TEXT("Messages", "%1 is not a valid file."), {sourcePath});
        return m;
    }
    return std::nullopt;
}

void exportPiece(const std::string &sourcePath, const std::string &targetPath)
{
    // The whole source is read into memory before the write begins, so a failed read throws before
    // the target is touched.
    writeFileAtomically(targetPath, readWholeFile(sourcePath));
}

} // namespace mimecraft
