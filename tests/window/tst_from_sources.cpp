// SPDX-License-Identifier: GPL-3.0-or-later
// Gestures made from their sources. The window's offer when the animation
// chosen is a GIF of several frames: Yes puts its film strip (written beside
// it) in its place with the frame width filled in, and the preview plays the
// strip frame for frame; No, and a GIF of one frame, go on as before. And
// mimecraft-cli make, from an animated GIF and an MP3: info reads the
// gesture, and the window opens it and previews it frame for frame with its
// sound. On the platform fakes.
#include <QtTest>

#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollBar>
#include <QtEndian>

#include <cmath>
#include <numbers>

#include <sndfile.h>
#include <unistd.h>

#include "gesture/gif_codec.h"
#include "tests/support/control_ids.h"
#include "tests/support/fixtures.h"
#include "tests/support/gif_animation.h"
#include "tests/support/program_run.h"
#include "tests/support/unprivileged_user.h"
#include "tests/window/window_harness.h"

using namespace mimecraft;
using mimecraft::testing::forwardRun;
using mimecraft::testing::RunSound;
using mimecraft::testing::WindowHarness;
using Kind = mimecraft::PlatformEvent::Kind;

namespace {

constexpr int Side = WindowHarness::StripHeight; // frames are square

// An animated GIF of `frames` frames of Side x Side pixels, frame k in the
// harness's stripe colour k (black, red, green, blue, ...), written to path.
void writeAnimation(const QString &path, int frames)
{
    const std::vector<Rgb> palette{{0, 0, 0},     {255, 0, 0},   {0, 255, 0},   {0, 0, 255},
                                   {255, 255, 0}, {0, 255, 255}, {255, 0, 255}, {255, 255, 255}};
    std::vector<std::vector<std::uint8_t>> pictures;
    std::vector<GifAnimationStep> steps;
    for (int k = 0; k < frames; ++k) {
        pictures.emplace_back(std::size_t(Side * Side), std::uint8_t(k % 8));
        steps.push_back(GifAnimationStep{std::size_t(k), 10});
    }
    const Bytes gif = encodeGifAnimation(Side, Side, palette, std::nullopt, pictures, steps);
    QVERIFY(mimecraft::testing::writeFile(
        path, QByteArray(reinterpret_cast<const char *>(gif.data()), qsizetype(gif.size()))));
}

using Run = mimecraft::testing::ProgramRun;

Run runCli(const QString &workDir, const QStringList &args)
{
    return mimecraft::testing::runProgram(QStringLiteral(MIMECRAFT_CLI_PATH), args, workDir);
}

// One second of a 440 Hz tone, stereo at 44100 Hz, written by libsndfile in
// `format`. False when libsndfile can't write that format here.
bool writeTone(const QString &path, int format)
{
    SF_INFO info{};
    info.samplerate = 44100;
    info.channels = 2;
    info.format = format;
    SNDFILE *file = sf_open(QFile::encodeName(path).constData(), SFM_WRITE, &info);
    if (!file)
        return false;
    std::vector<float> samples;
    for (int i = 0; i < 44100; ++i) {
        const float s = float(0.5 * std::sin(2 * std::numbers::pi * 440.0 * i / 44100));
        samples.push_back(s);
        samples.push_back(s);
    }
    const bool ok = sf_writef_float(file, samples.data(), 44100) == 44100;
    sf_close(file);
    return ok;
}

Message question(int frames, const QString &where)
{
    Message m;
    m.text =
        QStringLiteral("This GIF is an animation of %1 frames. A gesture needs them side by "
                       "side in a film strip.\r\n\r\nMake a film strip of its %1 frames?\r\n\r\nIt "
                       "is saved %2")
            .arg(frames)
            .arg(where)
            .toStdString();
    m.title = "Animation File";
    m.buttons = MsgButtons::YesNo;
    m.icon = MsgIcon::Information;
    m.defaultButton = MsgResult::Yes;
    return m;
}

} // namespace

class TestStripOffer : public QObject {
    Q_OBJECT

private slots:
    void yesLoadsTheStrip();
    void noGoesOnAsBefore();
    void oneFrameAsksNothing();
    void readOnlyFolderSendsTheStripToTheProgramFolder();
    void fileOfTheStripsNameIsNamedBeforeItIsReplaced();
    void tooWideFramesAreScaledToFit();
    void onlyReducedColoursAreToldAsSuch();
    void refusalIsToldInTheWindowsWords();
    void madeGestureOpensAndPlays();
};

