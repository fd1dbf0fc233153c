// SPDX-License-Identifier: GPL-3.0-or-later
// The Find window: searches a folder tree for gesture files on a worker
// thread and lists each one with its button, tag line, size and folder,
// marking the ones that would upset the host. Activating a line (double-click
// or Enter) hands its path to the window's owner, which opens it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include <QString>
#include <QWidget>

#include "gesture/gesture_search.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace mimecraft {

class MessageBoxService;

inline constexpr char UnexpectedErrorText[] =
    QT_TRANSLATE_NOOP("Messages", "An unexpected error has occured.");

class FindWindow : public QWidget {
    Q_OBJECT
public:
    // The columns of the list.
    enum Column {
        ButtonColumn,
        TagLineColumn,
        SizeColumn,
        FolderColumn,
        NameColumn,
        ProblemColumn
    };

    FindWindow(MessageBoxService &messages, QWidget *parent = nullptr);
    ~FindWindow() override;

    // The folder searched next.
    void setFolder(const QString &folder);
    // Starts a search of the folder in the box (a running one is stopped
    // first).
    void startSearch();
    // Asks the running search to end; what it found stays listed.
    void stopSearch();
    bool isSearching() const;
    // Waits until the worker thread has ended, at most `ms` milliseconds;
    // true when it has.
    bool waitForSearchEnd(int ms);

    // Called with the path of a line the user activates.
    std::function<void(const QString &path)> openRequested;
    // Called on the worker thread with each progress report (for tests that
    // hold a search at a known point).
    std::function<void(const SearchProgress &)> progressHook;

    QTreeWidget *results() const { return results_; }
    QString progressText() const;

private:
    void onFound(const FoundGesture &line, const QImage &button);
    void onProgress(const SearchProgress &progress);
    // found: the gestures listed; searched: false when the folder itself
    // couldn't be searched (missing, a file, unreadable).
    void onFinished(std::size_t found, bool stopped, bool searched, const QString &failure);
    void onActivated(QTreeWidgetItem *item);
    void widenProblemColumn();
    void joinWorker();
    void showUnexpectedError();

    MessageBoxService &messages_;
    QLineEdit *folderEdit_ = nullptr;
    QPushButton *searchButton_ = nullptr;
    QPushButton *stopButton_ = nullptr;
    QTreeWidget *results_ = nullptr;
    QLabel *progress_ = nullptr;

    std::thread worker_;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::condition_variable ended_;
    bool running_ = false;    // the worker thread hasn't ended
    bool listening_ = false;  // the window still shows the running search
    unsigned generation_ = 0; // the number of the search the window shows
    QString searchedFolder_;
};

// The Find command: the one Find window of `owner` (made on first use),
// starting at `startFolder` when it is new, brought to the front.
FindWindow *showFindWindow(QWidget *owner, MessageBoxService &messages, const QString &startFolder);

// Closes the Find window of `owner`, if one is open (on exit).
void closeFindWindow(QWidget *owner);

} // namespace mimecraft
