// SPDX-License-Identifier: GPL-3.0-or-later
// The Make command without its window: every check in its order with its
// exact message box, the overwrite question, the number fields and flags, and
// the guarantee that a failed build leaves the old gesture file as it was.
#include <QtTest>

#include <csignal>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "gesture/build.h"
#include "gesture/errors.h"
#include "gesture/gesture_file.h"
#include "tests/support/fixtures.h"
#include "tests/support/unprivileged_user.h"

using namespace mimecraft;
using Kind = BuildOutcome::Kind;

namespace {

// Writes a fixture file and fails the test with the file's path as the message if the write does
// not succeed.
void put(const QString &path, const QByteArray &bytes)
{
    QVERIFY2(testing::writeFile(path, bytes), qPrintable(path));
}

// Fills with bytes that follow (i * 11 + seed) mod 256, so the contents are repeatable. With seed
// 1 the bytes run 1, 12, 23, and so on. A different seed keeps GIF padding and WAV bodies from
// matching each other.
QByteArray filler(int size, int seed)
{
    QByteArray b(size, '\0');
    for (int i = 0; i < size; ++i)
        b[i] = char((i * 11 + seed) & 0xFF);
    return b;
}

// A GIF header with the given logical screen size, padded to `size` bytes.
QByteArray gif(int width, int height, int size)
{
    // "GIF89a" takes six bytes, then width and height follow as little-endian 16-bit values at
    // 6–9, making a 10-byte header. For 320 x 32 that gives 0x40 0x01 0x20 0x00.
    QByteArray b = QByteArray("GIF89a");
    b += char(width & 0xFF);
    b += char(width >> 8);
    b += char(height & 0xFF);
    b += char(height >> 8);
    // Sizes of 10 or less get no padding.
    if (b.size() < size)
        b += filler(size - int(b.size()), 1);
    // A size below 10 truncates the header itself: button9.gif loses the high byte of its height.
    return b.left(size);
}

// A "RIFF" tag and its length, over patterned bytes, with no "WAVE" form type written. A size
// below 8 would give a negative chunk length, so tiny.wav is written by hand instead.
QByteArray wav(int size)
{
    QByteArray b = filler(size, 2);
    // The RIFF length counts everything after the 8-byte header. For wav(1000) that is 992, stored
    // as E0 03 00 00.
    const quint32 chunk = quint32(size - 8);
    b.replace(0, 4, "RIFF");
    for (int i = 0; i < 4; ++i)
        b[4 + i] = char((chunk >> (8 * i)) & 0xFF);
    return b;
}

// Converts paths and texts to the std::string members of BuildInputs.
std::string s(const QString &q)
{
    return q.toStdString();
}

// 5000 bytes of 'O', unlike any build output. Reading it back after a failed or declined build
// proves the file was not touched. It is also larger than the 481-byte default output, so an
// in-place write would leave a tail.
const QByteArray OldOutput = QByteArray(5000, 'O');

// A folder with good inputs, the variants that fail a check, and an existing
// output file holding old bytes.
struct Fixture {
    // Each test builds its own Fixture, so every test starts from a fresh folder.
    QTemporaryDir dir;
    QString path(const QString &name) const { return dir.path() + "/" + name; }
    QString out() const { return path("out.vpa"); }

    // The file sizes sit on both sides of each limit: 65001 bytes passes and 65002 fails for
    // animation and sound, and 65536 passes the 65535 button limit by one. Names starting with a
    // dot are the hidden copies of the good inputs.
    Fixture()
    {
        put(path("anim.gif"), gif(320, 32, 300));
        put(path("sound.wav"), wav(1000));
        put(path("button.gif"), gif(20, 20, 120));
        put(path("anim65001.gif"), gif(64, 32, 65001));
        put(path("anim65002.gif"), gif(64, 32, 65002));
        put(path("wav65001.wav"), wav(65001));
        put(path("wav65002.wav"), wav(65002));
        put(path("tiny.wav"), "RIFF\x01");
        put(path(".anim.gif"), gif(320, 32, 300));
        put(path(".sound.wav"), wav(1000));
        put(path(".button.gif"), gif(20, 20, 120));
        // 21 x 20 tests the width; 20 x 276 tests the height's high byte, because 276 is 0x0114
        // and its low byte alone reads as 20.
        put(path("button21x20.gif"), gif(21, 20, 120));
        put(path("button20x276.gif"), gif(20, 276, 120));
        put(path("button9.gif"), gif(20, 20, 9));
        put(path("button10.gif"), gif(20, 20, 10));
        put(path("button65536.gif"), gif(20, 20, 65536));
        // A folder to put where a file is expected.
        QDir(dir.path()).mkdir("adir");
        // With the output already present, every build that reaches the output check asks the
        // overwrite question, unless a test points the output elsewhere.
        put(out(), OldOutput);
    }

