// SPDX-License-Identifier: GPL-3.0-or-later
// Every control a user can act on is announced by name: the main window
// (its menus' picture items included), the Find window, the Help window and
// the About box; and the labels beside the main window's boxes lead to them.
#include <QtTest>

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include "app/about_box.h"
#include "app/main_window.h"
#include "shell/find_window.h"
#include "shell/help_window.h"
#include "tests/support/accessible_names.h"
#include "tests/support/control_ids.h"
#include "tests/window/window_harness.h"

using namespace mimecraft;
using namespace mimecraft::testing;

class TestAccessible : public QObject {
    Q_OBJECT

private slots:
    void mainWindowControlsHaveNames()
    {
        WindowHarness harness(false);
        harness.form.load();
        const QStringList unnamed = unnamedControls(&harness.form);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
        // A box is named for what it holds, not for the frame around it (the
        // name a box without a label of its own would get).
        for (QLineEdit *box : harness.form.findChildren<QLineEdit *>()) {
            const auto *frame = qobject_cast<const QGroupBox *>(box->parentWidget());
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(box);
            QVERIFY(a);
            if (frame)
                QVERIFY2(a->text(QAccessible::Name) != frame->title(),
                         qPrintable(box->objectName()));
        }
    }

    // The menu items are drawn as pictures; each still has its words.
    void menuPicturesHaveWords()
    {
        WindowHarness harness(false);
        harness.form.load();
        for (const char *id : {ids::FileMenu, ids::HelpMenu}) {
            auto *menu = harness.form.findChild<QMenu *>(QLatin1String(id));
            QVERIFY(menu);
            QAccessibleInterface *m = QAccessible::queryAccessibleInterface(menu);
            QVERIFY(m);
            QStringList names;
            for (int i = 0; i < m->childCount(); ++i)
                if (m->child(i)->role() != QAccessible::Separator)
                    names << m->child(i)->text(QAccessible::Name);
            QCOMPARE(names, QString::fromLatin1(id) == QString::fromLatin1(ids::FileMenu)
                                ? QStringList({"Save as", "Save", "Open", "Save Animation as",
                                               "Save WAV as", "Save Button as", "Exit"})
                                : QStringList({"Find", "Help", "About"}));
        }
    }

    void labelsLeadToTheirBoxes_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("box");
        QTest::newRow("Tag Line") << ids::TagLineLabel << ids::TagLine;
        QTest::newRow("Red") << ids::RedLabel << ids::Red;
        QTest::newRow("Green") << ids::GreenLabel << ids::Green;
        QTest::newRow("Blue") << ids::BlueLabel << ids::Blue;
        QTest::newRow("Loop back to Frame #") << ids::LoopToLabel << ids::LoopTo;
        QTest::newRow("Animation Frame Width") << ids::FrameWidthLabel << ids::FrameWidth;
        QTest::newRow("Start Sound on Frame #") << ids::SoundFrameLabel << ids::SoundFrame;
    }

    // A screen reader reads each box's label with it; the box's name is the
    // label's words.
    void labelsLeadToTheirBoxes()
    {
        QFETCH(QString, label);
        QFETCH(QString, box);
        WindowHarness harness(false);
        auto *l = harness.form.findChild<QLabel *>(label);
        auto *b = harness.form.findChild<QLineEdit *>(box);
        QVERIFY(l && b);
        QCOMPARE(l->buddy(), b);
        QVERIFY(l->text().startsWith(b->accessibleName()));
    }

    void otherWindowsHaveNames()
    {
        WindowHarness harness(false);
        FindWindow find(harness.fake.messages);
        QStringList unnamed = unnamedControls(&find);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));

        HelpWindow help;
        unnamed = unnamedControls(&help);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));

        const Platform platform = harness.fake.platform();
        auto *about = new AboutBox(platform);
        unnamed = unnamedControls(about, {QString::fromLatin1(ids::about::Close)});
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
        QVERIFY(!about->accessibleName().isEmpty());
        delete about;
    }

    // The About box closes from the keyboard as its cross closes it.
    void escapeClosesTheAboutBox()
    {
        WindowHarness harness(false);
        const Platform platform = harness.fake.platform();
        QPointer<AboutBox> about = new AboutBox(platform);
        about->show();
        about->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(about));
        QTest::keyClick(about, Qt::Key_Escape);
        QTRY_VERIFY(!about || !about->isVisible());
    }
};

QTEST_MAIN(TestAccessible)
#include "tst_accessible.moc"
