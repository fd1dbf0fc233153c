// SPDX-License-Identifier: GPL-3.0-or-later
// The main window on the scripted platform: its initial state, loading, the
// picture menus, the Make command through every check, the tag line box and
// the exit question.
#include <QtTest>

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

#include "app/main_window.h"
#include "app/picture_menu.h"
#include "media-resources/resources.h"
#include "tests/support/control_ids.h"
#include "tests/support/fixtures.h"
#include "tests/window/window_harness.h"

using namespace mimecraft;
using mimecraft::testing::control;
using mimecraft::testing::makeGif;
using mimecraft::testing::makeWav;
using mimecraft::testing::WindowHarness;
using mimecraft::testing::writeFile;

namespace {

// Gives back the whole file, or the bytes "<missing>" when it can't be opened, so a missing file
// never compares equal to expected contents, not even to an empty array.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every text a window field holds, and the caption: Make must leave them alone.
QStringList fieldTexts(const MainWindow &form)
{
    // Each entry is "objectName=value": line edits give their text, check boxes 0 or 1, labels
    // their text, and the caption comes last. Two lists are equal only when the same children come
    // back in the same order with the same values. That is how the Make and exit tests show
    // nothing was touched.
    QStringList texts;
    for (const QLineEdit *box : form.findChildren<QLineEdit *>())
        texts << box->objectName() + QLatin1Char('=') + box->text();
    for (const QCheckBox *box : form.findChildren<QCheckBox *>())
        texts << box->objectName() + QLatin1Char('=') + QString::number(box->isChecked());
    for (const QLabel *label : form.findChildren<QLabel *>())
        texts << label->objectName() + QLatin1Char('=') + label->text();
    texts << form.windowTitle();
    return texts;
}

// Types text as key presses, one character (or surrogate pair) a key.
void typeText(QWidget *box, const QString &text)
{
    // Walks the string by UTF-16 units. A character outside the basic plane is a high surrogate
    // followed by a low one, and it must reach the box as one key. For "a" then U+1F600 (three
    // units): i=0 sends "a". At i=1 the high surrogate makes units 2, so both units go out, i
    // becomes 2, and the loop's ++i ends it at 3.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype units = text.at(i).isHighSurrogate() ? 2 : 1;
        const QString character = text.mid(i, units);
        i += units - 1;
        // The key code is Key_unknown, so only the event's text carries the character. Both a
        // press and a release are sent for each character.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(box, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
        QApplication::sendEvent(box, &release);
    }
}

} // namespace

// Needed so that MsgIcon and MsgResult can be columns of the data tables and can be read back with
// QFETCH.
Q_DECLARE_METATYPE(mimecraft::MsgIcon)
Q_DECLARE_METATYPE(mimecraft::MsgResult)

class TestMainWindow : public QObject {
    Q_OBJECT

private:
    // Made and filled once in initTestCase and shared by every test, which only read from it.
    QTemporaryDir media_;                    // the user's media files
    // Replaced in init and destroyed in cleanup, so every test function, and every data row of
    // one, starts with a new window, platform fake and output folder.
    std::unique_ptr<WindowHarness> harness_; // the window of one test
    // Points into *harness_, as fake_ does. Both are valid only between init and cleanup, which
    // nulls them.
    MainWindow *form_ = nullptr;
    FakePlatform *fake_ = nullptr;

    QString media(const QString &name) const { return media_.filePath(name); }
    QString outputPath() const { return harness_->path(QStringLiteral("out.vpa")); }
    // A file in the program folder.
    QString programFile(const QString &name) const
    {
        return harness_->path(QStringLiteral("program/") + name);
    }

    // A window whose fields make a valid gesture written to outputPath().
    void fillValid(MainWindow &form)
    {
        // Uses the media made in initTestCase: the 400 x 40 anim.gif, sound.wav and the 20 x 20
        // button.gif. makeBuildsNewFile shows these values pass every check. The gesture file is
        // set directly, so no save dialog takes part, and load() is not called.
        control<QLineEdit>(form, ids::TagLine)->setText(QStringLiteral("Hello there"));
        control<QLineEdit>(form, ids::FrameWidth)->setText(QStringLiteral("40"));
        control<QLineEdit>(form, ids::AnimationPath)->setText(media(QStringLiteral("anim.gif")));
        control<QLineEdit>(form, ids::SoundPath)->setText(media(QStringLiteral("sound.wav")));
        control<QLineEdit>(form, ids::ButtonPath)->setText(media(QStringLiteral("button.gif")));
        form.setGestureFile(outputPath().toStdString());
    }

    // Waits until the window is really active, which the keyboard and focus tests need. A failing
    // QVERIFY here returns only from this helper, so the calling test carries on with the failure
    // already recorded.
    void activate(MainWindow &form)
    {
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
    }

private slots:
    // Runs once, before the first test function.
    void initTestCase()
    {
        // Closing a window in a test must not end the test program.
        QApplication::setQuitOnLastWindowClosed(false);
        QVERIFY(media_.isValid());
        QVERIFY(writeFile(media(QStringLiteral("anim.gif")), makeGif(400, 40)));
        // big.gif is 65002 bytes of one letter and no GIF at all. The "animation too big" row
        // still expects the size message for it, not the invalid-file one.
        QVERIFY(writeFile(media(QStringLiteral("big.gif")), QByteArray(65002, 'G')));
        QVERIFY(writeFile(media(QStringLiteral("sound.wav")), makeWav(2000)));
        // big.wav is built by makeWav like sound.wav, sized from the same 65002 as big.gif, for
        // the "sound too big" row.
        QVERIFY(writeFile(media(QStringLiteral("big.wav")), makeWav(65002 - 44)));
        QVERIFY(writeFile(media(QStringLiteral("button.gif")), makeGif(20, 20)));
        // One pixel wider than the 20 x 20 that the button check asks for.
        QVERIFY(writeFile(media(QStringLiteral("button21.gif")), makeGif(21, 20)));
        // A folder whose name ends in .gif: the path exists but is not a file, for the "animation
        // a folder" row.
        QVERIFY(QDir(media_.path()).mkdir(QStringLiteral("folder.gif")));
    }

    void init()
    {
        // Each test gets its own harness, whose dir holds the output file and the program folder.
        harness_ = std::make_unique<WindowHarness>(false);
        QVERIFY(harness_->dir.isValid());
        // The program folder, as the program finds it.
        QVERIFY(QDir().mkpath(harness_->path(QStringLiteral("program"))));
        form_ = &harness_->form;
        fake_ = &harness_->fake;
        // A fixed width of 1024 lies above the 800 that menuPictures_data marks as the first large
        // width. Every test therefore gets the large menu pictures, unless it sets its own width
        // before load().
        form_->screenWidthPixels = [] { return 1024; };
    }

    void cleanup()
    {
        // Destroying the harness ends the window and the fake. The raw pointers are cleared after
        // it, so a stale use shows at once.
        harness_.reset();
        form_ = nullptr;
        fake_ = nullptr;
    }

    // ---- the window as it is made ----