    // Inputs that pass every check. With the sound left empty they build the 481-byte gesture, and
    // the Loop and Trans options give flag byte 0x05.
    BuildInputs inputs() const
    {
        BuildInputs in;
        in.tagLine = "Hi";
        in.anWidth = "32";
        in.animationPath = s(path("anim.gif"));
        in.buttonPath = s(path("button.gif"));
        in.red = "255";
        in.green = "128";
        in.blue = "0";
        in.loopTo = "0";
        in.soundFrame = "0";
        in.options = FlagLoop | FlagTrans;
        in.outputPath = s(out());
        return in;
    }

    // "@name" stands for the fixture file of that name.
    std::string resolve(const QString &value) const
    {
        // Any other value is used as it is, so "" stays empty and numbers stay text.
        return value.startsWith('@') ? s(path(value.mid(1))) : s(value);
    }
};

// Maps the field names used in data tables onto BuildInputs members, so one table can vary any
// field.
void setField(BuildInputs &in, const QString &field, const std::string &value)
{
    std::string *target = nullptr;
    if (field == "tagLine")
        target = &in.tagLine;
    else if (field == "anWidth")
        target = &in.anWidth;
    else if (field == "animation")
        target = &in.animationPath;
    else if (field == "sound")
        target = &in.soundPath;
    else if (field == "button")
        target = &in.buttonPath;
    else if (field == "red")
        target = &in.red;
    else if (field == "green")
        target = &in.green;
    else if (field == "blue")
        target = &in.blue;
    else if (field == "loopTo")
        target = &in.loopTo;
    else if (field == "soundFrame")
        target = &in.soundFrame;
    else if (field == "output")
        target = &in.outputPath;
    // An unknown name fails the test instead of silently leaving the inputs unchanged.
    QVERIFY2(target, qPrintable("unknown field " + field));
    *target = value;
}

// Counts the overwrite questions and answers them.
struct Asker {
    // Yes by default, so builds over the fixture's existing output go ahead.
    bool answer = true;
    int count = 0;
    Message last;
    OverwriteQuestion fn()
    {
        return [this](const Message &m) {
            ++count;
            last = m;
            return answer;
        };
    }
};

// Leaves every other member at Message's defaults. Comparing a whole outcome message with it
// therefore also holds those members to their defaults.
Message box(const char *text, MsgIcon icon)
{
    Message m;
    m.text = text;
    m.icon = icon;
    return m;
}

// Makes writes beyond `bytes` fail for the life of the guard.
class FileSizeLimit {
public:
    // SIGXFSZ is ignored so that crossing the limit makes the write fail with an error instead of
    // ending the process. Only the soft limit changes.
    explicit FileSizeLimit(rlim_t bytes)
    {
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit now = old_;
        now.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &now);
    }
    // Restores the limit before the handler, the reverse of the order they were changed.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previous_);
    }

private:
    // The limits as they were before, restored by the destructor.
    rlimit old_{};
    void (*previous_)(int) = nullptr;
};

} // namespace

// QtTest runs the private slots in declared order. Each _data slot supplies the rows for the slot
// of the same name.
class BuildTest : public QObject {
    Q_OBJECT

private slots:
    void eachCheck_data();
    void eachCheck();
    void checksRunInOrder();
    void overwriteYesReplacesLongerFile();
    void overwriteNoKeepsOldFile();
    void newFileIsNotAsked();
    void entriesAtTheOutputAreAsked_data();
    void entriesAtTheOutputAreAsked();
    void inputGrowingAfterItsCheck_data();
    void inputGrowingAfterItsCheck();
    void numberFields_data();
    void numberFields();
    void flags_data();
    void flags();
    void withSound();
    void largestMedia();
    void shortestButton();
    void failedWriteKeepsOldFile_data();
    void failedWriteKeepsOldFile();
    void outputIsAFolder();
    void composeWritesNothing();
};

