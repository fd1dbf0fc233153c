// SPDX-License-Identifier: GPL-3.0-or-later
// The Find window and its worker thread.
#include "shell/find_window.h"

#include <QCompleter>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <exception>

#include "gesture/gif_codec.h"
#include "gesture/message.h"
#include "media/gif_frames.h"
#include "platform/platform.h"
#include "platform/translation.h"

namespace mimecraft {

namespace {

// The button piece as a picture, or a null image when it doesn't decode.
QImage buttonImage(const Bytes &gif)
{
    // An empty byte string means the line has no button piece, so no decode is attempted.
    if (gif.empty())
        return {};
    const std::optional<RgbaPicture> picture = gifFirstPicture(gif);
    // A picture with no width or height can't make a QImage, so it counts as one that doesn't
    // decode.
    if (!picture || picture->width <= 0 || picture->height <= 0)
        return {};
    QImage image(picture->width, picture->height, QImage::Format_ARGB32);
    for (int y = 0; y < picture->height; ++y)
        for (int x = 0; x < picture->width; ++x) {
            const Rgba &c = picture->at(x, y);
            // Only alpha 0 becomes transparent; any other alpha is drawn fully opaque, so a pixel
            // with alpha 128 shows its colour solid.
            image.setPixel(x, y, c.alpha != 0 ? qRgb(c.red, c.green, c.blue) : qRgba(0, 0, 0, 0));
        }
    return image;
}

// Joins the texts in the order given, separated by "; ": problems "a" and "b" give "a; b", and no
// problems give an empty string.
QString problemsText(const std::vector<GestureProblem> &problems)
{
    QStringList texts;
    for (const GestureProblem &p : problems)
        texts.append(QString::fromStdString(p.text));
    return texts.join(QStringLiteral("; "));
}

// The widest the Problem column grows to fit its texts.
constexpr int MaxProblemWidth = 560;

// The list's items sort by the value they hold (sizes as numbers).
class ResultItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // An item not yet in a tree compares by column 0.
    bool operator<(const QTreeWidgetItem &other) const override
    {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        // Sizes compare by the number kept under Qt::UserRole, because the shown text is
        // locale-formatted and would sort as text: "1,024" would come before "999".
        if (column == FindWindow::SizeColumn)
            return data(column, Qt::UserRole).toULongLong()
                   < other.data(column, Qt::UserRole).toULongLong();
        return text(column).localeAwareCompare(other.text(column)) < 0;
    }
};

} // namespace

FindWindow::FindWindow(MessageBoxService &messages, QWidget *parent)
    : QWidget(parent, Qt::Window),
      messages_(messages)
{
    setObjectName(QStringLiteral("FindWindow"));
    setWindowTitle(QCoreApplication::translate("Find", "Find Gestures"));

    auto *lookIn = new QLabel(QCoreApplication::translate("Find", "Look in:"), this);
    folderEdit_ = new QLineEdit(this);
    folderEdit_->setObjectName(QStringLiteral("findFolder"));
    lookIn->setBuddy(folderEdit_);
    // The completer offers folders only, never files or "." and "..", from anywhere in the file
    // system, because the model's root path is empty.
    auto *folders = new QFileSystemModel(this);
    folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
    folders->setRootPath(QString());
    auto *completer = new QCompleter(folders, this);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    folderEdit_->setCompleter(completer);

    searchButton_ = new QPushButton(QCoreApplication::translate("Find", "&Search"), this);
    searchButton_->setObjectName(QStringLiteral("findSearch"));
    // As the default button, Search is pressed by Enter anywhere in the window.
    searchButton_->setDefault(true);
    stopButton_ = new QPushButton(QCoreApplication::translate("Find", "S&top"), this);
    stopButton_->setObjectName(QStringLiteral("findStop"));
    // Stop is enabled only while a search runs; startSearch enables it, and stopSearch and
    // onFinished disable it again.
    stopButton_->setEnabled(false);

    results_ = new QTreeWidget(this);
    results_->setObjectName(QStringLiteral("findResults"));
    results_->setAccessibleName(QCoreApplication::translate("Find", "Gestures found"));
    results_->setRootIsDecorated(false);
    results_->setUniformRowHeights(true);
    results_->setIconSize(QSize(20, 20));
    results_->setHeaderLabels({QCoreApplication::translate("Find", "Button"),
                               QCoreApplication::translate("Find", "Tag Line"),
                               QCoreApplication::translate("Find", "Size"),
                               QCoreApplication::translate("Find", "Folder"),
                               QCoreApplication::translate("Find", "Name"),
                               QCoreApplication::translate("Find", "Problem")});
    results_->header()->setSectionResizeMode(ButtonColumn, QHeaderView::ResizeToContents);
    // Room for the Problem column, which grows to its texts.
    results_->setColumnWidth(TagLineColumn, 160);
    results_->setColumnWidth(SizeColumn, 60);
    results_->setColumnWidth(FolderColumn, 150);
    results_->setColumnWidth(NameColumn, 100);
    results_->setSortingEnabled(true);
    // Sorting stays on between searches; startSearch turns it off while lines arrive and
    // onFinished turns it back on, so the finished list is sorted once.
    results_->sortByColumn(FolderColumn, Qt::AscendingOrder);

    progress_ = new QLabel(this);
    progress_->setObjectName(QStringLiteral("findProgress"));
    progress_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *top = new QHBoxLayout;
    top->addWidget(lookIn);
    top->addWidget(folderEdit_, 1);
    top->addWidget(searchButton_);
    top->addWidget(stopButton_);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(results_, 1);
    layout->addWidget(progress_);

    connect(searchButton_, &QPushButton::clicked, this, &FindWindow::startSearch);
    connect(folderEdit_, &QLineEdit::returnPressed, this, &FindWindow::startSearch);
    connect(stopButton_, &QPushButton::clicked, this, &FindWindow::stopSearch);
    connect(results_, &QTreeWidget::itemActivated, this, &FindWindow::onActivated);
    // Escape closes the window, as it does a dialog.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setObjectName(QStringLiteral("findCloseKey"));
    connect(escape, &QShortcut::activated, this, &QWidget::close);

    resize(880, 420);
}

