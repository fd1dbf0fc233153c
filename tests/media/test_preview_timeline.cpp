// SPDX-License-Identifier: GPL-3.0-or-later
// When a preview run starts the sound: with "Test !" and with each replay of
// the loop, once only when the gesture says so, never without a sound.
#include <QtTest>

#include <vector>

#include "media/preview_timeline.h"

using namespace mimecraft;

class TestPreviewTimeline : public QObject {
    Q_OBJECT

private slots:
    void soundStarts_data();
    void soundStarts();
};

void TestPreviewTimeline::soundStarts_data()
{
    // A strip of three frames: forward a frame each 200 ms, so the end is
    // reached at 400 ms; the loop replays from there as many times as the
    // strip has frames; a reverse run steps back each 250 ms meanwhile.
    QTest::addColumn<bool>("sound");
    QTest::addColumn<bool>("loop");
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<bool>("oneTimeOnly");
    QTest::addColumn<QList<qint64>>("starts");
    QTest::newRow("no sound") << false << true << false << false << QList<qint64>{};
    QTest::newRow("sound, no loop") << true << false << false << false << QList<qint64>{0};
    QTest::newRow("sound, loop") << true << true << false << false
                                 << QList<qint64>{0, 400, 800, 1200};
    QTest::newRow("sound, loop and reverse")
        << true << true << true << false << QList<qint64>{0, 400, 1000, 1600};
    QTest::newRow("sound once only") << true << true << false << true << QList<qint64>{0};
}

void TestPreviewTimeline::soundStarts()
{
    QFETCH(bool, sound);
    QFETCH(bool, loop);
    QFETCH(bool, reverse);
    QFETCH(bool, oneTimeOnly);
    QFETCH(QList<qint64>, starts);
    PreviewRunInputs inputs;
    inputs.stripWidthPixels = 60;
    inputs.frameWidthPixels = 20;
    inputs.loop = loop;
    inputs.reverse = reverse;
    inputs.oneTimeOnly = oneTimeOnly;
    inputs.sound = sound;
    const PreviewRun run = previewRunWithSound(inputs);
    QCOMPARE(run.frames, previewRun(inputs));
    QCOMPARE(QList<qint64>(run.soundStartsMs.begin(), run.soundStartsMs.end()), starts);
}

QTEST_GUILESS_MAIN(TestPreviewTimeline)
#include "test_preview_timeline.moc"