// Each row changes one field of the good inputs and expects exactly one outcome. The columns are
// the expected kind, message text, icon, focus and error number, and whether the overwrite
// question came first.
void BuildTest::eachCheck_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("icon");
    QTest::addColumn<int>("focus");
    QTest::addColumn<int>("errorNumber");
    QTest::addColumn<bool>("asked");

    // The enum values are stored as ints so they fit the table's int columns.
    const int failed = int(Kind::CheckFailed);
    const int error = int(Kind::Error);
    const int excl = int(MsgIcon::Exclamation);
    const int none = int(MsgIcon::None);
    const int noFocus = int(BuildFocus::None);
    // A check failure shows a message box; icon and focus default to Exclamation and none, and the
    // question is not asked.
    auto check = [&](const char *name, const char *field, const char *value, const char *text,
                     int icon = -1, int focus = -1, bool asked = false) {
        // -1 is the marker for "use the default".
        QTest::newRow(name) << field << value << failed << text << (icon < 0 ? excl : icon)
                            << (focus < 0 ? noFocus : focus) << 0 << asked;
    };
    // These failures come after the overwrite question, so asked is always true and the message is
    // the error report, with no text of its own.
    auto fails = [&](const char *name, const char *field, const char *value, int number) {
        QTest::newRow(name) << field << value << error << QString() << none << noFocus << number
                            << true;
    };

    // Only the two empty-text checks name a field to focus.
    check("tag line empty", "tagLine", "", "Tag Line not entered.", excl, int(BuildFocus::TagLine));
    check("frame width empty", "anWidth", "", "Animation Width not entered.", excl,
          int(BuildFocus::AnWidth));
    check("animation empty", "animation", "", "Animation File not found or invalid.");
    check("animation missing", "animation", "@missing.gif", "Animation File not found or invalid.");
    check("animation hidden", "animation", "@.anim.gif", "Animation File not found or invalid.");
    check("animation is a folder", "animation", "@adir", "Animation File not found or invalid.");
    // This is the one size message that carries no icon.
    check("animation 65002 bytes", "animation", "@anim65002.gif", "Animation File is too big.",
          none);
    check("sound missing", "sound", "@missing.wav", "WAV file does not exist.");
    check("sound hidden", "sound", "@.sound.wav", "WAV file does not exist.");
    check("sound is a folder", "sound", "@adir", "WAV file does not exist.");
    check("sound 65002 bytes", "sound", "@wav65002.wav", "Wav file is too big.");
    check("button empty", "button", "", "Button file not found or invalid.");
    check("button missing", "button", "@missing.gif", "Button file not found or invalid.");
    check("button hidden", "button", "@.button.gif", "Button file not found or invalid.");
    check("button is a folder", "button", "@adir", "Button file not found or invalid.");
    // The output check comes after every input check, so an empty output name is only reported
    // once the inputs pass.
    check("no output file", "output", "",
          "No Gesture VPA filename entered.\r\nChoose FILE (Alt-F) then Save as");
    // The button size is checked after the overwrite question, so these rows expect one question.
    check("button 21 x 20", "button", "@button21x20.gif", "the Button GIF must be 20 x 20 pixels.",
          excl, noFocus, true);
    check("button 20 x 276", "button", "@button20x276.gif",
          "the Button GIF must be 20 x 20 pixels.", excl, noFocus, true);
    // Nine bytes cut the header before the height ends. That is an error rather than a check
    // failure; shortestButton shows that ten bytes are enough.
    fails("button of 9 bytes", "button", "@button9.gif", ErrInvalidArgument);
    fails("red 300", "red", "300", ErrInvalidArgument);
    fails("red -1", "red", "-1", ErrInvalidArgument);
    fails("red 256", "red", "256", ErrInvalidArgument);
    fails("green 256", "green", "256", ErrInvalidArgument);
    fails("blue 256", "blue", "256", ErrInvalidArgument);
    // With halves rounding to the even neighbour (see "red 2.5" and "red 3.5" below), 255.5
    // becomes 256, which is out of range.
    fails("blue 255.5, rounded to 256", "blue", "255.5", ErrInvalidArgument);
    fails("loop-back 256", "loopTo", "256", ErrInvalidArgument);
    fails("sound frame 256", "soundFrame", "256", ErrInvalidArgument);
    fails("frame width 256", "anWidth", "256", ErrInvalidArgument);
    // 1e10 does not fit the number conversion at all, so it reports overflow rather than the
    // out-of-range error that 256 gives.
    fails("frame width 1e10", "anWidth", "1e10", ErrOverflow);
    fails("sound frame 1e309", "soundFrame", "1e309", ErrOverflow);
    fails("tag line outside the code page", "tagLine", "\xE4\xB8\x80", ErrInvalidArgument);
    // Five bytes pass the size check but hold no complete RIFF header.
    fails("sound of 5 bytes", "sound", "@tiny.wav", ErrInvalidArgument);
    fails("button over 65535 bytes", "button", "@button65536.gif", ErrInvalidArgument);
}

