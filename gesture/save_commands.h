// SPDX-License-Identifier: GPL-3.0-or-later
// Save, Save as and the exports of an opened gesture's pieces, without the
// window: the checks before each command's dialog and the copy of a piece.
#pragma once

#include <optional>
#include <string>

#include "build.h"
#include "gesture_draft.h"
#include "message.h"

namespace mimecraft {

// Save builds into the gesture file being edited; without one it stops with
// this message. An empty path (a cancelled first Open) goes on to the build,
// which names the missing file itself.
std::optional<Message> saveCheck(const GestureDraft &draft);

// Save as needs the tag line and the frame width typed before it asks for a
// file; the message and where the focus goes when one is missing. Only an
// empty frame width is caught here; the build judges its value.
struct SaveAsCheck {
    Message message;
    BuildFocus focus = BuildFocus::None;
};
std::optional<SaveAsCheck> saveAsCheck(const GestureDraft &draft);

// The three pieces a gesture can be taken apart into.
enum class Piece { Animation, Button, Sound };

// What the export of a piece asks with: the dialog's title and filter.
struct PieceExportDialog {
    const char *title;
    const char *filter; // "Description (*.ext)|*.ext|"
};
PieceExportDialog pieceExportDialog(Piece piece);

// The file a piece is exported from, as the draft names it.
const std::string &pieceSource(const GestureDraft &draft, Piece piece);

// The check before the dialog: nothing named, or a name that isn't a file.
std::optional<Message> pieceExportCheck(const std::string &sourcePath);

// Copies the piece to target, replacing a file there whole or leaving it as
// it was. Throws MimeError on failure.
void exportPiece(const std::string &sourcePath, const std::string &targetPath);

} // namespace mimecraft
