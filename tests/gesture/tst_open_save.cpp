// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a gesture without the window (its checks, notices, temporary pieces
// and the values the window takes, in order) and the checks of Save, Save as
// and the piece exports.
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

#include "gesture/errors.h"
#include "gesture/gesture_file.h"
#include "gesture/open_gesture.h"
#include "gesture/save_commands.h"
#include "tests/support/error_number.h"
#include "tests/support/file_calls.h"
#include "tests/support/fixtures.h"

using namespace mimecraft;
using OpenKind = OpenOutcome::Kind;

// Registering these types lets them serve as QTest::addColumn columns and be read back with
// QFETCH.
Q_DECLARE_METATYPE(mimecraft::Piece)
Q_DECLARE_METATYPE(mimecraft::BuildFocus)

namespace {

// toStdString converts to UTF-8, which the non-ASCII path rows rely on.
std::string s(const QString &q)
{
    return q.toStdString();
}

// Copies the bytes so they can be compared with file contents read back as QByteArray.
QByteArray qb(const Bytes &b)
{
    return QByteArray(reinterpret_cast<const char *>(b.data()), qsizetype(b.size()));
}

Bytes bytes(const QByteArray &q)
{
    return Bytes(q.begin(), q.end());
}

// On a failed write QVERIFY2 fails the test and reports the path, but it returns only from put, so
// the calling test runs on.
void put(const QString &path, const QByteArray &content)
{
    QVERIFY2(testing::writeFile(path, content), qPrintable(path));
}

// A gesture with every field different from the others, so that a value
// landing in the wrong box shows.
GestureFile sampleGesture(GestureFlags flags)
{
    GestureFile g;
    g.tagLine = "wave \xc3\xa9"; // "wave é"
    g.flags = flags;
    g.anWidth = 32;
    g.red = 11;
    g.blue = 33;
    g.green = 22;
    g.loopTo = 4;
    g.soundFrame = 5;
    g.buttonGif = bytes(testing::makeGif(20, 20));
    g.animationGif = bytes(testing::makeGif(128, 32, 32));
    g.wav = bytes(testing::makeWav(300));
    return g;
}

// A fresh temporary folder per test, removed when the Folder is destroyed. Opens write their
// pieces into it, which lets a test list everything left behind.
struct Folder {
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.path() + "/" + name; }
    TemporaryPieces pieces() const { return temporaryPiecesIn(s(dir.path())); }
    // Writes the image under the given name and returns the full path, ready to pass to
    // openGestureFile.
    QString gesture(const QString &name, const Bytes &image) const
    {
        put(path(name), qb(image));
        return path(name);
    }
};

} // namespace

// Each open test works in its own Folder and checks three things: the outcome kind, what the draft
// and options take, and exactly which files are left on disk. The save tests call the check
// functions directly on hand-made drafts.
class TestOpenSave : public QObject {
    Q_OBJECT

private slots:
    void temporaryNamesInFolder();
    void chosenFolder_data();
    void chosenFolder();

    void openFillsDraft();
    void openFlags_data();
    void openFlags();
    void openWithoutSoundKeepsOlderSoundFile();
    void notGestureChangesNothing_data();
    void notGestureChangesNothing();
    void missingFile_data();
    void missingFile();
    void cutShortInFixedFields_data();
    void cutShortInFixedFields();
    void cutShortInsideAnimation();
    void tooBigRefused();
    void piecesReplacedWhole();
    void linkInPlaceOfPieceIsReplaced();
    void failedPieceWriteAfterOptions();
    void errorOutcomes_data();
    void errorOutcomes();

    void saveNeedsGestureFile();
    void saveAsChecks_data();
    void saveAsChecks();
    void pieceDialogs_data();
    void pieceDialogs();
    void pieceExportChecks_data();
    void pieceExportChecks();
    void exportCopiesWhole();
    void piecesAreScratchButExportsAreSynced();
};