// Each row runs against its own Fixture, so rows cannot see each other's files.
void BuildTest::eachCheck()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(int, icon);
    QFETCH(int, focus);
    QFETCH(int, errorNumber);
    QFETCH(bool, asked);

    Fixture fx;
    BuildInputs in = fx.inputs();
    // Text values beginning with '@' become paths into the fixture folder.
    setField(in, field, fx.resolve(value));
    // Listed before the build, so any new file, including a leftover temporary, shows up in the
    // final compare.
    const QStringList before = testing::everythingIn(fx.dir.path());

    Asker asker;
    const BuildOutcome out = runBuild(in, asker.fn());

    QCOMPARE(int(out.kind), kind);
    if (out.kind == Kind::CheckFailed) {
        QCOMPARE(out.message, box(text.toUtf8().constData(), MsgIcon(icon)));
        QCOMPARE(out.message.title, std::string("Mimecraft"));
        QCOMPARE(out.message.buttons, MsgButtons::Ok);
    } else {
        QCOMPARE(out.errorNumber, errorNumber);
        // Errors carry no text of their own; the whole message must be the standard report built
        // from the number and its description.
        QCOMPARE(out.message, errorReportMessage(errorNumber, errorDescription(errorNumber)));
    }
    QCOMPARE(int(out.focus), focus);
    // Every failure listed either stops before the question or after exactly one.
    QCOMPARE(asker.count, asked ? 1 : 0);
    // Nothing written: the old file keeps its bytes, nothing else appears.
    QCOMPARE(testing::readFile(fx.out()), OldOutput);
    // Nothing was written: the old file keeps its bytes and nothing else appears.
    QCOMPARE(testing::everythingIn(fx.dir.path()), before);
}

// With every input wrong, each repair uncovers the next check, in order.
void BuildTest::checksRunInOrder()
{
    // The first step changes nothing, so default-constructed inputs must already fail the first
    // check.
    Fixture fx;
    BuildInputs in;
    in.outputPath.clear();
    // Each of these fails its own later check, so the later steps can show the order. Red 300 is
    // only reached after every check has passed.
    in.soundPath = s(fx.path("missing.wav"));
    in.animationPath = s(fx.path("anim65002.gif"));
    in.buttonPath = s(fx.path("button21x20.gif"));
    in.red = "300";

    Asker asker;
    struct Step {
        std::function<void(BuildInputs &)> repair;
        const char *nextMessage;
    };
    const Step steps[] = {
        {[](BuildInputs &) {}, "Tag Line not entered."},
        {[](BuildInputs &i) { i.tagLine = " "; }, "Animation Width not entered."},
        {[&](BuildInputs &i) {
             i.anWidth = "32";
             // A folder in place of the animation proves the found-or-valid check runs before the
             // size check.
             i.animationPath = s(fx.path("adir"));
         },
         "Animation File not found or invalid."},
        {[&](BuildInputs &i) { i.animationPath = s(fx.path("anim65002.gif")); },
         "Animation File is too big."},
        {[&](BuildInputs &i) { i.animationPath = s(fx.path("anim.gif")); },
         "WAV file does not exist."},
        {[&](BuildInputs &i) { i.soundPath = s(fx.path("wav65002.wav")); }, "Wav file is too big."},
        {[&](BuildInputs &i) {
             i.soundPath = s(fx.path("sound.wav"));
             i.buttonPath.clear();
         },
         "Button file not found or invalid."},
        {[&](BuildInputs &i) { i.buttonPath = s(fx.path("button21x20.gif")); },
         "No Gesture VPA filename entered.\r\nChoose FILE (Alt-F) then Save as"},
        {[&](BuildInputs &i) { i.outputPath = s(fx.out()); },
         "the Button GIF must be 20 x 20 pixels."},
    };
    // The repairs accumulate in one BuildInputs, so each step starts from every earlier repair.
    for (const Step &step : steps) {
        step.repair(in);
        const BuildOutcome out = runBuild(in, asker.fn());
        QCOMPARE(out.kind, Kind::CheckFailed);
        QCOMPARE(out.message.text, std::string(step.nextMessage));
    }
    // The question needs an output path, and it comes before the button size check.
    QCOMPARE(asker.count, 1); // only the last step got past the output path

    // With every check passed, red 300 surfaces as an error after a second question, and the old
    // file is still kept.
    in.buttonPath = s(fx.path("button.gif"));
    const BuildOutcome out = runBuild(in, asker.fn());
    QCOMPARE(out.kind, Kind::Error);
    QCOMPARE(out.errorNumber, int(ErrInvalidArgument)); // red 300
    QCOMPARE(testing::readFile(fx.out()), OldOutput);

    in.red = "255";
    // The Asker still answers Yes, so the now-valid inputs build.
    QCOMPARE(runBuild(in, asker.fn()).kind, Kind::Built);
}

