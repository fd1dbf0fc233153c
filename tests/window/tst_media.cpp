// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing the animation, sound and button files in the main window, the
// size total and the enabled states of the settings boxes, on the platform
// fakes. The window runs offscreen at 96 dpi: 15 twips per pixel.
#include <QtTest>

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

#include "gesture/errors.h"
#include "media-resources/resources.h"
#include "tests/support/control_ids.h"
#include "tests/support/fixtures.h"
#include "tests/window/window_harness.h"

using namespace mimecraft;
using mimecraft::testing::control;
using mimecraft::testing::makeGif;
using mimecraft::testing::makeWav;
using mimecraft::testing::writeFile;
using Kind = mimecraft::PlatformEvent::Kind;

namespace {

// Expected text of the notice the frame width box gives when it refuses a value; frameWidthGate
// pairs it with the title "Animation Frame Width" instead of the default.
const char *const RangeText = "Minimum value is 1, Maximum value is 255.";
// Expected text of the warning for a chosen WAV larger than 63000 bytes; soundWarning shows that
// exactly 63000 bytes passes without it.
const char *const WavWarning = "Your WAV may not work if it is over 63000 bytes.";
// Expected text of the warning for a chosen animation larger than 63000 bytes; like the WAV
// warning, it appears only from 63001 bytes up.
const char *const AnimationWarning = "Your animation may not work if it is over 63000 bytes.";

// Builds the expected information box that the window's notices are compared against. The title
// defaults to AppTitle so the size warnings need only their text, while callers such as the range
// notice pass their own title.
Message infoBox(const char *text, const char *title = AppTitle)
{
    Message m;
    m.text = text;
    m.title = title;
    m.icon = MsgIcon::Information;
    return m;
}

using Harness = mimecraft::testing::WindowHarness;
// Height of the generated strips and of the strip view's picture, taken from the harness so the
// fixtures and the checks agree on it.
constexpr int StripHeight = Harness::StripHeight;

// Everything the media commands may touch, to prove that nothing did.
QStringList state(const Harness &h)
{
    const MainWindow &form = h.form;
    QStringList s;
    // Each line edit adds name=text, then + or - for enabled, then its back colour name, so a
    // change of colour alone also makes the snapshot differ.
    for (const QLineEdit *box : form.findChildren<QLineEdit *>())
        s << box->objectName() + QLatin1Char('=') + box->text()
                 + QLatin1Char(box->isEnabled() ? '+' : '-') + MainWindow::backColor(box).name();
    for (const QCheckBox *box : form.findChildren<QCheckBox *>())
        s << box->objectName() + QLatin1Char('=') + QString::number(box->isChecked())
                 + QLatin1Char(box->isEnabled() ? '+' : '-');
    // Labels carry the three file sizes and the total, so a stray recount shows up here.
    for (const QLabel *label : form.findChildren<QLabel *>())
        s << label->objectName() + QLatin1Char('=') + label->text();
    // The picture views, slider and button face are not covered by the type loops above, so their
    // visible state is added by id: whether the strip has a picture, the frame view's size, the
    // slider's range and page step, and whether the face icon is empty.
    s << QStringLiteral("Picture1=%1").arg(h.control<PictureBox>(ids::StripView)->hasPicture());
    s << QStringLiteral("Picture2=%1x%2")
             .arg(h.control<PictureBox>(ids::FrameView)->width())
             .arg(h.control<PictureBox>(ids::FrameView)->height());
    const QScrollBar *slider = h.control<QScrollBar>(ids::FrameSlider);
    s << QStringLiteral("HScroll1=%1..%2/%3")
             .arg(slider->minimum())
             .arg(slider->maximum())
             .arg(slider->pageStep());
    s << QStringLiteral("Command6=%1")
             .arg(h.control<QToolButton>(ids::ButtonFace)->icon().isNull());
    return s;
}

// Expected error report for an error number, built through the same errorReportMessage and
// errorDescription calls the window can use, so a test names only the number.
Message errorBox(int number)
{
    return errorReportMessage(number, errorDescription(number));
}

// The sound expected after a file error report: the SoundFileError resource of type SOUND, with an
// empty second field and true as the third, compared whole against the logged sound.
PlayedSound fileErrorSound()
{
    return PlayedSound{loadResource(SoundFileError, QStringLiteral("SOUND")), QString(), true};
}

} // namespace

// Registers Kind with Qt's metatype system so QFETCH can carry a QList<Kind> column in
// animationSizeNotice_data.
Q_DECLARE_METATYPE(mimecraft::PlatformEvent::Kind)

class TestMediaWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void frameWidthGate_data();
    void frameWidthGate();
    void stripFitsFrameWidth_data();
    void stripFitsFrameWidth();
    void animationErrors_data();
    void animationErrors();
    void animationSizeNotice_data();
    void animationSizeNotice();
    void cancelChangesNothing_data();
    void cancelChangesNothing();
    void soundWarning_data();
    void soundWarning();
    void soundErrorTurnsSettingsOff();
    void buttonFace();
    void buttonErrors();

    void sizeTotals();
    void soundTypedByHand();
    void tagLineLimit();
    void loopEnabling();
    void transEnabling();
    void soundEnabling();
};

