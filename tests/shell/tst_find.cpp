// SPDX-License-Identifier: GPL-3.0-or-later
// Finding gestures: the search over folder trees (what is listed and what is
// passed over), a search stopped while it runs, and the Find window that
// shows the lines and opens one through the main window.
#include <QtTest>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "app/main_window.h"
#include "gesture/gesture_file.h"
#include "gesture/gesture_search.h"
#include "shell/find_window.h"
#include "tests/support/control_ids.h"
#include "tests/support/controls.h"
#include "tests/support/fake_platform.h"
#include "tests/support/fixtures.h"
#include "tests/support/unprivileged_user.h"

using namespace mimecraft;
using mimecraft::testing::makeGif;
using mimecraft::testing::writeFile;

namespace {

// Copies every byte of the Qt array into a Bytes container built from its range. This is how
// makeGif output reaches GestureFile, and how a found line's button is compared.
Bytes toBytes(const QByteArray &a)
{
    return Bytes(a.begin(), a.end());
}

// A sound gesture: a 20 x 20 button, a strip of two 20-pixel frames.
QByteArray gesture(const std::string &tag = "Wave", int buttonWidth = 20)
{
    // The fields are filled one by one and then serialized. Only the tag and the button's first
    // argument vary. buildTree passes "Odd" and 21 for "bad-button", which the search data expects
    // to see reported as button-size.
    GestureFile g;
    g.tagLine = tag;
    g.anWidth = 20;
    g.buttonGif = toBytes(makeGif(buttonWidth, 20, 20));
    g.animationGif = toBytes(makeGif(40, 20, 20));
    const Bytes bytes = serializeGesture(g);
    // Turns the serialized bytes back into a QByteArray of the same length. Callers can then take
    // its size() for the size columns, or cut it with left() for a short file.
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()));
}

// Builds a tree from lines "path=content" (content: "gesture", "bad-button",
// "cut", or text), "path->target" (a link) and "path/" (a folder).
void buildTree(const QString &root, const QStringList &entries)
{
    // Each entry's kind is decided in this order: a trailing slash means a folder, then "->" means
    // a link, and anything else is split at "=" into a file.
    for (const QString &entry : entries) {
        if (entry.endsWith(QLatin1Char('/'))) {
            QVERIFY(QDir().mkpath(root + QLatin1Char('/') + entry));
            continue;
        }
        // The test is arrow > 0, so an entry that begins with "->" is not taken as a link. The
        // target text after the arrow is stored as given. For example, "sub/loop->.." makes
        // sub/loop point one folder up, back at the root.
        if (const qsizetype arrow = entry.indexOf(QStringLiteral("->")); arrow > 0) {
            const QString link = root + QLatin1Char('/') + entry.left(arrow);
            // The link's own folder is created first, because making a link does not create
            // missing parent folders.
            QVERIFY(QDir().mkpath(QFileInfo(link).path()));
            QVERIFY(QFile::link(entry.mid(arrow + 2), link));
            continue;
        }
        // The path is the text before the first "=" and the content is everything after it. So
        // "zero.bin=" writes an empty file.
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        const QString path = root + QLatin1Char('/') + entry.left(eq);
        const QString content = entry.mid(eq + 1);
        QByteArray bytes = content.toUtf8();
        // Three keywords stand for gesture bytes. "gesture" is the sound gesture. "bad-button" is
        // a gesture tagged Odd with the wider button. "cut" is only the first 30 bytes of a sound
        // gesture. Any other content is written as its UTF-8 text, so "notes.vpa=text" is a 4-byte
        // file.
        if (content == QStringLiteral("gesture"))
            bytes = gesture();
        else if (content == QStringLiteral("bad-button"))
            bytes = gesture("Odd", 21);
        else if (content == QStringLiteral("cut"))
            bytes = gesture().left(30);
        // Parent folders are made so that nested paths such as "deep/er/x.txt" can be written.
        QVERIFY(QDir().mkpath(QFileInfo(path).path()));
        QVERIFY(writeFile(path, bytes));
    }
}