void TestOpenSave::temporaryNamesInFolder()
{
    QCOMPARE(temporaryPiecesIn("/opt/mc"),
             (TemporaryPieces{"/opt/mc", "/opt/mc/ButtonTemp.gif", "/opt/mc/ANGifTemp.gif",
                              "/opt/mc/WAVTemp.wav"}));
    // At the root the folder's own slash is not doubled.
    QCOMPARE(temporaryPiecesIn("/").button, std::string("/ButtonTemp.gif"));
}

// The folder is the path with "/" plus the title cut off; a file at the root keeps "/" as its
// folder.
void TestOpenSave::chosenFolder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("folder");
    QTest::newRow("nested") << "/home/ann/g/wave.vpa"
                            << "wave.vpa"
                            << "/home/ann/g";
    QTest::newRow("root") << "/wave.vpa"
                          << "wave.vpa"
                          << "/";
    QTest::newRow("blanks and dashes") << "/a b/x - y/w-1.vpa"
                                       << "w-1.vpa"
                                       << "/a b/x - y";
    QTest::newRow("non-ASCII") << "/home/zoë/é.vpa"
                               << "é.vpa"
                               << "/home/zoë";
    QTest::newRow("one letter name") << "/d/x"
                                     << "x"
                                     << "/d";
}

void TestOpenSave::chosenFolder()
{
    QFETCH(QString, path);
    QFETCH(QString, title);
    QFETCH(QString, folder);
    QCOMPARE(QString::fromStdString(chosenFileFolder(s(path), s(title))), folder);
}

void TestOpenSave::openFillsDraft()
{
    Folder f;
    const GestureFile g = sampleGesture(FlagLoop | FlagTrans | FlagSound);
    // This first open uses a default draft; only the outcome is checked here.
    const OpenOutcome out = openGestureFile(s(f.gesture("g.vpa", serializeGesture(g))), f.pieces());

    QCOMPARE(out.kind, OpenKind::Opened);
    QVERIFY(out.namesFile());
    QVERIFY(!out.notice);
    // Loop and transparent come from the flags; the sound bit is not one of the options.
    QCOMPARE(out.options, (OpenedOptions{true, false, true, false}));
    const TemporaryPieces p = f.pieces();
    // The colours come back as they were built: red, green, blue. The draft
    // opened over keeps only the gesture file it edits.
    GestureDraft expected;
    // take records a piece's file path together with its byte size.
    expected.animation.take(p.animation, g.animationGif.size());
    expected.button.take(p.button, g.buttonGif.size());
    expected.sound.take(p.sound, g.wav.size());
    expected.frameWidth = "32";
    expected.loopTo = "4";
    expected.soundFrame = "5";
    expected.red = "11";
    expected.green = "22";
    expected.blue = "33";
    expected.tagLine = "wave \xc3\xa9";
    expected.loop = true;
    expected.transparent = true;
    expected.gestureFile = "/edited.vpa";
    // Every field of this draft differs from the gesture, so the comparison shows the open
    // replaces them all. Reverse and one-time only are cleared, and the older sound is replaced by
    // the new piece. Only the gesture file being edited is kept.
    GestureDraft over;
    over.tagLine = "older";
    over.frameWidth = "7";
    over.sound.take("/older.wav", 3);
    over.reverse = true;
    over.oneTimeOnly = true;
    over.gestureFile = "/edited.vpa";
    // The second open writes g.vpa and the pieces again; the draft equality is the real check.
    QVERIFY(openGestureFile(s(f.gesture("g.vpa", serializeGesture(g))), f.pieces(), over).draft
            == expected);

    // Each temporary piece holds exactly the bytes of its part of the gesture.
    QCOMPARE(testing::readFile(f.path("ButtonTemp.gif")), qb(g.buttonGif));
    QCOMPARE(testing::readFile(f.path("ANGifTemp.gif")), qb(g.animationGif));
    QCOMPARE(testing::readFile(f.path("WAVTemp.wav")), qb(g.wav));
    // Nothing else is left in the folder.
    QCOMPARE(testing::everythingIn(f.dir.path()),
             (QStringList{"ANGifTemp.gif", "ButtonTemp.gif", "WAVTemp.wav", "g.vpa"}));
}