void TestMediaWindow::initTestCase()
{
    // Twips in the expectations below are for 96 dpi.
    Harness h;
    // Every twip figure in the data tables assumes 15 twips per pixel, so the run stops here if
    // the offscreen screen reports another density.
    QCOMPARE(h.form.twipsPerPixel(), 15.0);
    // fileErrorSound compares whole resources, so this makes sure the loaded sound is more than 44
    // bytes long rather than empty or truncated.
    QVERIFY(loadResource(SoundFileError, QStringLiteral("SOUND")).size() > 44);
}

void TestMediaWindow::frameWidthGate_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");

    // Values below 1 or above 255, fractions below 1 and non-numeric text are refused. "12abc" is
    // read by its leading 12 and "254.9" lies inside 1 to 255, so both of those open the dialog.
    QTest::newRow("empty") << "" << false;
    QTest::newRow("0") << "0" << false;
    QTest::newRow("0.5") << "0.5" << false;
    QTest::newRow("256") << "256" << false;
    QTest::newRow("abc") << "abc" << false;
    QTest::newRow("1") << "1" << true;
    QTest::newRow("255") << "255" << true;
    QTest::newRow("12abc reads 12") << "12abc" << true;
    QTest::newRow("254.9") << "254.9" << true;
}

// The frame width is checked when the animation button is clicked. A refused value gives a single
// notice and no dialog; an accepted one gives a single dialog, which the fake cancels.
void TestMediaWindow::frameWidthGate()
{
    QFETCH(QString, text);
    QFETCH(bool, accepted);

    Harness h;
    h.form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&h.form));
    // Focus starts on the tag line so that a refusal can be seen moving it to the frame width box.
    control<QLineEdit>(h.form, ids::TagLine)->setFocus();
    control<QLineEdit>(h.form, ids::FrameWidth)->setText(text);
    // The fake dialog is set to cancel, so an accepted width leaves the dialog request as the only
    // logged event.
    h.fake.fileDialogs.cancel();
    control<QPushButton>(h.form, ids::AnimationFile)->click();

    const auto &events = h.fake.log.events();
    // Exactly one event either way: a refusal never goes on to open the dialog.
    QCOMPARE(events.size(), std::size_t(1));
    if (accepted) {
        QCOMPARE(events[0].kind, Kind::FileDialog);
        const FileDialogRequest &r = events[0].request;
        QCOMPARE(r.kind, FileDialogRequest::Kind::Open);
        QCOMPARE(r.title, QStringLiteral(" Select Animation GIF file"));
        // The GIF filter first, as always; the clips a strip is made from second.
        QCOMPARE(r.nameFilter, QStringLiteral("Gif Files (*.gif);;Animations and clips (*.gif "
                                              "*.png *.apng *.webp *.mp4 *.m4v *.mov *.webm "
                                              "*.mkv *.avi)"));
        // The open dialog requires an existing file and asks nothing about overwriting.
        QVERIFY(r.mustExist);
        QVERIFY(!r.confirmOverwrite);
        // The window's own dialog Filter keeps description|patterns| pairs with semicolons between
        // the patterns, while the request passed to the platform uses Qt's ;; form with spaces.
        QCOMPARE(h.form.fileDialog().Filter,
                 QStringLiteral("Gif Files (*.gif)|*.gif|Animations and clips (*.gif *.png *.apng "
                                "*.webp *.mp4 *.m4v *.mov *.webm *.mkv *.avi)|*.gif;*.png;*.apng;"
                                "*.webp;*.mp4;*.m4v;*.mov;*.webm;*.mkv;*.avi|"));
        // Flags is compared as the raw value the window sets, the same for all three file buttons.
        QCOMPARE(h.form.fileDialog().Flags, 4096);
        // An accepted width reaches the animation dialog, which turns CancelError on, and the
        // cancel leaves the typed width in the box as it was.
        QVERIFY(h.form.fileDialog().CancelError);
        QCOMPARE(control<QLineEdit>(h.form, ids::FrameWidth)->text(), text);
    } else {
        QCOMPARE(events[0].kind, Kind::Message);
        QCOMPARE(events[0].message, infoBox(RangeText, "Animation Frame Width"));
        // A refused value is wiped from the box and focus returns to it. The dialog was never
        // opened, so CancelError is still false.
        QCOMPARE(control<QLineEdit>(h.form, ids::FrameWidth)->text(), QString());
        QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(h.form, ids::FrameWidth));
        QVERIFY(!h.form.fileDialog().CancelError);
    }
}

void TestMediaWindow::stripFitsFrameWidth_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("stripFrameWidth");
    QTest::addColumn<QString>("typedWidth");
    QTest::addColumn<int>("frameViewPixels");
    QTest::addColumn<int>("largeChange");
    QTest::addColumn<int>("maximum");

    // The page step is the typed width times 15 twips, and the maximum is the strip width in twips
    // less one page. For example, 10 x 40 px = 6000 twips, and 6000 - 600 = 5400; 55 x 40 px =
    // 33000 twips, and 33000 - 600 = 32400.
    QTest::newRow("10 frames of 40") << 10 << 40 << "40" << 40 << 600 << 5400;
    QTest::newRow("frame width 12") << 10 << 40 << "12" << 12 << 180 << 0;
    QTest::newRow("55 frames of 40") << 55 << 40 << "40" << 40 << 600 << 32400;
    // A typed 254.9 gives a 255-pixel frame view, and 254.9 x 15 = 3823.5 becomes a page step of
    // 3824.
    QTest::newRow("typed with a fraction") << 4 << 255 << "254.9" << 255 << 3824 << 11470;
    // A 30-pixel strip is 450 twips, less than the 600-twip page, and the row expects a maximum of
    // 0.
    QTest::newRow("strip narrower than a frame") << 1 << 30 << "40" << 40 << 600 << 0;
}

