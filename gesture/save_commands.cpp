// SPDX-License-Identifier: GPL-3.0-or-later
// Save, Save as and the piece exports without the window.
#include "save_commands.h"

#include "files.h"
#include "gesture_limits.h"

namespace mimecraft {

namespace {

Message information(std::string text)
{
    Message m;
    m.text = std::move(text);
    m.icon = MsgIcon::Information;
    return m;
}

} // namespace

std::optional<Message> saveCheck(const GestureDraft &draft)
{
    if (!draft.gestureFile)
        return information("No filename choosen.");
    return std::nullopt;
}

std::optional<SaveAsCheck> saveAsCheck(const GestureDraft &draft)
{
    if (draft.tagLine.empty())
        return SaveAsCheck{information("You must enter a tag line first."), BuildFocus::TagLine};
    if (draft.frameWidth.empty())
        return SaveAsCheck{information("the Animation Frame Width must be between "
                                       + std::to_string(MinFrameWidth) + " and "
                                       + std::to_string(MaxFrameWidth) + " pixels."),
                           BuildFocus::AnWidth};
    return std::nullopt;
}

PieceExportDialog pieceExportDialog(Piece piece)
{
    switch (piece) {
    case Piece::Animation: return {"Save Animation as", "VP Animation File (*.gif)|*.gif|"};
    case Piece::Button: return {"Save Button as", "VP Button File (*.gif)|*.gif|"};
    case Piece::Sound: return {"Save WAV as", "WAV File (*.wav)|*.wav|"};
    }
    return {"", ""};
}

const std::string &pieceSource(const GestureDraft &draft, Piece piece)
{
    switch (piece) {
    case Piece::Animation: return draft.animation.path;
    case Piece::Button: return draft.button.path;
    case Piece::Sound: return draft.sound.path;
    }
    return draft.animation.path;
}

std::optional<Message> pieceExportCheck(const std::string &sourcePath)
{
    if (sourcePath.empty())
        return information("Nothing to save.");
    if (!fileExists(sourcePath)) {
        Message m;
        m.text = sourcePath + " is not a valid file.";
        return m;
    }
    return std::nullopt;
}

void exportPiece(const std::string &sourcePath, const std::string &targetPath)
{
    writeFileAtomically(targetPath, readWholeFile(sourcePath));
}

} // namespace mimecraft
