// SPDX-License-Identifier: GPL-3.0-or-later
// The scripted fakes that every window test runs on: they must answer as
// scripted and log everything in order.
#include <QTemporaryDir>
#include <QtTest>

#include "tests/support/fake_platform.h"
#include "tests/support/fixtures.h"

using namespace mimecraft;
using Kind = PlatformEvent::Kind;

// These metatypes let QTest data columns carry the two enums.
Q_DECLARE_METATYPE(mimecraft::MsgButtons)
Q_DECLARE_METATYPE(mimecraft::MsgResult)

class TestFakes : public QObject {
    Q_OBJECT

private slots:
    void unscriptedBoxAnswersDefault_data();
    void unscriptedBoxAnswersDefault();
    void scriptedAnswersInOrder();
    void dialogsAnswerFromScript();
    void logKeepsOrderAcrossServices();
    void folderIsCreatedOnUse();
};

void TestFakes::unscriptedBoxAnswersDefault_data()
{
    QTest::addColumn<MsgButtons>("buttons");
    QTest::addColumn<MsgResult>("defaultButton");
    QTest::addColumn<MsgResult>("answer");

    // An unscripted box answers with its default button.
    QTest::newRow("ok") << MsgButtons::Ok << MsgResult::Ok << MsgResult::Ok;
    QTest::newRow("yes/no default no") << MsgButtons::YesNo << MsgResult::No << MsgResult::No;
    QTest::newRow("yes/no default yes") << MsgButtons::YesNo << MsgResult::Yes << MsgResult::Yes;
    QTest::newRow("ok/cancel default cancel")
        << MsgButtons::OkCancel << MsgResult::Cancel << MsgResult::Cancel;
    // When the default is not among the box's buttons, YesNo answers Yes rather than the Ok it
    // lacks.
    QTest::newRow("yes/no default it lacks")
        << MsgButtons::YesNo << MsgResult::Ok << MsgResult::Yes;
}

void TestFakes::unscriptedBoxAnswersDefault()
{
    QFETCH(MsgButtons, buttons);
    QFETCH(MsgResult, defaultButton);
    QFETCH(MsgResult, answer);

    PlatformLog log;
    FakeMessageBoxService boxes(log);
    Message m;
    m.buttons = buttons;
    m.defaultButton = defaultButton;
    QCOMPARE(boxes.show(m, nullptr), answer);
    // Each show leaves one log event, and that event holds the answer given.
    QCOMPARE(log.events().size(), std::size_t(1));
    QCOMPARE(log.events().front().answer, answer);
}

void TestFakes::scriptedAnswersInOrder()
{
    PlatformLog log;
    FakeMessageBoxService boxes(log);
    // The two queued answers are used one per show in order; the third show, with none left,
    // answers Ok, and the queue ends empty.
    boxes.answer({MsgResult::No, MsgResult::Cancel});
    Message yesNo{"first", "Mimecraft", MsgButtons::YesNo, MsgIcon::Exclamation, MsgResult::Yes};
    Message okCancel{"second", "Mimecraft", MsgButtons::OkCancel};
    Message ok{"third"};
    QCOMPARE(boxes.show(yesNo, nullptr), MsgResult::No);
    QCOMPARE(boxes.show(okCancel, nullptr), MsgResult::Cancel);
    QCOMPARE(boxes.show(ok, nullptr), MsgResult::Ok);
    QCOMPARE(boxes.pendingAnswers(), 0);
    // The log keeps each Message whole, in show order.
    const std::vector<Message> expected{yesNo, okCancel, ok};
    QVERIFY(log.messages() == expected);
    QCOMPARE(log.messageTexts(), (QStringList{"first", "second", "third"}));
}

void TestFakes::dialogsAnswerFromScript()
{
    PlatformLog log;
    FakeFileDialogBackend dialogs(log);
    // The script is a choice then a cancel: the first ask returns the path, the second an empty
    // string, and a third, past the script, an empty string too.
    dialogs.choose(QStringLiteral("/a.gif"));
    dialogs.cancel();
    FileDialogRequest r;
    r.title = QStringLiteral("t");
    QCOMPARE(dialogs.ask(r, nullptr), QStringLiteral("/a.gif"));
    QCOMPARE(dialogs.ask(r, nullptr), QString());
    QCOMPARE(dialogs.ask(r, nullptr), QString()); // script used up
    // Every ask is logged, the unscripted one included.
    QCOMPARE(log.fileDialogs().size(), std::size_t(3));
    QCOMPARE(log.events()[0].chosenPath, QStringLiteral("/a.gif"));
}

void TestFakes::logKeepsOrderAcrossServices()
{
    QTemporaryDir dir;
    // FakePlatform builds a Platform whose file dialog, message and sound services all write to
    // the one fake.log, so events from different services keep one order.
    FakePlatform fake(dir.path());
    Platform platform = fake.platform();

    const QString wavPath = dir.filePath(QStringLiteral("s.wav"));
    const QByteArray wav = mimecraft::testing::makeWav(100);
    QVERIFY(mimecraft::testing::writeFile(wavPath, wav));

    // A default request and a message holding only its text are enough, since the fakes answer
    // without a script.
    platform.fileDialogs.ask(FileDialogRequest{}, nullptr);
    platform.messages.show(Message{"oops"}, nullptr);
    // Bytes are logged as given, with an empty path; a file is logged with its path and the bytes
    // read from it, which is why wav appears in the second PlayedSound.
    platform.sound.playWav(QByteArray("RIFF"), true);
    platform.sound.playWavFile(wavPath, false);
    platform.sound.stop();

    QCOMPARE(fake.log.kinds(), (QList<Kind>{Kind::FileDialog, Kind::Message, Kind::Sound,
                                            Kind::Sound, Kind::StopSound}));
    const auto sounds = fake.log.sounds();
    QCOMPARE(sounds.size(), std::size_t(2));
    QVERIFY((sounds[0] == PlayedSound{QByteArray("RIFF"), QString(), true}));
    QVERIFY((sounds[1] == PlayedSound{wav, wavPath, false}));
    // makeWav(100) gives 144 bytes, 44 more than its argument.
    QCOMPARE(wav.size(), 144);
    fake.log.clear();
    QVERIFY(fake.log.events().empty());
}

void TestFakes::folderIsCreatedOnUse()
{
    QTemporaryDir dir;
    // The trailing slash is dropped from the folder path, and the folder already exists once the
    // fake is built.
    FakePlatform fake(dir.filePath(QStringLiteral("program/")));
    QCOMPARE(fake.folder.path(), dir.filePath(QStringLiteral("program")));
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("program"))).isDir());
}

QTEST_GUILESS_MAIN(TestFakes)
#include "tst_fakes.moc"
