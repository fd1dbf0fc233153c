// SPDX-License-Identifier: GPL-3.0-or-later
// The window's offer for a clip, chosen through the animation dialog's second
// filter or dropped on the window: the question names the clip, its length
// and the part taken (start and length in fields of the question); Yes puts
// its film strip (and, when no sound is chosen yet, its sound for the same
// part) in place as if they had been chosen; No changes nothing; a clip that
// can't be read is said in a message box. Clips are made here by ffmpeg; on
// the platform fakes.
#include <QtTest>

#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QStandardPaths>
#include <QUrl>

#include "tests/support/control_ids.h"
#include "tests/support/program_run.h"
#include "tests/window/window_harness.h"

using namespace mimecraft;
using mimecraft::testing::WindowHarness;
using Kind = mimecraft::PlatformEvent::Kind;

namespace {

// A clip of `seconds` at 10 frames a second, 64 x 48 pixels (a square moving
// over a flat background), with a tone when `sound`.
bool makeClip(const QString &path, double seconds, bool sound)
{
    QStringList args{"-v",
                     "error",
                     "-y",
                     "-f",
                     "lavfi",
                     "-i",
                     QStringLiteral("color=c=0x203040:s=64x48:r=10:d=%1[bg];"
                                    "color=c=0xF0D020:s=14x14:r=10[fg];"
                                    "[bg][fg]overlay=x=2+n*3:y=10:shortest=1")
                         .arg(seconds)};
    if (sound)
        args << "-f"
             << "lavfi"
             << "-i" << QStringLiteral("sine=f=440:d=%1").arg(seconds) << "-c:a"
             << "aac";
    args << "-c:v"
         << "libx264"
         << "-pix_fmt"
         << "yuv420p" << path;
    return mimecraft::testing::runProgram(QStringLiteral("ffmpeg"), args, QFileInfo(path).path())
               .exitCode
           == 0;
}

// The seconds a gesture's WAV holds, from its header.
double wavSeconds(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray b = f.readAll();
    if (b.size() < 44)
        return -1;
    const auto le32 = [&b](int at) { return qFromLittleEndian<quint32>(b.constData() + at); };
    return double(le32(40)) / double(le32(28));
}

void dropOn(QWidget &window, const QString &path)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(path)});
    const QPoint centre = window.rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(centre), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&window, &drop);
}

} // namespace

