// SPDX-License-Identifier: GPL-3.0-or-later
// CommonDialog (CommonDialog1): the filter conversion, the request built from
// its persistent properties, and what a choice and a cancel leave behind.
#include <QtTest>

#include "gesture/errors.h"
#include "platform/platform.h"
#include "tests/support/fake_platform.h"

using namespace mimecraft;

// Drives CommonDialog over FakeFileDialogBackend: each show logs its FileDialogRequest in a
// PlatformLog, and the backend's script decides whether the show returns a path or cancels.
class TestCommonDialog : public QObject {
    Q_OBJECT

private slots:
    void qtNameFilter_data();
    void qtNameFilter();
    void flagsMapToRequest_data();
    void flagsMapToRequest();
    void requestCarriesProperties();
    void propertiesPersistBetweenShows();
    void choiceSetsFileNameAndTitle_data();
    void choiceSetsFileNameAndTitle();
    void cancelWithoutCancelError();
    void cancelWithCancelErrorReturnsNothing();
    void cancelErrorOnDoesNotAffectChoice();
};

void TestCommonDialog::qtNameFilter_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("expected");

    // The filter is description|pattern pairs; the converted form drops the bars and keeps a
    // description that already holds its patterns in parentheses.
    QTest::newRow("gif") << "Gif Files (*.gif)|*.gif|"
                         << "Gif Files (*.gif)";
    QTest::newRow("button gif") << "Gif Files 20x20 (*.gif)|*.gif|"
                                << "Gif Files 20x20 (*.gif)";
    QTest::newRow("wav") << "Sound Files (*.wav)|*.wav|"
                         << "Sound Files (*.wav)";
    QTest::newRow("gesture") << "VP Gesture File (*.vpa)|*.vpa|"
                             << "VP Gesture File (*.vpa)";
    QTest::newRow("no trailing bar") << "Gif Files (*.gif)|*.gif"
                                     << "Gif Files (*.gif)";
    // Each pair becomes one Qt filter, and the filters are joined by ;;.
    QTest::newRow("two pairs") << "Gif Files (*.gif)|*.gif|All Files (*.*)|*.*|"
                               << "Gif Files (*.gif);;All Files (*.*)";
    // Qt reads the patterns from the parentheses: a description without them
    // gets the patterns added, several patterns separated by blanks.
    QTest::newRow("description without patterns") << "Pictures|*.gif|"
                                                  << "Pictures (*.gif)";
    // Patterns separated by ; are joined by blanks inside the added parentheses.
    QTest::newRow("several patterns") << "Pictures|*.gif;*.bmp|"
                                      << "Pictures (*.gif *.bmp)";
    // The description's parentheses are not read as the patterns, so the patterns are appended
    // even though the text then holds two groups.
    QTest::newRow("patterns differ from description") << "Pictures (*.gif)|*.gif;*.bmp|"
                                                      << "Pictures (*.gif) (*.gif *.bmp)";
    // An empty description leaves only the patterns.
    QTest::newRow("empty description") << "|*.gif|"
                                       << "*.gif";
    QTest::newRow("empty") << ""
                           << "";
    // A description with no pattern after it, or with an empty one, yields no filter at all.
    QTest::newRow("description only") << "Gif Files (*.gif)"
                                      << "";
    QTest::newRow("empty pattern") << "Gif Files (*.gif)||"
                                   << "";
}

void TestCommonDialog::qtNameFilter()
{
    QFETCH(QString, filter);
    QFETCH(QString, expected);
    QCOMPARE(CommonDialog::qtNameFilter(filter), expected);
}

void TestCommonDialog::flagsMapToRequest_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("mustExist");
    QTest::addColumn<bool>("confirmOverwrite");

    // Only two bits reach the request: 2 asks to confirm an overwrite, and 4096 requires the file
    // to exist.
    QTest::newRow("none") << 0 << false << false;
    QTest::newRow("overwrite prompt") << 2 << false << true;
    QTest::newRow("must exist") << 4096 << true << false;
    QTest::newRow("both") << (4096 | 2) << true << true;
    // Bits 1, 4, 8 and 32 set neither field.
    QTest::newRow("other bits ignored") << (1 | 4 | 8 | 32) << false << false;
}

