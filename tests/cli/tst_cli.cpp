// SPDX-License-Identifier: GPL-3.0-or-later
// mimecraft-cli as a user runs it: a separate process, its exit status, what it
// prints on stdout and stderr, and the files it leaves behind.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "tests/support/fixtures.h"
#include "tests/support/program_run.h"

namespace {

using Run = mimecraft::testing::ProgramRun;

// Returns `head` padded with `fill` bytes up to `size` bytes. For example, buttonGif's 10-byte
// head gets 110 'b' bytes to make 120. Every caller passes a size larger than its head.
QByteArray filled(int size, const QByteArray &head, char fill)
{
    QByteArray bytes = head;
    bytes.append(QByteArray(size - head.size(), fill));
    return bytes;
}

// A 120-byte button whose GIF header says 20 x 20 pixels.
QByteArray buttonGif()
{
    // The test expects a button of this size and header to pass the build's 20 x 20 check.
    // buildCheckFailures changes byte 6 to 21 to produce a button that is 21 pixels wide.
    return filled(120, QByteArray("GIF89a\x14\x00\x14\x00", 10), 'b');
}

// A 300-byte animation (the build never looks inside it).
QByteArray animationGif()
{
    return filled(300, QByteArray("GIF89a\x40\x01\x14\x00", 10), 'a');
}

// A well-formed 1000-byte WAV: RIFF chunk size 992.
QByteArray wavSound()
{
    // The chunk size is stored low byte first: 0x03E0 is 992, which is 1000 minus the 8 bytes of
    // "RIFF" and the size field itself.
    return filled(1000, QByteArray("RIFF\xE0\x03\x00\x00WAVE", 12), 'w');
}

// The gesture of the worked examples (tag "Hi", loop and transparent colour,
// width 32, colour 255/128/0), laid out byte by byte.
QByteArray expectedGesture(bool withSound)
{
    // The offsets in the layout are: magic at 0 to 7, the tag's length byte at 8, and the tag at 9
    // and 10. Other tests rely on these positions: infoTagLineText and infoTagLineQuoted replace
    // bytes 8 to 10, and buildUtf8TagLine reads from offset 8.
    QByteArray v("VPAG0100", 8);
    v.append('\x02').append("Hi");
    v.append(QByteArray(3, '\0'));
    // The flags byte falls at offset 14, which is the byte infoFlags overwrites and
    // valueOptionsAndSeparator reads. According to infoShowsTheValues, 0x0D means Loop,
    // Transparent and Sound, and 0x05 is the same without Sound.
    v.append(withSound ? '\x0D' : '\x05');
    v.append('\0');
    // These six bytes sit at offsets 16 to 21. Green is 128 (0x80) at 19, LoopTo is at 20 and
    // SoundFrame is at 21. valueOptionsAndSeparator reads LoopTo and SoundFrame at those offsets.
    v.append(
        QByteArray("\x20\xFF\x00\x80\x00\x00", 6)); // AnWidth, Red, Blue, Green, LoopTo, SoundFrame
    // The fixed fields end at offset 52, so the first piece's length starts at 53.
    // extractCutShortFile counts its cut from this 53.
    v.append(QByteArray(31, '\0'));
    // Each piece is preceded by a two-byte length, high byte first. 0x0078 is 120, which is the
    // button's size.
    v.append(QByteArray("\x00\x78", 2)).append(buttonGif());
    v.append(QByteArray(2, '\0'));
    // 0x012C is 300, the animation's size. Without a sound the file ends after the two zero bytes
    // that follow, giving 53 + 2 + 120 + 2 + 2 + 300 + 2 = 481 bytes.
    v.append(QByteArray("\x01\x2C", 2)).append(animationGif());
    v.append(QByteArray(2, '\0'));
    // The sound adds its length 0x03E8 (1000) and its 1000 bytes: 481 + 2 + 1000 = 1483, which is
    // the size buildWorkedExamples expects.
    if (withSound)
        v.append(QByteArray("\x03\xE8", 2)).append(wavSound());
    return v;
}

} // namespace

