// SPDX-License-Identifier: GPL-3.0-or-later
// Opening, saving and taking apart gestures in the real main window, on the
// platform fakes: round trips through Save as, Open (menu, command line, a
// dropped file) and the piece exports, the failure paths, the dialogs'
// settings, the caption, and two running copies with their own pieces.
#include <QtTest>

#include <QAction>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QWindow>

#include <sys/stat.h>

#include "app/about_box.h"
#include "gesture/errors.h"
#include "gesture/gesture_file.h"
#include "media-resources/resources.h"
#include "tests/support/control_ids.h"
#include "tests/support/fixtures.h"
#include "tests/window/window_harness.h"

using namespace mimecraft;
using Harness = mimecraft::testing::WindowHarness;
using mimecraft::testing::readFile;
using mimecraft::testing::writeFile;
using Kind = mimecraft::PlatformEvent::Kind;

namespace {

QString imageDigest(const QImage &image)
{
    if (image.isNull())
        return QStringLiteral("none");
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    return QString::fromLatin1(
        QCryptographicHash::hash(
            QByteArray(reinterpret_cast<const char *>(argb.constBits()), argb.sizeInBytes()),
            QCryptographicHash::Md5)
            .toHex());
}

// Everything a person sees of the form: the boxes (the three name boxes
// only when asked: an opened gesture names its temporary files), the check
// boxes, the labels, the button face, the strip and the slider.
QStringList formState(const MainWindow &form, bool withNames = true)
{
    QStringList s;
    const QStringList names = {QString::fromLatin1(ids::AnimationPath),
                               QString::fromLatin1(ids::SoundPath),
                               QString::fromLatin1(ids::ButtonPath)};
    for (const QLineEdit *box : form.findChildren<QLineEdit *>()) {
        const bool name = names.contains(box->objectName());
        s << box->objectName() + QLatin1Char('=')
                 + (name && !withNames ? QStringLiteral("<name>") : box->text())
                 + QLatin1Char(box->isEnabled() ? '+' : '-') + MainWindow::backColor(box).name();
    }
    for (const QCheckBox *box : form.findChildren<QCheckBox *>())
        s << box->objectName() + QLatin1Char('=') + QString::number(box->isChecked())
                 + QLatin1Char(box->isEnabled() ? '+' : '-');
    for (const QLabel *label : form.findChildren<QLabel *>())
        s << label->objectName() + QLatin1Char('=') + label->text();
    const auto *strip = form.findChild<PictureBox *>(QString::fromLatin1(ids::StripView));
    const auto *frame = form.findChild<PictureBox *>(QString::fromLatin1(ids::FrameView));
    const auto *slider = form.findChild<QScrollBar *>(QString::fromLatin1(ids::FrameSlider));
    const auto *face = form.findChild<QToolButton *>(QString::fromLatin1(ids::ButtonFace));
    s << QStringLiteral("Picture1=") + imageDigest(strip->picture().toImage());
    s << QStringLiteral("Picture2=%1x%2").arg(frame->width()).arg(frame->height());
    s << QStringLiteral("HScroll1=%1..%2/%3")
             .arg(slider->minimum())
             .arg(slider->maximum())
             .arg(slider->pageStep());
    s << QStringLiteral("Command6=") + imageDigest(face->icon().pixmap(20, 20).toImage());
    return s;
}

void trigger(const MainWindow &form, const char *id)
{
    auto *action = form.findChild<QAction *>(QLatin1String(id));
    QVERIFY2(action, id);
    action->trigger();
}

QString caption(const MainWindow &form)
{
    // The title as the desktop shows it (Qt's placeholder rules applied).
    return form.windowHandle() ? form.windowHandle()->title() : form.windowTitle();
}

Message box(const char *text, MsgIcon icon)
{
    Message m;
    m.text = text;
    m.icon = icon;
    return m;
}

Message errorBox(int number)
{
    return errorReportMessage(number, errorDescription(number));
}

// The media files a gesture is made from.
struct Inputs {
    QString animation, sound, button;
};

// Fills the form as a person would: every box, every option on.
Inputs fillForm(Harness &h)
{
    Inputs in{h.strip(200, 40), h.sound(2044), h.button()};
    h.chooseAnimation(in.animation, QStringLiteral("40"));
    h.chooseSound(in.sound);
    h.chooseButton(in.button);
    h.control<QLineEdit>(ids::TagLine)->setText(QStringLiteral("Wave [*] & smile"));
    h.control<QCheckBox>(ids::Transparent)->setChecked(true);
    h.control<QLineEdit>(ids::Red)->setText(QStringLiteral("10"));
    h.control<QLineEdit>(ids::Green)->setText(QStringLiteral("20"));
    h.control<QLineEdit>(ids::Blue)->setText(QStringLiteral("30"));
    h.control<QCheckBox>(ids::Loop)->setChecked(true);
    h.control<QLineEdit>(ids::LoopTo)->setText(QStringLiteral("1"));
    h.control<QCheckBox>(ids::Reverse)->setChecked(true);
    h.control<QLineEdit>(ids::SoundFrame)->setText(QStringLiteral("2"));
    h.control<QCheckBox>(ids::OneTimeOnly)->setChecked(true);
    return in;
}

void saveAs(Harness &h, const QString &path)
{
    h.fake.fileDialogs.choose(path);
    trigger(h.form, ids::SaveAsItem);
}

void openFromMenu(Harness &h, const QString &path)
{
    h.fake.fileDialogs.choose(path);
    trigger(h.form, ids::OpenItem);
}

// A file dragged onto a control and dropped there, as the desktop does it;
// true when the control took both the drag and the drop.
bool dropOn(QWidget *control, const QMimeData &data)
{
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control, &drop);
    return enter.isAccepted() && drop.isAccepted();
}