// The new 481-byte file replaces the old 5000-byte one. Comparing sizes shows that no tail of the
// old bytes is left behind.
void BuildTest::overwriteYesReplacesLongerFile()
{
    Fixture fx;
    const QStringList before = testing::everythingIn(fx.dir.path());
    Asker asker;
    const BuildOutcome out = runBuild(fx.inputs(), asker.fn());

    QCOMPARE(asker.count, 1);
    Message question;
    // The question names the output path, is system modal, and defaults to No.
    question.text = s(fx.out()) + " Already exists, Overwrite ?";
    question.title = "Confirm Overwrite";
    question.buttons = MsgButtons::YesNo;
    question.icon = MsgIcon::None;
    question.defaultButton = MsgResult::No;
    question.systemModal = true;
    QCOMPARE(asker.last, question);

    QCOMPARE(out.kind, Kind::Built);
    Message done;
    done.text = s(fx.out()) + " has been created.";
    done.icon = MsgIcon::Information;
    QCOMPARE(out.message, done);
    QCOMPARE(out.outputPath, s(fx.out()));

    const QByteArray written = testing::readFile(fx.out());
    // This sums to 481 bytes. The button sits at 55 and the animation at 179. With no sound, the
    // file ends in two zero bytes at 479–480.
    QCOMPARE(written.size(), qsizetype(59 + 2 + 120 + 300));
    // With tag length 2: the tag length sits at 8, "Hi" at 9–10, the flags 0x05 (Loop 1 plus Trans
    // 4) at 14, and width 32 (0x20) at 16. Red 255, blue 0 and green 128 follow at 17, 18 and 19;
    // blue comes before green.
    QCOMPARE(written.left(22), QByteArray::fromHex("5650414730313030"
                                                   "02"
                                                   "4869"
                                                   "000000"
                                                   "05"
                                                   "00"
                                                   "20"
                                                   "FF"
                                                   "00"
                                                   "80"
                                                   "00"
                                                   "00"));
    QCOMPARE(written.mid(55, 120), gif(20, 20, 120));
    QCOMPARE(written.mid(179, 300), gif(320, 32, 300));
    QCOMPARE(written.right(2), QByteArray(2, '\0'));
    // The listing taken before the build already holds out.vpa, so an equal listing means no
    // temporary was left beside it.
    QCOMPARE(testing::everythingIn(fx.dir.path()), before); // no temporary left beside it
}

// Asking still happens exactly once, and No ends the build as Declined with nothing written.
void BuildTest::overwriteNoKeepsOldFile()
{
    Fixture fx;
    Asker asker;
    asker.answer = false;
    const BuildOutcome out = runBuild(fx.inputs(), asker.fn());
    QCOMPARE(asker.count, 1);
    QCOMPARE(out.kind, Kind::Declined);
    QCOMPARE(testing::readFile(fx.out()), OldOutput);

    // No one to ask counts as No.
    QCOMPARE(runBuild(fx.inputs(), OverwriteQuestion{}).kind, Kind::Declined);
    QCOMPARE(testing::readFile(fx.out()), OldOutput);
}

// A path where nothing exists is built without asking.
void BuildTest::newFileIsNotAsked()
{
    Fixture fx;
    BuildInputs in = fx.inputs();
    in.outputPath = s(fx.path("fresh.vpa"));
    Asker asker;
    const BuildOutcome out = runBuild(in, asker.fn());
    QCOMPARE(asker.count, 0);
    QCOMPARE(out.kind, Kind::Built);
    QCOMPARE(out.message.text, s(fx.path("fresh.vpa")) + " has been created.");
    // 481 bytes, the same as the replaced output in overwriteYesReplacesLongerFile.
    QCOMPARE(testing::readFile(fx.path("fresh.vpa")).size(), qsizetype(481));
}

// Whatever stands at the output path would be replaced: the question is asked
// for a hidden file and for links too (a dangling one and one to a folder
// included: the link itself is what a write replaces), although a hidden file
// doesn't count as an existing input; No leaves it as it was.
void BuildTest::entriesAtTheOutputAreAsked_data()
{
    // Each row names what stands at the output path before the build.
    QTest::addColumn<QString>("standing");
    QTest::newRow("hidden file") << "hidden";
    QTest::newRow("link to a file") << "link";
    QTest::newRow("dangling link") << "dangling";
    QTest::newRow("link to a folder") << "folder link";
}

void BuildTest::entriesAtTheOutputAreAsked()
{
    QFETCH(QString, standing);
    Fixture fx;
    // The link rows place their link at new.vpa. The hidden row writes a real file under a dotted
    // name.
    QString output = fx.path("new.vpa");
    if (standing == "hidden") {
        output = fx.path(".hidden.vpa");
        put(output, "old hidden");
    } else if (standing == "link") {
        QVERIFY(QFile::link(fx.out(), output));
    } else if (standing == "folder link") {
        QVERIFY(QFile::link(fx.dir.path(), output));
    } else {
        // The link target gone.vpa is never created.
        QVERIFY(QFile::link(fx.path("gone.vpa"), output));
    }
    // Taken after the entry is set up, so the compare shows that declining left the entry and its
    // target as they were.
    const auto before = testing::folderSnapshot(fx.dir.path());
    BuildInputs in = fx.inputs();
    in.outputPath = s(output);
    Asker asker;
    asker.answer = false;
    QCOMPARE(runBuild(in, asker.fn()).kind, Kind::Declined);
    QCOMPARE(asker.count, 1);
    QCOMPARE(testing::folderSnapshot(fx.dir.path()), before);
}

