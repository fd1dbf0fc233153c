// SPDX-License-Identifier: GPL-3.0-or-later
// The help file and the window that shows it. The help file, Mimecraft.hlp,
// is the program's manual as HTML (Qt's rich text), with its pictures in the
// folder "help-pictures" beside it. It is looked for in the program folder,
// then in the installed data folders.
#pragma once

#include <optional>

#include <QString>
#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QTextBrowser;
class QToolButton;

namespace mimecraft {

class MessageBoxService;

inline constexpr char HelpFileName[] = "Mimecraft.hlp";
inline constexpr char HelpNotFoundText[] =
    QT_TRANSLATE_NOOP("Messages", "Sorry the help file was not found.");

// The data folders an installed program keeps its help in: share/mimecraft
// beside the program's bin folder, then "mimecraft" in each of the user's and
// the system's data folders.
QStringList installedDataFolders();

// The help file: in the program folder, else in the first data folder that
// holds it. Only a file that "exists" counts (a regular file, not hidden).
std::optional<QString> findHelpFile(const QString &programFolder, const QStringList &dataFolders);

// The help window: the manual's contents page first, its links followed in
// the window, back and forward, and a search field that finds a word in the
// page shown (Enter finds the next one).
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // Shows the contents page of the help file.
    void showContents(const QString &helpFile);

    QTextBrowser *browser() const { return browser_; }

    // Sizes the window to fit the screen's free area, its frame included,
    // and centres it there; again once the window manager has framed it,
    // when that comes later.
    void placeOnScreen();

protected:
    void moveEvent(QMoveEvent *event) override;

private:
    void findText(bool fromStart);

    QString helpFile_;
    QTextBrowser *browser_ = nullptr;
    QToolButton *contentsButton_ = nullptr;
    QToolButton *backButton_ = nullptr;
    QToolButton *forwardButton_ = nullptr;
    QLineEdit *searchEdit_ = nullptr;
    QLabel *searchNote_ = nullptr;
    bool placeWhenFramed_ = false;
};

// The Help command: the not-found message when there is no help file,
// otherwise the one help window of `owner` (made on first use) shows the
// contents page and comes to the front.
void showHelp(QWidget *owner, MessageBoxService &messages, const QString &programFolder,
              const QStringList &dataFolders);

} // namespace mimecraft