QString lastMessage(const Harness &h)
{
    const QStringList texts = h.fake.log.messageTexts();
    return texts.isEmpty() ? QString() : texts.last();
}

} // namespace

class TestOpenSaveWindow : public QObject {
    Q_OBJECT

private slots:
    void roundTripThroughTheWindow();
    void roundTripFromTheCommandLine();
    void openFailures_data();
    void openFailures();
    void cancels_data();
    void cancels();
    void dialogsStartInRememberedFolders();
    void saveChecks();
    void saveAsKeepsNewNameWhenBuildStops();
    void pieceExportChecks_data();
    void pieceExportChecks();
    void secondExportStartsWithFirstName();
    void captionShowsAnyPath_data();
    void captionShowsAnyPath();
    void droppedGestureOpens();
    void droppedNonGestureOpensOnceTheDropIsOver();
    void relativeNameSurvivesAboutAndIsSavedInPlace();
    void everyPathIsTakenWhole_data();
    void everyPathIsTakenWhole();
    void saveRefusesWhatIsNotAFile_data();
    void saveRefusesWhatIsNotAFile();
    void twoCopiesKeepTheirOwnPieces();
};

void TestOpenSaveWindow::roundTripThroughTheWindow()
{
    Harness a;
    const Inputs in = fillForm(a);
    const QString first = a.path(QStringLiteral("first.vpa"));
    saveAs(a, first);
    QCOMPARE(lastMessage(a), first + QStringLiteral(" has been created."));
    QCOMPARE(caption(a.form), QStringLiteral("Mimecraft - ") + first);
    const QStringList before = formState(a.form, false);

    // A fresh window opens it: everything as it was built.
    Harness b;
    openFromMenu(b, first);
    QCOMPARE(b.fake.log.messages().size(), std::size_t(0));
    QCOMPARE(formState(b.form, false), before);
    const QString pieces = b.fake.folder.piecesPath();
    QCOMPARE(b.control<QLineEdit>(ids::AnimationPath)->text(),
             pieces + QStringLiteral("/ANGifTemp.gif"));
    QCOMPARE(b.control<QLineEdit>(ids::SoundPath)->text(), pieces + QStringLiteral("/WAVTemp.wav"));
    QCOMPARE(b.control<QLineEdit>(ids::ButtonPath)->text(),
             pieces + QStringLiteral("/ButtonTemp.gif"));
    QCOMPARE(caption(b.form), QStringLiteral("Mimecraft - ") + first);
    QCOMPARE(b.form.fileDialog().FileName, QString());

    // Saved under another name: the very same bytes.
    const QString second = b.path(QStringLiteral("second.vpa"));
    saveAs(b, second);
    QCOMPARE(lastMessage(b), second + QStringLiteral(" has been created."));
    QCOMPARE(readFile(second), readFile(first));

    // The pieces come back byte for byte.
    const struct {
        const char *action;
        QString input;
        const char *name;
    } exports[] = {{ids::SaveAnimationItem, in.animation, "anim-out.gif"},
                   {ids::SaveButtonItem, in.button, "button-out.gif"},
                   {ids::SaveSoundItem, in.sound, "sound-out.wav"}};
    for (const auto &e : exports) {
        b.fake.fileDialogs.choose(b.path(QLatin1String(e.name)));
        trigger(b.form, e.action);
        QCOMPARE(readFile(b.path(QLatin1String(e.name))), readFile(e.input));
    }
}