class TestClipOffer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty())
            QSKIP("ffmpeg is needed to make the clips");
    }

    void chosenClipAsksForThePartAndYesTakesStripAndSound()
    {
        WindowHarness h;
        const QString clip = h.path(QStringLiteral("party.mp4"));
        QVERIFY(makeClip(clip, 2.0, true));
        h.fake.messages.answer(MsgResult::Yes);
        h.fake.messages.type({"0.4", "1"});
        h.chooseAnimation(clip, QStringLiteral("12"));

        // The dialog keeps its first filter and offers the clips second.
        const FileDialogRequest asked = h.fake.log.fileDialogs().at(0);
        QVERIFY2(asked.nameFilter.startsWith(QStringLiteral("Gif Files (*.gif);;Animations and "
                                                            "clips (*.gif *.png *.apng *.webp "
                                                            "*.mp4 *.m4v *.mov *.webm *.mkv "
                                                            "*.avi)")),
                 qPrintable(asked.nameFilter));

        QCOMPARE(h.fake.log.kinds(), (QList<Kind>{Kind::FileDialog, Kind::Message}));
        const Message question = h.fake.log.messages().at(0);
        QCOMPARE(question.title, std::string("Animation File"));
        QCOMPARE(question.buttons, MsgButtons::YesNo);
        QCOMPARE(question.text,
                 std::string("This MP4 clip lasts 2.00 s. A gesture shows a frame each 200 ms: "
                             "its frames are taken at that pace and laid side by side in a film "
                             "strip.\r\n\r\nMake a film strip of the part below (the first 10 s at "
                             "most unless you change it)?\r\n\r\nIt is saved beside the clip as "
                             "party-strip.gif, and the clip's sound for the same part as "
                             "party-sound.wav, which becomes the gesture's sound."));
        QCOMPARE(
            h.fake.messages.fieldsShown().at(0),
            (std::vector<MessageField>{{"Start (seconds):", "0"}, {"Length (seconds):", "2"}}));

        // 1 s from 0.4 s: five frames of 64 pixels, and a second of sound.
        const QString strip = h.path(QStringLiteral("party-strip.gif"));
        const QString sound = h.path(QStringLiteral("party-sound.wav"));
        QCOMPARE(h.control<QLineEdit>(ids::AnimationPath)->text(), strip);
        QCOMPARE(h.control<QLineEdit>(ids::FrameWidth)->text(), QStringLiteral("64"));
        QCOMPARE(h.control<QLabel>(ids::AnimationSize)->text(),
                 QString::number(QFileInfo(strip).size()));
        QCOMPARE(h.control<PictureBox>(ids::StripView)->picture().size(), QSize(5 * 64, 48));
        QCOMPARE(h.control<QLineEdit>(ids::SoundPath)->text(), sound);
        QCOMPARE(h.control<QLabel>(ids::SoundSize)->text(),
                 QString::number(QFileInfo(sound).size()));
        QVERIFY(std::abs(wavSeconds(sound) - 1.0) < 0.01);
    }

    void chosenSoundStaysAndTheFirstTenSecondsAreOffered()
    {
        WindowHarness h;
        const QString chosen = h.sound();
        h.chooseSound(chosen);
        const QString clip = h.path(QStringLiteral("long.mp4"));
        QVERIFY(makeClip(clip, 12.0, true));
        h.fake.messages.answer(MsgResult::Yes);
        h.chooseAnimation(clip, QStringLiteral("12"));

        Message question;
        for (const Message &m : h.fake.log.messages())
            if (m.buttons == MsgButtons::YesNo)
                question = m;
        QVERIFY(question.text.find("lasts 12.00 s") != std::string::npos);
        QVERIFY(question.text.find("-sound.wav") == std::string::npos);
        QCOMPARE(h.fake.messages.fieldsShown().back().at(1).value, std::string("10"));
        // 10 s at a frame each 200 ms is 50 frames: fitted as the strip
        // command fits them, the sound left as it was chosen.
        QVERIFY(QFileInfo::exists(h.path(QStringLiteral("long-strip.gif"))));
        QVERIFY(!QFileInfo::exists(h.path(QStringLiteral("long-sound.wav"))));
        QCOMPARE(h.control<QLineEdit>(ids::SoundPath)->text(), chosen);
    }

    void droppedClipBringsTheOffer()
    {
        WindowHarness h;
        const QString clip = h.path(QStringLiteral("dropped.mp4"));
        QVERIFY(makeClip(clip, 1.0, false));

        // No: nothing is written and nothing changes.
        h.fake.messages.answer(MsgResult::No);
        dropOn(h.form, clip);
        QCOMPARE(h.fake.log.kinds(), QList<Kind>{Kind::Message});
        QVERIFY(h.fake.log.messages().at(0).text.find("This MP4 clip lasts 1.00 s.") == 0);
        QVERIFY(!QFileInfo::exists(h.path(QStringLiteral("dropped-strip.gif"))));
        QVERIFY(h.control<QLineEdit>(ids::AnimationPath)->text().isEmpty());

        // Yes: the whole clip, five frames; no sound to take.
        h.fake.messages.answer(MsgResult::Yes);
        dropOn(h.form, clip);
        const QString strip = h.path(QStringLiteral("dropped-strip.gif"));
        QCOMPARE(h.control<QLineEdit>(ids::AnimationPath)->text(), strip);
        QCOMPARE(h.control<QLineEdit>(ids::FrameWidth)->text(), QStringLiteral("64"));
        QCOMPARE(h.control<PictureBox>(ids::StripView)->picture().size(), QSize(5 * 64, 48));
        QVERIFY(h.control<QLineEdit>(ids::SoundPath)->text().isEmpty());
    }

    void clipThatCantBeReadIsSaid_data()
    {
        QTest::addColumn<QByteArray>("cut"); // the clip cut to this many bytes; empty: whole
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<std::string>("says");
        QTest::newRow("damaged") << QByteArray("120") << QStringList{}
                                 << std::string("This clip can't be made into a film strip: The "
                                                "clip's stream is damaged");
        QTest::newRow("start past the end")
            << QByteArray() << QStringList{"5", "1"}
            << std::string("No film strip was made: The clip lasts 1.00 s: a start of 5.00 s "
                           "lies past its end.");
        QTest::newRow("not a time") << QByteArray() << QStringList{"soon", "1"}
                                    << std::string("No film strip was made: the start and the "
                                                   "length are times");
    }

    void clipThatCantBeReadIsSaid()
    {
        QFETCH(QByteArray, cut);
        QFETCH(QStringList, typed);
        QFETCH(std::string, says);
        WindowHarness h;
        const QString clip = h.path(QStringLiteral("broken.mp4"));
        QVERIFY(makeClip(clip, 1.0, false));
        if (!cut.isEmpty())
            QVERIFY(QFile::resize(clip, cut.toInt()));
        if (!typed.isEmpty())
            h.fake.messages.answer(MsgResult::Yes);
        std::vector<std::string> texts;
        for (const QString &t : typed)
            texts.push_back(t.toStdString());
        h.fake.messages.type(texts);
        dropOn(h.form, clip);
        bool said = false;
        for (const Message &m : h.fake.log.messages())
            said = said || m.text.find(says) == 0;
        QVERIFY2(said, h.fake.log.messages().back().text.c_str());
        QVERIFY(!QFileInfo::exists(h.path(QStringLiteral("broken-strip.gif"))));
        QVERIFY(h.control<QLineEdit>(ids::AnimationPath)->text().isEmpty());
    }
};

QTEST_MAIN(TestClipOffer)
#include "tst_clip_offer.moc"
