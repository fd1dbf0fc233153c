// SPDX-License-Identifier: GPL-3.0-or-later
// The window's draft of a gesture: the caption drawn from the gesture file,
// the build inputs drawn from the form's values, the sizes kept with the
// chosen files, and the one reading of the typed frame width.
#include <QtTest>

#include "gesture/gesture_draft.h"

using namespace mimecraft;

class GestureDraftTest : public QObject {
    Q_OBJECT

private slots:
    void caption_data()
    {
        QTest::addColumn<bool>("hasFile");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("caption");
        QTest::newRow("no gesture file") << false << ""
                                         << "Mimecraft";
        QTest::newRow("a gesture file") << true << "/home/u/a b.vpa"
                                        << "Mimecraft - /home/u/a b.vpa";
        QTest::newRow("a path holding the prefix") << true << "Mimecraft - x.vpa"
                                                   << "Mimecraft - Mimecraft - x.vpa";
    }

    void caption()
    {
        QFETCH(bool, hasFile);
        QFETCH(QString, file);
        QFETCH(QString, caption);
        GestureDraft draft;
        if (hasFile)
            draft.gestureFile = file.toStdString();
        QCOMPARE(QString::fromStdString(draft.caption()), caption);
    }

    void buildInputsCarryTheValuesAsTyped()
    {
        GestureDraft draft;
        draft.tagLine = "Hi there";
        draft.frameWidth = " 12abc";
        draft.red = "1";
        draft.green = "&H10";
        draft.blue = "";
        draft.loopTo = "3";
        draft.soundFrame = "2.5";
        draft.loop = true;
        draft.oneTimeOnly = true;
        draft.animation.take("a.gif", 100);
        draft.sound.rename("s.wav");
        draft.button.take("b.gif", 20);

        BuildInputs in = draft.buildInputs();
        QCOMPARE(in.tagLine, std::string("Hi there"));
        QCOMPARE(in.anWidth, std::string(" 12abc"));
        QCOMPARE(in.red + "|" + in.green + "|" + in.blue, std::string("1|&H10|"));
        QCOMPARE(in.loopTo, std::string("3"));
        QCOMPARE(in.soundFrame, std::string("2.5"));
        QCOMPARE(in.animationPath, std::string("a.gif"));
        QCOMPARE(in.soundPath, std::string("s.wav"));
        QCOMPARE(in.buttonPath, std::string("b.gif"));
        QCOMPARE(in.options, FlagLoop | FlagOneTimeOnly);
        // Without a gesture file there is no output: Make asks for one.
        QCOMPARE(in.outputPath, std::string());
        draft.gestureFile = "out.vpa";
        QCOMPARE(draft.buildInputs().outputPath, std::string("out.vpa"));
    }

    void fileSizeStaysUntilTheNameIsEmptied()
    {
        DraftFile file;
        QVERIFY(!file.named());
        file.take("a.gif", 1000);
        QCOMPARE(file.size, std::optional<std::uint64_t>(1000));
        // A name edited by hand keeps the size of the file last taken.
        file.rename("b.gif");
        QCOMPARE(file.size, std::optional<std::uint64_t>(1000));
        file.rename("");
        QVERIFY(!file.size);
        QVERIFY(!file.named());
        // A name typed by hand has no size.
        file.rename("c.gif");
        QVERIFY(!file.size);
    }

    void frameWidthReadsLeniently_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("pixels");
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("plain") << "40" << 40.0;
        QTest::newRow("trailing letters") << "12abc" << 12.0;
        QTest::newRow("fraction") << "254.9" << 254.9;
        QTest::newRow("hexadecimal") << "&H14" << 20.0;
    }

    void frameWidthReadsLeniently()
    {
        QFETCH(QString, typed);
        QFETCH(double, pixels);
        GestureDraft draft;
        draft.frameWidth = typed.toStdString();
        QCOMPARE(draft.frameWidthPixels(), pixels);
    }

    void tagLineCountsCharacters()
    {
        GestureDraft draft;
        draft.tagLine = "caf\xC3\xA9 \xE2\x82\xAC"; // "café €"
        QCOMPARE(draft.tagLineCharacters(), std::size_t(6));
    }
};

QTEST_APPLESS_MAIN(GestureDraftTest)
#include "tst_gesture_draft.moc"