// The lines as "relative path|codes" ("ok" for a sound gesture).
QStringList describe(const QString &root, const std::vector<FoundGesture> &lines)
{
    // Each found line becomes one string. Its path is made relative to root, so expectations do
    // not depend on the temporary folder's location. Problem codes are joined with commas in the
    // order they are held, for example "odd.vpa|button-size".
    QStringList out;
    for (const FoundGesture &line : lines) {
        QStringList codes;
        for (const GestureProblem &p : line.problems)
            codes.append(QString::fromLatin1(problemCode(p.kind)));
        out.append(QDir(root).relativeFilePath(QString::fromStdString(line.path)) + QLatin1Char('|')
                   + (codes.isEmpty() ? QStringLiteral("ok") : codes.join(QLatin1Char(','))));
    }
    return out;
}

} // namespace

// Every slot builds its own QTemporaryDir and FakePlatform, so no state carries from one test to
// the next.
class TestFind : public QObject {
    Q_OBJECT

private slots:
    // QCOMPARE needs the exact order searchGestures returns. So each expected list is written in
    // character order of the relative path, with capitals before small letters, as in "WAVE.VPA"
    // before "a/b/wave".
    void searchLists_data()
    {
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<QStringList>("expected");

        // A gesture is recognised by its content. A file with no extension is still listed as ok,
        // and ".VPA" in capitals matches too.
        QTest::newRow("gestures with and without the extension")
            << QStringList{"a/wave.vpa=gesture", "a/b/wave=gesture", "WAVE.VPA=gesture"}
            << QStringList{"WAVE.VPA|ok", "a/b/wave|ok", "a/wave.vpa|ok"};
        // A .vpa file that holds no gesture is listed as not-gesture. A .txt file holding text is
        // not listed at all.
        QTest::newRow("a .vpa that is no gesture, in any letter case")
            << QStringList{"notes.vpa=just text", "OLD.Vpa=VPAG01", "readme.txt=hello"}
            << QStringList{"OLD.Vpa|not-gesture", "notes.vpa|not-gesture"};
        // Files that are neither .vpa nor gestures give no line, and neither do empty folders.
        // "zero.bin=" is an empty file.
        QTest::newRow("other files and empty folders passed over")
            << QStringList{"pic.gif=GIF89a", "empty/", "deep/er/x.txt=x", "zero.bin="}
            << QStringList{};
        // "cut" has no extension but starts like a gesture, so it is listed with cut-short.
        QTest::newRow("pieces that would break the host")
            << QStringList{"odd.vpa=bad-button", "cut=cut"}
            << QStringList{"cut|cut-short", "odd.vpa|button-size"};
        // "me" points at the root and "sub/loop" points at the root from one level down. Each is
        // listed once as link-loop, and wave.vpa appears only under its real path.
        QTest::newRow("link loop")
            << QStringList{"sub/wave.vpa=gesture", "sub/loop->..", "me->."}
            << QStringList{"me|link-loop", "sub/loop|link-loop", "sub/wave.vpa|ok"};
        // The link "twice" leads to a folder already searched. It is neither listed nor followed,
        // so the file keeps its path under real.
        QTest::newRow("a folder reached twice is searched once")
            << QStringList{"real/wave.vpa=gesture", "twice->real"}
            << QStringList{"real/wave.vpa|ok"};
        // A link to a gesture file is listed under the link's own name as well as the target's
        // name. A link to a missing target gives no line.
        QTest::newRow("links to files; a dangling one passed over")
            << QStringList{"g/wave=gesture", "linked.vpa->g/wave", "gone.vpa->nowhere"}
            << QStringList{"g/wave|ok", "linked.vpa|ok"};
    }

    // Each data row gets a fresh temporary tree, so rows cannot see each other's files.
    void searchLists()
    {
        QFETCH(QStringList, tree);
        QFETCH(QStringList, expected);
        QTemporaryDir dir;
        buildTree(dir.path(), tree);
        QCOMPARE(describe(dir.path(), searchGestures(dir.path().toStdString())), expected);
    }