// Runs mimecraft-cli and the window program as separate processes. Every test works inside one
// temporary folder, which is the child's working directory, so the relative names on the command
// lines resolve there.
class TestCli : public QObject {
    Q_OBJECT

private:
    // A member of the test object, so the same folder serves every test function; init empties it
    // before each one.
    QTemporaryDir dir;

    QString path(const QString &name) const { return dir.filePath(name); }

    // A failed QVERIFY or QCOMPARE here returns only from this helper. QtTest has already recorded
    // the failure, so the calling test is still reported as failed.
    void writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile f(path(name));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(f.write(bytes), bytes.size());
    }

    // An unreadable or absent file comes back as the marker "<missing>" rather than an empty
    // array. A missing file therefore never matches an expected empty piece, as in
    // extractCutShortFile's sound.wav.
    QByteArray readFile(const QString &name) const
    {
        QFile f(path(name));
        if (!f.open(QIODevice::ReadOnly))
            return QByteArray("<missing>");
        return f.readAll();
    }

    // The command line is passed as separate arguments, so no shell splits or expands them; an
    // empty output name or a name starting with a dash reaches the program as given.
    Run run(const QStringList &args) const
    {
        return mimecraft::testing::runProgram(QStringLiteral(MIMECRAFT_CLI_PATH), args, dir.path(),
                                              30000);
    }

    // The build command line of the worked examples.
    static QStringList buildArgs(const QString &out, bool withSound)
    {
        // These are the values expectedGesture encodes: the tag "Hi", width 32, and red 255, green
        // 128, blue 0. The sound option is added last, and buildCheckFailures removes options from
        // this list by name.
        QStringList args{
            "build",       out,        "--tag",    "Hi",         "--width", "32",
            "--animation", "anim.gif", "--button", "button.gif", "--loop",  "--transparent",
            "--red",       "255",      "--green",  "128",        "--blue",  "0"};
        if (withSound)
            args << "--sound"
                 << "sound.wav";
        return args;
    }