FindWindow::~FindWindow()
{
    // The stop request comes before the join, so a running worker is asked to end early instead of
    // searching the whole tree while the window is destroyed.
    stop_ = true;
    joinWorker();
}

void FindWindow::setFolder(const QString &folder)
{
    folderEdit_->setText(QDir::toNativeSeparators(folder));
}

QString FindWindow::progressText() const
{
    return progress_->text();
}

bool FindWindow::isSearching() const
{
    // running_ is read under the mutex because the worker thread clears it.
    const std::lock_guard lock(mutex_);
    return running_;
}

bool FindWindow::waitForSearchEnd(int ms)
{
    std::unique_lock lock(mutex_);
    // The predicate returns true at once when no search runs and guards against spurious wake-ups;
    // the result is false only on timeout.
    return ended_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return !running_; });
}

void FindWindow::joinWorker()
{
    // Joins only a started, not yet joined thread, so calling this twice is harmless.
    if (worker_.joinable())
        worker_.join();
}

void FindWindow::startSearch()
{
    try {
        // Any earlier worker is stopped and joined first: assigning a new std::thread to worker_
        // while it still holds a joinable one would call std::terminate.
        stop_ = true;
        joinWorker();
        // Cleared only after the join, so the new search doesn't start with the old stop request.
        stop_ = false;

        QString folder = QDir::fromNativeSeparators(folderEdit_->text().trimmed());
        // An empty box searches from the root folder.
        if (folder.isEmpty())
            folder = QDir::rootPath();
        searchedFolder_ = folder;
        results_->clear();
        results_->setSortingEnabled(false);
        progress_->setText(QCoreApplication::translate("Find", "Searching %1")
                               .arg(QDir::toNativeSeparators(folder)));
        searchButton_->setEnabled(false);
        stopButton_->setEnabled(true);
        // Set before the thread starts, so onFound doesn't drop the first queued lines.
        listening_ = true;
        {
            const std::lock_guard lock(mutex_);
            running_ = true;
        }

        // Each search gets a new number, and every queued call checks it on the GUI thread. Calls
        // an earlier worker queued before it was joined may still wait in the event queue; with
        // search 3 replaced by search 4, a pending onFound from search 3 finds generation_ at 4
        // and is dropped.
        const unsigned search = ++generation_;
        // The folder goes to the worker as a std::string copied into the lambda, so the thread
        // never reads the window's QString.
        worker_ = std::thread([this, search, path = folder.toStdString()] {
            GestureSearchOptions options;
            // The worker shares the atomic stop flag through the options; stopSearch, startSearch
            // and the destructor set it.
            options.stop = &stop_;
            // What arrives from an earlier search is dropped.
            options.found = [this, search, path](const FoundGesture &line) {
                // The folder searched itself is told in the progress line.
                if (line.isFolder && line.path == path)
                    return;
                // The button is decoded on the worker thread, so the GUI thread receives a
                // finished QImage. The line is copied into the queued call because that call runs
                // after the callback has returned.
                const QImage button = buttonImage(line.button);
                QMetaObject::invokeMethod(
                    this,
                    [this, search, line, button] {
                        if (search == generation_)
                            onFound(line, button);
                    },
                    Qt::QueuedConnection);
            };
            options.progress = [this, search](const SearchProgress &progress) {
                // The hook runs on the worker thread, before the report is queued to the window.
                if (progressHook)
                    progressHook(progress);
                QMetaObject::invokeMethod(
                    this,
                    [this, search, progress] {
                        if (search == generation_)
                            onProgress(progress);
                    },
                    Qt::QueuedConnection);
            };
            // If the search throws, found stays 0 and searched stays true, and the error is
            // reported through failure instead.
            std::size_t found = 0;
            bool searched = true;
            QString failure;
            try {
                const std::vector<FoundGesture> lines = searchGestures(path, options);
                // Only gesture lines are counted; folder lines are listed but not counted as
                // found.
                found = std::size_t(
                    std::count_if(lines.begin(), lines.end(),
                                  [](const FoundGesture &line) { return line.isGesture; }));
                // Searched is false exactly when the search returned a single folder line for the
                // searched path itself.
                searched = !(lines.size() == 1 && lines[0].isFolder && lines[0].path == path);
            } catch (const std::exception &error) {
                failure = QString::fromLocal8Bit(error.what());
            }
            // Read after the search returns, so a stop that arrives in the last moments still
            // counts as a stop.
            const bool stopped = stop_.load();
            // The finished call is queued before running_ is cleared, so when waitForSearchEnd
            // returns true, onFinished is already waiting in the event queue.
            QMetaObject::invokeMethod(
                this,
                [this, search, found, stopped, searched, failure] {
                    if (search == generation_)
                        onFinished(found, stopped, searched, failure);
                },
                Qt::QueuedConnection);
            {
                const std::lock_guard lock(mutex_);
                running_ = false;
            }
            ended_.notify_all();
        });
    } catch (const std::exception &) {
        {
            // Reached when the thread or the setup before it throws: running_ is cleared, and
            // because listening_ is already true, onFinished re-enables Search and shows the error
            // message.
            const std::lock_guard lock(mutex_);
            running_ = false;
        }
        onFinished(0, true, true,
                   QCoreApplication::translate("Find", "the search could not start"));
    }
}