void TestOpenSaveWindow::roundTripFromTheCommandLine()
{
    Harness a;
    fillForm(a);
    const QString first = a.path(QStringLiteral("first.vpa"));
    saveAs(a, first);
    const QStringList before = formState(a.form, false);

    Harness b(false);
    b.form.load(first);
    QVERIFY(b.fake.log.fileDialogs().empty());
    QVERIFY(b.fake.log.messages().empty());
    QVERIFY(b.fake.settings.values.isEmpty()); // the open folder is only kept from the dialog
    QCOMPARE(formState(b.form, false), before);
    QCOMPARE(caption(b.form), QStringLiteral("Mimecraft - ") + first);

    // Saved back into the same file by Save: the same bytes again.
    const QByteArray built = readFile(first);
    b.fake.messages.answer(MsgResult::Yes); // replace it
    trigger(b.form, ids::SaveItem);
    QCOMPARE(lastMessage(b), first + QStringLiteral(" has been created."));
    QCOMPARE(readFile(first), built);
    const QString second = b.path(QStringLiteral("second.vpa"));
    saveAs(b, second);
    QCOMPARE(readFile(second), built);
}

void TestOpenSaveWindow::openFailures_data()
{
    QTest::addColumn<QString>("file");         // how the opened file is made
    QTest::addColumn<QStringList>("messages"); // the texts shown, in order
    QTest::addColumn<bool>("formUnchanged");
    QTest::addColumn<bool>("captionNamesFile");
    QTest::addColumn<bool>("errorSoundFirst"); // sound 19, waited for, before the message

    QTest::newRow("missing file") << "missing" << QStringList{"File not found or does not exist."}
                                  << true << true << false;
    QTest::newRow("not a gesture")
        << "not a gesture" << QStringList{"Not a gesture file."} << true << false << false;
    QTest::newRow("cut short in the fixed fields")
        << "cut short" << QStringList{QString::fromStdString(errorBox(5).text)} << true << false
        << false;
    QTest::newRow("flags 0x20") << "flags 0x20"
                                << QStringList{"if you get this message please report it."} << false
                                << true << false;
    QTest::newRow("invalid button GIF")
        << "bad button"
        << QStringList{"The VPA file contains an invalid or empty GIF. \r\nIf this file is in "
                       "your default VP gesture directory, \r\nit may cause VP not to run."}
        << false << false << true;
}

void TestOpenSaveWindow::openFailures()
{
    QFETCH(QString, file);
    QFETCH(QStringList, messages);
    QFETCH(bool, formUnchanged);
    QFETCH(bool, captionNamesFile);
    QFETCH(bool, errorSoundFirst);

    // A window with a gesture open, whose pieces are in the program folder.
    Harness h;
    fillForm(h);
    const QString good = h.path(QStringLiteral("good.vpa"));
    saveAs(h, good);
    openFromMenu(h, good);
    const QString pieces = h.fake.folder.piecesPath();
    const QByteArray soundPiece = readFile(pieces + QStringLiteral("/WAVTemp.wav"));
    // The loop option turned off by hand: an open that doesn't set the
    // options leaves it off.
    h.control<QCheckBox>(ids::Loop)->setChecked(false);
    const QStringList before = formState(h.form);
    h.fake.log.clear();

    const QByteArray goodBytes = readFile(good);
    const QString bad = h.path(QStringLiteral("bad.vpa"));
    const int n = 16; // the tag line's length
    if (file == QLatin1String("not a gesture")) {
        writeFile(bad, QByteArray("VPAG0200") + goodBytes.mid(8));
    } else if (file == QLatin1String("cut short")) {
        writeFile(bad, goodBytes.left(40));
    } else if (file == QLatin1String("flags 0x20")) {
        QByteArray b = goodBytes;
        b[12 + n] = char(0x20 | FlagSound.bit);
        b[9] = 'X'; // another tag line, so that the fields visibly change
        writeFile(bad, b);
    } else if (file == QLatin1String("bad button")) {
        GestureFile g = *parseGesture(Bytes(goodBytes.begin(), goodBytes.end()));
        g.buttonGif = Bytes{'G', 'I', 'F', '8', '9', 'a', 20, 0, 20, 0};
        const Bytes image = serializeGesture(g);
        writeFile(
            bad, QByteArray(reinterpret_cast<const char *>(image.data()), qsizetype(image.size())));
    }
    openFromMenu(h, bad);

    QCOMPARE(h.fake.log.messageTexts(), messages);
    const std::vector<PlayedSound> sounds = h.fake.log.sounds();
    if (errorSoundFirst) {
        QCOMPARE(sounds.size(), std::size_t(1));
        QCOMPARE(sounds[0].wav, loadResource(SoundFileError, QStringLiteral("SOUND")));
        QVERIFY(sounds[0].wait);
        QCOMPARE(h.fake.log.kinds(), (QList<Kind>{Kind::FileDialog, Kind::Sound, Kind::Message}));
    } else {
        QVERIFY(sounds.empty());
    }
    if (formUnchanged)
        QCOMPARE(formState(h.form), before);
    QCOMPARE(caption(h.form), QStringLiteral("Mimecraft - ") + (captionNamesFile ? bad : good));

    if (file == QLatin1String("flags 0x20")) {
        // The options keep their states, no sound is taken out.
        QVERIFY(!h.control<QCheckBox>(ids::Loop)->isChecked());
        QVERIFY(h.control<QCheckBox>(ids::Reverse)->isChecked());
        QCOMPARE(h.control<QLineEdit>(ids::SoundPath)->text(), QString());
        QCOMPARE(readFile(pieces + QStringLiteral("/WAVTemp.wav")), soundPiece);
        QCOMPARE(h.control<QLineEdit>(ids::TagLine)->text().left(1), QStringLiteral("X"));
    }
    if (file == QLatin1String("bad button")) {
        // The pieces were written, and the boxes already name them.
        QCOMPARE(readFile(pieces + QStringLiteral("/ButtonTemp.gif")),
                 QByteArray("GIF89a\x14\x00\x14\x00", 10));
        QCOMPARE(h.control<QLineEdit>(ids::AnimationPath)->text(),
                 pieces + QStringLiteral("/ANGifTemp.gif"));
        QCOMPARE(h.control<QLineEdit>(ids::ButtonPath)->text(),
                 pieces + QStringLiteral("/ButtonTemp.gif"));
        QCOMPARE(h.control<QLabel>(ids::ButtonSize)->text(), QStringLiteral("10"));
    }
}

