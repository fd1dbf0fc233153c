// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's steps out to the desktop: the registration for gesture
// files at start, the Find and Help windows and the About box. The work is in
// shell/ and app/about_box; the controller hands it the window's services and
// keeps the About box while it is loaded.
#pragma once

#include <functional>

#include <QObject>
#include <QPointer>
#include <QString>

#include "platform/platform.h"

class QWidget;

namespace mimecraft {

class AboutBox;

class ShellController : public QObject {
    Q_OBJECT
public:
    // `window` owns the desktop windows and the About box; `openGesture`
    // opens a gesture file by name, as one named on the command line.
    ShellController(const Platform &platform, QWidget &window,
                    std::function<void(const QString &)> openGesture);
    ~ShellController() override;

    // The file-type registration step at start (it may take the command
    // line for itself).
    void associationStep(QString &commandLine);
    // Help > Find: the Find window, whose chosen gesture opens in the window.
    void find();
    // Help > Help: the manual.
    void help();
    // Unloads the About box when it is loaded, then loads and shows it anew
    // (so a second "About" starts its music again).
    void about();
    // Unloads the About box when it is loaded (also on exit).
    void unloadAboutBox();
    // Closes the Find and Help windows (called on exit).
    void closeDesktopWindows();

    // The About box while it is loaded, else null.
    AboutBox *aboutBox() const;

private:
    Platform platform_;
    QWidget &window_;
    std::function<void(const QString &)> openGesture_;
    QPointer<AboutBox> aboutBox_;
};

} // namespace mimecraft