void TestMediaWindow::stripFitsFrameWidth()
{
    QFETCH(int, frames);
    QFETCH(int, stripFrameWidth);
    QFETCH(QString, typedWidth);
    QFETCH(int, frameViewPixels);
    QFETCH(int, largeChange);
    QFETCH(int, maximum);

    Harness h;
    // The slider is moved to 7 before loading so the last check can show that the position
    // survives the new range.
    control<QScrollBar>(h.form, ids::FrameSlider)->setValue(7);
    // The first argument is the strip's whole width in pixels, as the picture size check below
    // confirms; the second is the width of one frame.
    const QString file = h.strip(frames * stripFrameWidth, stripFrameWidth);
    h.chooseAnimation(file, typedWidth);

    // A valid strip logs only its dialog: no notice and no error sound.
    QCOMPARE(h.fake.log.kinds(), QList<Kind>{Kind::FileDialog});
    QCOMPARE(control<QLineEdit>(h.form, ids::AnimationPath)->text(), file);
    QCOMPARE(control<QLabel>(h.form, ids::AnimationSize)->text(),
             QString::number(QFileInfo(file).size()));
    // The total is the file size plus 48, the base with an empty tag line and no other files.
    QCOMPARE(control<QLabel>(h.form, ids::SizeTotal)->text(),
             QStringLiteral("Total  %1").arg(QFileInfo(file).size() + 48));
    // The dialog's FileName is empty again once the choice has been taken.
    QCOMPARE(h.form.fileDialog().FileName, QString());

    // The strip view shows the picture at its natural size.
    QCOMPARE(control<PictureBox>(h.form, ids::StripView)->picture().size(),
             QSize(frames * stripFrameWidth, StripHeight));
    QCOMPARE(control<PictureBox>(h.form, ids::StripView)->innerWidth(), frames * stripFrameWidth);
    // The frame view shows one whole frame and is as high as the strip view.
    QCOMPARE(control<PictureBox>(h.form, ids::FrameView)->innerWidth(), frameViewPixels);
    QCOMPARE(control<PictureBox>(h.form, ids::FrameView)->height(),
             control<PictureBox>(h.form, ids::StripView)->height());
    QCOMPARE(control<QScrollBar>(h.form, ids::FrameSlider)->minimum(), 0);
    QCOMPARE(control<QScrollBar>(h.form, ids::FrameSlider)->singleStep(), 1);
    QCOMPARE(control<QScrollBar>(h.form, ids::FrameSlider)->pageStep(), largeChange);
    QCOMPARE(control<QScrollBar>(h.form, ids::FrameSlider)->maximum(), maximum);
    // The position is left where it was (as far as the new range allows).
    QCOMPARE(control<QScrollBar>(h.form, ids::FrameSlider)->value(), std::min(7, maximum));
}

void TestMediaWindow::animationErrors_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("errorNumber");

    // 56 x 40 px is 33600 twips, and less the 600-twip page that leaves 33000 for the maximum,
    // which the window reports as an overflow; 55 frames (32400) still fits.
    QTest::newRow("56 frames of 40 overflow the slider") << "overflow" << int(ErrOverflow);
    QTest::newRow("a text file named .gif") << "text" << int(ErrBadPicture);
    QTest::newRow("a cut-off GIF") << "truncated" << int(ErrBadPicture);
}

void TestMediaWindow::animationErrors()
{
    QFETCH(QString, kind);
    QFETCH(int, errorNumber);

    Harness h;
    // The tag "hi" makes the base 52, so the final total shows that only the animation was
    // dropped.
    control<QLineEdit>(h.form, ids::TagLine)->setText(QStringLiteral("hi"));
    QString file;
    if (kind == QLatin1String("overflow")) {
        file = h.strip(56 * 40, 40);
    } else {
        // Both bad files share the .gif name so only their contents differ from a good strip.
        file = h.path(QStringLiteral("bad.gif"));
        QByteArray bytes = kind == QLatin1String("text") ? QByteArray("just some words\n")
                                                         : makeGif(400, StripHeight).left(100);
        writeFile(file, bytes);
    }

    // At the report the name and size are still shown.
    QString textAtReport;
    // onShow runs while the report is up, so it captures the name box at that moment rather than
    // after the cleanup.
    h.fake.messages.onShow = [&](const Message &) {
        textAtReport = control<QLineEdit>(h.form, ids::AnimationPath)->text();
    };
    h.chooseAnimation(file);

    // The order is fixed: the dialog, then the error report, then the file-error sound.
    QCOMPARE(h.fake.log.kinds(), (QList<Kind>{Kind::FileDialog, Kind::Message, Kind::Sound}));
    QCOMPARE(h.fake.log.messages().at(0), errorBox(errorNumber));
    QCOMPARE(h.fake.log.sounds().at(0), fileErrorSound());
    QCOMPARE(textAtReport, file);
    // After the report the name and size are both cleared.
    QCOMPARE(control<QLineEdit>(h.form, ids::AnimationPath)->text(), QString());
    QCOMPARE(control<QLabel>(h.form, ids::AnimationSize)->text(), QString());
    // 48 + 2 x 2 for the tag "hi" = 52, with no animation size counted.
    QCOMPARE(control<QLabel>(h.form, ids::SizeTotal)->text(), QStringLiteral("Total  52"));

    // For the overflow, the picture, frame view width and page step were set before the maximum
    // failed, so they remain. Unreadable GIFs never load a picture.
    if (kind == QLatin1String("overflow")) {
        // What was done before the overflow stays done.
        QCOMPARE(control<PictureBox>(h.form, ids::StripView)->picture().width(), 56 * 40);
        QCOMPARE(control<PictureBox>(h.form, ids::FrameView)->innerWidth(), 40);
        QCOMPARE(control<QScrollBar>(h.form, ids::FrameSlider)->pageStep(), 600);
    } else {
        QVERIFY(!control<PictureBox>(h.form, ids::StripView)->hasPicture());
    }
}