void TestOpenSaveWindow::cancels_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("cancelError"); // whether a dialog already turned it on
    QTest::addColumn<QString>("captionAfter");

    QTest::newRow("open, first dialog") << ids::OpenItem << false << "Mimecraft - ";
    QTest::newRow("open, later") << ids::OpenItem << true << "Mimecraft";
    QTest::newRow("save as, first dialog") << ids::SaveAsItem << false << "Mimecraft - /g/old.vpa";
    QTest::newRow("save as, later") << ids::SaveAsItem << true << "Mimecraft";
    QTest::newRow("export, first dialog")
        << ids::SaveButtonItem << false << "Mimecraft - /g/old.vpa";
    QTest::newRow("export, later") << ids::SaveButtonItem << true << "Mimecraft - /g/old.vpa";
}

void TestOpenSaveWindow::cancels()
{
    QFETCH(QString, command);
    QFETCH(bool, cancelError);
    QFETCH(QString, captionAfter);

    Harness h;
    h.chooseButton(h.button());
    h.control<QLineEdit>(ids::TagLine)->setText(QStringLiteral("hi"));
    h.control<QLineEdit>(ids::FrameWidth)->setText(QStringLiteral("40"));
    h.form.setGestureFile("/g/old.vpa");
    h.form.fileDialog().CancelError = cancelError;
    h.form.fileDialog().FileName = QStringLiteral("/g/typed.vpa");
    h.fake.log.clear();

    h.fake.fileDialogs.cancel();
    trigger(h.form, command.toLatin1().constData());
    QCOMPARE(caption(h.form), captionAfter);
    QCOMPARE(h.fake.log.kinds(), QList<Kind>{Kind::FileDialog});
    // Once a dialog has closed, every later cancel is reported as an error.
    QVERIFY(h.form.fileDialog().CancelError);
    QVERIFY(h.fake.settings.values.isEmpty());
}