// An input that grows between its size check and its reading is judged by the
// bytes read: the same "too big" outcome, never a larger gesture. The
// overwrite question comes between the two, so it makes the input grow.
void BuildTest::inputGrowingAfterItsCheck_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("grownSize");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("errorNumber");
    QTest::newRow("animation to 65002 bytes")
        << "anim.gif" << 65002 << int(Kind::CheckFailed) << "Animation File is too big." << 0;
    QTest::newRow("animation to 60 MB")
        << "anim.gif" << 60000000 << int(Kind::CheckFailed) << "Animation File is too big." << 0;
    QTest::newRow("sound to 65002 bytes")
        << "sound.wav" << 65002 << int(Kind::CheckFailed) << "Wav file is too big." << 0;
    QTest::newRow("button past 65535 bytes")
        << "button.gif" << 65536 << int(Kind::Error) << "" << int(ErrInvalidArgument);
}

// The sound is set so that the sound row has a file to grow. The other rows build with it too.
void BuildTest::inputGrowingAfterItsCheck()
{
    QFETCH(QString, file);
    QFETCH(int, grownSize);
    QFETCH(int, kind);
    QFETCH(QString, text);
    QFETCH(int, errorNumber);
    Fixture fx;
    BuildInputs in = fx.inputs();
    in.soundPath = s(fx.path("sound.wav"));
    const QString grows = fx.path(file);
    bool grown = false;
    // The question is answered after the size checks but before the inputs are read. Growing the
    // file here makes it too big only by the time it is read. QFile::resize pads with zero bytes.
    const OverwriteQuestion growThenYes = [&](const Message &) {
        QFile f(grows);
        grown = f.open(QIODevice::Append) && f.resize(grownSize);
        return true;
    };
    const BuildOutcome out = runBuild(in, growThenYes);
    // Fails the test if the file could not be grown, so a passing row really saw a larger file.
    QVERIFY(grown);
    QCOMPARE(int(out.kind), kind);
    if (out.kind == Kind::CheckFailed) {
        QCOMPARE(QString::fromStdString(out.message.text), text);
    } else {
        QCOMPARE(out.errorNumber, errorNumber);
        // The error names the file that grew.
        QCOMPARE(QString::fromStdString(out.errorPath), grows);
    }
    QCOMPARE(testing::readFile(fx.out()), OldOutput);
}

// Each number box lands in its own byte (n = 2): the frame width at 16, red
// at 17, blue at 18, green at 19, loop-back at 20, sound frame at 21.
void BuildTest::numberFields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("value");
    // Leading digits are kept and the rest ignored, so "12abc" gives 12.
    QTest::newRow("width 12abc") << "anWidth"
                                 << "12abc" << 16 << 12;
    QTest::newRow("width 0 is built") << "anWidth"
                                      << "0" << 16 << 0;
    QTest::newRow("width blank") << "anWidth"
                                 << " " << 16 << 0;
    QTest::newRow("red 2.5") << "red"
                             << "2.5" << 17 << 2;
    QTest::newRow("red 3.5") << "red"
                             << "3.5" << 17 << 4;
    QTest::newRow("red empty") << "red"
                               << "" << 17 << 0;
    // "&H" marks hexadecimal: "&HFF" gives 255.
    QTest::newRow("red &HFF") << "red"
                              << "&HFF" << 17 << 255;
    QTest::newRow("blue 7") << "blue"
                            << "7" << 18 << 7;
    QTest::newRow("green 9") << "green"
                             << "9" << 19 << 9;
    QTest::newRow("loop-back 3") << "loopTo"
                                 << "3" << 20 << 3;
    QTest::newRow("loop-back empty") << "loopTo"
                                     << "" << 20 << 0;
    // Spaces inside the number are skipped, so " 1 0 " reads as 10.
    QTest::newRow("sound frame 1 0") << "soundFrame"
                                     << " 1 0 " << 21 << 10;
    QTest::newRow("sound frame 255") << "soundFrame"
                                     << "255" << 21 << 255;
    QTest::newRow("width 255") << "anWidth"
                               << "255" << 16 << 255;
    QTest::newRow("green 255") << "green"
                               << "255" << 19 << 255;
    QTest::newRow("blue 255.4") << "blue"
                                << "255.4" << 18 << 255;
    QTest::newRow("loop-back 255") << "loopTo"
                                   << "255" << 20 << 255;
}