// The options column uses the same bit values as the flags with the sound bit removed: 0x1D
// becomes 0x15 and 0x1F becomes 0x17. Any bit from 0x20 up brings the notice, leaves the options
// unset (-1) and writes no sound piece, even when the sound bit 0x08 is set as in 0x28.
void TestOpenSave::openFlags_data()
{
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("notice");
    QTest::addColumn<int>("options"); // -1: the boxes keep their states
    QTest::addColumn<bool>("sound");

    QTest::newRow("none") << 0x00 << false << 0x00 << false;
    QTest::newRow("loop and transparent") << 0x05 << false << 0x05 << false;
    QTest::newRow("all four, sound") << 0x1D << false << 0x15 << true;
    QTest::newRow("all bits") << 0x1F << false << 0x17 << true;
    QTest::newRow("one time only without sound") << 0x10 << false << 0x10 << false;
    QTest::newRow("0x20") << 0x20 << true << -1 << false;
    QTest::newRow("0x28: sound bit ignored") << 0x28 << true << -1 << false;
    QTest::newRow("0xFF") << 0xFF << true << -1 << false;
}

void TestOpenSave::openFlags()
{
    QFETCH(int, flags);
    QFETCH(bool, notice);
    QFETCH(int, options);
    QFETCH(bool, sound);

    Folder f;
    // The sound bytes follow the animation whatever the flags say.
    GestureFile g = sampleGesture(GestureFlags::fromByte(std::uint8_t(flags)) | FlagSound);
    Bytes image = serializeGesture(g);
    image[12 + 6] = std::uint8_t(flags); // the flags byte after the 6-byte tag line
    const OpenOutcome out = openGestureFile(s(f.gesture("g.vpa", image)), f.pieces());

    QCOMPARE(out.kind, OpenKind::Opened);
    if (notice) {
        QVERIFY(out.notice);
        QCOMPARE(out.notice->text, std::string("if you get this message please report it."));
        QCOMPARE(out.notice->icon, MsgIcon::None);
        QCOMPARE(out.notice->buttons, MsgButtons::Ok);
        QCOMPARE(out.notice->title, std::string("Mimecraft"));
    } else {
        QVERIFY(!out.notice);
    }
    if (options < 0) {
        QVERIFY(!out.options);
    } else {
        QVERIFY(out.options);
        QCOMPARE(out.options->loop, bool(options & FlagLoop.bit));
        QCOMPARE(out.options->reverse, bool(options & FlagReverse.bit));
        QCOMPARE(out.options->transparent, bool(options & FlagTrans.bit));
        QCOMPARE(out.options->oneTimeOnly, bool(options & FlagOneTimeOnly.bit));
    }
    // The sound piece is written, and named in the draft, only in the rows marked sound.
    QCOMPARE(QFile::exists(f.path("WAVTemp.wav")), sound);
    QCOMPARE(out.draft.sound.named(), sound);
}

// With no sound bit, an earlier WAVTemp.wav is neither removed nor emptied.
void TestOpenSave::openWithoutSoundKeepsOlderSoundFile()
{
    Folder f;
    put(f.path("WAVTemp.wav"), "older sound");
    const OpenOutcome out = openGestureFile(
        s(f.gesture("g.vpa", serializeGesture(sampleGesture(FlagLoop)))), f.pieces());
    QCOMPARE(out.kind, OpenKind::Opened);
    QCOMPARE(testing::readFile(f.path("WAVTemp.wav")), QByteArray("older sound"));
}

// The header must match exactly. Seven bytes are too short, and a different version, lower-case
// letters or a GIF each count as not a gesture. The "magic only" row of cutShortInFixedFields
// shows that eight bytes are enough to pass this test.
void TestOpenSave::notGestureChangesNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("seven magic bytes") << QByteArray("VPAG010");
    QTest::newRow("other version") << QByteArray("VPAG0200").append(200, '\0');
    QTest::newRow("lower case") << QByteArray("vpag0100").append(200, '\0');
    QTest::newRow("a GIF") << testing::makeGif(20, 20);
}