void TestOpenSaveWindow::dialogsStartInRememberedFolders()
{
    Harness h;
    const QString program = h.fake.folder.path();
    FileDialogRequest open;
    open.kind = FileDialogRequest::Kind::Open;
    open.title = QStringLiteral("Open");
    open.nameFilter = QStringLiteral("VP Gesture File (*.vpa)");
    open.initialFolder = program;
    open.confirmOverwrite = true;

    // A name typed for a missing file: the folder is remembered anyway.
    QDir(h.dir.path()).mkdir(QStringLiteral("gestures"));
    const QString missing = h.path(QStringLiteral("gestures/new.vpa"));
    openFromMenu(h, missing);
    QCOMPARE(h.fake.log.fileDialogs().back(), open);
    QCOMPARE(h.fake.settings.value(setting::DirsSection, setting::OpenFolderKey, QString()),
             h.path(QStringLiteral("gestures")));
    QCOMPARE(caption(h.form), QStringLiteral("Mimecraft - ") + missing);

    h.fake.fileDialogs.cancel();
    trigger(h.form, ids::OpenItem);
    open.initialFolder = h.path(QStringLiteral("gestures"));
    QCOMPARE(h.fake.log.fileDialogs().back(), open);

    // Save as keeps a folder of its own.
    h.control<QLineEdit>(ids::TagLine)->setText(QStringLiteral("hi"));
    h.control<QLineEdit>(ids::FrameWidth)->setText(QStringLiteral("40"));
    saveAs(h, QStringLiteral("/new.vpa")); // a file in the root folder
    FileDialogRequest save;
    save.kind = FileDialogRequest::Kind::Save;
    save.title = QStringLiteral("Save as");
    save.nameFilter = QStringLiteral("VP Gesture File (*.vpa)");
    save.initialFolder = program;
    save.confirmOverwrite = true;
    QCOMPARE(h.fake.log.fileDialogs().back(), save);
    QCOMPARE(h.fake.settings.value(setting::DirsSection, setting::SaveAsFolderKey, QString()),
             QStringLiteral("/"));
    h.fake.fileDialogs.cancel();
    trigger(h.form, ids::SaveAsItem);
    save.initialFolder = QStringLiteral("/");
    save.fileName = QStringLiteral("/new.vpa"); // the name the dialog last held
    QCOMPARE(h.fake.log.fileDialogs().back(), save);
}

void TestOpenSaveWindow::saveChecks()
{
    Harness h;
    // No gesture file yet: nothing is built.
    trigger(h.form, ids::SaveItem);
    QCOMPARE(h.fake.log.messages(),
             std::vector<Message>{box("No filename choosen.", MsgIcon::Information)});

    // Save as wants the tag line, then the frame width, before any dialog.
    h.fake.log.clear();
    trigger(h.form, ids::SaveAsItem);
    QCOMPARE(h.fake.log.messages(),
             std::vector<Message>{box("You must enter a tag line first.", MsgIcon::Information)});
    QCOMPARE(h.form.focusWidget(), h.control<QLineEdit>(ids::TagLine));
    h.control<QLineEdit>(ids::TagLine)->setText(QStringLiteral("hi"));
    h.fake.log.clear();
    trigger(h.form, ids::SaveAsItem);
    QCOMPARE(h.fake.log.messages(),
             std::vector<Message>{box("the Animation Frame Width must be between 1 and 255 pixels.",
                                      MsgIcon::Information)});
    QCOMPARE(h.form.focusWidget(), h.control<QLineEdit>(ids::FrameWidth));
    QVERIFY(h.fake.log.fileDialogs().empty());

    // With a gesture file, Save builds into it.
    fillForm(h);
    const QString target = h.path(QStringLiteral("saved - copy.vpa"));
    h.form.setGestureFile(target.toStdString());
    h.fake.log.clear();
    trigger(h.form, ids::SaveItem);
    QCOMPARE(lastMessage(h), target + QStringLiteral(" has been created."));
    QVERIFY(QFileInfo::exists(target));
    QVERIFY(h.fake.log.fileDialogs().empty());
}

void TestOpenSaveWindow::saveAsKeepsNewNameWhenBuildStops()
{
    Harness h;
    h.control<QLineEdit>(ids::TagLine)->setText(QStringLiteral("hi"));
    h.control<QLineEdit>(ids::FrameWidth)->setText(QStringLiteral("300"));
    QDir(h.dir.path()).mkdir(QStringLiteral("out"));
    const QString target = h.path(QStringLiteral("out/new.vpa"));
    saveAs(h, target);
    QCOMPARE(lastMessage(h), QStringLiteral("Animation File not found or invalid."));
    QCOMPARE(caption(h.form), QStringLiteral("Mimecraft - ") + target);
    QCOMPARE(h.fake.settings.value(setting::DirsSection, setting::SaveAsFolderKey, QString()),
             h.path(QStringLiteral("out")));
    QVERIFY(!QFileInfo::exists(target));
}

void TestOpenSaveWindow::pieceExportChecks_data()
{
    QTest::addColumn<QString>("soundBox");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("information");
    QTest::newRow("nothing named") << ""
                                   << "Nothing to save." << true;
    QTest::newRow("missing file") << "/no/such/sound.wav"
                                  << "/no/such/sound.wav is not a valid file." << false;
}

