// SPDX-License-Identifier: GPL-3.0-or-later
// The gesture-file commands of the main window: Open (from the menu, the
// command line, the Find window or a file dropped on the window), Save, Save
// as and the exports of the single pieces. The checks and the file work are
// window-free (gesture/open_gesture, gesture/save_commands); the controller
// asks through the window's file dialog, hands an opened draft to the window
// and shows the outcomes through the platform.
#pragma once

#include <optional>
#include <string>

#include <QObject>
#include <QString>

#include "app/form_window.h"
#include "gesture/open_gesture.h"
#include "gesture/save_commands.h"
#include "platform/platform.h"

class QWidget;

namespace mimecraft {

class GestureFileController : public QObject {
    Q_OBJECT
public:
    GestureFileController(const Platform &platform, FormWindow &window, QObject *parent = nullptr);
    ~GestureFileController() override;

    // Opens the gesture file `path` names without asking, or the one the
    // Open dialog returns when `path` is empty (File > Open).
    void open(const QString &path);
    void save();
    void saveAs();
    // Exports one piece of the gesture to a file the user chooses.
    void savePieceAs(Piece piece);

private:
    // Shows what an open found and has the window take the opened gesture.
    void showOpened(const OpenOutcome &outcome);

    Platform platform_;
    FormWindow &window_;
};

} // namespace mimecraft