// Nothing on disk changes: the listing and the older pieces are the same, the draft stays default,
// and the outcome names no file.
void TestOpenSave::notGestureChangesNothing()
{
    QFETCH(QByteArray, content);
    Folder f;
    put(f.path("ButtonTemp.gif"), "old button");
    put(f.path("ANGifTemp.gif"), "old animation");
    put(f.path("x.vpa"), content);
    const QStringList before = testing::everythingIn(f.dir.path());

    const OpenOutcome out = openGestureFile(s(f.path("x.vpa")), f.pieces());
    QCOMPARE(out.kind, OpenKind::NotGesture);
    QVERIFY(!out.namesFile());
    QVERIFY(out.notice);
    QCOMPARE(out.notice->text, std::string("Not a gesture file."));
    QCOMPARE(out.notice->icon, MsgIcon::Exclamation);
    QVERIFY(!out.options);
    QVERIFY(out.draft == GestureDraft{});
    QCOMPARE(testing::everythingIn(f.dir.path()), before);
    QCOMPARE(testing::readFile(f.path("ButtonTemp.gif")), QByteArray("old button"));
}

// A folder, a hidden file and a path through a missing folder all count as Missing, the same as a
// path that does not exist.
void TestOpenSave::missingFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("no such file") << "gone.vpa";
    QTest::newRow("a folder") << "folder.vpa";
    QTest::newRow("hidden file") << ".hidden.vpa";
    QTest::newRow("in a missing folder") << "nowhere/g.vpa";
}

void TestOpenSave::missingFile()
{
    QFETCH(QString, name);
    Folder f;
    QDir(f.dir.path()).mkdir("folder.vpa");
    // The hidden file holds a valid gesture, so only its leading dot makes it count as Missing.
    put(f.path(".hidden.vpa"), qb(serializeGesture(sampleGesture({}))));
    const OpenOutcome out = openGestureFile(s(f.path(name)), f.pieces());
    QCOMPARE(out.kind, OpenKind::Missing);
    // Unlike NotGesture, a Missing outcome still names the file.
    QVERIFY(out.namesFile());
    QCOMPARE(out.notice->text, std::string("File not found or does not exist."));
    QCOMPARE(out.notice->icon, MsgIcon::Exclamation);
    // No piece is written for a missing file.
    QVERIFY(!QFile::exists(f.path("ButtonTemp.gif")));
}

void TestOpenSave::cutShortInFixedFields_data()
{
    QTest::addColumn<int>("length");
    // The tag line is 6 bytes: the fixed fields end with the button's length
    // at 57 and 58.
    QTest::newRow("magic only") << 8;
    // In the last row, 58 bytes end at offset 57, so only the first of the button length's two
    // bytes is present.
    QTest::newRow("inside the tag line") << 12;
    QTest::newRow("before the flags") << 19;
    QTest::newRow("before the colours") << 22;
    QTest::newRow("half the button length") << 58;
}

// A gesture cut short inside its fixed fields fails with error number 5, and the report is the
// standard one for 5. No piece is touched: the older button stays and no animation piece appears,
// so nothing is written until all the fixed fields have been read.
void TestOpenSave::cutShortInFixedFields()
{
    QFETCH(int, length);
    Folder f;
    put(f.path("ButtonTemp.gif"), "old button");
    // Loop and sound are set so the full image is present before it is cut.
    Bytes image = serializeGesture(sampleGesture(FlagSound | FlagLoop));
    image.resize(std::size_t(length));
    const OpenOutcome out = openGestureFile(s(f.gesture("g.vpa", image)), f.pieces());
    QCOMPARE(out.kind, OpenKind::Failed);
    QVERIFY(!out.namesFile());
    QCOMPARE(out.errorNumber, int(ErrInvalidArgument));
    QCOMPARE(out.errorReport, errorReportMessage(5, errorDescription(5)));
    QVERIFY(out.errorReport.systemModal);
    QVERIFY(!out.options);
    QVERIFY(!out.notice);
    QCOMPARE(testing::readFile(f.path("ButtonTemp.gif")), QByteArray("old button"));
    QVERIFY(!QFile::exists(f.path("ANGifTemp.gif")));
}