void TestOpenSaveWindow::pieceExportChecks()
{
    QFETCH(QString, soundBox);
    QFETCH(QString, message);
    QFETCH(bool, information);
    Harness h;
    h.control<QLineEdit>(ids::SoundPath)->setText(soundBox);
    h.fake.log.clear();
    trigger(h.form, ids::SaveSoundItem);
    Message m;
    m.text = message.toStdString();
    m.icon = information ? MsgIcon::Information : MsgIcon::None;
    QCOMPARE(h.fake.log.messages(), std::vector<Message>{m});
    QVERIFY(h.fake.log.fileDialogs().empty());
}

void TestOpenSaveWindow::secondExportStartsWithFirstName()
{
    Harness h;
    const QString button = h.button();
    h.chooseButton(button);
    h.fake.log.clear();
    const QString first = h.path(QStringLiteral("first.gif"));
    h.fake.fileDialogs.choose(first);
    trigger(h.form, ids::SaveButtonItem);
    h.fake.fileDialogs.choose(h.path(QStringLiteral("second.gif")));
    trigger(h.form, ids::SaveButtonItem);

    const auto asked = h.fake.log.fileDialogs();
    QCOMPARE(asked.size(), std::size_t(2));
    QCOMPARE(asked[0].title, QStringLiteral("Save Button as"));
    QCOMPARE(asked[0].nameFilter, QStringLiteral("VP Button File (*.gif)"));
    QCOMPARE(asked[0].kind, FileDialogRequest::Kind::Save);
    QVERIFY(asked[0].confirmOverwrite);
    QCOMPARE(asked[1].fileName, first);
    QCOMPARE(readFile(first), readFile(button));
    QCOMPARE(readFile(h.path(QStringLiteral("second.gif"))), readFile(button));
}

void TestOpenSaveWindow::captionShowsAnyPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("placeholder") << "/g/a[*]b.vpa";
    QTest::newRow("two placeholders") << "/g/[*][*].vpa";
    QTest::newRow("three") << "/[*][*][*]";
    QTest::newRow("nested brackets") << "/g/[[*]*].vpa";
    QTest::newRow("ampersand and dash") << "/g/a & b - c.vpa";
    QTest::newRow("non-ASCII") << "/g/zoë ✓.vpa";
}

void TestOpenSaveWindow::captionShowsAnyPath()
{
    QFETCH(QString, path);
    Harness h;
    // The file doesn't exist: the caption names it all the same.
    h.form.openGesture(path);
    QCOMPARE(caption(h.form), QStringLiteral("Mimecraft - ") + path);
    QCOMPARE(h.form.draft().gestureFile, std::optional<std::string>(path.toStdString()));
}

void TestOpenSaveWindow::droppedGestureOpens()
{
    Harness a;
    fillForm(a);
    const QString file = a.path(QStringLiteral("dropped.vpa"));
    saveAs(a, file);
    const QStringList built = formState(a.form, false);

    // A test is running when the file is dropped on the tag line box: the
    // test ends, the gesture opens and the box doesn't take the name as text.
    Harness h;
    fillForm(h);
    h.control<QLineEdit>(ids::TagLine)->setText(QStringLiteral("other"));
    h.clickTest();
    QCOMPARE(h.control<QPushButton>(ids::Test)->text(), QStringLiteral("Done"));
    h.fake.log.clear();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    data.setText(file);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(h.control<QLineEdit>(ids::TagLine), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(h.control<QLineEdit>(ids::TagLine), &drop);
    QVERIFY(drop.isAccepted());
    QCoreApplication::processEvents(); // the file opens once the drop is over
    QCOMPARE(h.control<QPushButton>(ids::Test)->text(), QStringLiteral("Test !"));
    QVERIFY(h.fake.log.fileDialogs().empty());
    QCOMPARE(caption(h.form), QStringLiteral("Mimecraft - ") + file);
    QCOMPARE(h.control<QLineEdit>(ids::TagLine)->text(), QStringLiteral("Wave [*] & smile"));
    QCOMPARE(formState(h.form, false), built);

    // Something else than a gesture file is left to the box.
    QMimeData other;
    other.setUrls({QUrl::fromLocalFile(a.path(QStringLiteral("picture.gif")))});
    QDragEnterEvent otherEnter(QPoint(5, 5), Qt::CopyAction, &other, Qt::LeftButton,
                               Qt::NoModifier);
    QApplication::sendEvent(&h.form, &otherEnter);
    QVERIFY(!otherEnter.isAccepted());
    QCOMPARE(caption(h.form), QStringLiteral("Mimecraft - ") + file);
}

void TestOpenSaveWindow::droppedNonGestureOpensOnceTheDropIsOver()
{
    // A drop is answered before anything is shown: the box that says the
    // file is no gesture comes once the drop's event is over, so the drag
    // source isn't left waiting for the user.
    Harness h;
    const QString file = h.path(QStringLiteral("notes.vpa"));
    QVERIFY(writeFile(file, "just some notes"));
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(file)});
    QVERIFY(dropOn(&h.form, data));
    QVERIFY(h.fake.log.events().empty());
    QCoreApplication::processEvents();
    QCOMPARE(h.fake.log.messageTexts(), QStringList{"Not a gesture file."});
}