void TestCommonDialog::flagsMapToRequest()
{
    QFETCH(int, flags);
    QFETCH(bool, mustExist);
    QFETCH(bool, confirmOverwrite);

    PlatformLog log;
    FakeFileDialogBackend backend(log);
    CommonDialog dialog(backend);
    dialog.Flags = flags;
    // An open and a save from the same dialog are both logged, in show order, and each must map
    // the flags the same way.
    dialog.showOpen(nullptr);
    dialog.showSave(nullptr);

    const auto requests = log.fileDialogs();
    QCOMPARE(requests.size(), std::size_t(2));
    QCOMPARE(requests[0].kind, FileDialogRequest::Kind::Open);
    QCOMPARE(requests[1].kind, FileDialogRequest::Kind::Save);
    for (const FileDialogRequest &r : requests) {
        QCOMPARE(r.mustExist, mustExist);
        QCOMPARE(r.confirmOverwrite, confirmOverwrite);
    }
}

void TestCommonDialog::requestCarriesProperties()
{
    PlatformLog log;
    FakeFileDialogBackend backend(log);
    CommonDialog dialog(backend);
    // Every property goes into the request: the title unchanged with its leading blank, and the
    // filter in its converted form.
    dialog.DialogTitle = QStringLiteral(" Select Animation GIF file");
    dialog.Filter = QStringLiteral("Gif Files (*.gif)|*.gif|");
    dialog.InitDir = QStringLiteral("/some/folder");
    dialog.FileName = QStringLiteral("strip.gif");
    dialog.Flags = CommonDialog::FlagFileMustExist;
    dialog.showOpen(nullptr);

    FileDialogRequest expected;
    expected.kind = FileDialogRequest::Kind::Open;
    expected.title = QStringLiteral(" Select Animation GIF file");
    expected.nameFilter = QStringLiteral("Gif Files (*.gif)");
    expected.initialFolder = QStringLiteral("/some/folder");
    expected.fileName = QStringLiteral("strip.gif");
    expected.mustExist = true;
    QCOMPARE(log.fileDialogs().size(), std::size_t(1));
    // Comparing the whole request means no other field may differ from a default request.
    QVERIFY(log.fileDialogs().front() == expected);
}

void TestCommonDialog::propertiesPersistBetweenShows()
{
    // The second show is asked with what the first left: the chosen file
    // name, the same title, filter, folder and flags.
    PlatformLog log;
    FakeFileDialogBackend backend(log);
    // One choice is scripted: the first show returns it, and the second finds the script used up
    // and cancels.
    backend.choose(QStringLiteral("/pieces/button.gif"));
    CommonDialog dialog(backend);
    dialog.DialogTitle = QStringLiteral("Save Button GIF");
    dialog.Filter = QStringLiteral("Gif Files 20x20 (*.gif)|*.gif|");
    dialog.InitDir = QStringLiteral("/pieces");
    dialog.Flags = CommonDialog::FlagOverwritePrompt;
    dialog.showSave(nullptr);
    dialog.showSave(nullptr);

    const auto requests = log.fileDialogs();
    QCOMPARE(requests.size(), std::size_t(2));
    // The first request has no preset name; the second is offered the path the first show chose.
    QCOMPARE(requests[0].fileName, QString());
    QCOMPARE(requests[1].fileName, QStringLiteral("/pieces/button.gif"));
    QCOMPARE(requests[1].title, QStringLiteral("Save Button GIF"));
    QCOMPARE(requests[1].nameFilter, QStringLiteral("Gif Files 20x20 (*.gif)"));
    QCOMPARE(requests[1].initialFolder, QStringLiteral("/pieces"));
    QVERIFY(requests[1].confirmOverwrite);
    // A show leaves the title and the initial folder as they were set.
    QCOMPARE(dialog.DialogTitle, QStringLiteral("Save Button GIF"));
    QCOMPARE(dialog.InitDir, QStringLiteral("/pieces"));
}