private slots:
    // QtTest calls this before each test function. Emptying the folder keeps one test's outputs,
    // such as out.vpa or pieces, from being seen by the next; the three inputs are then written
    // fresh.
    void init()
    {
        QVERIFY(dir.isValid());
        mimecraft::testing::emptyFolder(dir.path());
        writeFile("button.gif", buttonGif());
        writeFile("anim.gif", animationGif());
        writeFile("sound.wav", wavSound());
    }

    void buildWorkedExamples_data()
    {
        QTest::addColumn<bool>("withSound");
        QTest::addColumn<int>("size");
        // The sizes are the byte counts traced in expectedGesture: 481 without a sound and 1483
        // with one.
        QTest::newRow("without sound") << false << 481;
        QTest::newRow("with sound") << true << 1483;
    }

    void buildWorkedExamples()
    {
        QFETCH(bool, withSound);
        QFETCH(int, size);
        // A successful build prints one line on stdout and nothing on stderr. The whole file must
        // match expectedGesture byte for byte.
        const Run r = run(buildArgs("out.vpa", withSound));
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray("out.vpa has been created.\n"));
        QCOMPARE(r.err, QByteArray());
        const QByteArray built = readFile("out.vpa");
        QCOMPARE(built.size(), size);
        QCOMPARE(built, expectedGesture(withSound));
    }

    void extractGivesBackTheInputs_data()
    {
        QTest::addColumn<bool>("withSound");
        QTest::newRow("without sound") << false;
        QTest::newRow("with sound") << true;
    }

    void extractGivesBackTheInputs()
    {
        QFETCH(bool, withSound);
        QCOMPARE(run(buildArgs("g.vpa", withSound)).exitCode, 0);

        // The -C option names the folder to extract into. That folder does not exist beforehand,
        // so the extract command has to create it.
        const Run r = run({"extract", "g.vpa", "-C", "pieces"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(readFile("pieces/button.gif"), buttonGif());
        QCOMPARE(readFile("pieces/animation.gif"), animationGif());
        // Piece names are fixed, so the animation comes back as animation.gif even though it was
        // built from anim.gif. The sort by name of QDir's default makes this order alphabetical.
        QStringList expected{"animation.gif", "button.gif"};
        if (withSound) {
            QCOMPARE(readFile("pieces/sound.wav"), wavSound());
            expected << "sound.wav";
        }
        // Nothing else is written.
        QCOMPARE(
            QDir(path("pieces")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            expected);
    }

    void extractIntoTheCurrentFolderReplacesOldPieces()
    {
        QCOMPARE(run(buildArgs("g.vpa", false)).exitCode, 0);
        // This stale piece is 5000 bytes, longer than the 300-byte animation, so only a
        // replacement that truncates the file passes the check below.
        writeFile("animation.gif", QByteArray(5000, 'x'));
        const Run r = run({"extract", "g.vpa"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(readFile("animation.gif"), animationGif());
        QCOMPARE(readFile("button.gif"), buttonGif());
        // init already left sound.wav in the folder. Extracting a gesture without a sound may
        // remove that file or leave it unchanged, but must not write anything else into it.
        QVERIFY(!QFile::exists(path("sound.wav")) || readFile("sound.wav") == wavSound());
    }

    // Piece names are fixed, whatever the file holds; a gesture cut short
    // inside its animation gives the animation as far as the file goes.
    void extractCutShortFile()
    {
        QCOMPARE(run(buildArgs("g.vpa", true)).exitCode, 0);
        // The cut keeps 53 fixed bytes, the button's 2-byte length, its 120 bytes, 4 more bytes
        // (the two zero bytes and the animation's length), and 100 of the animation's 300 bytes.
        writeFile("short.vpa", expectedGesture(true).left(53 + 2 + 120 + 4 + 100));
        const Run r = run({"extract", "short.vpa", "-C", "out"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(readFile("out/button.gif"), buttonGif());
        QCOMPARE(readFile("out/animation.gif"), animationGif().left(100));
        // sound.wav is written even though the file ends before any sound, and it comes out empty
        // rather than missing.
        QCOMPARE(readFile("out/sound.wav"), QByteArray());
    }

    void extractFailures_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("not a gesture") << QByteArray("VPAG0101 and more")
                                       << QByteArray("mimecraft-cli: bad.vpa: not a gesture file "
                                                     "(it doesn't begin with \"VPAG0100\")\n");
        // Four bytes, shorter than the eight-byte magic. This is rejected with the same message as
        // a wrong magic, not as a read error.
        QTest::newRow("shorter than the magic")
            << QByteArray("VPAG")
            << QByteArray("mimecraft-cli: bad.vpa: not a gesture file (it doesn't begin with "
                          "\"VPAG0100\")\n");
        // Thirty bytes stop inside the fixed fields, which end at offset 52, so the magic check
        // passes and reading fails.
        QTest::newRow("cut inside the fixed fields")
            << expectedGesture(false).left(30)
            << QByteArray("mimecraft-cli: bad.vpa: Invalid procedure call or argument\n");
    }

    void extractFailures()
    {
        QFETCH(QByteArray, content);
        QFETCH(QByteArray, message);
        writeFile("bad.vpa", content);
        const Run r = run({"extract", "bad.vpa", "-C", "out"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.startsWith(message), r.err.constData());
        // A failed extract leaves no trace: the -C folder is never created.
        QVERIFY(!QFileInfo::exists(path("out")));
    }

    void infoShowsTheValues()
    {
        QCOMPARE(run(buildArgs("g.vpa", true)).exitCode, 0);
        const Run r = run({"info", "g.vpa"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err, QByteArray());
        // A single file is shown without a heading of its name. The flags appear as hex followed
        // by their names, and each piece as a size in bytes.
        QCOMPARE(r.out, QByteArray("Tag line: \"Hi\"\n"
                                   "Flags: 0x0D (Loop, Transparent, Sound)\n"
                                   "AnWidth: 32\n"
                                   "Red: 255\n"
                                   "Green: 128\n"
                                   "Blue: 0\n"
                                   "LoopTo: 0\n"
                                   "SoundFrame: 0\n"
                                   "Button: 120 bytes\n"
                                   "Animation: 300 bytes\n"
                                   "Sound: 1000 bytes\n"));
    }

    void infoFlags_data()
    {
        QTest::addColumn<int>("flags");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QByteArray>("sound");
        // The Sound line follows the Sound flag, not the bytes present. Each row uses a gesture
        // that holds a 1000-byte sound, but only 0xFF, whose Sound bit is set, reports it.
        QTest::newRow("none") << 0x00 << QByteArray("Flags: 0x00 (none)")
                              << QByteArray("Sound: none");
        QTest::newRow("reverse, one time")
            << 0x12 << QByteArray("Flags: 0x12 (Reverse, OneTimeOnly)")
            << QByteArray("Sound: none");
        QTest::newRow("unknown bits") << 0xE5 << QByteArray("Flags: 0xE5 (Loop, Transparent, 0xE0)")
                                      << QByteArray("Sound: none");
        QTest::newRow("all")
            << 0xFF
            << QByteArray("Flags: 0xFF (Loop, Reverse, Transparent, Sound, OneTimeOnly, 0xE0)")
            << QByteArray("Sound: 1000 bytes");
    }

    void infoFlags()
    {
        QFETCH(int, flags);
        QFETCH(QByteArray, line);
        QFETCH(QByteArray, sound);
        QByteArray gesture = expectedGesture(true);
        // Offset 14 is the flags byte: 12 + 2 counts the 8-byte magic, the length byte and the two
        // tag bytes of "Hi", plus the three zero bytes.
        gesture[12 + 2] = static_cast<char>(flags);
        writeFile("g.vpa", gesture);
        const Run r = run({"info", "g.vpa"});
        QCOMPARE(r.exitCode, 0);
        const QList<QByteArray> lines = r.out.split('\n');
        QVERIFY(lines.size() > 10);
        QCOMPARE(lines[1], line);
        QCOMPARE(lines[10], sound);
    }

    // Tag lines are Windows-1252 in the file and UTF-8 on the terminal; control
    // characters from a file never reach the terminal raw.
    void infoTagLineText()
    {
        QByteArray gesture = expectedGesture(false);
        // This swaps the length byte and "Hi" (3 bytes) for a 4-byte tag, so every later offset
        // moves by 2, which the reader has to follow from the length byte.
        gesture.replace(8, 3,
                        QByteArray("\x04"
                                   "\xE9\x1B[2",
                                   5)); // "é", ESC, "[2"
        writeFile("g.vpa", gesture);
        const Run r = run({"info", "g.vpa"});
        QCOMPARE(r.exitCode, 0);
        // In the output, é becomes its UTF-8 bytes C3 A9, and ESC is printed as the four
        // characters \x1B, so no raw escape sequence reaches the terminal.
        QVERIFY2(r.out.startsWith("Tag line: \"\xC3\xA9\\x1B[2\"\n"), r.out.constData());
        QVERIFY(!r.out.contains('\x1B'));
    }

    // Blanks at either end of the tag line, and quotes inside it, stay visible
    // and unambiguous.
    void infoTagLineQuoted_data()
    {
        QTest::addColumn<QByteArray>("tag");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("blanks at the ends")
            << QByteArray("  Hi  ") << QByteArray("Tag line: \"  Hi  \"");
        QTest::newRow("only blanks") << QByteArray("   ") << QByteArray("Tag line: \"   \"");
        QTest::newRow("empty") << QByteArray() << QByteArray("Tag line: \"\"");
        QTest::newRow("quotes and backslash")
            << QByteArray("say \"a\\b\"") << QByteArray("Tag line: \"say \\\"a\\\\b\\\"\"");
    }

    void infoTagLineQuoted()
    {
        QFETCH(QByteArray, tag);
        QFETCH(QByteArray, line);
        QByteArray gesture = expectedGesture(false);
        // The tag keeps the file's format of a length byte followed by the bytes. An empty tag
        // gives a single zero byte.
        gesture.replace(8, 3, char(tag.size()) + tag);
        writeFile("g.vpa", gesture);
        const Run r = run({"info", "g.vpa"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out.split('\n').value(0), line);
    }

    void infoSeveralFiles()
    {
        QCOMPARE(run(buildArgs("a.vpa", false)).exitCode, 0);
        writeFile("not.vpa", "GIF89a");
        // The three files are a valid gesture, a GIF that is not a gesture, and a name that does
        // not exist. The valid file is still shown even though the exit status is 1 because of the
        // other two.
        const Run r = run({"info", "a.vpa", "not.vpa", "missing.vpa"});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.out.startsWith("a.vpa:\nTag line: \"Hi\"\n"), r.out.constData());
        QVERIFY(!r.out.contains("not.vpa"));
        QVERIFY2(
            r.err.startsWith(
                "mimecraft-cli: not.vpa: not a gesture file (it doesn't begin with \"VPAG0100\")\n"
                "mimecraft-cli: missing.vpa: No such file or directory\n"),
            r.err.constData());
    }

    void infoNotAGestureAlone()
    {
        // Seven bytes, one short of "VPAG0100". With one file, stdout stays empty and the error
        // goes only to stderr.
        writeFile("not.vpa", "VPAG010");
        const Run r = run({"info", "not.vpa"});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(r.err, QByteArray("mimecraft-cli: not.vpa: not a gesture file (it doesn't begin "
                                   "with \"VPAG0100\")\n"));
    }

    void buildUtf8TagLine()
    {
        QStringList args = buildArgs("g.vpa", false);
        // Index 3 is the value following --tag in buildArgs.
        args[3] = QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC"); // "Café €"
        QCOMPARE(run(args).exitCode, 0);
        const QByteArray built = readFile("g.vpa");
        // In Windows-1252, é is 0xE9 and € is 0x80, giving 6 bytes after a length byte of 6. info
        // turns them back into UTF-8.
        QCOMPARE(built.mid(8, 7), QByteArray("\x06"
                                             "Caf\xE9 \x80",
                                             7));
        const Run r = run({"info", "g.vpa"});
        QVERIFY(r.out.startsWith("Tag line: \"Caf\xC3\xA9 \xE2\x82\xAC\"\n"));
    }

    // The window's checks, with their messages on stderr after the program
    // and the gesture's name, exit status 1, and no file written.
    void buildCheckFailures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("message");
        const QStringList good = buildArgs("out.vpa", true);
        // Removes the option together with its `values` following arguments.
        auto without = [&](const QString &option, int values) {
            QStringList a = good;
            a.remove(a.indexOf(option), 1 + values);
            return a;
        };
        // Appends options after the good ones. The "missing sound" and "button a folder" rows
        // expect the appended value to be the one checked, overriding the earlier --sound and
        // --button.
        auto with = [&](const QStringList &extra) { return good + extra; };

        QTest::newRow("no tag") << without("--tag", 1) << QByteArray("Tag Line not entered.\n");
        QTest::newRow("no width") << without("--width", 1)
                                  << QByteArray("Animation Width not entered.\n");
        QTest::newRow("no animation")
            << without("--animation", 1) << QByteArray("Animation File not found or invalid.\n");
        QTest::newRow("missing sound")
            << with({"--sound", "nope.wav"}) << QByteArray("WAV file does not exist.\n");
        QTest::newRow("button a folder")
            << with({"--button", "."}) << QByteArray("Button file not found or invalid.\n");
        // wide.gif is written by buildCheckFailures itself, before each row runs.
        QTest::newRow("button 21 wide") << with({"--button", "wide.gif"})
                                        << QByteArray("the Button GIF must be 20 x 20 pixels.\n");
        QTest::newRow("tag outside Windows-1252")
            << with({"--tag", QString::fromUtf8("\xE2\x98\x83")})
            << QByteArray("Invalid procedure call or argument\n");
    }

    void buildCheckFailures()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, message);
        QByteArray wide = buttonGif();
        // Sets byte 6 to 21, so wide.gif's header says 21 pixels wide, as the row "button 21 wide"
        // names.
        wide[6] = 21;
        writeFile("wide.gif", wide);
        const Run r = run(args);
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(r.err, "mimecraft-cli: out.vpa: " + message);
        QVERIFY(!QFile::exists(path("out.vpa")));
    }

    void refusedOverwriteKeepsTheOldFile()
    {
        // 5000 bytes of 'o', longer than any build here produces, so a forced rewrite that kept
        // the old tail would fail the comparison.
        const QByteArray old(5000, 'o');
        writeFile("out.vpa", old);
        const Run r = run(buildArgs("out.vpa", false));
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(r.err,
                 QByteArray("mimecraft-cli: out.vpa: already exists; add --force to replace it\n"));
        QCOMPARE(readFile("out.vpa"), old);

        // --force replaces the longer old file whole.
        const Run forced = run(buildArgs("out.vpa", false) << "--force");
        // The whole file, not just its start, must equal the 481-byte gesture, which shows the
        // longer old file was cut back.
        QCOMPARE(forced.exitCode, 0);
        QCOMPARE(readFile("out.vpa"), expectedGesture(false));
    }

    void valueOptionsAndSeparator()
    {
        // --name=VALUE, a check box's value box filled while its box is clear,
        // and an output name after "--" that starts with a dash.
        QStringList args{"build",         "--tag=Hi",   "--width=32", "--animation=anim.gif",
                         "--button",      "button.gif", "--loop-to",  "3",
                         "--sound-frame", "2",          "--one-time", "--",
                         "-dash.vpa"};
        const Run r = run(args);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, QByteArray("-dash.vpa has been created.\n"));
        const QByteArray built = readFile("-dash.vpa");
        // 0x10 is OneTimeOnly alone. No --sound is given, so the Sound bit stays clear.
        QCOMPARE(int(static_cast<unsigned char>(built[14])), 0x10); // one time only, no sound bit
        QCOMPARE(int(built[20]), 3);                                // LoopTo
        QCOMPARE(int(built[21]), 2);                                // SoundFrame
        // Without a sound the size is the 481 bytes traced in expectedGesture, ending with the two
        // zero bytes after the animation.
        QVERIFY(built.endsWith(QByteArray(2, '\0')) && built.size() == 481);
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        // Each row must fail with status 2, print nothing on stdout, mention --help on stderr, and
        // create no a.vpa.
        QTest::newRow("nothing") << QStringList{};
        QTest::newRow("unknown command") << QStringList{"make"};
        QTest::newRow("info without file") << QStringList{"info"};
        QTest::newRow("info unknown option") << QStringList{"info", "-x", "a.vpa"};
        QTest::newRow("extract without file") << QStringList{"extract", "-C", "d"};
        QTest::newRow("extract -C without folder") << QStringList{"extract", "a.vpa", "-C"};
        QTest::newRow("extract two files") << QStringList{"extract", "a.vpa", "b.vpa"};
        QTest::newRow("build without output") << QStringList{"build", "--tag", "Hi"};
        QTest::newRow("build with an empty output name")
            << QStringList{"build", "", "--tag", "Hi", "--width", "32"};
        QTest::newRow("build two outputs") << QStringList{"build", "a.vpa", "b.vpa"};
        QTest::newRow("build unknown option") << QStringList{"build", "a.vpa", "--colour", "1"};
        QTest::newRow("build value missing") << QStringList{"build", "a.vpa", "--width"};
        QTest::newRow("build switch with value") << QStringList{"build", "a.vpa", "--loop=1"};
        // 141 characters are refused, so 140 is the longest tag the build command accepts.
        QTest::newRow("build tag over 140")
            << QStringList{"build", "a.vpa", "--tag", QString(141, 'x')};
    }

    // A number is a whole decimal number in its range, or a usage error that
    // names the option and the text; nothing is built. (The good arguments
    // hold --red 255 and --blue 0, the range's ends, and build.)
    void buildNumbersAreStrict_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("range");
        QTest::newRow("width not a number") << "--width"
                                            << "abc"
                                            << "1 to 255";
        QTest::newRow("width with a unit") << "--width"
                                           << "32px"
                                           << "1 to 255";
        QTest::newRow("width 0") << "--width"
                                 << "0"
                                 << "1 to 255";
        QTest::newRow("width 256") << "--width"
                                   << "256"
                                   << "1 to 255";
        QTest::newRow("width with a sign") << "--width"
                                           << "+32"
                                           << "1 to 255";
        QTest::newRow("width with a space") << "--width"
                                            << " 32"
                                            << "1 to 255";
        QTest::newRow("red with a tail") << "--red"
                                         << "12abc"
                                         << "0 to 255";
        QTest::newRow("red 256") << "--red"
                                 << "256"
                                 << "0 to 255";
        QTest::newRow("green -1") << "--green"
                                  << "-1"
                                  << "0 to 255";
        QTest::newRow("blue in hexadecimal") << "--blue"
                                             << "0x10"
                                             << "0 to 255";
        QTest::newRow("loop-to a fraction") << "--loop-to"
                                            << "1.5"
                                            << "0 to 255";
        QTest::newRow("sound frame 256") << "--sound-frame"
                                         << "256"
                                         << "0 to 255";
    }

    void buildNumbersAreStrict()
    {
        QFETCH(QString, option);
        QFETCH(QString, value);
        QFETCH(QString, range);
        const Run r = run(buildArgs("out.vpa", false) << option << value);
        // Bad numbers are usage errors with status 2, unlike the check failures, which exit with
        // 1.
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(QString::fromUtf8(r.err),
                 QStringLiteral("mimecraft-cli: build: %1 takes a whole number from %2, not '%3'\n"
                                "Try 'mimecraft-cli build --help' for more information.\n")
                     .arg(option, range, value));
        QVERIFY(!QFile::exists(path("out.vpa")));
    }

    void usageErrors()
    {
        QFETCH(QStringList, args);
        const Run r = run(args);
        // The only text required is a pointer to --help, so the exact wording of each usage
        // message may change.
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.out, QByteArray());
        QVERIFY(r.err.contains("--help"));
        QVERIFY(!QFile::exists(path("a.vpa")));
    }

    void helpAndVersion()
    {
        const Run help = run({"--help"});
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.out.startsWith("Usage: mimecraft-cli"));
        const Run buildHelp = run({"build", "x.vpa", "--help"});
        QCOMPARE(buildHelp.exitCode, 0);
        QVERIFY(buildHelp.out.startsWith("Usage: mimecraft-cli build OUT"));

        const Run version = run({"--version"});
        QCOMPARE(version.exitCode, 0);
        QCOMPARE(version.out, QByteArray("mimecraft-cli " MIMECRAFT_VERSION "\n"));
    }

    // The window program answers --help and --version on the terminal and
    // ends, with no display to open a window on.
    void windowProgramAnswersOnTheTerminal_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QByteArray>("starts");
        QTest::newRow("--help") << "--help" << QByteArray("Usage: mimecraft [FILE.vpa]\n");
        QTest::newRow("-h") << "-h" << QByteArray("Usage: mimecraft [FILE.vpa]\n");
        QTest::newRow("--version")
            << "--version" << QByteArray("mimecraft " MIMECRAFT_VERSION "\n");
        QTest::newRow("-V") << "-V" << QByteArray("mimecraft " MIMECRAFT_VERSION "\n");
    }
    void windowProgramAnswersOnTheTerminal()
    {
        QFETCH(QString, option);
        QFETCH(QByteArray, starts);
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Removing all three variables leaves the program with no display to reach. It can only
        // pass if it answers these options before any window is needed.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(dir.path());
        process.setProgram(QStringLiteral(MIMECRAFT_PROGRAM_PATH));
        process.setArguments({option});
        const Run r = mimecraft::testing::runToEnd(process, 30000);
        QCOMPARE(r.exitCode, 0);
        QVERIFY2(r.out.startsWith(starts), r.out.constData());
        QCOMPARE(r.err, QByteArray());
    }
};

// No QApplication is needed, since every check runs in a child process.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