// The current folder a relative name is read against, for the time a test
// changes it.
class CurrentFolder {
public:
    explicit CurrentFolder(const QString &folder)
        : before_(QDir::currentPath())
    {
        QDir::setCurrent(folder);
    }
    ~CurrentFolder() { QDir::setCurrent(before_); }

private:
    QString before_;
};

void TestOpenSaveWindow::relativeNameSurvivesAboutAndIsSavedInPlace()
{
    // The user's gesture, named relative to the folder the program starts in.
    Harness a;
    fillForm(a);
    const QString mine = a.path(QStringLiteral("rel.vpa"));
    saveAs(a, mine);
    const QByteArray before = readFile(mine);

    Harness h(false);
    {
        const CurrentFolder started(a.dir.path());
        h.form.load(QStringLiteral("rel.vpa"));
        QCOMPARE(caption(h.form), QStringLiteral("Mimecraft - ") + mine);

        // The About box moves the current folder to the program folder.
        trigger(h.form, ids::AboutItem);
        QVERIFY(h.form.aboutBox());
        QCOMPARE(QDir::current(), QDir(h.fake.folder.path()));
        h.form.aboutBox()->close();

        // Save rewrites the user's file, asking first; none is made in the
        // program folder.
        h.control<QLineEdit>(ids::TagLine)->setText(QStringLiteral("changed"));
        h.fake.log.clear();
        h.fake.messages.answer(MsgResult::Yes);
        trigger(h.form, ids::SaveItem);
    }
    QCOMPARE(h.fake.log.messageTexts(),
             (QStringList{mine + QStringLiteral(" Already exists, Overwrite ?"),
                          mine + QStringLiteral(" has been created.")}));
    QVERIFY(readFile(mine) != before);
    QVERIFY(readFile(mine).contains("changed"));
    QVERIFY(!QFile::exists(h.fake.folder.path() + QStringLiteral("/rel.vpa")));
}

void TestOpenSaveWindow::everyPathIsTakenWhole_data()
{
    // How the relative name "taken.EXT" reaches the window, and the file of
    // the form that then names it.
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("name");
    QTest::newRow("Open dialog") << ids::OpenItem << "taken.vpa";
    QTest::newRow("dropped") << "drop"
                             << "taken.vpa";
    QTest::newRow("Save as dialog") << ids::SaveAsItem << "taken.vpa";
    QTest::newRow("animation dialog") << ids::AnimationFile << "taken.gif";
    QTest::newRow("sound dialog") << ids::SoundFile << "taken.wav";
    QTest::newRow("button dialog") << ids::ButtonFile << "taken.gif";
    QTest::newRow("animation typed") << ids::AnimationPath << "taken.gif";
    QTest::newRow("sound typed") << ids::SoundPath << "taken.wav";
    QTest::newRow("button typed") << ids::ButtonPath << "taken.gif";
}

void TestOpenSaveWindow::everyPathIsTakenWhole()
{
    QFETCH(QString, way);
    QFETCH(QString, name);
    Harness h;
    // The media files are there; the gesture files are not, so that the
    // caption names them all the same.
    const QString whole = h.path(name);
    if (!name.endsWith(QLatin1String(".vpa")))
        QVERIFY(writeFile(whole, name.endsWith(QLatin1String(".wav")) ? testing::makeWav(100)
                                                                      : testing::makeGif(20, 20)));
    h.control<QLineEdit>(ids::FrameWidth)->setText(QStringLiteral("20"));
    h.control<QLineEdit>(ids::TagLine)->setText(QStringLiteral("Taken")); // Save as asks for it
    const QByteArray id = way.toLatin1();
    {
        const CurrentFolder taking(h.dir.path());
        if (way == QLatin1String("drop")) {
            // A relative file URL, as a drag source may send one.
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(name)});
            QVERIFY(dropOn(&h.form, data));
        } else if (way.startsWith(QLatin1String("mnu"))) {
            h.fake.fileDialogs.choose(name);
            trigger(h.form, id.constData());
        } else if (way.startsWith(QLatin1String("Command"))) {
            h.fake.fileDialogs.choose(name);
            h.control<QPushButton>(id.constData())->click();
        } else {
            h.control<QLineEdit>(id.constData())->setText(name);
        }
    }
    // Anything that happens later (here the queued open of a drop) runs in
    // another current folder.
    QCoreApplication::processEvents();
    const GestureDraft &draft = h.form.draft();
    const std::string taken =
        way.startsWith(QLatin1String("mnu")) || way == QLatin1String("drop")
            ? draft.gestureFile.value_or("")
        : way == QLatin1String(ids::AnimationFile) || way == QLatin1String(ids::AnimationPath)
            ? draft.animation.path
        : way == QLatin1String(ids::SoundFile) || way == QLatin1String(ids::SoundPath)
            ? draft.sound.path
            : draft.button.path;
    QCOMPARE(QString::fromStdString(taken), whole);
}