// A cut inside the animation still opens. The animation piece holds the 10 bytes that are there,
// the sound piece is written empty although the sound bit is set, and the draft records a size of
// 10.
void TestOpenSave::cutShortInsideAnimation()
{
    Folder f;
    const GestureFile g = sampleGesture(FlagSound);
    Bytes image = serializeGesture(g);
    // This counts 53 plus the 6-byte tag line for the fixed fields, then the button bytes, then
    // four bytes more; the animation bytes start at that offset.
    const std::size_t animationStart = 53 + 6 + g.buttonGif.size() + 4;
    image.resize(animationStart + 10);
    const OpenOutcome out = openGestureFile(s(f.gesture("g.vpa", image)), f.pieces());
    QCOMPARE(out.kind, OpenKind::Opened);
    QCOMPARE(testing::readFile(f.path("ANGifTemp.gif")), qb(g.animationGif).left(10));
    QCOMPARE(testing::readFile(f.path("WAVTemp.wav")), QByteArray());
    QCOMPARE(out.draft.animation.size, std::optional<std::uint64_t>(10));
}

void TestOpenSave::tooBigRefused()
{
    // A file far larger than any gesture is refused before it is read whole.
    Folder f;
    Bytes image = serializeGesture(sampleGesture(FlagSound));
    // One byte past MaxGestureFileLength is enough to be refused with ErrOutOfMemory, and then no
    // piece is written.
    image.resize(MaxGestureFileLength + 1, 0x55);
    const OpenOutcome out = openGestureFile(s(f.gesture("big.vpa", image)), f.pieces());
    QCOMPARE(out.kind, OpenKind::Failed);
    QCOMPARE(out.errorNumber, int(ErrOutOfMemory));
    QVERIFY(!QFile::exists(f.path("ButtonTemp.gif")));
}

void TestOpenSave::piecesReplacedWhole()
{
    // A second open replaces the pieces of the first, and leaves no stray file.
    Folder f;
    openGestureFile(s(f.gesture("a.vpa", serializeGesture(sampleGesture(FlagSound)))), f.pieces());
    GestureFile b = sampleGesture(FlagSound);
    // A different button and a much shorter sound (17 instead of 300) mean a piece still carrying
    // the first file's tail would fail the exact comparison.
    b.buttonGif = bytes(testing::makeGif(20, 20, 4));
    b.wav = bytes(testing::makeWav(17));
    openGestureFile(s(f.gesture("b.vpa", serializeGesture(b))), f.pieces());
    QCOMPARE(testing::readFile(f.path("ButtonTemp.gif")), qb(b.buttonGif));
    QCOMPARE(testing::readFile(f.path("WAVTemp.wav")), qb(b.wav));
    // The listing shows the pieces replaced in place with no extra files left behind.
    QCOMPARE(testing::everythingIn(f.dir.path()),
             (QStringList{"ANGifTemp.gif", "ButtonTemp.gif", "WAVTemp.wav", "a.vpa", "b.vpa"}));
}

void TestOpenSave::linkInPlaceOfPieceIsReplaced()
{
    // A link planted where a piece goes is replaced; what it points at is
    // never written.
    Folder f;
    put(f.path("victim"), "keep me");
    QVERIFY(QFile::link(f.path("victim"), f.path("ButtonTemp.gif")));
    const GestureFile g = sampleGesture({});
    QCOMPARE(openGestureFile(s(f.gesture("g.vpa", serializeGesture(g))), f.pieces()).kind,
             OpenKind::Opened);
    QCOMPARE(testing::readFile(f.path("victim")), QByteArray("keep me"));
    // The link itself is gone, replaced by a regular file.
    QVERIFY(!QFileInfo(f.path("ButtonTemp.gif")).isSymLink());
    QCOMPARE(testing::readFile(f.path("ButtonTemp.gif")), qb(g.buttonGif));
}