void TestStripOffer::yesLoadsTheStrip()
{
    WindowHarness h;
    const QString gif = h.path(QStringLiteral("wave.gif"));
    writeAnimation(gif, 5);
    h.fake.messages.answer(MsgResult::Yes);
    h.chooseAnimation(gif, QStringLiteral("12"));

    QCOMPARE(h.fake.log.kinds(), (QList<Kind>{Kind::FileDialog, Kind::Message}));
    QCOMPARE(h.fake.log.messages().at(0), question(5, "beside the GIF as wave-strip.gif."));
    const QString strip = h.path(QStringLiteral("wave-strip.gif"));
    QVERIFY(QFileInfo::exists(strip));
    QCOMPARE(h.control<QLineEdit>(ids::AnimationPath)->text(), strip);
    QCOMPARE(h.control<QLineEdit>(ids::FrameWidth)->text(), QString::number(Side));
    QCOMPARE(h.control<QLabel>(ids::AnimationSize)->text(),
             QString::number(QFileInfo(strip).size()));
    QCOMPARE(h.control<QLabel>(ids::SizeTotal)->text(),
             QStringLiteral("Total  %1").arg(QFileInfo(strip).size() + 48));
    QCOMPARE(h.control<PictureBox>(ids::StripView)->picture().size(), QSize(5 * Side, Side));
    QCOMPARE(h.control<QScrollBar>(ids::FrameSlider)->maximum(), 4 * Side * 15);

    // The preview plays the strip frame for frame.
    h.clickTest(0);
    h.runUntil(60000);
    QCOMPARE(h.traceText(), forwardRun(5, 0, RunSound::None));
}

void TestStripOffer::noGoesOnAsBefore()
{
    WindowHarness h;
    const QString gif = h.path(QStringLiteral("wave.gif"));
    writeAnimation(gif, 3);
    h.fake.messages.answer(MsgResult::No);
    h.chooseAnimation(gif, QStringLiteral("12"));

    QCOMPARE(h.fake.log.kinds(), (QList<Kind>{Kind::FileDialog, Kind::Message}));
    QCOMPARE(h.fake.log.messages().at(0), question(3, "beside the GIF as wave-strip.gif."));
    QVERIFY(!QFileInfo::exists(h.path(QStringLiteral("wave-strip.gif"))));
    QCOMPARE(h.control<QLineEdit>(ids::AnimationPath)->text(), gif);
    QCOMPARE(h.control<QLineEdit>(ids::FrameWidth)->text(), QStringLiteral("12"));
    QCOMPARE(h.control<QLabel>(ids::AnimationSize)->text(), QString::number(QFileInfo(gif).size()));
    // The GIF is shown as the picture loader shows it: its first frame.
    QCOMPARE(h.control<PictureBox>(ids::StripView)->picture().size(), QSize(Side, Side));
}

void TestStripOffer::oneFrameAsksNothing()
{
    WindowHarness h;
    const QString gif = h.path(QStringLiteral("still.gif"));
    writeAnimation(gif, 1);
    h.chooseAnimation(gif, QStringLiteral("12"));
    QCOMPARE(h.fake.log.kinds(), QList<Kind>{Kind::FileDialog});
    QCOMPARE(h.control<QLineEdit>(ids::AnimationPath)->text(), gif);
}

void TestStripOffer::readOnlyFolderSendsTheStripToTheProgramFolder()
{
    MIMECRAFT_RUN_AS_UNPRIVILEGED_USER();
    WindowHarness h;
    const QString folder = h.path(QStringLiteral("locked"));
    QVERIFY(QDir().mkpath(folder));
    const QString gif = folder + QStringLiteral("/wave.gif");
    writeAnimation(gif, 4);
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    h.fake.messages.answer(MsgResult::Yes);
    h.chooseAnimation(gif, QStringLiteral("12"));
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QCOMPARE(h.fake.log.messages().at(0),
             question(4, "in the program folder as wave-strip.gif (the GIF's folder can't be "
                         "written to)."));
    const QString strip = h.fake.folder.path() + QStringLiteral("/wave-strip.gif");
    QVERIFY(QFileInfo::exists(strip));
    QCOMPARE(h.control<QLineEdit>(ids::AnimationPath)->text(), strip);
    QCOMPARE(h.control<PictureBox>(ids::StripView)->picture().size(), QSize(4 * Side, Side));
}