// Composes in memory and reads back the byte at the field's offset.
void BuildTest::numberFields()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(int, value);
    Fixture fx;
    BuildInputs in = fx.inputs();
    // The colours get distinct values, so a field landing in the wrong colour byte would show.
    in.red = "1";
    in.blue = "2";
    in.green = "3";
    setField(in, field, s(text));
    Bytes image;
    Asker asker;
    // The fixture's output exists, so composeBuild also asks, and the Asker says Yes.
    const BuildOutcome out = composeBuild(in, asker.fn(), image);
    QCOMPARE(out.kind, Kind::Built);
    // at() throws if the image is shorter than the offset, rather than reading past it.
    QCOMPARE(int(image.at(std::size_t(offset))), value);
}

// Expected flag bits: Loop 0x01, Reverse 0x02, Trans 0x04, sound 0x08 and one-time 0x10. Sound has
// no option of its own; a sound path alone sets its bit.
void BuildTest::flags_data()
{
    QTest::addColumn<int>("loop");
    QTest::addColumn<int>("reverse");
    QTest::addColumn<int>("trans");
    QTest::addColumn<int>("oneTime");
    QTest::addColumn<bool>("sound");
    QTest::addColumn<int>("flags");
    QTest::newRow("none") << 0 << 0 << 0 << 0 << false << 0x00;
    QTest::newRow("loop") << 1 << 0 << 0 << 0 << false << 0x01;
    QTest::newRow("reverse") << 0 << 1 << 0 << 0 << false << 0x02;
    QTest::newRow("trans") << 0 << 0 << 1 << 0 << false << 0x04;
    QTest::newRow("sound") << 0 << 0 << 0 << 0 << true << 0x08;
    QTest::newRow("one time, no sound") << 0 << 0 << 0 << 1 << false << 0x10;
    QTest::newRow("one time with sound") << 0 << 0 << 0 << 1 << true << 0x18;
    QTest::newRow("all") << 1 << 1 << 1 << 1 << true << 0x1F;
    // A box value of 2 sets no bit.
    QTest::newRow("greyed boxes count as clear") << 2 << 2 << 2 << 2 << false << 0x00;
}

void BuildTest::flags()
{
    QFETCH(int, loop);
    QFETCH(int, reverse);
    QFETCH(int, trans);
    QFETCH(int, oneTime);
    QFETCH(bool, sound);
    QFETCH(int, flags);
    Fixture fx;
    BuildInputs in = fx.inputs();
    in.setOption(FlagLoop, loop);
    in.setOption(FlagReverse, reverse);
    in.setOption(FlagTrans, trans);
    in.setOption(FlagOneTimeOnly, oneTime);
    in.loopTo = "3"; // carried whatever the loop box says
    if (sound)
        in.soundPath = s(fx.path("sound.wav"));
    Bytes image;
    // composeBuild asks too, and an empty question declines before anything is composed.
    QCOMPARE(composeBuild(in, {}, image).kind, Kind::Declined); // nobody says Yes
    Asker asker;
    QCOMPARE(composeBuild(in, asker.fn(), image).kind, Kind::Built);
    QCOMPARE(int(image.at(14)), flags);
    // The loop-back byte is kept even when the loop bit is clear.
    QCOMPARE(int(image.at(20)), 3);
    if (sound) {
        // A sound adds its two-byte length and its 1000 bytes.
        QCOMPARE(image.size(), std::size_t(481 + 2 + 1000));
    } else {
        QCOMPARE(image.size(), std::size_t(481));
        // The two trailing bytes stay zero when there is no sound.
        QCOMPARE(int(image[479]), 0);
        QCOMPARE(int(image[480]), 0);
    }
}

// Writes the file with a sound and checks where the sound's length and bytes land.
void BuildTest::withSound()
{
    Fixture fx;
    BuildInputs in = fx.inputs();
    in.soundPath = s(fx.path("sound.wav"));
    Asker asker;
    QCOMPARE(runBuild(in, asker.fn()).kind, Kind::Built);
    const QByteArray written = testing::readFile(fx.out());
    QCOMPARE(written.size(), qsizetype(1483));
    // 0x0D is Loop 0x01 plus Trans 0x04 plus sound 0x08.
    QCOMPARE(int(uchar(written[14])), 0x0D);
    // The sound length is big-endian, 1000 = 0x03E8, and the WAV follows unchanged from 483.
    QCOMPARE(written.mid(481, 2), QByteArray::fromHex("03E8"));
    QCOMPARE(written.mid(483), wav(1000));
}

// Both media at 65001 bytes, the largest size each size check lets through.
void BuildTest::largestMedia()
{
    Fixture fx;
    BuildInputs in = fx.inputs();
    in.animationPath = s(fx.path("anim65001.gif"));
    in.soundPath = s(fx.path("wav65001.wav"));
    Asker asker;
    const BuildOutcome out = runBuild(in, asker.fn());
    QCOMPARE(out.kind, Kind::Built);
    const QByteArray written = testing::readFile(fx.out());
    QCOMPARE(written.size(), qsizetype(61 + 2 + 120 + 65001 + 65001));
    // The animation length sits just before the animation at 179, big-endian: 65001 = 0xFDE9.
    QCOMPARE(written.mid(179 - 2, 2), QByteArray::fromHex("FDE9"));
}