void TestOpenSave::failedPieceWriteAfterOptions()
{
    // A folder in the way of the animation piece: the options were already
    // taken, the error is reported, and no piece is replaced (the pieces of
    // two gestures never mix).
    Folder f;
    put(f.path("ButtonTemp.gif"), "older button");
    // A folder named like the animation piece makes that one write fail.
    QDir(f.dir.path()).mkdir("ANGifTemp.gif");
    const OpenOutcome out = openGestureFile(
        s(f.gesture("g.vpa", serializeGesture(sampleGesture(FlagReverse)))), f.pieces());
    QCOMPARE(out.kind, OpenKind::Failed);
    QVERIFY(!out.namesFile());
    QCOMPARE(out.options, (OpenedOptions{false, true, false, false}));
    QVERIFY(out.errorNumber != 0);
    // rfind with a start position of 0 matches only at the beginning, so this tests that the
    // report text starts with the number.
    QCOMPARE(out.errorReport.text.rfind("Error number: " + std::to_string(out.errorNumber), 0),
             std::size_t(0));
    // The draft takes the options and nothing else.
    GestureDraft optionsOnly;
    optionsOnly.reverse = true;
    QVERIFY(out.draft == optionsOnly);
    // The button piece is not replaced even though nothing blocks its write.
    QCOMPARE(testing::readFile(f.path("ButtonTemp.gif")), QByteArray("older button"));
    QCOMPARE(testing::everythingIn(f.dir.path()),
             (QStringList{"ANGifTemp.gif", "ButtonTemp.gif", "g.vpa"}));
}

// 32755 is silent and forgets the gesture file, so no message is checked for it. 50003 shows its
// fixed text, plays the file error sound and is not system modal. Other numbers such as 70 show
// the report text with the given description and are system modal. In every row systemModal is the
// opposite of sound.
void TestOpenSave::errorOutcomes_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<bool>("silent");
    QTest::addColumn<bool>("sound");
    QTest::addColumn<bool>("forget");
    QTest::addColumn<QString>("text");

    QTest::newRow("cancelled dialog") << 32755 << true << false << true << "";
    QTest::newRow("invalid GIF")
        << 50003 << false << true << false
        << "The VPA file contains an invalid or empty GIF. \r\nIf this file is in your default "
           "VP gesture directory, \r\nit may cause VP not to run.";
    QTest::newRow("file error") << 70 << false << false << false
                                << "Error number: 70\r\nError description: Permission denied";
}

void TestOpenSave::errorOutcomes()
{
    QFETCH(int, number);
    QFETCH(bool, silent);
    QFETCH(bool, sound);
    QFETCH(bool, forget);
    QFETCH(QString, text);
    // The description passed here appears only in the report text of the file error row.
    const OpenErrorOutcome out = openErrorOutcome(number, "Permission denied");
    QCOMPARE(out.silent, silent);
    QCOMPARE(out.playFileErrorSound, sound);
    QCOMPARE(out.forgetGestureFile, forget);
    if (!silent) {
        QCOMPARE(QString::fromStdString(out.message.text), text);
        QCOMPARE(out.message.icon, MsgIcon::None);
        QCOMPARE(out.message.buttons, MsgButtons::Ok);
        QCOMPARE(out.message.title, std::string("Mimecraft"));
        QCOMPARE(out.message.systemModal, !sound);
    }
}

// A default draft has no gesture file and gets the message. An empty string counts as a chosen
// name and passes, as does any path.
void TestOpenSave::saveNeedsGestureFile()
{
    GestureDraft d;
    const auto none = saveCheck(d);
    QVERIFY(none);
    QCOMPARE(none->text, std::string("No filename choosen."));
    QCOMPARE(none->icon, MsgIcon::Information);
    d.gestureFile = "";
    QVERIFY(!saveCheck(d)); // the build names the missing file itself
    d.gestureFile = "/a/b - c.vpa";
    QVERIFY(!saveCheck(d));
}