void TestMediaWindow::animationSizeNotice_data()
{
    QTest::addColumn<int>("frames");
    QTest::addColumn<int>("fileBytes");
    QTest::addColumn<QList<Kind>>("kinds");

    // The threshold is strict: 63000 bytes passes silently, and 63001 adds the size warning after
    // the dialog.
    QTest::newRow("63000 bytes") << 10 << 63000 << QList<Kind>{Kind::FileDialog};
    QTest::newRow("63001 bytes") << 10 << 63001 << QList<Kind>{Kind::FileDialog, Kind::Message};
    // A strip that can't be taken gets its error report only.
    QTest::newRow("63001 bytes, too wide")
        << 56 << 63001 << QList<Kind>{Kind::FileDialog, Kind::Message, Kind::Sound};
}

void TestMediaWindow::animationSizeNotice()
{
    QFETCH(int, frames);
    QFETCH(int, fileBytes);
    QFETCH(QList<Kind>, kinds);

    Harness h;
    // The third argument makes the strip file that many bytes long, as the 63001 shown in
    // AnimationSize confirms.
    const QString file = h.strip(frames * 40, 40, fileBytes);
    QString totalAtNotice;
    h.fake.messages.onShow = [&](const Message &) {
        totalAtNotice = control<QLabel>(h.form, ids::SizeTotal)->text();
    };
    h.chooseAnimation(file);

    QCOMPARE(h.fake.log.kinds(), kinds);
    // Two events mean the size warning was given; three mean the overflow report replaced it.
    if (kinds.size() == 2) {
        // The warning comes after the total was set: 63001 + 48 = 63049 was already displayed when
        // the box appeared.
        QCOMPARE(h.fake.log.messages().at(0), infoBox(AnimationWarning));
        // Shown once the size and the total are displayed; the animation stays.
        QCOMPARE(totalAtNotice, QStringLiteral("Total  63049"));
        QCOMPARE(control<QLineEdit>(h.form, ids::AnimationPath)->text(), file);
        QCOMPARE(control<QLabel>(h.form, ids::AnimationSize)->text(), QStringLiteral("63001"));
    } else if (kinds.size() == 3) {
        QCOMPARE(h.fake.log.messages().at(0), errorBox(ErrOverflow));
    }
}

void TestMediaWindow::cancelChangesNothing_data()
{
    QTest::addColumn<bool>("afterAnimation");
    QTest::newRow("first dialog of the session") << false;
    QTest::newRow("after an animation was chosen") << true;
}

void TestMediaWindow::cancelChangesNothing()
{
    QFETCH(bool, afterAnimation);

    Harness h;
    // A valid width of 40 makes the animation button open its dialog instead of the range notice.
    control<QLineEdit>(h.form, ids::FrameWidth)->setText(QStringLiteral("40"));
    if (afterAnimation) {
        h.chooseAnimation(h.strip(10 * 40, 40));
        // Choosing an animation has already switched CancelError on for every later dialog.
        QVERIFY(h.form.fileDialog().CancelError);
    }
    // The snapshot is taken first, and the log is cleared so that only the three dialogs below are
    // counted.
    const QStringList before = state(h);
    h.fake.log.clear();

    // Until the animation dialog has closed a cancel comes back as an empty
    // name (the sound and button dialogs don't change that); afterwards as
    // error 32755. Either way nothing changes.
    for (QPushButton *command : {control<QPushButton>(h.form, ids::SoundFile),
                                 control<QPushButton>(h.form, ids::ButtonFile),
                                 control<QPushButton>(h.form, ids::AnimationFile)}) {
        // Each pass queues one cancel on the fake and then clicks the button, so every click ends
        // in a cancelled dialog.
        h.fake.fileDialogs.cancel();
        command->click();
        QCOMPARE(h.form.fileDialog().FileName, QString());
        // The animation button comes last. In the first-session row the sound and button dialogs
        // still see CancelError false, and it turns true only once the animation dialog has run.
        QCOMPARE(h.form.fileDialog().CancelError,
                 afterAnimation || command == control<QPushButton>(h.form, ids::AnimationFile));
    }
    QCOMPARE(h.fake.log.kinds(),
             (QList<Kind>{Kind::FileDialog, Kind::FileDialog, Kind::FileDialog}));
    // None of the cancels changed any box, label, picture, slider or button face.
    QCOMPARE(state(h), before);
}

