// SPDX-License-Identifier: GPL-3.0-or-later
// The real message box and file dialog, driven offscreen: a single-shot timer
// finds the modal dialog the service opened, checks it and answers it.
#include <functional>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include "platform/qt_platform.h"
#include "tests/support/accessible_names.h"
#include "tests/support/fixtures.h"

using namespace mimecraft;

// Registers the three enums with Qt's meta-type system so that QTest data columns can hold them
// and QFETCH can read them back.
Q_DECLARE_METATYPE(mimecraft::MsgButtons)
Q_DECLARE_METATYPE(mimecraft::MsgIcon)
Q_DECLARE_METATYPE(mimecraft::MsgResult)

namespace {

// Runs `check` on the modal dialog of type T once it is open; the check
// answers it. Watches only while it lives, so a dialog that never shows up
// can't be answered later by a stale check. A dialog that shows up but isn't
// a T is closed after a while so that the test fails instead of hanging.
template <typename T>
class ModalWatcher {
public:
    // Sets *seen to false and starts polling. The timer is a member, so destroying the watcher
    // stops the polling and drops the connection; that is why the lambda may capture this. The
    // flag pointed to must outlive the watcher.
    ModalWatcher(std::function<void(T *)> check, bool *seen)
        : check_(std::move(check)),
          seen_(seen)
    {
        *seen_ = false;
        // A 20 ms interval with the 250-try limit in poll gives roughly five seconds before the
        // watcher gives up.
        timer_.setInterval(20);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }

private:
    // Runs on each tick against whatever widget is modal now. On a match the timer is stopped
    // before the check runs, because the check usually answers the dialog from inside this slot.
    // If the timer kept running, ticks during any nested event loop would run the check again.
    void poll()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *dialog = qobject_cast<T *>(modal)) {
            timer_.stop();
            *seen_ = true;
            check_(dialog);
        } else if (++tries_ > 250) {
            timer_.stop();
            if (modal)
                modal->close();
        }
    }

    QTimer timer_;
    std::function<void(T *)> check_;
    bool *seen_;
    int tries_ = 0;
};

// Maps a MsgResult to the Qt button that stands for it. The NoButton after the switch covers a
// value outside the four enumerators.
QMessageBox::StandardButton standard(MsgResult r)
{
    switch (r) {
    case MsgResult::Ok: return QMessageBox::Ok;
    case MsgResult::Cancel: return QMessageBox::Cancel;
    case MsgResult::Yes: return QMessageBox::Yes;
    case MsgResult::No: return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

} // namespace

// Each slot with a matching _data slot runs once per row of that table.
class TestQtDialogs : public QObject {
    Q_OBJECT

private slots:
    void messageBoxShowsMessage_data();
    void messageBoxShowsMessage();
    void messageBoxEscape_data();
    void messageBoxEscape();
    void fileDialogSetup_data();
    void fileDialogSetup();
    void openAcceptsMissingFileUnlessMustExist_data();
    void openAcceptsMissingFileUnlessMustExist();
    void fileDialogCancel();
    void saveAsksBeforeReplacing();
    void saveAddsTheFiltersExtension_data();
    void saveAddsTheFiltersExtension();
    void fileDialogDefaultsToProgramFolder();
    void fileDialogStartsWhereLastChosen();
    void fileDialogShowsSizeAndType();
    void programFolder();
    void installedProgramFolder();
};

// The columns are: the message as given, its title, buttons, icon, requested default and
// system-modal flag; then the button the watcher clicks; then the text and default the box is
// expected to show.
void TestQtDialogs::messageBoxShowsMessage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<MsgButtons>("buttons");
    QTest::addColumn<MsgIcon>("icon");
    QTest::addColumn<MsgResult>("defaultButton");
    QTest::addColumn<bool>("systemModal");
    QTest::addColumn<MsgResult>("click");
    QTest::addColumn<QString>("shownText");
    QTest::addColumn<MsgResult>("shownDefault");

    // The CR LF in the given text must show in the box as a single LF.
    QTest::newRow("error report") << "Error number: 53\r\nError description: File not found"
                                  << "Mimecraft" << MsgButtons::Ok << MsgIcon::None << MsgResult::Ok
                                  << true << MsgResult::Ok
                                  << "Error number: 53\nError description: File not found"
                                  << MsgResult::Ok;
    QTest::newRow("range message")
        << "Minimum value is 1, Maximum value is 255."
        << "Animation Frame Width" << MsgButtons::Ok << MsgIcon::Information << MsgResult::Ok
        << false << MsgResult::Ok << "Minimum value is 1, Maximum value is 255." << MsgResult::Ok;
    QTest::newRow("yes/no answered no")
        << "Replace it?"
        << "Mimecraft" << MsgButtons::YesNo << MsgIcon::Exclamation << MsgResult::Yes << false
        << MsgResult::No << "Replace it?" << MsgResult::Yes;
    QTest::newRow("yes/no default no answered yes")
        << "Replace it?"
        << "Mimecraft" << MsgButtons::YesNo << MsgIcon::Exclamation << MsgResult::No << false
        << MsgResult::Yes << "Replace it?" << MsgResult::No;
    QTest::newRow("ok/cancel answered cancel")
        << "Continue?"
        << "Mimecraft" << MsgButtons::OkCancel << MsgIcon::Information << MsgResult::Ok << false
        << MsgResult::Cancel << "Continue?" << MsgResult::Ok;
    // The tags and the ampersand must appear literally, which fits the PlainText format that the
    // test checks.
    QTest::newRow("markup shown as text")
        << "<b>not bold</b> & more"
        << "T" << MsgButtons::Ok << MsgIcon::None << MsgResult::Ok << false << MsgResult::Ok
        << "<b>not bold</b> & more" << MsgResult::Ok;
    // Ok is asked as the default but the box only has Yes and No, so the box is expected to fall
    // back to its first button, Yes.
    QTest::newRow("default the box lacks falls back to first")
        << "Q"
        << "T" << MsgButtons::YesNo << MsgIcon::None << MsgResult::Ok << false << MsgResult::Yes
        << "Q" << MsgResult::Yes;
}