    // The font the captions fit in is chosen once and kept in the program
    // folder; the next window made from the same things takes the kept
    // choice while its captions fit. A choice they don't fit in, one made
    // from other things or a file not of ours is chosen again, and the file
    // then holds the new choice.
    void fontChoiceIsKept_data()
    {
        // An empty string in either column leaves that line as the first window wrote it, and
        // "taken" says whether the next window should use the edited choice. In "as made" the file
        // is written back unchanged, so both branches at the end agree.
        QTest::addColumn<QString>("firstLine"); // the key's first line, or as made
        QTest::addColumn<QString>("chosen");    // the kept choice, or as made
        QTest::addColumn<bool>("taken");
        QTest::newRow("as made") << QString() << QString() << true;
        QTest::newRow("smaller, captions fit") << QString() << "7 87" << true;
        QTest::newRow("too large for the captions") << QString() << "30 100" << false;
        QTest::newRow("another window font") << "font Other,9"
                                             << "7 87" << false;
        QTest::newRow("not a choice") << QString() << "7" << false;
    }

    // The file was written by the window made in init, before any load(). This test edits it,
    // makes a second window on the same platform, and checks both the font that window took and
    // what the file holds afterwards.
    void fontChoiceIsKept()
    {
        QFETCH(QString, firstLine);
        QFETCH(QString, chosen);
        QFETCH(bool, taken);
        const QString kept = fake_->folder.path() + QStringLiteral("/window-font.txt");
        QFile file(kept);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString made = QString::fromUtf8(file.readAll());
        file.close();
        // Split on '\n' with no trailing newline expected. A file ending in a newline would leave
        // the last entry empty and fail the "chosen " check below.
        QStringList lines = made.split(QLatin1Char('\n'));
        QVERIFY(lines.size() > 2);
        QVERIFY(lines.last().startsWith(QStringLiteral("chosen ")));
        // Only the named lines change; every line between the first and the last is kept as
        // written.
        if (!firstLine.isEmpty())
            lines.first() = firstLine;
        if (!chosen.isEmpty())
            lines.last() = QStringLiteral("chosen ") + chosen;
        const QString written = lines.join(QLatin1Char('\n'));
        QVERIFY(writeFile(kept, written.toUtf8()));

        // Collects the geometry of every label and check box under the client widget, in child
        // order. Two windows compare equal only when every caption lies in the same place.
        auto captions = [](const MainWindow &w) {
            QList<QRect> places;
            for (const QWidget *c :
                 w.findChild<QWidget *>(QStringLiteral("client"))->findChildren<QWidget *>())
                if (qobject_cast<const QLabel *>(c) || qobject_cast<const QCheckBox *>(c))
                    places << c->geometry();
            return places;
        };
        // Made from the same fake platform, so it reads the file just edited in the same program
        // folder.
        MainWindow next(fake_->platform());
        // For "7 87" the font must come out as 7 points with a stretch of 87, the two numbers
        // after "chosen " in that order.
        if (taken && !chosen.isEmpty()) {
            const QStringList numbers = chosen.split(QLatin1Char(' '));
            QCOMPARE(next.font().pointSizeF(), numbers[0].toDouble());
            QCOMPARE(next.font().stretch(), numbers[1].toInt());
        } else {
            // The same choice as the first window's, in the same places.
            QCOMPARE(next.font(), form_->font());
            QCOMPARE(captions(next), captions(*form_));
        }
        // Reopened to see what the second window left. That is the edited text when the choice was
        // taken; otherwise it is the first window's text again, because the redone choice was
        // written back.
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), taken ? written : made);
    }

    void initialState_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<QColor>("background"); // invalid: not checked

        // none is an invalid QColor, so the background check is skipped for its rows. grey is the
        // base colour of the disabled number boxes and of SoundFrame, which is enabled yet grey;
        // white is that of FrameWidth.
        const QColor none;
        const QColor grey(192, 192, 192);
        const QColor white(255, 255, 255);
        QTest::newRow(ids::FilesGroup)
            << ids::FilesGroup << "Choose Files" << true << false << none;
        QTest::newRow(ids::AnimationFile)
            << ids::AnimationFile << "Animation File" << true << false << none;
        QTest::newRow(ids::SoundFile) << ids::SoundFile << "Wav File" << true << false << none;
        QTest::newRow(ids::ButtonFile) << ids::ButtonFile << "Button File" << true << false << none;
        QTest::newRow(ids::TagLineLabel)
            << ids::TagLineLabel << "Tag Line" << true << false << none;
        QTest::newRow(ids::SizeHeading)
            << ids::SizeHeading << "Size in Bytes:" << true << false << none;
        QTest::newRow(ids::PicturesGroup)
            << ids::PicturesGroup << "Pictures" << true << false << none;
        QTest::newRow(ids::FrameWidth) << ids::FrameWidth << "" << true << false << white;
        QTest::newRow(ids::FrameWidthLabel)
            << ids::FrameWidthLabel << "Animation Frame Width:" << true << false << none;
        QTest::newRow(ids::Loop) << ids::Loop << "Animation Loop" << true << false << none;
        QTest::newRow(ids::LoopToLabel)
            << ids::LoopToLabel << "Loop back to Frame #" << true << false << none;
        QTest::newRow(ids::LoopTo) << ids::LoopTo << "" << false << false << grey;
        QTest::newRow(ids::LoopToNote)
            << ids::LoopToNote << "<--- First frame is 0" << true << false << none;
        QTest::newRow(ids::Reverse)
            << ids::Reverse << "Animation reverse at end " << true << false << none;
        QTest::newRow(ids::Transparent)
            << ids::Transparent << "Transparent Color" << true << false << none;
        QTest::newRow(ids::RedLabel) << ids::RedLabel << "Red:" << true << false << none;
        QTest::newRow(ids::GreenLabel) << ids::GreenLabel << "Green:" << true << false << none;
        QTest::newRow(ids::BlueLabel) << ids::BlueLabel << "Blue:" << true << false << none;
        QTest::newRow(ids::Red) << ids::Red << "" << false << false << grey;
        QTest::newRow(ids::Green) << ids::Green << "" << false << false << grey;
        QTest::newRow(ids::Blue) << ids::Blue << "" << false << false << grey;
        QTest::newRow(ids::SoundGroup) << ids::SoundGroup << "Sound" << true << false << none;
        QTest::newRow(ids::SoundFrameLabel)
            << ids::SoundFrameLabel << "Start Sound on Frame #" << true << false << none;
        QTest::newRow(ids::SoundFrame) << ids::SoundFrame << "" << true << false << grey;
        QTest::newRow(ids::SoundFrameNote)
            << ids::SoundFrameNote << "<--- First frame is 0" << true << false << none;
        QTest::newRow(ids::OneTimeOnly)
            << ids::OneTimeOnly << "Start Sound one time Only" << false << false << none;
        QTest::newRow(ids::Test) << ids::Test << "Test !" << true << false << none;
        QTest::newRow(ids::ButtonFaceLabel)
            << ids::ButtonFaceLabel << "Button" << true << true << none;
        QTest::newRow(ids::ButtonFace) << ids::ButtonFace << "" << true << true << none;
        QTest::newRow(ids::StripView) << ids::StripView << "" << true << true << none;
        QTest::newRow(ids::FrameView) << ids::FrameView << "" << true << true << none;
        QTest::newRow(ids::FrameSlider) << ids::FrameSlider << "" << true << true << none;
    }

    void initialState()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(bool, enabled);
        QFETCH(bool, hidden);
        QFETCH(QColor, background);

        auto *w = form_->findChild<QWidget *>(name);
        QVERIFY2(w, qPrintable(name));
        QString text;
        // QAbstractButton is tried first and covers push buttons, tool buttons and check boxes.
        // Controls of no listed kind, such as the scroll bar or the picture views, give an empty
        // text, which their rows expect.
        if (auto *b = qobject_cast<QAbstractButton *>(w))
            text = b->text();
        else if (auto *l = qobject_cast<QLabel *>(w))
            text = l->text();
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            text = g->title();
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            text = e->text();
        QCOMPARE(text, caption);
        QCOMPARE(w->isEnabled(), enabled);
        QCOMPARE(w->isHidden(), hidden);
        // Every check box starts unchecked, whatever its row.
        if (auto *c = qobject_cast<QCheckBox *>(w))
            QVERIFY(!c->isChecked());
        // Base is checked in both the Active and the Disabled groups, so the colour holds whether
        // or not the box is enabled.
        if (background.isValid()) {
            for (auto group : {QPalette::Active, QPalette::Disabled})
                QCOMPARE(w->palette().color(group, QPalette::Base), background);
        }
    }

    void placement()
    {
        // A control inside a frame lies relative to the frame, the others to
        // the client area below the menu bar. At 96 dpi (offscreen) a pixel
        // is 15 twips: Text4 at 240, 1320 twips, 4452 x 300, lies at 16, 88
        // and is 297 x 20 pixels.
        MainWindow &f = *form_;
        // 1440 twips make an inch, so 96 pixels to the inch gives 15 twips a pixel; every number
        // below rests on that.
        QCOMPARE(f.twipsPerPixel(), 15.0);
        QCOMPARE(control<QLineEdit>(f, ids::TagLine)->parentWidget(),
                 control<QGroupBox>(f, ids::FilesGroup));
        QCOMPARE(control<QLineEdit>(f, ids::TagLine)->geometry(), QRect(16, 88, 297, 20));
        // The FrameWidth numbers show that twips round to the nearest pixel: 5640/15 = 376,
        // 1030/15 ≈ 68.7 → 69, 732/15 = 48.8 → 49 and 288/15 = 19.2 → 19.
        QCOMPARE(control<QLineEdit>(f, ids::FrameWidth)->parentWidget(),
                 control<QGroupBox>(f, ids::PicturesGroup));
        // 5640, 1030 twips, 732 x 288
        QCOMPARE(control<QLineEdit>(f, ids::FrameWidth)->geometry(), QRect(376, 69, 49, 19));
        QCOMPARE(control<QCheckBox>(f, ids::OneTimeOnly)->parentWidget(),
                 control<QGroupBox>(f, ids::SoundGroup));
        QCOMPARE(control<QToolButton>(f, ids::Make)->parentWidget(),
                 control<QWidget>(f, ids::Client));
        // 7100, 3792 twips, 972 x 972
        QCOMPARE(control<QToolButton>(f, ids::Make)->geometry(), QRect(473, 253, 65, 65));
        QCOMPARE(control<QToolButton>(f, ids::ButtonFace)->size(), QSize(20, 20));
        QCOMPARE(control<QToolButton>(f, ids::ButtonFace)->toolTip(),
                 QStringLiteral("Press to Test !"));
        // The two timers have different intervals, 200 and 250 ms, and neither runs in a new
        // window.
        QCOMPARE(control<QTimer>(f, ids::ForwardTimer)->interval(), 200);
        QCOMPARE(control<QTimer>(f, ids::ReverseTimer)->interval(), 250);
        QVERIFY(!control<QTimer>(f, ids::ForwardTimer)->isActive()
                && !control<QTimer>(f, ids::ReverseTimer)->isActive());
        QCOMPARE(control<QScrollBar>(f, ids::FrameSlider)->orientation(), Qt::Horizontal);
    }

    void tabOrder()
    {
        // Top to bottom, left to right; disabled and hidden controls are passed over.
        MainWindow &f = *form_;
        f.load();
        activate(f);
        control<QLineEdit>(f, ids::AnimationPath)->setFocus();
        QStringList visited{f.focusWidget()->objectName()};
        // At most 30 presses. The chain must wrap back to AnimationPath well before that, and the
        // bound ends the loop if it never does.
        for (int i = 0; i < 30; ++i) {
            QTest::keyClick(f.focusWidget(), Qt::Key_Tab);
            if (f.focusWidget() == control<QLineEdit>(f, ids::AnimationPath))
                break;
            visited << f.focusWidget()->objectName();
        }
        // Left out of the expected chain are the disabled LoopTo, Red, Green, Blue and
        // OneTimeOnly, the hidden button face and views, and every label and frame.
        QCOMPARE(visited, (QStringList{ids::AnimationPath, ids::AnimationFile, ids::SoundPath,
                                       ids::SoundFile, ids::ButtonPath, ids::ButtonFile,
                                       ids::TagLine, ids::Transparent, ids::Loop, ids::Reverse,
                                       ids::FrameWidth, ids::SoundFrame, ids::Test, ids::Make}));
    }

    void menus()
    {
        const QList<QAction *> bar = form_->menuBar()->actions();
        QCOMPARE(bar.size(), 2);
        QCOMPARE(bar[0]->text(), QStringLiteral("&File"));
        QCOMPARE(bar[1]->text(), QStringLiteral("&Help"));
        // A separator is recorded as "-", so the lists show where each separator falls as well as
        // the item texts.
        QStringList file, help;
        for (QAction *a : control<QMenu>(*form_, ids::FileMenu)->actions())
            file << (a->isSeparator() ? QStringLiteral("-") : a->text());
        for (QAction *a : control<QMenu>(*form_, ids::HelpMenu)->actions())
            help << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(file, (QStringList{"&Save as", "&Save", "&Open", "-", "Save Animation as",
                                    "Save WAV as", "Save Button as", "-", "E&xit"}));
        QCOMPARE(help, (QStringList{"&Find", "&Help", "-", "&About"}));
        // F1 also has a QShortcut object of its own, found by name, beside the Help item.
        auto *f1 = form_->findChild<QShortcut *>(QString::fromLatin1(ids::HelpKey));
        QVERIFY(f1);
        QCOMPARE(f1->key(), QKeySequence(Qt::Key_F1));
    }

    // ---- loading ----

    void formLoadWritesMusicWhenMissing()
    {
        // The file lands in the program folder under the harness directory, so it is absent at the
        // start of every test.
        const QString music = programFile(QStringLiteral("Ruvazoz.mid"));
        QVERIFY(!QFile::exists(music));
        form_->load();
        QCOMPARE(readAll(music), loadResource(SoundMusic, QStringLiteral("SOUND")));
        // Rules out an empty resource, which would let the comparison above pass with an empty
        // file.
        QVERIFY(!readAll(music).isEmpty());
    }

    void formLoadLeavesExistingMusic()
    {
        const QString music = programFile(QStringLiteral("Ruvazoz.mid"));
        QVERIFY(writeFile(music, "mine"));
        form_->load();
        QCOMPARE(readAll(music), QByteArray("mine"));
    }

    void formLoadState()
    {
        MainWindow &f = *form_;
        // Set to 7 before load() to show that load() resets the loop count to 0, not merely that
        // it starts there.
        f.preview().setLoopCount(7);
        f.load();
        QVERIFY(f.isVisible());
        QCOMPARE(control<QToolButton>(f, ids::Make)->text(), QStringLiteral("Make\r\nGesture"));
        QCOMPARE(f.preview().loopCount(), 0);
        QCOMPARE(f.windowTitle(), QStringLiteral("Mimecraft"));
        // 5700 twips high (within a pixel), centred for that height.
        QVERIFY2(qAbs(f.windowHeightTwips() - 5700) <= f.twipsPerPixel(),
                 qPrintable(QString::number(f.windowHeightTwips())));
        // The frame geometry includes any window manager frame. Its centre must lie within one
        // pixel of the screen's in both directions.
        const QRect screen = f.screen()->geometry();
        const QRect frame = f.frameGeometry();
        QVERIFY(qAbs(frame.center().y() - screen.center().y()) <= 1);
        QVERIFY(qAbs(frame.center().x() - screen.center().x()) <= 1);
        // After load() the focus is on the frame width box, not on the first box of the tab chain.
        QCOMPARE(f.focusWidget(), control<QLineEdit>(f, ids::FrameWidth));
        // Nothing was asked or played.
        QVERIFY(fake_->log.events().empty());
    }

    // The window has one inner size (menu bar and client area): the same
    // after a first start that asked the start-up question, after a later
    // one, and after "Test !" and "Done" (5700 twips outside, the window
    // manager's frame included; offscreen there is none).
    void innerSizeIsTheSameOnEveryPath()
    {
        form_->load();
        // The window manager's share of the outer height, taken off so that the inner height can
        // be compared.
        const int frame = form_->frameGeometry().height() - form_->height();
        // The designed inner size is 8412 twips wide, and 5700 outer twips high less that frame.
        const QSize designed(form_->toPixels(8412), form_->toPixels(5700) - frame);
        QCOMPARE(form_->size(), designed);

        // A second harness of its own. Clearing earlierRuns makes its load() a first start, which
        // asks the start-up question, answered here with Cancel.
        WindowHarness first(false);
        first.fake.settings.earlierRuns.clear();
        first.fake.messages.answer(MsgResult::Cancel);
        first.form.load();
        QCOMPARE(first.fake.log.messages().size(), std::size_t(1)); // the question
        QCOMPARE(first.form.size(), designed);

        // With a 200 x 40 strip, the first click shows the preview and the window grows taller.
        // The second click must bring back exactly the designed size.
        first.chooseAnimation(first.strip(200, 40));
        first.clickTest();
        QVERIFY(first.form.size().height() > designed.height());
        first.clickTest();
        QCOMPARE(first.form.size(), designed);
    }

    void formLoadOpensCommandLine()
    {
        // The gesture file named on the command line opens once: File > Open
        // then asks for a file.
        const QString named = programFile(QStringLiteral("none.vpa"));
        // none.vpa does not exist, yet the caption names it and no file dialog opens; only the
        // later Open shows one.
        form_->load(named);
        QCOMPARE(form_->windowTitle(), QStringLiteral("Mimecraft - ") + named);
        QVERIFY(form_->isVisible());
        QVERIFY(fake_->log.fileDialogs().empty());
        control<QAction>(*form_, ids::OpenItem)->trigger();
        QCOMPARE(fake_->log.fileDialogs().size(), std::size_t(1));
    }

    void menuPictures_data()
    {
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<bool>("large");
        QTest::addColumn<QSize>("size");
        // 800 is the first large width and 799 the last small one. Large pictures are 128 x 32 and
        // small ones 100 x 25.
        QTest::newRow("800 px: large") << 800 << true << QSize(128, 32);
        QTest::newRow("799 px: small") << 799 << false << QSize(100, 25);
        QTest::newRow("640 px: small") << 640 << false << QSize(100, 25);
        QTest::newRow("1920 px: large") << 1920 << true << QSize(128, 32);
    }

    void menuPictures()
    {
        QFETCH(int, screenWidth);
        QFETCH(bool, large);
        QFETCH(QSize, size);
        // Fails at once with a plain reason when the resources lack the pictures, rather than
        // failing later on the sizes.
        QVERIFY2(!menuPicture(QStringLiteral("SaveAs")).isNull(),
                 "the menu pictures are missing from the resources");
        // Set before load(), which picks the picture set from this width.
        form_->screenWidthPixels = [screenWidth] { return screenWidth; };
        form_->load();
        QCOMPARE(form_->largeMenuPictures(), large);
        // The set is chosen; no picture is read before its menu opens.
        QCOMPARE(form_->menuPictureCount(), 0);
        QCOMPARE(form_->lastMenuPicture(), qint64(0));

        // Counts the items that are not separators across both menus. File has nine entries with
        // two separators and Help four with one, so 7 + 3 = 10.
        int pictures = 0;
        for (QMenu *menu :
             {control<QMenu>(*form_, ids::FileMenu), control<QMenu>(*form_, ids::HelpMenu)}) {
            for (QAction *a : menu->actions())
                QVERIFY(menuPictureOf(a).isNull());
            // Opened twice: the pictures are made the first time only.
            for (int opened = 0; opened < 2; ++opened) {
                // The second opening must make no new pictures, so the count after the loop is
                // still one per item.
                menu->popup(form_->mapToGlobal(QPoint(0, 0)));
                QVERIFY(QTest::qWaitForWindowExposed(menu));
                menu->close();
            }
            for (QAction *a : menu->actions()) {
                const QPixmap picture = menuPictureOf(a);
                if (a->isSeparator()) {
                    // Separators stay, as wide as the pictures.
                    QVERIFY(picture.isNull());
                    // A separator draws no picture but still takes a row, as wide as a picture
                    // plus a margin on each side.
                    QVERIFY(menu->actionGeometry(a).height() > 0);
                    QCOMPARE(menu->actionGeometry(a).width(),
                             size.width() + 2 * PictureMenuStyle::Margin);
                    continue;
                }
                ++pictures;
                QCOMPARE(picture.size(), size);
                // The item is as big as its picture (and its selection frame).
                QCOMPARE(menu->actionGeometry(a).size(),
                         size + QSize(2 * PictureMenuStyle::Margin, 2 * PictureMenuStyle::Margin));
            }
        }
        // Ten counted here and ten made by the window means each item got exactly one picture over
        // the two openings.
        QCOMPARE(pictures, 10);
        QCOMPARE(form_->menuPictureCount(), 10);
        // The last picture made is the About item's.
        QCOMPARE(form_->lastMenuPicture(),
                 menuPictureOf(control<QAction>(*form_, ids::AboutItem)).cacheKey());
    }

    void menuPictureIsDrawnInPlaceOfText()
    {
        QVERIFY2(!menuPicture(QStringLiteral("SaveAs")).isNull(),
                 "the menu pictures are missing from the resources");
        form_->load();
        QMenu *menu = control<QMenu>(*form_, ids::FileMenu);
        menu->popup(form_->mapToGlobal(QPoint(0, 0)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        // With the 1024-pixel screen from init, the large set is used, so the Open picture is 128
        // x 32.
        const QImage shot = menu->grab().toImage();
        const QImage picture = menuPictureOf(control<QAction>(*form_, ids::OpenItem)).toImage();
        const QRect item = control<QMenu>(*form_, ids::FileMenu)
                               ->actionGeometry(control<QAction>(*form_, ids::OpenItem));
        // The picture's top left lies one margin in from the item's top left, on both axes.
        const QPoint origin =
            item.topLeft() + QPoint(PictureMenuStyle::Margin, PictureMenuStyle::Margin);
        int same = 0, total = 0;
        // Every third pixel in each direction is compared. For 128 x 32 that is 43 x 11 = 473
        // samples, and every one must match exactly.
        for (int y = 0; y < picture.height(); y += 3) {
            for (int x = 0; x < picture.width(); x += 3) {
                ++total;
                if (shot.pixelColor(origin + QPoint(x, y)) == picture.pixelColor(x, y))
                    ++same;
            }
        }
        QCOMPARE(same, total);
        menu->close();
    }

    void menuItemsTriggerByKeyboard()
    {
        form_->load();
        activate(*form_);
        // File menu: Down, Down, Enter chooses the second item, Save.
        QSignalSpy save(control<QAction>(*form_, ids::SaveItem), &QAction::triggered);
        QMenu *menu = control<QMenu>(*form_, ids::FileMenu);
        menu->popup(form_->mapToGlobal(QPoint(0, 0)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        // In a menu with no item selected, the first Down selects "&Save as" and the second
        // "&Save".
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
        QCOMPARE(save.count(), 1);
        // The menu closes once its item is chosen; QTRY waits for that.
        QTRY_VERIFY(!menu->isVisible());

        // Help on F1 from the window.
        activate(*form_);
        // The window is made active again, since the menu took the activation. F1 then goes to the
        // frame width box, so the shortcut must work while a text box holds the focus.
        QSignalSpy help(control<QAction>(*form_, ids::HelpItem), &QAction::triggered);
        QTest::keyClick(control<QLineEdit>(*form_, ids::FrameWidth), Qt::Key_F1);
        QCOMPARE(help.count(), 1);
    }

    void keysTriggerTheirItems_data()
    {
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QString>("item");
        QTest::newRow("F1") << QKeySequence(Qt::Key_F1) << ids::HelpItem;
        QTest::newRow("Ctrl+O") << QKeySequence(Qt::CTRL | Qt::Key_O) << ids::OpenItem;
        QTest::newRow("Ctrl+S") << QKeySequence(Qt::CTRL | Qt::Key_S) << ids::SaveItem;
        QTest::newRow("Ctrl+Shift+S")
            << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S) << ids::SaveAsItem;
        QTest::newRow("Ctrl+Q") << QKeySequence(Qt::CTRL | Qt::Key_Q) << ids::ExitItem;
    }

    // Each key, typed in a text box of the window, triggers its item once and
    // no other.
    void keysTriggerTheirItems()
    {
        QFETCH(QKeySequence, key);
        QFETCH(QString, item);
        form_->load();
        activate(*form_);
        // One spy per item, including Find and About, which no row names, so those two must stay
        // at zero in every row.
        std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> spies;
        for (const char *id : {ids::HelpItem, ids::OpenItem, ids::SaveItem, ids::SaveAsItem,
                               ids::ExitItem, ids::FindItem, ids::AboutItem}) {
            auto *action = form_->findChild<QAction *>(QLatin1String(id));
            QVERIFY(action);
            // The handlers stay out of it: only which item fires counts.
            action->disconnect(form_);
            // disconnect(form_) drops every connection from the action to the window, so the
            // window's own slots there don't run. The spy, made afterwards, still counts each
            // trigger.
            spies.emplace_back(QLatin1String(id),
                               std::make_unique<QSignalSpy>(action, &QAction::triggered));
        }
        // The keys go to the tag line box, so the box must neither swallow them nor make an item
        // fire twice.
        QTest::keySequence(control<QLineEdit>(*form_, ids::TagLine), key);
        for (const auto &[id, spy] : spies)
            QCOMPARE(spy->count(), id == item ? 1 : 0);
    }

    void menuItemTriggersByMouse()
    {
        form_->load();
        activate(*form_);
        QSignalSpy about(control<QAction>(*form_, ids::AboutItem), &QAction::triggered);
        QMenu *menu = control<QMenu>(*form_, ids::HelpMenu);
        menu->popup(form_->mapToGlobal(QPoint(0, 0)));
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        // Clicks the middle of the About row, as the menu laid it out.
        QTest::mouseClick(menu, Qt::LeftButton, {},
                          menu->actionGeometry(control<QAction>(*form_, ids::AboutItem)).center());
        QCOMPARE(about.count(), 1);
    }

    // ---- Make ----

    void makeChecks_data()
    {
        // One field spoilt, all others valid: the first failing check speaks.
        QTest::addColumn<QString>("field"); // object name, or "gesture file"
        // $M is replaced by the media folder's path when the test runs, so the rows hold no
        // temporary path.
        QTest::addColumn<QString>("value"); // $M = the media folder
        QTest::addColumn<QString>("message");
        QTest::addColumn<MsgIcon>("icon");
        // An empty value means the focus must stay on "Test !", where the test puts it before
        // Make.
        QTest::addColumn<QString>("focus"); // the box that gets the focus, or ""
        // Only the button row is true. The output file exists in every row, but only a row that
        // passes every input check reaches the overwrite question, and the button size is checked
        // after it.
        QTest::addColumn<bool>("asked");    // the overwrite question comes first

        const QString none;
        QTest::newRow("tag line empty")
            << ids::TagLine << ""
            << "Tag Line not entered." << MsgIcon::Exclamation << ids::TagLine << false;
        QTest::newRow("frame width empty")
            << ids::FrameWidth << ""
            << "Animation Width not entered." << MsgIcon::Exclamation << ids::FrameWidth << false;
        QTest::newRow("animation empty")
            << ids::AnimationPath << ""
            << "Animation File not found or invalid." << MsgIcon::Exclamation << none << false;
        QTest::newRow("animation missing")
            << ids::AnimationPath << "$M/none.gif"
            << "Animation File not found or invalid." << MsgIcon::Exclamation << none << false;
        QTest::newRow("animation a folder")
            << ids::AnimationPath << "$M/folder.gif"
            << "Animation File not found or invalid." << MsgIcon::Exclamation << none << false;
        // The only row here whose message carries no exclamation icon.
        QTest::newRow("animation too big")
            << ids::AnimationPath << "$M/big.gif"
            << "Animation File is too big." << MsgIcon::None << none << false;
        QTest::newRow("sound missing")
            << ids::SoundPath << "$M/none.wav"
            << "WAV file does not exist." << MsgIcon::Exclamation << none << false;
        QTest::newRow("sound too big")
            << ids::SoundPath << "$M/big.wav"
            << "Wav file is too big." << MsgIcon::Exclamation << none << false;
        QTest::newRow("button empty")
            << ids::ButtonPath << ""
            << "Button file not found or invalid." << MsgIcon::Exclamation << none << false;
        QTest::newRow("no gesture file")
            << "gesture file"
            << ""
            << "No Gesture VPA filename entered.\r\nChoose FILE (Alt-F) then Save as"
            << MsgIcon::Exclamation << none << false;
        QTest::newRow("button 21 x 20")
            << ids::ButtonPath << "$M/button21.gif"
            << "the Button GIF must be 20 x 20 pixels." << MsgIcon::Exclamation << none << true;
    }

    void makeChecks()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        QFETCH(MsgIcon, icon);
        QFETCH(QString, focus);
        QFETCH(bool, asked);

        MainWindow &f = *form_;
        // Active, so that the focus the checks move can be seen through focusWidget().
        activate(f);
        fillValid(f);
        value.replace(QStringLiteral("$M"), media_.path());
        // The gesture file is not a box, so its row clears it with nullopt instead.
        if (field == QLatin1String("gesture file"))
            f.setGestureFile(std::nullopt);
        else
            f.findChild<QLineEdit *>(field)->setText(value);
        // The focus is put on "Test !" first. A check that moves the focus then shows, and one
        // that doesn't leaves it there.
        control<QPushButton>(f, ids::Test)->setFocus();
        // An existing output file proves that nothing is written on failure. It also makes the
        // overwrite question come up once the inputs pass.
        QVERIFY(writeFile(outputPath(), "old gesture"));
        // The overwrite question comes after the checks of the inputs; answer
        // it Yes so that the button check is reached.
        if (asked)
            fake_->messages.answer(MsgResult::Yes);
        // Clears what the setup logged, so only Make's messages are counted.
        fake_->log.clear();
        const QStringList before = fieldTexts(f);

        control<QToolButton>(f, ids::Make)->click();

        const std::vector<Message> shown = fake_->log.messages();
        // One message for a failed check, or two when the overwrite question came first.
        QCOMPARE(shown.size(), size_t(asked ? 2 : 1));
        const Message &m = shown.back();
        QCOMPARE(QString::fromStdString(m.text), message);
        QCOMPARE(m.icon, icon);
        QCOMPARE(m.buttons, MsgButtons::Ok);
        QCOMPARE(QString::fromStdString(m.title), QStringLiteral("Mimecraft"));
        QVERIFY(fake_->log.sounds().empty());
        // The file still holds the old bytes, because a failing check must not write the gesture.
        QCOMPARE(readAll(outputPath()), QByteArray("old gesture"));
        QCOMPARE(fieldTexts(f), before);
        QCOMPARE(f.focusWidget()->objectName(),
                 focus.isEmpty() ? QString::fromLatin1(ids::Test) : focus);
    }

    void makeBuildsNewFile()
    {
        MainWindow &f = *form_;
        fillValid(f);
        control<QCheckBox>(f, ids::Loop)->setChecked(true);
        // Set to a name before Make, to show that a successful Make clears the dialog's file name.
        f.fileDialog().FileName = QStringLiteral("chosen.vpa");
        const QStringList before = fieldTexts(f);

        // No output file exists yet, so there is no overwrite question, and the single message is
        // the success note.
        control<QToolButton>(f, ids::Make)->click();

        const std::vector<Message> shown = fake_->log.messages();
        QCOMPARE(shown.size(), size_t(1));
        QCOMPARE(QString::fromStdString(shown[0].text),
                 outputPath() + QStringLiteral(" has been created."));
        QCOMPARE(shown[0].icon, MsgIcon::Information);
        QCOMPARE(shown[0].buttons, MsgButtons::Ok);
        QVERIFY(f.fileDialog().FileName.isEmpty());
        const QByteArray written = readAll(outputPath());
        // A new gesture starts with the bytes "VPAG0100" and holds the tag line text.
        QVERIFY(written.startsWith("VPAG0100"));
        QVERIFY(written.contains("Hello there"));
        QCOMPARE(fieldTexts(f), before);
    }

    void makeOverwriteQuestion_data()
    {
        QTest::addColumn<MsgResult>("answer");
        QTest::newRow("No keeps the old file") << MsgResult::No;
        QTest::newRow("Yes replaces it") << MsgResult::Yes;
    }

    void makeOverwriteQuestion()
    {
        QFETCH(MsgResult, answer);
        MainWindow &f = *form_;
        fillValid(f);
        // 200000 bytes, so a replaced file can be told by being shorter.
        QVERIFY(writeFile(outputPath(), QByteArray(200000, 'x')));
        f.fileDialog().FileName = QStringLiteral("chosen.vpa");
        fake_->messages.answer(answer);

        control<QToolButton>(f, ids::Make)->click();

        const std::vector<Message> shown = fake_->log.messages();
        QVERIFY(!shown.empty());
        const Message &q = shown[0];
        QCOMPARE(QString::fromStdString(q.text),
                 outputPath() + QStringLiteral(" Already exists, Overwrite ?"));
        QCOMPARE(QString::fromStdString(q.title), QStringLiteral("Confirm Overwrite"));
        QCOMPARE(q.buttons, MsgButtons::YesNo);
        // No is the default button, and the question box is system modal.
        QCOMPARE(q.defaultButton, MsgResult::No);
        QCOMPARE(q.icon, MsgIcon::None);
        QVERIFY(q.systemModal);
        // On No only the question is shown, and both the old file and the dialog's file name stay.
        if (answer == MsgResult::No) {
            QCOMPARE(shown.size(), size_t(1));
            QCOMPARE(readAll(outputPath()), QByteArray(200000, 'x'));
            QCOMPARE(f.fileDialog().FileName, QStringLiteral("chosen.vpa"));
        } else {
            QCOMPARE(shown.size(), size_t(2));
            QCOMPARE(QString::fromStdString(shown[1].text),
                     outputPath() + QStringLiteral(" has been created."));
            const QByteArray written = readAll(outputPath());
            QVERIFY(written.startsWith("VPAG0100"));
            // The written gesture is shorter than the old filler, so the file was replaced by the
            // new gesture.
            QVERIFY(written.size() < 200000);
            QVERIFY(f.fileDialog().FileName.isEmpty());
        }
    }

    void makeErrorReportThenSound_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        // The error number expected in the report's first line for that value.
        QTest::addColumn<int>("number");
        QTest::newRow("red 300") << ids::Red << "300" << 5;
        QTest::newRow("loop-back -1") << ids::LoopTo << "-1" << 5;
        // 1E10 is more than a 32-bit integer holds.
        QTest::newRow("frame width beyond 32 bits") << ids::FrameWidth << "1E10" << 6;
    }

    void makeErrorReportThenSound()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(int, number);
        MainWindow &f = *form_;
        fillValid(f);
        // Set after fillValid, so this is the only bad field.
        f.findChild<QLineEdit *>(field)->setText(value);
        f.fileDialog().FileName = QStringLiteral("chosen.vpa");

        control<QToolButton>(f, ids::Make)->click();

        // The report first, then the error sound (waited for), then the
        // dialog's file name is cleared; nothing is written.
        const auto &events = fake_->log.events();
        // Exactly two events, in this order: the report first, then the sound.
        QCOMPARE(fake_->log.kinds(), (QList<PlatformEvent::Kind>{PlatformEvent::Kind::Message,
                                                                 PlatformEvent::Kind::Sound}));
        const Message &report = events[0].message;
        QVERIFY2(
            QString::fromStdString(report.text)
                .startsWith(QStringLiteral("Error number: %1\r\nError description: ").arg(number)),
            report.text.c_str());
        // The prefix has the same length for numbers 5 and 6, so this shows the description is not
        // empty.
        QVERIFY(QString::fromStdString(report.text).size()
                > QStringLiteral("Error number: 5\r\nError description: ").size());
        QCOMPARE(report.icon, MsgIcon::None);
        QCOMPARE(report.buttons, MsgButtons::Ok);
        QVERIFY(report.systemModal);
        QCOMPARE(QString::fromStdString(report.title), QStringLiteral("Mimecraft"));
        // The sound played is the make-error resource, and Make waits for it to end.
        QCOMPARE(events[1].sound.wav, loadResource(SoundMakeError, QStringLiteral("SOUND")));
        QVERIFY(events[1].sound.wait);
        QVERIFY(f.fileDialog().FileName.isEmpty());
        // No output file existed before, and none exists after.
        QVERIFY(!QFile::exists(outputPath()));
    }

    // ---- the tag line box ----

    void tagLineHoldsAtMost140()
    {
        QLineEdit *box = control<QLineEdit>(*form_, ids::TagLine);
        activate(*form_);
        box->setFocus();
        // 150 characters are typed, and only the first 140 are kept.
        QTest::keyClicks(box, QString(150, QLatin1Char('a')));
        QCOMPARE(box->text().size(), 140);
        // A paste is cut to what still fits.
        box->clear();
        // 139 characters leave room for one, so of "cdef" only "c" goes in.
        box->insert(QString(139, QLatin1Char('b')));
        box->insert(QStringLiteral("cdef"));
        QCOMPARE(box->text(), QString(139, QLatin1Char('b')) + QLatin1Char('c'));
    }

    void tagLineKeepsWhatWindows1252CanHold_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        // The refused characters have no place in Windows-1252 and the accepted ones do, the euro
        // sign and the left quote at the bytes their rows name.
        QTest::newRow("CJK U+4E00") << QStringLiteral("\u4E00") << false;
        QTest::newRow("emoji U+1F600") << QString::fromUcs4(U"\U0001F600") << false;
        QTest::newRow("Cyrillic U+0416") << QStringLiteral("\u0416") << false;
        QTest::newRow("e acute") << QStringLiteral("\u00E9") << true;
        QTest::newRow("euro sign (0x80)") << QStringLiteral("\u20AC") << true;
        QTest::newRow("left quote (0x91)") << QStringLiteral("\u2018") << true;
    }

    void tagLineKeepsWhatWindows1252CanHold()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QLineEdit *box = control<QLineEdit>(*form_, ids::TagLine);
        activate(*form_);
        box->setFocus();
        // "ab" is typed first, so a refused key must leave just that text.
        typeText(box, QStringLiteral("ab"));
        typeText(box, typed);
        QCOMPARE(box->text(), accepted ? QStringLiteral("ab") + typed : QStringLiteral("ab"));
        // A refused key is told beside the box, not in a box of its own.
        QCoreApplication::processEvents();
        // A refused key puts up no message box.
        QVERIFY(fake_->log.events().empty());
        // The notice beside the box shows exactly when the key was refused.
        QCOMPARE(control<QLabel>(*form_, ids::TagLineNotice)->isVisible(), !accepted);
        // A paste keeps the characters that can be stored, in place.
        box->setText(QStringLiteral("xy"));
        // The character is pasted between "12" and "34". A refused one is dropped, and the rest
        // keep their order.
        box->insert(QStringLiteral("12") + typed + QStringLiteral("34"));
        QCOMPARE(box->text(), accepted ? QStringLiteral("xy12") + typed + QStringLiteral("34")
                                       : QStringLiteral("xy1234"));
        // The cursor ends after the pasted text, which is the end of the box here.
        QCOMPARE(box->cursorPosition(), box->text().size());
        // The draft's tag line follows the box's text after each edit.
        QCOMPARE(QString::fromStdString(form_->draft().tagLine), box->text());
        // The user is told what was left out, once the edit is over.
        QCoreApplication::processEvents();
        // Unlike typing, a paste that leaves something out is told in a message, once the events
        // have run.
        QCOMPARE(fake_->log.kinds().contains(PlatformEvent::Kind::Message), !accepted);
    }

    void tagLineTypingLosesNoKey()
    {
        // Keys the tag line can't hold are refused one by one while the user
        // types on: every other key lands, the focus stays in the box, and
        // the notice beside it names what was refused.
        QLineEdit *box = control<QLineEdit>(*form_, ids::TagLine);
        activate(*form_);
        box->setFocus();
        // ż and 日 are not in Windows-1252, while é and € are. The spaces around the refused ones
        // are kept, so "€ ż 日 ok" becomes "€", three spaces and "ok".
        typeText(box, QStringLiteral("Caf\u00E9 \u20AC \u017C \u65E5 ok"));
        QCOMPARE(box->text(), QStringLiteral("Caf\u00E9 \u20AC   ok"));
        QCOMPARE(QString::fromStdString(form_->draft().tagLine), box->text());
        // The focus stays in the box after each refused key.
        QCOMPARE(QApplication::focusWidget(), box);
        QCoreApplication::processEvents();
        QVERIFY(fake_->log.events().empty());
        const QLabel *notice = control<QLabel>(*form_, ids::TagLineNotice);
        QVERIFY(notice->isVisible());
        QCOMPARE(notice->text(), QStringLiteral("The tag line can't hold these characters, so "
                                                "they were left out:\n\n\u017C \u65E5"));
        // It stands just below the box, and goes by itself.
        QCOMPARE(notice->pos(), box->mapToGlobal(QPoint(0, box->height())));
        // The notice hides by itself; the wait allows up to 6000 ms.
        QTRY_VERIFY_WITH_TIMEOUT(!notice->isVisible(), 6000);
        // A key refused later names only itself.
        typeText(box, QStringLiteral("\u0416"));
        // Section 2 is the list after the blank line, because "\n\n" leaves section 1 empty. Only
        // Ж is named there, none of the earlier refused characters.
        QCOMPARE(notice->text().section(QLatin1Char('\n'), 2), QStringLiteral("\u0416"));
    }

    void tagLinePasteTellsOnceWhatWasLeftOut()
    {
        QLineEdit *box = control<QLineEdit>(*form_, ids::TagLine);
        activate(*form_);
        box->setFocus();
        box->setText(QStringLiteral("Hi"));
        // The cursor is after "H", so the paste goes between H and i.
        box->setCursorPosition(1);
        // One paste with several characters left out, one of them twice and
        // one outside the basic plane: one calm box naming each once.
        const QString smile = QString::fromUcs4(U"\U0001F600");
        // Of the seven characters pasted, only a, é and b can be stored.
        box->insert(QStringLiteral("\u4E00a") + smile + QStringLiteral("\u00E9\u4E00\u0416b"));
        // The text is "H" + "aéb" + "i", and the cursor ends after the pasted text, at 1 + 3 = 4.
        QCOMPARE(box->text(), QStringLiteral("Ha\u00E9bi"));
        QCOMPARE(box->cursorPosition(), 4);
        QVERIFY(fake_->log.events().empty()); // not while the box is still editing
        QCoreApplication::processEvents();
        // Exactly one message once the events run, however many characters were left out.
        QCOMPARE(fake_->log.kinds(), QList<PlatformEvent::Kind>{PlatformEvent::Kind::Message});
        const Message &told = fake_->log.events()[0].message;
        // Each left-out character is named once, in the order first met (一, then the smile, then
        // Ж), joined by spaces. The message uses "\r\n" where the notice uses "\n".
        QCOMPARE(QString::fromStdString(told.text),
                 QStringLiteral("The tag line can't hold these characters, so they were left "
                                "out:\r\n\r\n\u4E00 ")
                     + smile + QStringLiteral(" \u0416"));
        QCOMPARE(told.icon, MsgIcon::Information);
        QCOMPARE(told.buttons, MsgButtons::Ok);
        // Not system modal, unlike the Make and exit questions.
        QVERIFY(!told.systemModal);
        // Nothing more to tell afterwards.
        QCoreApplication::processEvents();
        // A second round of events adds nothing, because the message is told once.
        QCOMPARE(fake_->log.events().size(), size_t(1));
        // The box's limit still holds: a paste is cut to what fits, then
        // what can't be stored is left out of that.
        box->setText(QString(138, QLatin1Char('c')));
        // 138 characters leave room for two. "d一efg" is cut to "d一" first and then 一 is left out,
        // giving 139 characters; leaving characters out first would have kept "de".
        box->insert(QStringLiteral("d\u4E00efg"));
        QCOMPARE(box->text(), QString(138, QLatin1Char('c')) + QLatin1Char('d'));
    }

    void colourLabelsKeepTheirGap()
    {
        // "Red:", "Green:" and "Blue:" each stand the same distance from the
        // control before them and from their own box.
        MainWindow &f = *form_;
        auto left = [&](const char *id) { return control<QWidget>(f, id)->geometry().left(); };
        auto right = [&](const char *id) { return control<QWidget>(f, id)->geometry().right(); };
        // 108 twips, which is 7 pixels at 15 twips a pixel (108/15 = 7.2, rounded).
        const int gap = f.toPixels(108);
        QVERIFY(gap >= 6);
        // QRect::right() is left + width − 1, so left − right − 1 counts the empty pixels between
        // the two controls.
        QCOMPARE(left(ids::GreenLabel) - right(ids::Red) - 1, gap);
        QCOMPARE(left(ids::BlueLabel) - right(ids::Green) - 1, gap);
        for (auto [label, box] :
             {std::pair{ids::RedLabel, ids::Red}, std::pair{ids::GreenLabel, ids::Green},
              std::pair{ids::BlueLabel, ids::Blue}}) {
            // A box starts at least 612 twips plus the gap to the right of its label's left edge,
            // with one pixel allowed for rounding.
            QVERIFY2(left(box) - left(label) >= f.toPixels(612) + gap - 1, label);
            const QLabel *l = control<QLabel>(f, label);
            // The caption's drawn width fits in the room before its box, with two pixels to spare.
            QVERIFY2(l->fontMetrics().horizontalAdvance(l->text()) < left(box) - left(label) - 2,
                     label);
        }
        // The boxes still hold three digits.
        const QLineEdit *blue = control<QLineEdit>(f, ids::Blue);
        // Leaves room for "255" plus six pixels; the next line keeps the box's right edge at least
        // four pixels inside the frame.
        QVERIFY(blue->fontMetrics().horizontalAdvance(QStringLiteral("255")) + 6 <= blue->width());
        QVERIFY(right(ids::Blue) < control<QWidget>(f, ids::PicturesGroup)->width() - 4);
    }

    // ---- exit ----

    void exitQuestion_data()
    {
        QTest::addColumn<bool>("byMenu");
        QTest::addColumn<MsgResult>("answer");
        QTest::newRow("close, No") << false << MsgResult::No;
        QTest::newRow("close, Yes") << false << MsgResult::Yes;
        QTest::newRow("menu Exit, No") << true << MsgResult::No;
        QTest::newRow("menu Exit, Yes") << true << MsgResult::Yes;
    }

    void exitQuestion()
    {
        QFETCH(bool, byMenu);
        QFETCH(MsgResult, answer);
        MainWindow &f = *form_;
        f.load();
        // fillValid comes after load(), so the fields hold values that the No answer must leave
        // alone.
        fillValid(f);
        const QStringList before = fieldTexts(f);
        // The File menu has been opened (its pictures made), the Help menu
        // not yet.
        QMenu *fileMenu = control<QMenu>(f, ids::FileMenu);
        // Only the File menu is opened, so its seven pictures are made and the Help menu's three
        // are not.
        fileMenu->popup(f.mapToGlobal(QPoint(0, 0)));
        QVERIFY(QTest::qWaitForWindowExposed(fileMenu));
        fileMenu->close();
        const int pictures = f.menuPictureCount();
        QCOMPARE(pictures, 7);
        // Clears the setup from the log and queues the answer, so the exit question is the only
        // event counted.
        fake_->log.clear();
        fake_->messages.answer(answer);

        // The Exit item and closing the window must lead to the same single question, with the
        // same text and buttons.
        if (byMenu)
            control<QAction>(f, ids::ExitItem)->trigger();
        else
            f.close();

        QCOMPARE(fake_->log.events().size(), size_t(1));
        const Message q = fake_->log.messages().at(0);
        QCOMPARE(QString::fromStdString(q.text), QStringLiteral("Exiting, are you sure ?"));
        QCOMPARE(QString::fromStdString(q.title), QStringLiteral("Bu-Bye"));
        QCOMPARE(q.buttons, MsgButtons::YesNo);
        QCOMPARE(q.defaultButton, MsgResult::No);
        QCOMPARE(q.icon, MsgIcon::None);
        QVERIFY(q.systemModal);
        // No keeps the window, its fields and the pictures already made.
        if (answer == MsgResult::No) {
            QVERIFY(f.isVisible());
            QCOMPARE(fieldTexts(f), before);
            QCOMPARE(f.menuPictureCount(), pictures);
        } else {
            QVERIFY(!f.isVisible());
            // Yes hides the window and lets go of every picture made.
            QCOMPARE(f.menuPictureCount(), 0);
            QCOMPARE(f.lastMenuPicture(), qint64(0));
            // Released for good: a menu opened now makes none again.
            for (QMenu *menu :
                 {control<QMenu>(f, ids::FileMenu), control<QMenu>(f, ids::HelpMenu)}) {
                // Each menu is opened again after Yes, and no picture may be made for any of its
                // items.
                menu->popup(QPoint(0, 0));
                QVERIFY(QTest::qWaitForWindowExposed(menu));
                menu->close();
                for (QAction *a : menu->actions())
                    QVERIFY(menuPictureOf(a).isNull());
            }
            QCOMPARE(f.menuPictureCount(), 0);
        }
    }

    void closeEventAcceptedOnlyOnYes()
    {
        MainWindow &f = *form_;
        f.load();
        // Two answers are queued and used in order: No for the first close and Yes for the second.
        fake_->messages.answer({MsgResult::No, MsgResult::Yes});
        QCloseEvent first;
        // A new event starts accepted, so the check below shows the window ignored it on No.
        QApplication::sendEvent(&f, &first);
        QVERIFY(!first.isAccepted());
        QCloseEvent second;
        QApplication::sendEvent(&f, &second);
        QVERIFY(second.isAccepted());
    }
};

// QTEST_MAIN makes the application object and runs every private slot as a test. init and cleanup
// run around each test, and the _data slots feed the rows.
QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
