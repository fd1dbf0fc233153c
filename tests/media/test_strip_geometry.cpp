// SPDX-License-Identifier: GPL-3.0-or-later
// Fitting the frame view and the frame scroll bar to an animation strip.
#include <QtTest>

#include "gesture/errors.h"
#include "media/strip_geometry.h"

// Checks stripGeometry, which turns a strip width in pixels, twips per pixel and a frame width in
// pixels into a frame width in twips and two optional scroll bar values that are empty on
// overflow.
class TestStripGeometry : public QObject {
    Q_OBJECT

private slots:
    void fits_data();
    void fits();
    void overflow_data();
    void overflow();
};

void TestStripGeometry::fits_data()
{
    QTest::addColumn<double>("stripPixels");
    QTest::addColumn<double>("tpp");
    QTest::addColumn<double>("w");
    QTest::addColumn<double>("frameWidth");
    QTest::addColumn<int>("largeChange");
    QTest::addColumn<int>("maximum");

    // The frame width is w x tpp = 40 x 15 = 600, and the large change equals it; 400 / 40 = 10
    // frames, so the maximum is (10 - 1) x 600 = 5400.
    QTest::newRow("10 frames of 40") << 400.0 << 15.0 << 40.0 << 600.0 << 600 << 5400;
    // A part frame is dropped: 439 / 40 = 10.975 gives 10 frames and the same 5400.
    QTest::newRow("10 frames and a part") << 439.0 << 15.0 << 40.0 << 600.0 << 600 << 5400;
    QTest::newRow("55 frames of 40, the widest taken")
        << 2200.0 << 15.0 << 40.0 << 600.0 << 600 << 32400;
    // One frame leaves nothing to scroll, (1 - 1) x 600 = 0; a strip narrower than a frame has 0
    // frames, so the maximum is -600.
    QTest::newRow("one frame") << 40.0 << 15.0 << 40.0 << 600.0 << 600 << 0;
    QTest::newRow("narrower than a frame") << 30.0 << 15.0 << 40.0 << 600.0 << 600 << -600;
    // Below 13 pixels the frame is not stepped: the maximum stays 0 however many frames fit, while
    // the large change is still 180.
    QTest::newRow("frame width 12 is not stepped") << 400.0 << 15.0 << 12.0 << 180.0 << 180 << 0;
    QTest::newRow("frame width 13 is stepped") << 130.0 << 15.0 << 13.0 << 195.0 << 195 << 1755;
    // 254.9 x 15 = 3823.5 rounds to the even 3824; 1020 / 254.9 gives 4 frames, and 3 x 3823.5 =
    // 11470.5 rounds to the even 11470.
    QTest::newRow("fraction, half rounds up to even")
        << 1020.0 << 15.0 << 254.9 << 3823.5 << 3824 << 11470;
    // 40.3 x 15 = 604.5 rounds down to the even 604; 400 / 40.3 gives 9 frames, and 8 x 604.5 =
    // 4836.
    QTest::newRow("fraction, half rounds down to even")
        << 400.0 << 15.0 << 40.3 << 604.5 << 604 << 4836;
    // At 12 twips a pixel, 40 x 12 = 480, and 9 x 480 = 4320.
    QTest::newRow("120 dpi screen") << 400.0 << 12.0 << 40.0 << 480.0 << 480 << 4320;
    // (N - 1) x FW = 182 x 180 = 32760 fits before narrow frames get 0.
    QTest::newRow("frame width 12, the widest strip taken")
        << 2207.0 << 15.0 << 12.0 << 180.0 << 180 << 0;
    // An opened gesture may hold a frame width of 0.
    QTest::newRow("frame width 0") << 400.0 << 15.0 << 0.0 << 0.0 << 0 << 0;
}

void TestStripGeometry::fits()
{
    QFETCH(double, stripPixels);
    QFETCH(double, tpp);
    QFETCH(double, w);
    QFETCH(double, frameWidth);
    QFETCH(int, largeChange);
    QFETCH(int, maximum);

    const auto g = mimecraft::stripGeometry(stripPixels, tpp, w);
    QCOMPARE(static_cast<double>(g.frameWidth), frameWidth);
    QCOMPARE(g.error(), 0);
    QCOMPARE(int(g.largeChange.value()), largeChange);
    QCOMPARE(int(g.maximum.value()), maximum);
}

void TestStripGeometry::overflow_data()
{
    QTest::addColumn<double>("stripPixels");
    QTest::addColumn<double>("w");
    QTest::addColumn<double>("tpp");
    QTest::addColumn<bool>("largeChangeFits");

    // 55 x 600 = 33000 passes 32767, so the maximum is empty while the 600 large change still
    // fits.
    QTest::newRow("56 frames of 40: 33000") << 2240.0 << 40.0 << 15.0 << true;
    QTest::newRow("frames of 13 on a very long strip") << 100000.0 << 13.0 << 15.0 << true;
    // Narrow frames are not stepped, but their strip must still fit: 183 x 180.
    QTest::newRow("frame width 12: 32940") << 2208.0 << 12.0 << 15.0 << true;
    // 2200 frames of 15 twips give 2199 x 15 = 32985, past 32767.
    QTest::newRow("frame width 1 on a long strip") << 2200.0 << 1.0 << 15.0 << true;
    // One frame wider than a scroll value can hold (a screen of 5 dpi).
    QTest::newRow("frame wider than 32767 twips") << 1000.0 << 200.0 << 288.0 << false;
}

void TestStripGeometry::overflow()
{
    QFETCH(double, stripPixels);
    QFETCH(double, w);
    QFETCH(double, tpp);
    QFETCH(bool, largeChangeFits);
    // The call order is strip pixels, twips per pixel, frame width, which differs from the order
    // of this test's data columns.
    const auto g = mimecraft::stripGeometry(stripPixels, tpp, w);
    // Every overflow row reports ErrOverflow and has no maximum; only whether the large change
    // exists varies by row.
    QCOMPARE(g.error(), int(mimecraft::ErrOverflow));
    QCOMPARE(g.largeChange.has_value(), largeChangeFits);
    QVERIFY(!g.maximum);
}

QTEST_APPLESS_MAIN(TestStripGeometry)
#include "test_strip_geometry.moc"