void TestStripOffer::fileOfTheStripsNameIsNamedBeforeItIsReplaced()
{
    WindowHarness h;
    const QString gif = h.path(QStringLiteral("wave.gif"));
    writeAnimation(gif, 3);
    const QString strip = h.path(QStringLiteral("wave-strip.gif"));
    QVERIFY(mimecraft::testing::writeFile(strip, QByteArray("my own picture")));
    const Message asked =
        question(3, "beside the GIF as wave-strip.gif, replacing the file of that name there.");

    // No leaves the file as it was.
    h.fake.messages.answer(MsgResult::No);
    h.chooseAnimation(gif, QStringLiteral("12"));
    QCOMPARE(h.fake.log.messages().at(0), asked);
    QFile kept(strip);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("my own picture"));
    kept.close();

    // Yes, having been told, replaces it with the strip.
    h.fake.messages.answer(MsgResult::Yes);
    h.chooseAnimation(gif, QStringLiteral("12"));
    QCOMPARE(h.fake.log.messages().back(), asked);
    QCOMPARE(h.control<QLineEdit>(ids::AnimationPath)->text(), strip);
    QCOMPARE(h.control<PictureBox>(ids::StripView)->picture().size(), QSize(3 * Side, Side));
}

void TestStripOffer::tooWideFramesAreScaledToFit()
{
    // Frames of 300 x 60 pixels: the widest a gesture's frame width can name
    // is 255, so they become 255 x 51.
    WindowHarness h;
    const QString gif = h.path(QStringLiteral("banner.gif"));
    const std::vector<Rgb> palette{{255, 0, 0}, {0, 0, 255}};
    const std::vector<std::vector<std::uint8_t>> pictures{std::vector<std::uint8_t>(300 * 60, 0),
                                                          std::vector<std::uint8_t>(300 * 60, 1)};
    const std::vector<GifAnimationStep> steps{{0, 10}, {1, 10}};
    const Bytes bytes = encodeGifAnimation(300, 60, palette, std::nullopt, pictures, steps);
    QVERIFY(mimecraft::testing::writeFile(
        gif, QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()))));
    h.fake.messages.answer(MsgResult::Yes);
    h.chooseAnimation(gif, QStringLiteral("12"));

    QCOMPARE(h.fake.log.kinds(), (QList<Kind>{Kind::FileDialog, Kind::Message, Kind::Message}));
    const Message note = h.fake.log.messages().at(1);
    const QString strip = h.path(QStringLiteral("banner-strip.gif"));
    QCOMPARE(QString::fromStdString(note.text),
             QStringLiteral("The frames of 300 x 60 pixels were scaled to a height of 51 pixels: "
                            "a gesture's frames may be at most 255 pixels wide.\r\n"
                            "Made a strip of 2 frames of 255 x 51 pixels in 2 colours: %1 bytes.")
                 .arg(QFileInfo(strip).size()));
    QCOMPARE(note.icon, MsgIcon::Information);
    QCOMPARE(h.control<QLineEdit>(ids::AnimationPath)->text(), strip);
    QCOMPARE(h.control<QLineEdit>(ids::FrameWidth)->text(), QStringLiteral("255"));
    QCOMPARE(h.control<PictureBox>(ids::StripView)->picture().size(), QSize(2 * 255, 51));
}

void TestStripOffer::onlyReducedColoursAreToldAsSuch()
{
    // Two frames of 20 x 20 pixels, each with 200 colours of its own: the
    // strip fits as it is, but one palette holds 256 of the 400 colours.
    // The note says that, and what the strip came to; nothing was made
    // smaller.
    WindowHarness h;
    const QString gif = h.path(QStringLiteral("colourful.gif"));
    mimecraft::testing::Animation animation{20, 20, {}, {}};
    for (int frame = 0; frame < 2; ++frame) {
        mimecraft::testing::Image image;
        image.width = image.height = 20;
        for (int c = 0; c < 200; ++c)
            image.localPalette.push_back(frame == 0 ? mimecraft::testing::Colour{c, 0, 255}
                                                    : mimecraft::testing::Colour{0, c, 0});
        for (int i = 0; i < 400; ++i)
            image.indices.push_back(i % 200);
        animation.images.push_back(image);
    }
    const std::vector<std::uint8_t> bytes = mimecraft::testing::writeAnimation(animation);
    QVERIFY(mimecraft::testing::writeFile(
        gif, QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()))));
    h.fake.messages.answer(MsgResult::Yes);
    h.chooseAnimation(gif, QStringLiteral("12"));

    QCOMPARE(h.fake.log.kinds(), (QList<Kind>{Kind::FileDialog, Kind::Message, Kind::Message}));
    const QString note = QString::fromStdString(h.fake.log.messages().at(1).text);
    const QString strip = h.path(QStringLiteral("colourful-strip.gif"));
    const QRegularExpression expected(
        QStringLiteral("^The frames hold more than 256 colours together: chose the 256 that "
                       "show them best\\.\r\nMade a strip of 2 frames of 20 x 20 pixels in "
                       "\\d+ colours: %1 bytes\\.$")
            .arg(QFileInfo(strip).size()));
    QVERIFY2(expected.match(note).hasMatch(), qPrintable(note));
    QCOMPARE(h.control<QLineEdit>(ids::FrameWidth)->text(), QStringLiteral("20"));
}