void TestMediaWindow::soundWarning_data()
{
    QTest::addColumn<int>("fileBytes");
    QTest::addColumn<bool>("warns");
    // The same 63000-byte threshold as for animations, strictly greater to warn.
    QTest::newRow("63000 bytes") << 63000 << false;
    QTest::newRow("63001 bytes") << 63001 << true;
}

void TestMediaWindow::soundWarning()
{
    QFETCH(int, fileBytes);
    QFETCH(bool, warns);

    Harness h;
    // h.sound writes a WAV of exactly fileBytes bytes, which the SoundSize check below confirms.
    const QString file = h.sound(fileBytes);
    QString totalAtWarning = QStringLiteral("<none>");
    h.fake.messages.onShow = [&](const Message &) {
        totalAtWarning = control<QLabel>(h.form, ids::SizeTotal)->text();
    };
    h.chooseSound(file);

    const FileDialogRequest r = h.fake.log.fileDialogs().at(0);
    QCOMPARE(r.title, QStringLiteral(" Select WAV file"));
    QCOMPARE(r.nameFilter, QStringLiteral("Sound Files (*.wav)"));
    QVERIFY(r.mustExist);
    QCOMPARE(h.form.fileDialog().Filter, QStringLiteral("Sound Files (*.wav)|*.wav|"));
    QCOMPARE(h.form.fileDialog().Flags, 4096);
    // Only the animation dialog turns on the cancel error.
    QVERIFY(!h.form.fileDialog().CancelError);

    if (warns) {
        QCOMPARE(h.fake.log.kinds(), (QList<Kind>{Kind::FileDialog, Kind::Message}));
        // The warning comes before any total is written, and nothing had set the label yet, so it
        // was still empty.
        QCOMPARE(h.fake.log.messages().at(0), infoBox(WavWarning));
        // The warning comes before the total.
        QCOMPARE(totalAtWarning, QString());
    } else {
        QCOMPARE(h.fake.log.kinds(), QList<Kind>{Kind::FileDialog});
    }
    QCOMPARE(control<QLineEdit>(h.form, ids::SoundPath)->text(), file);
    QCOMPARE(control<QLabel>(h.form, ids::SoundSize)->text(), QString::number(fileBytes));
    // 48 base plus the 4 that a named sound adds: fileBytes + 52.
    QCOMPARE(control<QLabel>(h.form, ids::SizeTotal)->text(),
             QStringLiteral("Total  %1").arg(fileBytes + 52));
    QCOMPARE(h.form.fileDialog().FileName, QString());
}

void TestMediaWindow::soundErrorTurnsSettingsOff()
{
    Harness h;
    // The dialog hands back a file that is gone by the time it is measured.
    h.chooseSound(h.path(QStringLiteral("gone.wav")));

    QCOMPARE(h.fake.log.kinds(), (QList<Kind>{Kind::FileDialog, Kind::Message, Kind::Sound}));
    // The file error carries the operating system's own description.
    Message report = h.fake.log.messages().at(0);
    // The description for error 53 comes from the operating system, so only the prefix is checked.
    // The text is then replaced with the expected one so the title and icon are still compared
    // whole.
    QVERIFY(QByteArray::fromStdString(report.text)
                .startsWith("Error number: 53\r\nError description: "));
    report.text = errorBox(ErrFileNotFound).text;
    QCOMPARE(report, errorBox(ErrFileNotFound));
    QCOMPARE(h.fake.log.sounds().at(0), fileErrorSound());
    QCOMPARE(control<QLineEdit>(h.form, ids::SoundPath)->text(), QString());
    QCOMPARE(control<QLabel>(h.form, ids::SoundSize)->text(), QString());
    // The sound is no longer named, so the total falls back to the 48 base.
    QCOMPARE(control<QLabel>(h.form, ids::SizeTotal)->text(), QStringLiteral("Total  48"));
    // Losing the sound disables its start frame box and paints it in the button face colour, and
    // "one time only" goes off as well.
    QVERIFY(!control<QLineEdit>(h.form, ids::SoundFrame)->isEnabled());
    QCOMPARE(MainWindow::backColor(control<QLineEdit>(h.form, ids::SoundFrame)),
             h.form.buttonFaceColor());
    QVERIFY(!control<QCheckBox>(h.form, ids::OneTimeOnly)->isEnabled());
}

void TestMediaWindow::buttonFace()
{
    Harness h;
    // h.button writes a 20 x 20 GIF in vertical stripes, which the pixel checks below rely on.
    const QString file = h.button();
    h.chooseButton(file);

    QCOMPARE(h.fake.log.kinds(), QList<Kind>{Kind::FileDialog});
    const FileDialogRequest r = h.fake.log.fileDialogs().at(0);
    QCOMPARE(r.title, QStringLiteral(" Select Button GIF file"));
    QCOMPARE(r.nameFilter, QStringLiteral("Gif Files 20x20 (*.gif)"));
    QVERIFY(r.mustExist);
    QCOMPARE(h.form.fileDialog().Filter, QStringLiteral("Gif Files 20x20 (*.gif)|*.gif|"));
    QCOMPARE(h.form.fileDialog().Flags, 4096);
    QVERIFY(!h.form.fileDialog().CancelError);
    QCOMPARE(h.form.fileDialog().FileName, QString());
    QCOMPARE(control<QLineEdit>(h.form, ids::ButtonPath)->text(), file);
    QCOMPARE(control<QLabel>(h.form, ids::ButtonSize)->text(),
             QString::number(QFileInfo(file).size()));
    // The button file is counted like the animation, its size plus the 48 base.
    QCOMPARE(control<QLabel>(h.form, ids::SizeTotal)->text(),
             QStringLiteral("Total  %1").arg(QFileInfo(file).size() + 48));

    // The face shows the button's pixels (stripes of 5: black, then red).
    const QImage face =
        control<QToolButton>(h.form, ids::ButtonFace)->icon().pixmap(QSize(20, 20)).toImage();
    // The icon is rendered at 20 x 20. x = 1 lies in the first 5-pixel stripe and x = 6 in the
    // second.
    QCOMPARE(face.size(), QSize(20, 20));
    QCOMPARE(face.pixel(1, 0), qRgb(0, 0, 0));
    QCOMPARE(face.pixel(6, 0), qRgb(255, 0, 0));
}

