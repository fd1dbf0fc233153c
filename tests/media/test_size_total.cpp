// SPDX-License-Identifier: GPL-3.0-or-later
// The size total: the sum of the three files' sizes, two bytes per tag line
// character and 48 fixed bytes (52 with a sound named).
#include <QtTest>

#include <string>

#include "media/size_total.h"

using mimecraft::SizeTotalInputs;

// Checks two things: sizeTotalText, which builds the size line from the three file sizes, whether
// a sound is named and the tag line length; and formatTotalNumber, which prints a double in plain
// decimal.
class TestSizeTotal : public QObject {
    Q_OBJECT

private slots:
    void totalText_data();
    void totalText();
    void plainDecimal_data();
    void plainDecimal();
};

void TestSizeTotal::totalText_data()
{
    QTest::addColumn<qulonglong>("animation");
    QTest::addColumn<qulonglong>("sound");
    QTest::addColumn<qulonglong>("button");
    QTest::addColumn<bool>("soundNamed");
    QTest::addColumn<int>("tagCharacters");
    QTest::addColumn<QString>("expected");

    // With nothing chosen, only the 48 fixed bytes remain, and two blanks separate the label from
    // the number.
    QTest::newRow("nothing chosen") << 0ULL << 0ULL << 0ULL << false << 0 << "Total  48";
    // Each tag character counts two bytes: 48 + 2 x 3 = 54.
    QTest::newRow("tag line of three") << 0ULL << 0ULL << 0ULL << false << 3 << "Total  54";
    // The files give 1000 + 2000 + 300 = 3300 bytes, the fixed part is 52 with a sound named, and
    // the tag adds 2 x 10 = 20, so the total is 3372.
    QTest::newRow("all three files, sound, tag of ten")
        << 1000ULL << 2000ULL << 300ULL << true << 10 << "Total  3372";
    // Removing the sound drops both its size and the 4 extra fixed bytes: 1000 + 300 + 48 + 20 =
    // 1368.
    QTest::newRow("sound removed again")
        << 1000ULL << 0ULL << 300ULL << false << 10 << "Total  1368";
    // A path typed by hand names a sound without a size: only k grows.
    QTest::newRow("sound named, size unknown") << 0ULL << 0ULL << 0ULL << true << 0 << "Total  52";
    // 140 characters give 48 + 280 = 328.
    QTest::newRow("full tag line") << 0ULL << 0ULL << 0ULL << false << 140 << "Total  328";
    // Sizes past 32 bits and past single precision are added exactly.
    QTest::newRow("five gigabyte animation")
        << 5000000000ULL << 0ULL << 0ULL << false << 0 << "Total  5000000048";
    // 999999999999900 + 48 + 2 x 2 = 999999999999952, all fifteen digits shown without rounding.
    QTest::newRow("fifteen digits")
        << 999999999999900ULL << 0ULL << 0ULL << false << 2 << "Total  999999999999952";
}

void TestSizeTotal::totalText()
{
    QFETCH(qulonglong, animation);
    QFETCH(qulonglong, sound);
    QFETCH(qulonglong, button);
    QFETCH(bool, soundNamed);
    QFETCH(int, tagCharacters);
    QFETCH(QString, expected);

    // Brace order follows SizeTotalInputs: animation, sound and button sizes, then whether a sound
    // is named, then the tag characters.
    const SizeTotalInputs inputs{animation, sound, button, soundNamed, tagCharacters};
    QCOMPARE(QString::fromStdString(mimecraft::sizeTotalText(inputs)), expected);
}

void TestSizeTotal::plainDecimal_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");

    QTest::newRow("whole") << 3372.0 << "3372";
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("fraction") << 48.5 << "48.5";
    // 0.1 + 0.2 is not exactly 0.3 in binary, yet the text must read 0.3.
    QTest::newRow("binary noise rounded away") << 0.1 + 0.2 << "0.3";
    // Values that would usually print with an exponent, very large or very small, must come out as
    // full digits.
    QTest::newRow("no exponent when large") << 1e20 << "100000000000000000000";
    QTest::newRow("no exponent when small") << 0.000001 << "0.000001";
    QTest::newRow("negative") << -12.0 << "-12";
}

void TestSizeTotal::plainDecimal()
{
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(mimecraft::formatTotalNumber(value)), expected);
}

QTEST_APPLESS_MAIN(TestSizeTotal)
#include "test_size_total.moc"