// Builds a Message from the row and shows it through the service with no parent. The watcher
// records the box's state while it is open, then clicks the row's button.
void TestQtDialogs::messageBoxShowsMessage()
{
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(MsgButtons, buttons);
    QFETCH(MsgIcon, icon);
    QFETCH(MsgResult, defaultButton);
    QFETCH(bool, systemModal);
    QFETCH(MsgResult, click);
    QFETCH(QString, shownText);
    QFETCH(MsgResult, shownDefault);

    Message message;
    message.text = text.toStdString();
    message.title = title.toStdString();
    message.buttons = buttons;
    message.icon = icon;
    message.defaultButton = defaultButton;
    message.systemModal = systemModal;

    // The Qt buttons expected for each MsgButtons value.
    QMessageBox::StandardButtons expectedButtons;
    switch (buttons) {
    case MsgButtons::Ok: expectedButtons = QMessageBox::Ok; break;
    case MsgButtons::OkCancel: expectedButtons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MsgButtons::YesNo: expectedButtons = QMessageBox::Yes | QMessageBox::No; break;
    }
    // Exclamation shows as Qt's Warning icon and Information as Information; any other icon shows
    // as NoIcon.
    const QMessageBox::Icon expectedIcon = icon == MsgIcon::Exclamation   ? QMessageBox::Warning
                                           : icon == MsgIcon::Information ? QMessageBox::Information
                                                                          : QMessageBox::NoIcon;

    QString seenText, seenTitle;
    QMessageBox::StandardButtons seenButtons;
    QMessageBox::Icon seenIcon = QMessageBox::NoIcon;
    QMessageBox::StandardButton seenDefault = QMessageBox::NoButton;
    Qt::WindowModality seenModality = Qt::NonModal;
    bool seenOnTop = false;
    Qt::WindowFlags seenFlags;
    Qt::TextFormat seenFormat = Qt::AutoText;
    QStringList unnamed; // the box's controls a screen reader can't name
    bool seen = false;
    // Every property is read before the click, because the click answers the box and ends its
    // event loop.
    ModalWatcher<QMessageBox> boxWatcher(
        [&](QMessageBox *box) {
            seenText = box->text();
            seenTitle = box->windowTitle();
            seenButtons = box->standardButtons();
            seenIcon = box->icon();
            seenDefault = box->standardButton(box->defaultButton());
            seenModality = box->windowModality();
            seenOnTop = box->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            seenFlags = box->windowFlags();
            seenFormat = box->textFormat();
            unnamed = mimecraft::testing::unnamedControls(box);
            box->button(standard(click))->click();
        },
        &seen);

    QtMessageBoxService service;
    // show blocks in the box's own event loop. The watcher's timer fires inside that loop, and
    // show returns the button that was clicked.
    const MsgResult result = service.show(message, nullptr);
    // If seen is false, no QMessageBox was ever found, and every recorded value is still its
    // initial one.
    QVERIFY(seen);
    QCOMPARE(seenText, shownText);
    QCOMPARE(seenFormat, Qt::PlainText);
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
    // A dialog with a title and a close button, never minimised or maximised.
    QCOMPARE((seenFlags & Qt::WindowType_Mask).toInt(), int(Qt::Dialog));
    QVERIFY(seenFlags.testFlag(Qt::CustomizeWindowHint));
    QVERIFY(seenFlags.testFlag(Qt::WindowTitleHint));
    QVERIFY(seenFlags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!seenFlags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!seenFlags.testFlag(Qt::WindowMaximizeButtonHint));
    QCOMPARE(seenTitle, title);
    QCOMPARE(seenButtons, expectedButtons);
    QCOMPARE(seenIcon, expectedIcon);
    QCOMPARE(seenDefault, standard(shownDefault));
    // Every box is application modal. systemModal only adds the stays-on-top hint, which is
    // checked next.
    QCOMPARE(seenModality, Qt::ApplicationModal);
    QCOMPARE(seenOnTop, systemModal);
    QCOMPARE(result, click);
}