void TestMediaWindow::buttonErrors()
{
    Harness h;
    const QString file = h.path(QStringLiteral("button.gif"));
    // A GIF89a signature followed by text, so the file looks like a GIF but can't be read as one.
    writeFile(file, QByteArray("GIF89a but nothing more"));
    h.chooseButton(file);

    QCOMPARE(h.fake.log.kinds(), (QList<Kind>{Kind::FileDialog, Kind::Message, Kind::Sound}));
    // A bad button gets the same bad-picture report and file-error sound as a bad animation.
    QCOMPARE(h.fake.log.messages().at(0), errorBox(ErrBadPicture));
    QCOMPARE(h.fake.log.sounds().at(0), fileErrorSound());
    QCOMPARE(control<QLineEdit>(h.form, ids::ButtonPath)->text(), QString());
    QCOMPARE(control<QLabel>(h.form, ids::ButtonSize)->text(), QString());
    QCOMPARE(control<QLabel>(h.form, ids::SizeTotal)->text(), QStringLiteral("Total  48"));
    // The face icon stays empty and the total returns to 48.
    QVERIFY(control<QToolButton>(h.form, ids::ButtonFace)->icon().isNull());
}

void TestMediaWindow::sizeTotals()
{
    Harness h;
    QLabel *total = control<QLabel>(h.form, ids::SizeTotal);
    // The total label is blank until the first change recomputes it.
    QCOMPARE(total->text(), QString());

    control<QLineEdit>(h.form, ids::TagLine)->setText(QStringLiteral("abc"));
    // Each tag character counts 2 bytes: "abc" gives 48 + 6 = 54, and clearing the tag leaves the
    // 48 base.
    QCOMPARE(total->text(), QStringLiteral("Total  54"));
    control<QLineEdit>(h.form, ids::TagLine)->clear();
    QCOMPARE(total->text(), QStringLiteral("Total  48"));

    // Files of 1000, 2000 and 300 bytes and a tag line of ten characters.
    const QString button = h.path(QStringLiteral("button300.gif"));
    // The GIF is padded with zero bytes to 300, so the size shown is the file's length, padding
    // included.
    writeFile(button, makeGif(20, 20, 5).leftJustified(300, '\0'));
    h.chooseAnimation(h.strip(10 * 40, 40, 1000));
    h.chooseSound(h.sound(2000));
    h.chooseButton(button);
    control<QLineEdit>(h.form, ids::TagLine)->setText(QStringLiteral("0123456789"));
    QCOMPARE(control<QLabel>(h.form, ids::AnimationSize)->text(), QStringLiteral("1000"));
    QCOMPARE(control<QLabel>(h.form, ids::SoundSize)->text(), QStringLiteral("2000"));
    QCOMPARE(control<QLabel>(h.form, ids::ButtonSize)->text(), QStringLiteral("300"));
    // 1000 + 2000 + 300 + 48 + 10 x 2 + 4 for the named sound = 3372.
    QCOMPARE(total->text(), QStringLiteral("Total  3372"));

    control<QLineEdit>(h.form, ids::SoundPath)->clear();
    QCOMPARE(control<QLabel>(h.form, ids::SoundSize)->text(), QString());
    // Clearing the sound name removes both its 2000 bytes and its 4: 3372 - 2004 = 1368.
    QCOMPARE(total->text(), QStringLiteral("Total  1368"));

    // Emptying a name box drops its size from the total; a name edited by
    // hand keeps the size shown.
    control<QLineEdit>(h.form, ids::AnimationPath)->setText(QStringLiteral("a.gif"));
    // Editing the name by hand leaves the earlier measured size in place.
    QCOMPARE(control<QLabel>(h.form, ids::AnimationSize)->text(), QStringLiteral("1000"));
    control<QLineEdit>(h.form, ids::AnimationPath)->clear();
    QCOMPARE(control<QLabel>(h.form, ids::AnimationSize)->text(), QString());
    // 1368 - 1000 = 368 once the animation name is empty.
    QCOMPARE(total->text(), QStringLiteral("Total  368"));
    control<QLineEdit>(h.form, ids::ButtonPath)->setText(QStringLiteral("b.gif"));
    QCOMPARE(control<QLabel>(h.form, ids::ButtonSize)->text(), QStringLiteral("300"));
    control<QLineEdit>(h.form, ids::ButtonPath)->clear();
    QCOMPARE(control<QLabel>(h.form, ids::ButtonSize)->text(), QString());
    // 368 - 300 = 68, the base plus the 10-character tag.
    QCOMPARE(total->text(), QStringLiteral("Total  68"));
}