// The tag line is checked before the frame width, so "neither" gets the tag line message with the
// focus on the tag line. Only an empty width is stopped here; 0, 300 and a blank give no message.
void TestOpenSave::saveAsChecks_data()
{
    QTest::addColumn<QString>("tagLine");
    QTest::addColumn<QString>("frameWidth");
    QTest::addColumn<QString>("message");
    QTest::addColumn<BuildFocus>("focus");

    QTest::newRow("no tag line") << ""
                                 << "32"
                                 << "You must enter a tag line first." << BuildFocus::TagLine;
    QTest::newRow("neither") << ""
                             << ""
                             << "You must enter a tag line first." << BuildFocus::TagLine;
    QTest::newRow("no frame width")
        << "hi"
        << ""
        << "the Animation Frame Width must be between 1 and 255 pixels." << BuildFocus::AnWidth;
    QTest::newRow("width 0 goes on") << "hi"
                                     << "0"
                                     << "" << BuildFocus::None;
    QTest::newRow("width 300 goes on") << "hi"
                                       << "300"
                                       << "" << BuildFocus::None;
    QTest::newRow("blank width goes on") << "hi"
                                         << " "
                                         << "" << BuildFocus::None;
}

void TestOpenSave::saveAsChecks()
{
    QFETCH(QString, tagLine);
    QFETCH(QString, frameWidth);
    QFETCH(QString, message);
    QFETCH(BuildFocus, focus);
    GestureDraft d;
    d.tagLine = s(tagLine);
    d.frameWidth = s(frameWidth);
    const auto check = saveAsCheck(d);
    // An empty message column means saveAsCheck must return nothing.
    QCOMPARE(bool(check), !message.isEmpty());
    if (check) {
        QCOMPARE(QString::fromStdString(check->message.text), message);
        QCOMPARE(check->message.icon, MsgIcon::Information);
        QCOMPARE(check->focus, focus);
    }
}

// Each piece has its own dialog title and a filter of the form description|pattern| ending with a
// bar; pieceSource returns the draft's path for that piece.
void TestOpenSave::pieceDialogs_data()
{
    QTest::addColumn<Piece>("piece");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("source");
    QTest::newRow("animation") << Piece::Animation << "Save Animation as"
                               << "VP Animation File (*.gif)|*.gif|"
                               << "/a.gif";
    QTest::newRow("button") << Piece::Button << "Save Button as"
                            << "VP Button File (*.gif)|*.gif|"
                            << "/b.gif";
    QTest::newRow("sound") << Piece::Sound << "Save WAV as"
                           << "WAV File (*.wav)|*.wav|"
                           << "/s.wav";
}

void TestOpenSave::pieceDialogs()
{
    QFETCH(Piece, piece);
    QFETCH(QString, title);
    QFETCH(QString, filter);
    QFETCH(QString, source);
    // fromLatin1 is used because title and filter are plain char strings.
    QCOMPARE(QString::fromLatin1(pieceExportDialog(piece).title), title);
    QCOMPARE(QString::fromLatin1(pieceExportDialog(piece).filter), filter);
    GestureDraft d;
    d.animation.path = "/a.gif";
    d.button.path = "/b.gif";
    d.sound.path = "/s.wav";
    QCOMPARE(QString::fromStdString(pieceSource(d, piece)), source);
}

void TestOpenSave::pieceExportChecks_data()
{
    QTest::addColumn<QString>("name");
    // The name column uses the same @ marker, replaced by the file's path inside the folder.
    QTest::addColumn<QString>("message"); // "@" stands for the path
    QTest::addColumn<bool>("information");
    // Empty text gets "Nothing to save." with the Information icon. A missing path, a folder or a
    // hidden file get "<path> is not a valid file." with no icon. An existing file gets no
    // message.
    QTest::newRow("nothing named") << ""
                                   << "Nothing to save." << true;
    QTest::newRow("missing") << "@gone.wav"
                             << "@ is not a valid file." << false;
    QTest::newRow("a folder") << "@folder"
                              << "@ is not a valid file." << false;
    QTest::newRow("hidden") << "@.hidden.wav"
                            << "@ is not a valid file." << false;
    QTest::newRow("a file") << "@s.wav"
                            << "" << false;
}