// Pairs each button set with the answer Escape must give: Ok when Ok is the only button, otherwise
// Cancel or No.
void TestQtDialogs::messageBoxEscape_data()
{
    QTest::addColumn<MsgButtons>("buttons");
    QTest::addColumn<MsgResult>("answer");

    QTest::newRow("ok") << MsgButtons::Ok << MsgResult::Ok;
    QTest::newRow("ok/cancel") << MsgButtons::OkCancel << MsgResult::Cancel;
    QTest::newRow("yes/no") << MsgButtons::YesNo << MsgResult::No;
}

void TestQtDialogs::messageBoxEscape()
{
    QFETCH(MsgButtons, buttons);
    QFETCH(MsgResult, answer);

    Message message;
    message.text = "Press Escape";
    message.buttons = buttons;
    // The default is Yes or Ok, so for OkCancel and YesNo the Escape answer differs from the
    // default button.
    message.defaultButton = buttons == MsgButtons::YesNo ? MsgResult::Yes : MsgResult::Ok;
    bool seen = false;
    ModalWatcher<QMessageBox> boxWatcher(
        [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); }, &seen);
    QtMessageBoxService service;
    QCOMPARE(service.show(message, nullptr), answer);
    QVERIFY(seen);
}

// The columns are: save or open, mustExist, confirmOverwrite, the expected QFileDialog::FileMode
// as an int, and whether DontConfirmOverwrite is expected to be set.
void TestQtDialogs::fileDialogSetup_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<bool>("mustExist");
    QTest::addColumn<bool>("confirmOverwrite");
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<bool>("dontConfirm");

    QTest::newRow("open, must exist")
        << false << true << false << int(QFileDialog::ExistingFile) << false;
    // confirmOverwrite without mustExist on an open still lets any file name through.
    QTest::newRow("open, flag 2") << false << false << true << int(QFileDialog::AnyFile) << false;
    QTest::newRow("save, confirm") << true << false << true << int(QFileDialog::AnyFile) << false;
    // Only a save without confirmOverwrite expects DontConfirmOverwrite; every open row expects it
    // unset.
    QTest::newRow("save, no confirm")
        << true << false << false << int(QFileDialog::AnyFile) << true;
}