void TestMediaWindow::soundTypedByHand()
{
    Harness h;
    control<QLineEdit>(h.form, ids::TagLine)->setText(QStringLiteral("hi"));
    // 48 + 2 x 2 for "hi".
    QCOMPARE(control<QLabel>(h.form, ids::SizeTotal)->text(), QStringLiteral("Total  52"));

    // A name typed without the dialog enables the sound settings, but nothing is measured and the
    // total is not recomputed yet.
    QTest::keyClicks(control<QLineEdit>(h.form, ids::SoundPath), QStringLiteral("typed.wav"));
    QVERIFY(control<QLineEdit>(h.form, ids::SoundFrame)->isEnabled());
    QCOMPARE(MainWindow::backColor(control<QLineEdit>(h.form, ids::SoundFrame)), MainWindow::White);
    QVERIFY(control<QCheckBox>(h.form, ids::OneTimeOnly)->isEnabled());
    QCOMPARE(control<QLabel>(h.form, ids::SoundSize)->text(), QString());
    QCOMPARE(control<QLabel>(h.form, ids::SizeTotal)->text(), QStringLiteral("Total  52"));

    // The next change elsewhere counts the named sound.
    QTest::keyClicks(control<QLineEdit>(h.form, ids::ButtonPath), QStringLiteral("b"));
    // Typing into the button box triggers a recount that adds the sound's 4: 52 + 4 = 56. The
    // typed button name has no size.
    QCOMPARE(control<QLabel>(h.form, ids::SizeTotal)->text(), QStringLiteral("Total  56"));
    // Hand-typed names never open dialogs or show messages.
    QVERIFY(h.fake.log.events().empty());
}

void TestMediaWindow::tagLineLimit()
{
    Harness h;
    // The notice sets only its text; every other field of Message keeps its default for the
    // comparison.
    const Message full{"Maximum characters allowed is 140."};

    // Setting 138 characters at once gives no notice, and neither does the 139th keystroke.
    control<QLineEdit>(h.form, ids::TagLine)->setText(QString(138, QLatin1Char('x')));
    QTest::keyClick(control<QLineEdit>(h.form, ids::TagLine), Qt::Key_Y); // the 139th
    QVERIFY(h.fake.log.events().empty());

    // The total is shown before the notice.
    QString totalAtNotice;
    h.fake.messages.onShow = [&](const Message &) {
        totalAtNotice = control<QLabel>(h.form, ids::SizeTotal)->text();
    };
    // The notice comes at exactly 140 characters, after the total of 48 + 140 x 2 = 328 is shown.
    QTest::keyClick(control<QLineEdit>(h.form, ids::TagLine), Qt::Key_Z); // the 140th
    QCOMPARE(h.fake.log.messages(), std::vector<Message>{full});
    QCOMPARE(totalAtNotice, QStringLiteral("Total  328"));

    QTest::keyClick(control<QLineEdit>(h.form, ids::TagLine), Qt::Key_W); // a 141st is refused
    // The 141st key is refused, the tag stays at 140 and no second notice appears.
    QCOMPARE(control<QLineEdit>(h.form, ids::TagLine)->text().size(), 140);
    QCOMPARE(h.fake.log.messages().size(), std::size_t(1));

    // A pasted tag line of exactly 140 characters: one notice.
    control<QLineEdit>(h.form, ids::TagLine)->clear();
    h.fake.log.clear();
    // Text set in one step that reaches 140 characters gives the notice once as well.
    control<QLineEdit>(h.form, ids::TagLine)->setText(QString(140, QLatin1Char('p')));
    QCOMPARE(h.fake.log.messages(), std::vector<Message>{full});
}

void TestMediaWindow::loopEnabling()
{
    Harness h;
    const QColor face = h.form.buttonFaceColor();
    // The three colours must differ so that each box's state can be told from its colour alone.
    QVERIFY(face != MainWindow::LightGrey && face != MainWindow::White);
    // LoopTo starts out light grey.
    QCOMPARE(MainWindow::backColor(control<QLineEdit>(h.form, ids::LoopTo)), MainWindow::LightGrey);

    control<QLineEdit>(h.form, ids::LoopTo)->setText(QStringLiteral("3"));
    control<QCheckBox>(h.form, ids::Loop)->click();
    QVERIFY(control<QLineEdit>(h.form, ids::LoopTo)->isEnabled());
    QCOMPARE(MainWindow::backColor(control<QLineEdit>(h.form, ids::LoopTo)), MainWindow::White);
    // With no sound named, turning the loop on leaves "one time only" off.
    QVERIFY(!control<QCheckBox>(h.form, ids::OneTimeOnly)->isEnabled()); // no sound named

    control<QCheckBox>(h.form, ids::Loop)->click();
    QVERIFY(!control<QLineEdit>(h.form, ids::LoopTo)->isEnabled());
    QCOMPARE(MainWindow::backColor(control<QLineEdit>(h.form, ids::LoopTo)), face);
    // Turning the loop off disables the box and greys it to the face colour but keeps its text.
    QCOMPARE(control<QLineEdit>(h.form, ids::LoopTo)->text(), QStringLiteral("3"));
    // The sound's start frame box goes off with the loop.
    QVERIFY(!control<QLineEdit>(h.form, ids::SoundFrame)->isEnabled());
    QCOMPARE(MainWindow::backColor(control<QLineEdit>(h.form, ids::SoundFrame)), face);

    // With a sound named, the loop also turns "one time only" on.
    control<QLineEdit>(h.form, ids::SoundPath)->setText(QStringLiteral("s.wav"));
    // The name was set directly, so the loop click alone decides whether "one time only" is
    // enabled.
    control<QCheckBox>(h.form, ids::Loop)->click();
    QVERIFY(control<QCheckBox>(h.form, ids::OneTimeOnly)->isEnabled());
    control<QCheckBox>(h.form, ids::Loop)->click();
    QVERIFY(!control<QCheckBox>(h.form, ids::OneTimeOnly)->isEnabled());
}