void FindWindow::stopSearch()
{
    // Only the flag is set; the worker ends on its own, and its onFinished call re-enables Search.
    // Disabling Stop keeps it from being pressed again meanwhile.
    stop_ = true;
    stopButton_->setEnabled(false);
}

void FindWindow::onFound(const FoundGesture &line, const QImage &button)
{
    // After onFinished clears listening_, lines still queued for the finished search are ignored.
    if (!listening_)
        return;
    const QString path = QString::fromStdString(line.path);
    const QFileInfo info(path);
    auto *item = new ResultItem;
    // The full path is kept under Qt::UserRole + 1 in column 0 for onActivated, apart from the
    // Size column's Qt::UserRole number used for sorting.
    item->setData(0, Qt::UserRole + 1, path);
    if (!button.isNull())
        item->setIcon(ButtonColumn, QIcon(QPixmap::fromImage(button)));
    item->setText(TagLineColumn, QString::fromStdString(line.tagLine));
    // A folder line has no size or name, and its whole path goes in the Folder column. Its empty
    // Name is what onActivated uses to leave it unopened.
    if (!line.isFolder) {
        item->setText(SizeColumn, QLocale().toString(qulonglong(line.size)));
        item->setData(SizeColumn, Qt::UserRole, qulonglong(line.size));
        item->setTextAlignment(SizeColumn, Qt::AlignRight | Qt::AlignVCenter);
        item->setText(FolderColumn, QDir::toNativeSeparators(info.path()));
        item->setText(NameColumn, info.fileName());
    } else {
        item->setText(FolderColumn, QDir::toNativeSeparators(path));
    }
    if (!line.problems.empty()) {
        item->setText(ProblemColumn, problemsText(line.problems));
        item->setIcon(ProblemColumn, style()->standardIcon(QStyle::SP_MessageBoxWarning));
        // The tooltip repeats the whole text for when the column is capped at MaxProblemWidth and
        // cuts it.
        item->setToolTip(ProblemColumn, item->text(ProblemColumn));
    }
    results_->addTopLevelItem(item);
    if (!line.problems.empty())
        widenProblemColumn();
}