void TestQtDialogs::fileDialogSetup()
{
    QFETCH(bool, save);
    QFETCH(bool, mustExist);
    QFETCH(bool, confirmOverwrite);
    QFETCH(int, fileMode);
    QFETCH(bool, dontConfirm);

    QTemporaryDir dir;
    FileDialogRequest request;
    request.kind = save ? FileDialogRequest::Kind::Save : FileDialogRequest::Kind::Open;
    // The leading blank is part of the title and is compared exactly.
    request.title = QStringLiteral(" Select Animation GIF file");
    request.nameFilter = QStringLiteral("Gif Files (*.gif)");
    request.initialFolder = dir.path();
    request.mustExist = mustExist;
    request.confirmOverwrite = confirmOverwrite;

    bool seen = false;
    QString title, folder;
    QStringList filters;
    int mode = -1;
    QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
    bool native = true, noConfirm = false;
    ModalWatcher<QFileDialog> dialogWatcher(
        [&](QFileDialog *d) {
            title = d->windowTitle();
            folder = d->directory().absolutePath();
            filters = d->nameFilters();
            mode = int(d->fileMode());
            acceptMode = d->acceptMode();
            native = !d->testOption(QFileDialog::DontUseNativeDialog);
            noConfirm = d->testOption(QFileDialog::DontConfirmOverwrite);
            // Rejecting cancels the dialog, so ask must return an empty string.
            d->reject();
        },
        &seen);
    QtFileDialogBackend backend;
    QCOMPARE(backend.ask(request, nullptr), QString());
    QVERIFY(seen);
    QCOMPARE(title, request.title);
    // Both sides are absolute paths, because the watcher recorded directory().absolutePath().
    QCOMPARE(folder, QDir(dir.path()).absolutePath());
    QCOMPARE(filters, QStringList{QStringLiteral("Gif Files (*.gif)")});
    QCOMPARE(mode, fileMode);
    QCOMPARE(acceptMode, save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The dialog must be Qt's own widget dialog, not a native one. The other tests rely on this
    // when they find its children by object name.
    QVERIFY(!native);
    QCOMPARE(noConfirm, dontConfirm);
}

// The columns are: mustExist, and whether a name that doesn't exist is then accepted.
void TestQtDialogs::openAcceptsMissingFileUnlessMustExist_data()
{
    QTest::addColumn<bool>("mustExist");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("flag 2 alone") << false << true;
    QTest::newRow("flag 4096") << true << false;
}

void TestQtDialogs::openAcceptsMissingFileUnlessMustExist()
{
    QFETCH(bool, mustExist);
    QFETCH(bool, accepted);

    QTemporaryDir dir;
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Open;
    request.nameFilter = QStringLiteral("VP Gesture File (*.vpa)");
    request.initialFolder = dir.path();
    request.mustExist = mustExist;
    request.confirmOverwrite = true;

    bool seen = false;
    bool stayedOpen = false;
    bool warned = false;
    ModalWatcher<QFileDialog> dialogWatcher(
        [&](QFileDialog *d) {
            // fileNameEdit is the object name of the name field in Qt's widget file dialog.
            auto *edit = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(edit);
            edit->setText(QStringLiteral("missing.vpa"));
            // A file that must exist and doesn't is refused with a warning.
            ModalWatcher<QMessageBox> boxWatcher([](QMessageBox *box) { box->accept(); }, &warned);
            // QFileDialog declares accept() outside its public section, so it is called through
            // QDialog. Since accept is virtual, the file dialog's own name checks still run.
            static_cast<QDialog *>(d)->accept();
            // A refused name leaves the dialog visible; it is then rejected so that ask returns.
            stayedOpen = d->isVisible();
            if (stayedOpen)
                d->reject();
        },
        &seen);
    QtFileDialogBackend backend;
    const QString chosen = backend.ask(request, nullptr);
    QVERIFY(seen);
    QCOMPARE(stayedOpen, !accepted);
    QCOMPARE(warned, !accepted);
    // An accepted name comes back as an absolute path in the starting folder.
    QCOMPARE(chosen, accepted ? QDir(dir.path()).absoluteFilePath(QStringLiteral("missing.vpa"))
                              : QString());
}

// Escape cancels even when a file name is preset, and ask then returns an empty string rather than
// the preset name.
void TestQtDialogs::fileDialogCancel()
{
    bool seen = false;
    ModalWatcher<QFileDialog> dialogWatcher(
        [](QFileDialog *d) { QTest::keyClick(d, Qt::Key_Escape); }, &seen);
    QtFileDialogBackend backend;
    FileDialogRequest request;
    request.fileName = QStringLiteral("preset.gif");
    QCOMPARE(backend.ask(request, nullptr), QString());
    QVERIFY(seen);
}

void TestQtDialogs::saveAsksBeforeReplacing()
{
    // With the confirm flag, choosing an existing file asks; answering No
    // keeps the dialog open.
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("taken.vpa"));
    // The file must really exist for the overwrite question to be asked.
    QVERIFY(mimecraft::testing::writeFile(existing, "x"));
    FileDialogRequest request;
    request.kind = FileDialogRequest::Kind::Save;
    request.initialFolder = dir.path();
    request.fileName = QStringLiteral("taken.vpa");
    request.confirmOverwrite = true;

    bool seen = false, asked = false, stillOpen = false;
    ModalWatcher<QFileDialog> dialogWatcher(
        [&](QFileDialog *d) {
            bool seenBox = false;
            // Answers No to the overwrite question.
            ModalWatcher<QMessageBox> boxWatcher(
                [&](QMessageBox *box) {
                    asked = true;
                    box->button(QMessageBox::No)->click();
                },
                &seenBox);
            // Accepting an existing name asks the question inside this call. After No, the dialog
            // is expected to still be visible.
            static_cast<QDialog *>(d)->accept();
            stillOpen = d->isVisible();
            // The dialog is rejected whatever happened, so ask returns an empty string.
            d->reject();
        },
        &seen);
    QtFileDialogBackend backend;
    QCOMPARE(backend.ask(request, nullptr), QString());
    QVERIFY(seen);
    QVERIFY(asked);
    QVERIFY(stillOpen);
}

