// SPDX-License-Identifier: GPL-3.0-or-later
// The settings boxes under any palette: the contrast measure itself, the
// boxes' designed colours under the default light palette, and text that
// stays readable on every box under a dark palette, in every state the
// window puts the boxes in.
#include <QtTest>

#include <QCheckBox>
#include <QLineEdit>
#include <QPalette>

#include "app/colour_contrast.h"
#include "app/main_window.h"
#include "tests/support/control_ids.h"
#include "tests/window/window_harness.h"

using namespace mimecraft;
using namespace mimecraft::testing;

namespace {

QPalette darkPalette()
{
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(35, 35, 35));
    dark.setColor(QPalette::AlternateBase, QColor(53, 53, 53));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Button, QColor(60, 60, 60));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(QPalette::Disabled, QPalette::Text, QColor(120, 120, 120));
    return dark;
}

// Every box of the window with its text and background as drawn now.
QStringList unreadableBoxes(const MainWindow &form)
{
    QStringList unreadable;
    for (const QLineEdit *box : form.findChildren<QLineEdit *>()) {
        if (!box->isEnabled())
            continue;
        const QPalette p = box->palette();
        const double ratio = contrastRatio(p.color(QPalette::Active, QPalette::Text),
                                           p.color(QPalette::Active, QPalette::Base));
        if (ratio < ReadableContrast)
            unreadable << QStringLiteral("%1 (%2)").arg(box->objectName()).arg(ratio, 0, 'f', 2);
    }
    return unreadable;
}

// Turns on every box that a setting switches on: the colour boxes and the
// loop frame.
void switchEverythingOn(MainWindow &form)
{
    control<QCheckBox>(form, ids::Transparent)->setChecked(true);
    control<QCheckBox>(form, ids::Loop)->setChecked(true);
}

} // namespace

class TestPalette : public QObject {
    Q_OBJECT

private slots:
    void contrastRatio_data()
    {
        QTest::addColumn<QColor>("a");
        QTest::addColumn<QColor>("b");
        QTest::addColumn<double>("ratio");
        QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << 21.0;
        QTest::newRow("same colour") << QColor(192, 192, 192) << QColor(192, 192, 192) << 1.0;
        // Mid grey 119 on white is the usual example just past 4.5.
        QTest::newRow("grey 119 on white") << QColor(119, 119, 119) << QColor(Qt::white) << 4.48;
        QTest::newRow("black on the boxes' grey")
            << QColor(Qt::black) << QColor(192, 192, 192) << 11.54;
    }

    void contrastRatio()
    {
        QFETCH(QColor, a);
        QFETCH(QColor, b);
        QFETCH(double, ratio);
        QVERIFY2(qAbs(mimecraft::contrastRatio(a, b) - ratio) < 0.01,
                 qPrintable(QString::number(mimecraft::contrastRatio(a, b))));
        QCOMPARE(mimecraft::contrastRatio(b, a), mimecraft::contrastRatio(a, b));
    }

    // Under the default palette the boxes keep their designed colours and
    // the palette's own text colour.
    void defaultPaletteKeepsTheDesign()
    {
        WindowHarness harness(false);
        MainWindow &form = harness.form;
        const QColor text = QApplication::palette().color(QPalette::Active, QPalette::Text);
        QCOMPARE(MainWindow::backColor(control<QLineEdit>(form, ids::FrameWidth)),
                 MainWindow::White);
        QCOMPARE(MainWindow::backColor(control<QLineEdit>(form, ids::LoopTo)),
                 MainWindow::LightGrey);
        QCOMPARE(MainWindow::backColor(control<QLineEdit>(form, ids::SoundFrame)),
                 MainWindow::LightGrey);
        switchEverythingOn(form);
        for (const char *id : {ids::FrameWidth, ids::LoopTo, ids::Red, ids::Green, ids::Blue}) {
            const QLineEdit *box = control<QLineEdit>(form, id);
            QCOMPARE(MainWindow::backColor(box), MainWindow::White);
            QCOMPARE(box->palette().color(QPalette::Active, QPalette::Text), text);
        }
        QVERIFY2(unreadableBoxes(form).isEmpty(), qPrintable(unreadableBoxes(form).join(", ")));
    }

    // Under a dark palette every box that can be typed in shows its text
    // readably, before and after the settings switch the boxes on and off.
    void darkPaletteKeepsTextReadable()
    {
        const QPalette before = QApplication::palette();
        QApplication::setPalette(darkPalette());
        {
            WindowHarness harness(false);
            MainWindow &form = harness.form;
            QVERIFY2(unreadableBoxes(form).isEmpty(), qPrintable(unreadableBoxes(form).join(", ")));
            switchEverythingOn(form);
            QVERIFY2(unreadableBoxes(form).isEmpty(), qPrintable(unreadableBoxes(form).join(", ")));
            // No glaring white box in a dark window.
            QVERIFY(MainWindow::backColor(control<QLineEdit>(form, ids::FrameWidth))
                    != MainWindow::White);
            control<QCheckBox>(form, ids::Transparent)->setChecked(false);
            control<QCheckBox>(form, ids::Loop)->setChecked(false);
            QVERIFY2(unreadableBoxes(form).isEmpty(), qPrintable(unreadableBoxes(form).join(", ")));
        }
        QApplication::setPalette(before);
    }
};

QTEST_MAIN(TestPalette)
#include "tst_palette.moc"