// The Problem column grows to show its longest text whole (the list then
// scrolls sideways), up to a width past which the tooltip shows the rest.
void FindWindow::widenProblemColumn()
{
    const QAbstractItemView *view = results_; // where the size hint is public
    // The column only grows. With contents wanting 700 pixels, the width is capped at 560; if the
    // column is already 600 wide, it stays at 600.
    const int wanted = std::min(view->sizeHintForColumn(ProblemColumn), MaxProblemWidth);
    if (wanted > results_->columnWidth(ProblemColumn))
        results_->setColumnWidth(ProblemColumn, wanted);
}

void FindWindow::onProgress(const SearchProgress &progress)
{
    if (!listening_)
        return;
    progress_->setText(
        QCoreApplication::translate("Find", "Searching %1 - %2 folders, %3 files, %4 found")
            .arg(QDir::toNativeSeparators(QString::fromStdString(progress.folder)))
            .arg(progress.folders)
            .arg(progress.files)
            .arg(progress.found));
}

void FindWindow::onFinished(std::size_t found, bool stopped, bool searched, const QString &failure)
{
    if (!listening_)
        return;
    // Cleared first, so any later call for this search is ignored. The join may wait briefly,
    // because the worker queues this call before it clears running_ and returns.
    listening_ = false;
    joinWorker();
    results_->setSortingEnabled(true);
    searchButton_->setEnabled(true);
    stopButton_->setEnabled(false);
    // A failure clears the progress line and shows the general error message instead of a count.
    if (!failure.isEmpty()) {
        progress_->clear();
        showUnexpectedError();
        return;
    }
    const QString where = QDir::toNativeSeparators(searchedFolder_);
    if (!searched) {
        // Nothing was searched: say what the name typed is instead.
        const QFileInfo typed(searchedFolder_);
        progress_->setText(
            !typed.exists()
                ? QCoreApplication::translate("Find", "There is no folder %1.").arg(where)
            : !typed.isDir()
                ? QCoreApplication::translate("Find", "%1 is a file, not a folder.").arg(where)
                : QCoreApplication::translate("Find", "The folder %1 can't be read.").arg(where));
        return;
    }
    progress_->setText(
        stopped ? QCoreApplication::translate("Find", "Stopped: %1 found so far in %2")
                      .arg(found)
                      .arg(where)
                : QCoreApplication::translate("Find", "%1 found in %2").arg(found).arg(where));
}

void FindWindow::onActivated(QTreeWidgetItem *item)
{
    // Nothing happens when the owner has set no handler.
    if (!item || !openRequested)
        return;
    const QString path = item->data(0, Qt::UserRole + 1).toString();
    // Folder lines, which have no name, are not opened.
    if (!item->text(NameColumn).isEmpty())
        openRequested(path);
}

void FindWindow::showUnexpectedError()
{
    Message m;
    m.text = UnexpectedErrorText;
    m.icon = MsgIcon::Exclamation;
    messages_.show(m, this);
}

FindWindow *showFindWindow(QWidget *owner, MessageBoxService &messages, const QString &startFolder)
{
    // Only a FindWindow that is a direct child of owner is reused, so each owner has at most one.
    // An existing window keeps the folder it has.
    auto *window = owner->findChild<FindWindow *>(QString(), Qt::FindDirectChildrenOnly);
    if (!window) {
        window = new FindWindow(messages, owner);
        // Closing deletes the window, so the next Find makes a new one that starts again at
        // startFolder.
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->setFolder(startFolder);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void closeFindWindow(QWidget *owner)
{
    // Closing deletes the window, and its destructor stops and joins any running worker.
    if (auto *window = owner->findChild<FindWindow *>(QString(), Qt::FindDirectChildrenOnly))
        window->close();
}

} // namespace mimecraft