void TestCommonDialog::choiceSetsFileNameAndTitle_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("title");

    // FileTitle is the last path segment, with blanks and every dot kept.
    QTest::newRow("plain") << "/home/user/anim.gif"
                           << "anim.gif";
    QTest::newRow("blanks") << "/home/user/my files/wave one.wav"
                            << "wave one.wav";
    QTest::newRow("no extension") << "/tmp/gesture"
                                  << "gesture";
    QTest::newRow("two dots") << "/tmp/a.b.vpa"
                              << "a.b.vpa";
}

void TestCommonDialog::choiceSetsFileNameAndTitle()
{
    QFETCH(QString, chosen);
    QFETCH(QString, title);

    PlatformLog log;
    FakeFileDialogBackend backend(log);
    backend.choose(chosen);
    CommonDialog dialog(backend);
    // The chosen path is returned, stored as FileName, and its last segment becomes FileTitle.
    QCOMPARE(dialog.showOpen(nullptr), std::optional<QString>(chosen));
    QCOMPARE(dialog.FileName, chosen);
    QCOMPARE(dialog.FileTitle, title);
}

void TestCommonDialog::cancelWithoutCancelError()
{
    PlatformLog log;
    FakeFileDialogBackend backend(log);
    // On a scripted cancel, the show returns an empty optional and clears FileName even though a
    // name was preset.
    backend.cancel();
    CommonDialog dialog(backend);
    dialog.FileName = QStringLiteral("/old/choice.gif");
    QVERIFY(!dialog.CancelError);
    QCOMPARE(dialog.showOpen(nullptr), std::optional<QString>());
    QCOMPARE(dialog.FileName, QString());
    // The preset name was offered to the user.
    QCOMPARE(log.fileDialogs().front().fileName, QStringLiteral("/old/choice.gif"));

    // An exhausted script cancels too.
    dialog.FileName = QStringLiteral("x");
    // Nothing is left in the script, so this save cancels too and clears FileName.
    dialog.showSave(nullptr);
    QCOMPARE(dialog.FileName, QString());
}

void TestCommonDialog::cancelWithCancelErrorReturnsNothing()
{
    // The dialog reports a cancel the same way whatever the window's note
    // says; the window turns it into its error (tests/window).
    PlatformLog log;
    FakeFileDialogBackend backend(log);
    // No script at all, so every show cancels.
    CommonDialog dialog(backend);
    dialog.CancelError = true;
    dialog.FileName = QStringLiteral("/old/choice.gif");
    for (bool save : {false, true}) {
        // With CancelError on, both kinds of show still return an empty optional and clear
        // FileName, and the flag itself stays set.
        QCOMPARE(save ? dialog.showSave(nullptr) : dialog.showOpen(nullptr),
                 std::optional<QString>());
        QCOMPARE(dialog.FileName, QString());
    }
    QVERIFY(dialog.CancelError);
}

void TestCommonDialog::cancelErrorOnDoesNotAffectChoice()
{
    PlatformLog log;
    FakeFileDialogBackend backend(log);
    backend.choose(QStringLiteral("/x/y.wav"));
    CommonDialog dialog(backend);
    // CancelError does not change a choice: FileName and FileTitle are still set from the chosen
    // path.
    dialog.CancelError = true;
    dialog.showOpen(nullptr);
    QCOMPARE(dialog.FileName, QStringLiteral("/x/y.wav"));
    QCOMPARE(dialog.FileTitle, QStringLiteral("y.wav"));
}

// A GUI-less main runs on a QCoreApplication; no real dialog is ever shown.
QTEST_GUILESS_MAIN(TestCommonDialog)
#include "tst_common_dialog.moc"