void TestStripOffer::refusalIsToldInTheWindowsWords()
{
    // Two frames of 250 x 2000 pixels are higher than a gesture's strip may
    // be. The window has no options to take fewer or smaller frames with, so
    // the note names none.
    WindowHarness h;
    const QString gif = h.path(QStringLiteral("tower.gif"));
    const std::vector<Rgb> palette{{255, 0, 0}, {0, 0, 255}};
    const std::vector<std::vector<std::uint8_t>> pictures{std::vector<std::uint8_t>(250 * 2000, 0),
                                                          std::vector<std::uint8_t>(250 * 2000, 1)};
    const std::vector<GifAnimationStep> steps{{0, 10}, {1, 10}};
    const Bytes bytes = encodeGifAnimation(250, 2000, palette, std::nullopt, pictures, steps);
    QVERIFY(mimecraft::testing::writeFile(
        gif, QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()))));
    h.fake.messages.answer(MsgResult::Yes);
    h.chooseAnimation(gif, QStringLiteral("12"));

    QCOMPARE(h.fake.log.kinds(), (QList<Kind>{Kind::FileDialog, Kind::Message, Kind::Message}));
    const Message note = h.fake.log.messages().at(1);
    QCOMPARE(note.text, std::string("No film strip was made: The frames would be 250 x 2000 "
                                    "pixels, and a gesture's frames may be at most 1024 pixels "
                                    "high. Choose a GIF of smaller frames."));
    QCOMPARE(note.icon, MsgIcon::Exclamation);
    QVERIFY(!QFileInfo::exists(h.path(QStringLiteral("tower-strip.gif"))));
}

void TestStripOffer::madeGestureOpensAndPlays()
{
    WindowHarness h;
    writeAnimation(h.path(QStringLiteral("wave.gif")), 5);
    // An MP3 as libsndfile writes it (with LAME); where it can't, Ogg Vorbis,
    // the other compressed sound people bring.
    QString sound = h.path(QStringLiteral("hello.mp3"));
    if (!writeTone(sound, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III)) {
        qWarning("libsndfile can't write MP3 here: the sound is Ogg Vorbis");
        sound = h.path(QStringLiteral("hello.ogg"));
        QVERIFY(writeTone(sound, SF_FORMAT_OGG | SF_FORMAT_VORBIS));
    }

    const Run made = runCli(h.dir.path(), {"make", "wave.vpa", "--tag", "Hello there", "--from",
                                           "wave.gif", "--sound", QFileInfo(sound).fileName()});
    QCOMPARE(made.err, QByteArray());
    QCOMPARE(made.exitCode, 0);
    QVERIFY2(made.out.startsWith("Strip: 5 frames of 30 x 30 pixels, "), made.out.constData());
    QVERIFY2(made.out.endsWith("wave.vpa has been created.\n"), made.out.constData());

    const Run info = runCli(h.dir.path(), {"info", "wave.vpa"});
    QCOMPARE(info.exitCode, 0);
    const QList<QByteArray> lines = info.out.split('\n');
    QCOMPARE(lines.at(0), QByteArray("Tag line: \"Hello there\""));
    QCOMPARE(lines.at(1), QByteArray("Flags: 0x08 (Sound)"));
    QCOMPARE(lines.at(2), QByteArray("AnWidth: 30"));

    // The window opens it and previews it: its five frames in order, the
    // sound starting with the first.
    h.fake.fileDialogs.choose(h.path(QStringLiteral("wave.vpa")));
    auto *open = h.form.findChild<QAction *>(QString::fromLatin1(ids::OpenItem));
    QVERIFY(open);
    open->trigger();
    QCOMPARE(h.control<QLineEdit>(ids::FrameWidth)->text(), QStringLiteral("30"));
    QVERIFY(!h.control<QLineEdit>(ids::SoundPath)->text().isEmpty());
    h.clickTest(0);
    h.runUntil(60000);
    QCOMPARE(h.traceText(), forwardRun(5, 0, RunSound::AtStart));
    // What plays is the gesture's WAV: mono PCM, its length field true.
    const QByteArray wav = h.fake.log.sounds().back().wav;
    QVERIFY(wav.startsWith("RIFF"));
    QCOMPARE(qFromLittleEndian<quint32>(wav.constData() + 4) + 8, quint32(wav.size()));
    QCOMPARE(qFromLittleEndian<quint16>(wav.constData() + 22), quint16(1));
}

QTEST_MAIN(TestStripOffer)
#include "tst_from_sources.moc"