    // Run as an unprivileged user, a folder with all permissions removed must appear as a folder
    // line with the unreadable code. The readable sibling folder is still searched.
    void unreadableFolderIsListed()
    {
        MIMECRAFT_RUN_AS_UNPRIVILEGED_USER();
        QTemporaryDir dir;
        buildTree(dir.path(), {"open/wave.vpa=gesture", "locked/hidden.vpa=gesture"});
        const QString locked = dir.filePath(QStringLiteral("locked"));
        // An empty permission set takes away read and search rights for everyone, the owner
        // included.
        QVERIFY(QFile::setPermissions(locked, QFileDevice::Permissions()));
        // If the files can still be listed, this user ignores permissions. Rights are put back
        // before skipping so the temporary folder can be removed.
        if (QDir(locked).entryList(QDir::Files).size() > 0) {
            QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("this user reads folders without permission (root)");
        }
        const std::vector<FoundGesture> lines = searchGestures(dir.path().toStdString());
        // Permissions are restored straight after the search and before any check. A failing
        // QCOMPARE returns at once and would otherwise leave the folder locked.
        QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(describe(dir.path(), lines),
                 (QStringList{"locked|unreadable", "open/wave.vpa|ok"}));
        // After sorting, "locked" comes before "open", so the first line is the unreadable folder.
        QVERIFY(lines[0].isFolder);
    }

    // A root folder that does not exist is not an empty result. It gives exactly one folder line
    // whose first problem is Unreadable.
    void missingFolderIsListed()
    {
        QTemporaryDir dir;
        const std::vector<FoundGesture> lines =
            searchGestures(dir.filePath(QStringLiteral("nothing")).toStdString());
        QCOMPARE(lines.size(), std::size_t(1));
        QVERIFY(lines[0].isFolder);
        QCOMPARE(lines[0].problems[0].kind, ProblemKind::Unreadable);
    }

    // A line holds what the list shows: tag line, size and the button.
    void lineHoldsTagSizeAndButton()
    {
        // A single sound gesture checks the line's fields. The size is the whole file length in
        // bytes, and the button is exactly the GIF bytes that went in.
        QTemporaryDir dir;
        buildTree(dir.path(), {"wave.vpa=gesture"});
        const std::vector<FoundGesture> lines = searchGestures(dir.path().toStdString());
        QCOMPARE(lines.size(), std::size_t(1));
        QCOMPARE(lines[0].tagLine, std::string("Wave"));
        QCOMPARE(lines[0].size, std::uint64_t(gesture().size()));
        QCOMPARE(lines[0].button, toBytes(makeGif(20, 20, 20)));
        QVERIFY(lines[0].isGesture);
    }

    // Stop, set while the search is held inside a big folder, ends it within
    // 100 ms with what was found so far.
    void stopEndsTheSearch()
    {
        // 2000 plain files make the search long enough to be stopped partway through.
        QTemporaryDir dir;
        for (int i = 0; i < 2000; ++i)
            QVERIFY(writeFile(dir.filePath(QStringLiteral("f%1").arg(i)), "x"));
        std::atomic<bool> stop{false};
        std::mutex mutex;
        std::condition_variable changed;
        bool held = false, released = false, ended = false;
        GestureSearchOptions options;
        options.stop = &stop;
        options.progressEvery = 1;
        // Only the first progress call sets held and then blocks the search thread until released
        // is set. Every later call passes straight through.
        options.progress = [&](const SearchProgress &) {
            std::unique_lock lock(mutex);
            if (!held) {
                held = true;
                changed.notify_all();
                changed.wait(lock, [&] { return released; });
            }
        };
        std::size_t filesLookedAt = 0;
        // The wrapper captures the holding callback by value before options.progress is replaced,
        // so no self-reference is formed. It records the file count first and then runs the hold.
        options.progress = [&, inner = options.progress](const SearchProgress &p) {
            filesLookedAt = p.files;
            inner(p);
        };
        // The search runs on its own thread so this thread can wait on it. When it returns, it
        // sets ended under the mutex and wakes the waiters.
        std::thread search([&] {
            searchGestures(dir.path().toStdString(), options);
            const std::lock_guard lock(mutex);
            ended = true;
            changed.notify_all();
        });
        std::unique_lock lock(mutex);
        // Waits up to 10 seconds for the search to be held inside its first progress call.
        QVERIFY(changed.wait_for(lock, std::chrono::seconds(10), [&] { return held; }));
        // Stop is set before the search is released, so the search sees it as soon as it resumes.
        stop = true;
        released = true;
        changed.notify_all();
        // The 100 ms limit is counted from the release. The result is kept and checked later, so
        // the thread is joined even when the wait times out.
        const bool endedInTime =
            changed.wait_for(lock, std::chrono::milliseconds(100), [&] { return ended; });
        // The mutex is unlocked before joining because the search thread needs it to set ended. A
        // std::thread destroyed while still joinable would terminate the program.
        lock.unlock();
        search.join();
        QVERIFY(endedInTime);
        // Fewer than 2000 files looked at shows the stop cut the search short rather than letting
        // it finish.
        QVERIFY(filesLookedAt < 2000);
    }