void TestMediaWindow::transEnabling()
{
    Harness h;
    // The three colour boxes are checked together; all start disabled in light grey.
    const QList<QLineEdit *> boxes{control<QLineEdit>(h.form, ids::Red),
                                   control<QLineEdit>(h.form, ids::Green),
                                   control<QLineEdit>(h.form, ids::Blue)};
    for (QLineEdit *box : boxes) {
        QVERIFY(!box->isEnabled());
        QCOMPARE(MainWindow::backColor(box), MainWindow::LightGrey);
    }

    control<QCheckBox>(h.form, ids::Transparent)->click();
    // The boxes get 20, 30 and 40; value is reset so the later loop expects the same numbers.
    int value = 10;
    for (QLineEdit *box : boxes) {
        QVERIFY(box->isEnabled());
        QCOMPARE(MainWindow::backColor(box), MainWindow::White);
        box->setText(QString::number(value += 10));
    }

    control<QCheckBox>(h.form, ids::Transparent)->click();
    value = 10;
    for (QLineEdit *box : boxes) {
        QVERIFY(!box->isEnabled());
        QCOMPARE(MainWindow::backColor(box), h.form.buttonFaceColor());
        // Unticking disables the boxes and paints them the face colour, but their values are kept.
        QCOMPARE(box->text(), QString::number(value += 10));
    }
}

void TestMediaWindow::soundEnabling()
{
    Harness h;
    const QString file = h.sound(1000);
    // At start the start frame box is enabled in light grey.
    QVERIFY(control<QLineEdit>(h.form, ids::SoundFrame)->isEnabled());
    QCOMPARE(MainWindow::backColor(control<QLineEdit>(h.form, ids::SoundFrame)),
             MainWindow::LightGrey);
    // "One time only" starts disabled while the start frame box is enabled.
    QVERIFY(!control<QCheckBox>(h.form, ids::OneTimeOnly)->isEnabled());

    // Choosing a sound with the loop clear still turns "one time only" on.
    h.chooseSound(file);
    // A chosen sound enables the start frame box in white.
    QVERIFY(control<QLineEdit>(h.form, ids::SoundFrame)->isEnabled());
    QCOMPARE(MainWindow::backColor(control<QLineEdit>(h.form, ids::SoundFrame)), MainWindow::White);
    QVERIFY(control<QCheckBox>(h.form, ids::OneTimeOnly)->isEnabled());

    // Loop on and off: the start frame box goes off although the sound stays.
    control<QCheckBox>(h.form, ids::Loop)->click();
    control<QCheckBox>(h.form, ids::Loop)->click();
    // Turning the loop off disables the start frame box and "one time only" even though the sound
    // name stays.
    QVERIFY(!control<QLineEdit>(h.form, ids::SoundFrame)->isEnabled());
    QVERIFY(!control<QCheckBox>(h.form, ids::OneTimeOnly)->isEnabled());
    QCOMPARE(control<QLineEdit>(h.form, ids::SoundPath)->text(), file);

    // Choosing the same sound again turns the start frame box back on;
    // "one time only" waits for the loop.
    h.chooseSound(file);
    // Choosing again re-enables the start frame box, but "one time only" stays off while the loop
    // is clear.
    QVERIFY(control<QLineEdit>(h.form, ids::SoundFrame)->isEnabled());
    QCOMPARE(MainWindow::backColor(control<QLineEdit>(h.form, ids::SoundFrame)), MainWindow::White);
    QVERIFY(!control<QCheckBox>(h.form, ids::OneTimeOnly)->isEnabled());
    control<QCheckBox>(h.form, ids::Loop)->click();
    // With the loop on, choosing the sound again enables "one time only".
    h.chooseSound(file);
    QVERIFY(control<QCheckBox>(h.form, ids::OneTimeOnly)->isEnabled());

    // Removing the sound turns them off.
    control<QLineEdit>(h.form, ids::SoundPath)->clear();
    // Clearing the name disables both settings and paints the start frame box the face colour.
    QVERIFY(!control<QLineEdit>(h.form, ids::SoundFrame)->isEnabled());
    QCOMPARE(MainWindow::backColor(control<QLineEdit>(h.form, ids::SoundFrame)),
             h.form.buttonFaceColor());
    QVERIFY(!control<QCheckBox>(h.form, ids::OneTimeOnly)->isEnabled());
}

// QTEST_MAIN creates the QApplication and runs each private slot in turn. The moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMediaWindow)
#include "tst_media.moc"