// Ten bytes reach the screen size: the build never looks further.
void BuildTest::shortestButton()
{
    Fixture fx;
    BuildInputs in = fx.inputs();
    in.buttonPath = s(fx.path("button10.gif"));
    Bytes image;
    Asker asker;
    QCOMPARE(composeBuild(in, asker.fn(), image).kind, Kind::Built);
    // The button is stored at its own length, 10 bytes here instead of 120, so the total drops to
    // 371.
    QCOMPARE(image.size(), std::size_t(59 + 2 + 10 + 300));
}

// A write that fails part-way leaves the old file whole and no temporary.
void BuildTest::failedWriteKeepsOldFile_data()
{
    // The first row cuts the write short through the file size limit; the second forbids new
    // entries in the folder.
    QTest::addColumn<bool>("readOnlyFolder");
    QTest::newRow("file size limit") << false;
    QTest::newRow("read-only folder") << true;
}

void BuildTest::failedWriteKeepsOldFile()
{
    QFETCH(bool, readOnlyFolder);
    Fixture fx;
    BuildInputs in = fx.inputs();
    // The 65001-byte animation makes the new file larger than the 32768-byte limit, while the old
    // 5000-byte file is not.
    in.animationPath = s(fx.path("anim65001.gif"));
    const QStringList before = testing::everythingIn(fx.dir.path());
    Asker asker;
    BuildOutcome out;
    if (readOnlyFolder) {
        MIMECRAFT_RUN_AS_UNPRIVILEGED_USER();
        ::chmod(s(fx.dir.path()).c_str(), 0555);
        out = runBuild(in, asker.fn());
        ::chmod(s(fx.dir.path()).c_str(), 0755);
        // Permission denied is the expected error number here.
        QCOMPARE(out.errorNumber, int(ErrPermissionDenied));
    } else {
        FileSizeLimit limit(32768); // the old file is smaller, the new one larger
        out = runBuild(in, asker.fn());
    }
    // Both rows fail only after the question, when writing begins.
    QCOMPARE(asker.count, 1);
    QCOMPARE(out.kind, Kind::Error);
    QVERIFY(out.errorNumber != 0);
    // The report opens with the number and then the description label, separated by CRLF.
    const std::string head =
        "Error number: " + std::to_string(out.errorNumber) + "\r\nError description: ";
    QCOMPARE(out.message.text.substr(0, head.size()), head);
    QVERIFY(out.message.systemModal);
    QCOMPARE(out.message.icon, MsgIcon::None);
    QCOMPARE(testing::readFile(fx.out()), OldOutput);
    QCOMPARE(testing::everythingIn(fx.dir.path()), before);
}

// A folder at the output path is reported as a file-access error without asking, unlike a link to
// a folder in entriesAtTheOutputAreAsked.
void BuildTest::outputIsAFolder()
{
    Fixture fx;
    BuildInputs in = fx.inputs();
    in.outputPath = s(fx.path("adir"));
    Asker asker;
    const BuildOutcome out = runBuild(in, asker.fn());
    QCOMPARE(asker.count, 0);
    QCOMPARE(out.kind, Kind::Error);
    QCOMPARE(out.errorNumber, int(ErrPathFileAccess));
    QVERIFY(QFileInfo(fx.path("adir")).isDir());
    // Nothing was created inside the folder.
    QCOMPARE(testing::everythingIn(fx.path("adir")), QStringList{});
}

// composeBuild only fills the image. runBuild then writes exactly those bytes, and building twice
// gives the same file.
void BuildTest::composeWritesNothing()
{
    Fixture fx;
    Bytes image;
    Asker asker;
    const BuildOutcome composed = composeBuild(fx.inputs(), asker.fn(), image);
    QCOMPARE(composed.kind, Kind::Built);
    QCOMPARE(testing::readFile(fx.out()), OldOutput);
    QCOMPARE(image.size(), std::size_t(481));

    QCOMPARE(runBuild(fx.inputs(), asker.fn()).kind, Kind::Built);
    const QByteArray written = testing::readFile(fx.out());
    QCOMPARE(written,
             QByteArray(reinterpret_cast<const char *>(image.data()), qsizetype(image.size())));

    // Building again gives the same bytes.
    QCOMPARE(runBuild(fx.inputs(), asker.fn()).kind, Kind::Built);
    QCOMPARE(testing::readFile(fx.out()), written);
}

// No application object is created; messages are compared as data and never shown.
QTEST_APPLESS_MAIN(BuildTest)
#include "tst_build.moc"