    // The window lists what the search finds, with its columns.
    void windowListsTheLines()
    {
        // This tree holds three gestures: wave, noext and the odd button. It also holds one .vpa
        // file of text, so the window shows four rows but counts three found.
        QTemporaryDir dir;
        buildTree(dir.path(), {"a/wave.vpa=gesture", "a/b/noext=gesture", "odd.vpa=bad-button",
                               "notes.vpa=text"});
        FakePlatform fake(dir.filePath(QStringLiteral("program")));
        FindWindow find(fake.messages);
        find.setFolder(dir.path());
        find.show();
        find.startSearch();
        // The progress text can change after the worker ends, so it is polled until it reads "3
        // found in ".
        QVERIFY(find.waitForSearchEnd(10000));
        QTRY_VERIFY(find.progressText().startsWith(QStringLiteral("3 found in ")));
        QTreeWidget *list = find.results();
        QCOMPARE(list->topLevelItemCount(), 4);
        // Sorting by name fixes the row order as noext, notes.vpa, odd.vpa, wave.vpa.
        list->sortByColumn(FindWindow::NameColumn, Qt::AscendingOrder);
        QStringList rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = list->topLevelItem(i);
            // Each row is turned into one string, joined with "|". It records whether a button
            // icon is shown, the tag, the raw size from UserRole, the folder relative to root, the
            // name, and "!" when there is a problem. The text file gives "-||4|.|notes.vpa|!".
            rows.append(
                QStringList{item->icon(FindWindow::ButtonColumn).isNull() ? "-" : "icon",
                            item->text(FindWindow::TagLineColumn),
                            item->data(FindWindow::SizeColumn, Qt::UserRole).toString(),
                            QDir(dir.path()).relativeFilePath(item->text(FindWindow::FolderColumn)),
                            item->text(FindWindow::NameColumn),
                            item->text(FindWindow::ProblemColumn).isEmpty() ? "ok" : "!"}
                    .join(QLatin1Char('|')));
        }
        // The expected sizes come from the same builders that wrote the files, because the
        // serialized lengths are not fixed numbers here.
        const QString size = QString::number(gesture().size());
        const QString oddSize = QString::number(gesture("Odd", 21).size());
        QCOMPARE(rows, (QStringList{"icon|Wave|" + size + "|a/b|noext|ok", "-||4|.|notes.vpa|!",
                                    "icon|Odd|" + oddSize + "|.|odd.vpa|!",
                                    "icon|Wave|" + size + "|a|wave.vpa|ok"}));
        // Each problem shows whole in its column (beside its icon), and in
        // its tooltip.
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            // For each row with a problem, the tooltip must equal the text. The column must also
            // be wider than the text plus an icon, so the text shows whole.
            const QTreeWidgetItem *item = list->topLevelItem(i);
            const QString problem = item->text(FindWindow::ProblemColumn);
            if (problem.isEmpty())
                continue;
            QCOMPARE(item->toolTip(FindWindow::ProblemColumn), problem);
            QVERIFY2(list->columnWidth(FindWindow::ProblemColumn)
                         > list->fontMetrics().horizontalAdvance(problem)
                               + list->iconSize().width(),
                     qPrintable(problem));
        }
        // The search must not have raised any message box.
        QVERIFY(fake.log.messageTexts().isEmpty());
    }

    // The line under the list counts gestures only, and a name that can't be
    // searched is shown as what it is.
    void windowSaysWhatItSearched_data()
    {
        // Each data row states the folder text typed, the sentence shown under the list, and the
        // number of rows expected.
        QTest::addColumn<QStringList>("tree");
        QTest::addColumn<QString>("typed"); // relative to the tree
        QTest::addColumn<QString>("said");  // %1: the whole name typed
        QTest::addColumn<int>("rows");

        QTest::newRow("a missing folder") << QStringList{} << "nope-folder"
                                          << "There is no folder %1." << 0;
        QTest::newRow("a file's path") << QStringList{"wave.vpa=gesture"} << "wave.vpa"
                                       << "%1 is a file, not a folder." << 0;
        // "sub" holds only a link back to the root. It is listed as one row, but the count says 0
        // because only gestures are counted.
        QTest::newRow("only a link loop") << QStringList{"sub/loop->.."} << "sub"
                                          << "0 found in %1" << 1;
        // Typing "." searches the root. a.vpa, b/c, notes.vpa and the loop "me" make four rows, of
        // which two are gestures.
        QTest::newRow("gestures beside a loop and a non-gesture")
            << QStringList{"a.vpa=gesture", "b/c=gesture", "notes.vpa=text", "me->."} << "."
            << "2 found in %1" << 4;
    }

    void windowSaysWhatItSearched()
    {
        QFETCH(QStringList, tree);
        QFETCH(QString, typed);
        QFETCH(QString, said);
        QFETCH(int, rows);
        QTemporaryDir dir;
        buildTree(dir.path(), tree);
        FakePlatform fake(dir.filePath(QStringLiteral("program")));
        FindWindow find(fake.messages);
        // cleanPath removes a trailing "/.", so the folder shown matches the "%1" in the expected
        // sentence.
        const QString folder = QDir::cleanPath(dir.filePath(typed));
        find.setFolder(folder);
        find.show();
        find.startSearch();
        QVERIFY(find.waitForSearchEnd(10000));
        // Polls until the text no longer starts with "Searching", that is until the final sentence
        // has replaced it.
        QTRY_VERIFY(!find.progressText().startsWith(QStringLiteral("Searching")));
        QCOMPARE(find.progressText(), said.arg(QDir::toNativeSeparators(folder)));
        QCOMPARE(find.results()->topLevelItemCount(), rows);
        QVERIFY(fake.log.messageTexts().isEmpty());
    }

    // Stop pressed while the window's search is held: the worker ends within
    // 100 ms and the window says it stopped.
    void windowStopEndsTheSearch()
    {
        // This uses the same hold as the search test above, but through the window. progressHook
        // blocks the worker at its first progress call until released.
        QTemporaryDir dir;
        for (int i = 0; i < 2000; ++i)
            QVERIFY(writeFile(dir.filePath(QStringLiteral("f%1").arg(i)), "x"));
        FakePlatform fake(dir.filePath(QStringLiteral("program")));
        FindWindow find(fake.messages);
        std::mutex mutex;
        std::condition_variable changed;
        bool held = false, released = false;
        find.progressHook = [&](const SearchProgress &) {
            std::unique_lock lock(mutex);
            if (!held) {
                held = true;
                changed.notify_all();
                changed.wait(lock, [&] { return released; });
            }
        };
        find.setFolder(dir.path());
        find.show();
        // The search is started with the Search button itself rather than startSearch().
        QTest::mouseClick(testing::control<QPushButton>(find, "findSearch"), Qt::LeftButton);
        {
            std::unique_lock lock(mutex);
            // The lock is held only inside this block, so it is free for the hook and for setting
            // released later.
            QVERIFY(changed.wait_for(lock, std::chrono::seconds(10), [&] { return held; }));
        }
        QPushButton *stop = testing::control<QPushButton>(find, "findStop");
        QVERIFY(stop->isEnabled());
        // Stop is clicked while the worker is still blocked, and only afterwards is the worker
        // released.
        QTest::mouseClick(stop, Qt::LeftButton);
        {
            const std::lock_guard lock(mutex);
            released = true;
        }
        changed.notify_all();
        // The worker must end within 100 ms of being released.
        QVERIFY(find.waitForSearchEnd(100));
        // Once stopped, the text starts with "Stopped: ", Search is enabled again and Stop is
        // disabled.
        QTRY_VERIFY(find.progressText().startsWith(QStringLiteral("Stopped: ")));
        QVERIFY(testing::control<QPushButton>(find, "findSearch")->isEnabled());
        QVERIFY(!stop->isEnabled());
    }

    // Escape closes the window, whether the focus is in the folder box or in
    // the list.
    void escapeCloses_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("folder box") << "findFolder";
        QTest::newRow("list") << "findResults";
    }

    void escapeCloses()
    {
        QFETCH(QString, focus);
        QTemporaryDir dir;
        FakePlatform fake(dir.filePath(QStringLiteral("program")));
        FindWindow find(fake.messages);
        find.show();
        // The window must be active so the Escape key press reaches it.
        find.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&find));
        // The control is looked up by its object name, one name per data row.
        QWidget *control = find.findChild<QWidget *>(focus);
        QVERIFY(control);
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Escape);
        QTRY_VERIFY(!find.isVisible());
    }

    // Double-click and Enter hand the line's path to the owner; a folder line
    // opens nothing.
    void activatingALineOpensIt()
    {
        // The tree holds one gesture and one link loop, which gives one gesture line and one
        // folder line.
        QTemporaryDir dir;
        buildTree(dir.path(), {"wave.vpa=gesture", "loop->."});
        FakePlatform fake(dir.filePath(QStringLiteral("program")));
        FindWindow find(fake.messages);
        QStringList opened;
        find.openRequested = [&](const QString &path) { opened.append(path); };
        find.setFolder(dir.path());
        find.show();
        QVERIFY(QTest::qWaitForWindowExposed(&find));
        find.startSearch();
        QVERIFY(find.waitForSearchEnd(10000));
        QTreeWidget *list = find.results();
        QTRY_COMPARE(list->topLevelItemCount(), 2);
        // After sorting, the "loop" folder line comes first and wave.vpa second.
        list->sortByColumn(FindWindow::NameColumn, Qt::AscendingOrder);
        QTreeWidgetItem *folderLine = list->topLevelItem(0);
        QTreeWidgetItem *gestureLine = list->topLevelItem(1);
        QCOMPARE(gestureLine->text(FindWindow::NameColumn), QStringLiteral("wave.vpa"));

        list->setFocus();
        list->setCurrentItem(gestureLine);
        // Return on the gesture line opens it once.
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(opened.size(), 1);
        const QRect rect = list->visualItemRect(gestureLine);
        // Clicking the line and then double-clicking it together add exactly one more opening.
        // Return on the folder line adds none, so two paths are recorded in total.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, rect.center());
        list->setCurrentItem(folderLine);
        QTest::keyClick(list, Qt::Key_Return);
        const QString path = dir.filePath(QStringLiteral("wave.vpa"));
        // Both openings hand over the gesture's full path.
        QCOMPARE(opened, (QStringList{path, path}));
    }

    // The Help menu's Find: one window at a time, starting in the folder last
    // opened from; a line activated goes to the Open command as the command
    // line does; the exit closes the window.
    void mainWindowFind()
    {
        QTemporaryDir dir;
        buildTree(dir.path(), {"g/wave.vpa=gesture"});
        FakePlatform fake(dir.filePath(QStringLiteral("program")));
        // The folder last opened from is stored in the settings and should become the Find
        // window's starting folder.
        fake.settings.values.insert(QStringLiteral("dirs/open"), dir.filePath(QStringLiteral("g")));
        auto form = std::make_unique<MainWindow>(fake.platform());
        QAction *findItem = form->findChild<QAction *>(QString::fromLatin1(ids::FindItem));
        QVERIFY(findItem);
        // Triggering the Find item twice must still leave only one Find window among the main
        // window's direct children.
        findItem->trigger();
        findItem->trigger();
        const QList<FindWindow *> windows =
            form->findChildren<FindWindow *>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(windows.size(), 1);
        FindWindow *find = windows.front();
        QVERIFY(find->isVisible());
        // The folder box shows the stored folder with native separators.
        QCOMPARE(testing::control<QLineEdit>(*find, "findFolder")->text(),
                 QDir::toNativeSeparators(dir.filePath(QStringLiteral("g"))));
        QVERIFY(find->isWindow());
        QVERIFY(!find->isModal());

        QVERIFY(find->openRequested);
        const QString path = dir.filePath(QStringLiteral("g/wave.vpa"));
        // Calling the main window's handler directly opens the gesture with no file dialog. The
        // title then shows its path and the tag line field shows "Wave".
        find->openRequested(path);
        // The gesture opened without a dialog.
        QVERIFY(fake.log.fileDialogs().empty());
        QCOMPARE(form->windowTitle(), QStringLiteral("Mimecraft - ") + path);
        QCOMPARE(testing::control<QLineEdit>(*form, ids::TagLine)->text(), QStringLiteral("Wave"));
        QVERIFY(fake.log.messageTexts().isEmpty());

        // The exit question is answered Yes in advance, so confirmExit returns true and the Find
        // window is hidden.
        fake.messages.answer(MsgResult::Yes);
        QVERIFY(form->confirmExit());
        QVERIFY(!find->isVisible());
    }
};

QTEST_MAIN(TestFind)
#include "tst_find.moc"