void TestOpenSave::pieceExportChecks()
{
    QFETCH(QString, name);
    QFETCH(QString, message);
    QFETCH(bool, information);
    Folder f;
    QDir(f.dir.path()).mkdir("folder");
    put(f.path(".hidden.wav"), "x");
    put(f.path("s.wav"), "x");
    // Names without @, here only the empty one, are passed as they are.
    const QString path = name.startsWith('@') ? f.path(name.mid(1)) : name;
    const auto check = pieceExportCheck(s(path));
    QCOMPARE(bool(check), !message.isEmpty());
    if (check) {
        QCOMPARE(QString::fromStdString(check->text), QString(message).replace("@", path));
        QCOMPARE(check->icon, information ? MsgIcon::Information : MsgIcon::None);
        QCOMPARE(check->buttons, MsgButtons::Ok);
    }
}

// An export creates a new file, replaces a longer existing file whole with no leftover tail, and
// leaves the folder with no stray files.
void TestOpenSave::exportCopiesWhole()
{
    Folder f;
    const QByteArray gif = testing::makeGif(64, 32);
    put(f.path("src.gif"), gif);
    put(f.path("old.gif"), "older and longer content than nothing");
    exportPiece(s(f.path("src.gif")), s(f.path("new.gif")));
    exportPiece(s(f.path("src.gif")), s(f.path("old.gif")));
    // Copying onto its own path must leave the content intact, so the source cannot be emptied
    // before it has been read.
    exportPiece(s(f.path("src.gif")), s(f.path("src.gif"))); // onto itself
    QCOMPARE(testing::readFile(f.path("new.gif")), gif);
    QCOMPARE(testing::readFile(f.path("old.gif")), gif);
    QCOMPARE(testing::readFile(f.path("src.gif")), gif);
    QCOMPARE(testing::everythingIn(f.dir.path()), (QStringList{"new.gif", "old.gif", "src.gif"}));

    // A missing source gives file not found; a missing destination folder gives path not found.
    QCOMPARE(
        testing::errorNumberOf([&] { exportPiece(s(f.path("gone.gif")), s(f.path("x.gif"))); }),
        int(ErrFileNotFound));
    QCOMPARE(testing::errorNumberOf(
                 [&] { exportPiece(s(f.path("src.gif")), s(f.path("nowhere/x.gif"))); }),
             int(ErrPathNotFound));
    // The failed export from a missing source left nothing at x.gif.
    QVERIFY(!QFile::exists(f.path("x.gif")));
}

// The pieces Open writes are scratch copies, made again on every Open: they
// are written whole without waiting for the disk. A piece the user exports
// is the user's file and is synced.
void TestOpenSave::piecesAreScratchButExportsAreSynced()
{
    Folder f;
    const QString gesture = f.gesture("g.vpa", serializeGesture(sampleGesture(FlagSound)));
    // The count starts again here; syncsCounted reports the file and folder syncs made since then.
    testing::startCountingSyncs();
    QCOMPARE(openGestureFile(s(gesture), f.pieces()).kind, OpenKind::Opened);
    const testing::SyncCount opened = testing::syncsCounted();
    QCOMPARE(opened.files, 0);
    QCOMPARE(opened.folders, 0);
    // Even without a sync the piece reads back whole.
    QCOMPARE(testing::readFile(f.path("WAVTemp.wav")), qb(sampleGesture(FlagSound).wav));

    testing::startCountingSyncs();
    exportPiece(s(f.path("WAVTemp.wav")), s(f.path("exported.wav")));
    // Only file syncs are required; folder syncs are not checked for the export.
    QVERIFY(testing::syncsCounted().files >= 1);
}

// Creates a QCoreApplication without a GUI before running the slots.
QTEST_GUILESS_MAIN(TestOpenSave)
#include "tst_open_save.moc"