// The columns are: save or open, the name filter, the name typed, and the file name expected back.
void TestQtDialogs::saveAddsTheFiltersExtension_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("chosen");
    const QString vpa = QStringLiteral("VP Gesture File (*.vpa)");
    QTest::newRow("no extension") << true << vpa << "wave"
                                  << "wave.vpa";
    QTest::newRow("its extension") << true << vpa << "wave.vpa"
                                   << "wave.vpa";
    // A name that already has a different extension is kept as typed.
    QTest::newRow("another extension") << true << vpa << "wave.gif"
                                       << "wave.gif";
    QTest::newRow("a sound") << true << "Wave Files (*.wav)"
                             << "bell"
                             << "bell.wav";
    // With no filter there is no extension to add.
    QTest::newRow("no filter") << true << ""
                               << "wave"
                               << "wave";
    // An open dialog never adds an extension.
    QTest::newRow("open") << false << vpa << "wave"
                          << "wave";
}

// Save as adds the filter's extension to a name typed without one, so that
// the next dialog with the same filter lists the file.
void TestQtDialogs::saveAddsTheFiltersExtension()
{
    QFETCH(bool, save);
    QFETCH(QString, filter);
    QFETCH(QString, typed);
    QFETCH(QString, chosen);
    QTemporaryDir dir;
    FileDialogRequest request;
    request.kind = save ? FileDialogRequest::Kind::Save : FileDialogRequest::Kind::Open;
    request.nameFilter = filter;
    request.initialFolder = dir.path();
    request.confirmOverwrite = true;
    bool seen = false;
    ModalWatcher<QFileDialog> dialogWatcher(
        [&](QFileDialog *d) {
            auto *edit = d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            QVERIFY(edit);
            edit->setText(typed);
            // Accepted through QDialog for the same reason as in
            // openAcceptsMissingFileUnlessMustExist.
            static_cast<QDialog *>(d)->accept();
        },
        &seen);
    QtFileDialogBackend backend;
    // The expected name is resolved in the temporary starting folder.
    QCOMPARE(backend.ask(request, nullptr), QDir(dir.path()).absoluteFilePath(chosen));
    QVERIFY(seen);
}

void TestQtDialogs::fileDialogDefaultsToProgramFolder()
{
    QTemporaryDir dir;
    // The folder doesn't exist yet. programFolder shows that path() creates it, so the dialog can
    // open in it.
    QtProgramFolder folder(dir.filePath(QStringLiteral("program")));
    QtFileDialogBackend backend(&folder);
    bool seen = false;
    QString shown;
    ModalWatcher<QFileDialog> dialogWatcher(
        [&](QFileDialog *d) {
            shown = d->directory().absolutePath();
            d->reject();
        },
        &seen);
    // A default request names no starting folder, so the dialog starts in the program folder.
    backend.ask(FileDialogRequest{}, nullptr);
    QVERIFY(seen);
    QCOMPARE(shown, dir.filePath(QStringLiteral("program")));
}

void TestQtDialogs::fileDialogStartsWhereLastChosen()
{
    QTemporaryDir dir;
    QtProgramFolder folder(dir.filePath(QStringLiteral("program")));
    QDir(dir.path()).mkdir(QStringLiteral("media"));
    const QString media = dir.filePath(QStringLiteral("media"));
    QtFileDialogBackend backend(&folder);

    // A file chosen in a folder given by the command...
    FileDialogRequest inMedia;
    inMedia.initialFolder = media;
    bool seen = false;
    // The first dialog starts in media, and a file name is typed there and accepted.
    ModalWatcher<QFileDialog> choose(
        [](QFileDialog *d) {
            // The name field is used without a null check.
            d->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))
                ->setText(QStringLiteral("picked.gif"));
            static_cast<QDialog *>(d)->accept();
        },
        &seen);
    QCOMPARE(backend.ask(inMedia, nullptr), QDir(media).absoluteFilePath("picked.gif"));
    QVERIFY(seen);

    // ...is where the next dialog without a folder of its own starts.
    QString shown;
    // seen is reused. This watcher's constructor resets it to false, so the check after the second
    // dialog covers that dialog only.
    ModalWatcher<QFileDialog> look(
        [&](QFileDialog *d) {
            shown = d->directory().absolutePath();
            d->reject();
        },
        &seen);
    // The backend remembers the folder of the last chosen file, and it wins over the program
    // folder.
    backend.ask(FileDialogRequest{}, nullptr);
    QVERIFY(seen);
    QCOMPARE(shown, QDir(media).absolutePath());
}