void TestOpenSaveWindow::saveRefusesWhatIsNotAFile_data()
{
    QTest::addColumn<bool>("throughLink");
    QTest::newRow("pipe") << false;
    QTest::newRow("link to a pipe") << true;
}

void TestOpenSaveWindow::saveRefusesWhatIsNotAFile()
{
    QFETCH(bool, throughLink);
    Harness h;
    fillForm(h);
    const QString pipe = h.path(QStringLiteral("pipe.vpa"));
    QVERIFY(::mkfifo(QFile::encodeName(pipe).constData(), 0600) == 0);
    const QString named = throughLink ? h.path(QStringLiteral("link.vpa")) : pipe;
    if (throughLink)
        QVERIFY(QFile::link(pipe, named));

    // Opened, it isn't a file; Save then refuses to put a file in its place
    // before asking anything.
    h.form.openGesture(named);
    QCOMPARE(h.fake.log.messageTexts(), QStringList{"File not found or does not exist."});
    h.fake.log.clear();
    trigger(h.form, ids::SaveItem);
    QCOMPARE(h.fake.log.messageTexts(), QStringList{QString::fromStdString(errorBox(75).text)});
    QCOMPARE(h.fake.messages.pendingAnswers(), 0);
    struct stat entry {};
    QVERIFY(::lstat(QFile::encodeName(pipe).constData(), &entry) == 0);
    QVERIFY(S_ISFIFO(entry.st_mode));
    if (throughLink)
        QVERIFY(QFileInfo(named).isSymLink());
}

void TestOpenSaveWindow::twoCopiesKeepTheirOwnPieces()
{
    // Two gestures with different pieces.
    Harness maker;
    fillForm(maker);
    const QString first = maker.path(QStringLiteral("first.vpa"));
    saveAs(maker, first);
    const QString otherButton = maker.path(QStringLiteral("other-button.gif"));
    QVERIFY(writeFile(otherButton, testing::makeGif(20, 20, 4)));
    maker.chooseButton(otherButton);
    maker.control<QLineEdit>(ids::TagLine)->setText(QStringLiteral("second"));
    const QString second = maker.path(QStringLiteral("second.vpa"));
    saveAs(maker, second);
    QVERIFY(readFile(first) != readFile(second));

    // Two windows over one program folder, as two running copies would be.
    Harness one;
    auto otherCopy = std::make_unique<FakePlatform>(one.fake.folder.path());
    FakePlatform &otherFake = *otherCopy;
    auto two = std::make_unique<MainWindow>(otherFake.platform());
    openFromMenu(one, first);
    otherFake.fileDialogs.choose(second);
    trigger(*two, ids::OpenItem);

    const QString onePieces = one.fake.folder.piecesPath();
    const QString twoPieces = otherFake.folder.piecesPath();
    QCOMPARE(onePieces, one.fake.folder.path());
    QVERIFY(twoPieces != onePieces);
    QCOMPARE(two->findChild<QLineEdit *>(QString::fromLatin1(ids::ButtonPath))->text(),
             twoPieces + QStringLiteral("/ButtonTemp.gif"));

    // Each saves what it opened.
    const QString oneOut = one.path(QStringLiteral("one-out.vpa"));
    saveAs(one, oneOut);
    QCOMPARE(readFile(oneOut), readFile(first));
    const QString twoOut = one.path(QStringLiteral("two-out.vpa"));
    otherFake.fileDialogs.choose(twoOut);
    trigger(*two, ids::SaveAsItem);
    QCOMPARE(readFile(twoOut), readFile(second));

    // The second copy's folder goes when it ends; the first keeps its pieces.
    two.reset();
    otherCopy.reset();
    QVERIFY(!QFileInfo::exists(twoPieces));
    QVERIFY(QFileInfo::exists(onePieces + QStringLiteral("/ButtonTemp.gif")));
}

QTEST_MAIN(TestOpenSaveWindow)
#include "tst_open_save.moc"