// Opens a folder holding one file with a long name and checks that the long name column doesn't
// push the size and type columns out of view.
void TestQtDialogs::fileDialogShowsSizeAndType()
{
    QTemporaryDir dir;
    // A 3000-byte file gives the size column something to show.
    QVERIFY(testing::writeFile(dir.filePath(QStringLiteral("a-gesture-with-a-long-name.vpa")),
                               QByteArray(3000, 'x')));
    FileDialogRequest request;
    request.initialFolder = dir.path();
    request.nameFilter = QStringLiteral("VP Gesture File (*.vpa)");
    bool seen = false;
    QStringList cut;
    ModalWatcher<QFileDialog> dialogWatcher(
        [&](QFileDialog *d) {
            const auto *view = d->findChild<QTreeView *>(QStringLiteral("treeView"));
            QVERIFY(view && view->isVisible());
            const QHeaderView *header = view->header();
            // Columns 1 and 2 of the tree view's header are checked. A column counts as cut if it
            // is hidden or if its right edge lies past the viewport's width; its header text is
            // then recorded.
            for (int column : {1, 2}) {
                const int end =
                    header->sectionViewportPosition(column) + header->sectionSize(column);
                if (header->isSectionHidden(column) || end > view->viewport()->width())
                    cut << header->model()->headerData(column, Qt::Horizontal).toString();
            }
            d->reject();
        },
        &seen);
    QtFileDialogBackend backend;
    backend.ask(request, nullptr);
    QVERIFY(seen);
    // An empty list means both columns are fully visible.
    QCOMPARE(cut, QStringList());
}

void TestQtDialogs::programFolder()
{
    QTemporaryDir dir;
    const QString wanted = dir.filePath(QStringLiteral("a/b"));
    // The trailing slash is given on purpose: path() must return the folder without it.
    QtProgramFolder given(wanted + QLatin1Char('/'));
    // Constructing the object creates nothing; the folder exists only after path() is called.
    QVERIFY(!QFileInfo::exists(wanted));
    QCOMPARE(given.path(), wanted);
    QVERIFY(QFileInfo(wanted).isDir());

    // The test program's own folder is writable, so it is the program folder.
    QtProgramFolder running;
    QCOMPARE(running.path(), QCoreApplication::applicationDirPath());
}

void TestQtDialogs::installedProgramFolder()
{
    // The per-user folder is mimecraft under the generic cache location, with the path cleaned.
    const QString perUser =
        QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
                        + QStringLiteral("/mimecraft"));
    QTemporaryDir dir;
    const QString bin = dir.filePath(QStringLiteral("prefix/bin"));
    QVERIFY(QDir().mkpath(bin));
    // Run where it was built: beside itself.
    QCOMPARE(QtProgramFolder::defaultFolder(bin), bin);

    // Installed (its data folder beside the bin folder): per user, although
    // the bin folder could be written.
    QCOMPARE(installedDataFolder(bin), dir.filePath(QStringLiteral("prefix/share/mimecraft")));
    // Creating the data folder beside bin is what makes bin count as installed.
    QVERIFY(QDir().mkpath(installedDataFolder(bin)));
    QCOMPARE(QtProgramFolder::defaultFolder(bin), perUser);

    // A folder that can't be written: per user as well (root writes
    // everywhere, so there it stays the folder itself).
    const QString readOnly = dir.filePath(QStringLiteral("read-only"));
    QVERIFY(QDir().mkpath(readOnly));
    // Leaves only owner read and execute, so the owner can no longer write.
    QVERIFY(QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner));
    // The expected folder depends on whether the folder still reads as writable, as it does for
    // root.
    QCOMPARE(QtProgramFolder::defaultFolder(readOnly),
             QFileInfo(readOnly).isWritable() ? readOnly : perUser);
}

QTEST_MAIN(TestQtDialogs)
#include "tst_qt_dialogs.moc"
