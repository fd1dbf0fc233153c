// SPDX-License-Identifier: GPL-3.0-or-later
// The windows as a window manager sees them, under openbox on a private X
// server (with_openbox.sh): a message box and the start-up question are
// dialogs of the main window that offer to be moved and closed only, and
// the question stands centred on the screen, though the main window isn't
// shown yet; the main window has one inner size, whether the question was asked
// or not, and after a preview. The message boxes are Qt's own; everything
// else runs on the fakes.
#include <QtTest>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

#include "app/main_window.h"
#include "platform/qt_platform.h"
#include "tests/support/control_ids.h"
#include "tests/support/controls.h"
#include "tests/support/fake_platform.h"
#include "tests/support/fixtures.h"

using namespace mimecraft;
using mimecraft::testing::control;

namespace {

// One property of a window as xprop prints it ("NAME(TYPE) = ...").
QString property(WId window, const char *name)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window), QString::fromLatin1(name)});
    if (!xprop.waitForFinished(5000))
        return {};
    return QString::fromLocal8Bit(xprop.readAllStandardOutput()).trimmed();
}

// The functions a window offers by its Motif hints ("... = flags, functions,
// decorations, ..."): the hint every window manager reads for the buttons
// it draws.
unsigned motifFunctions(WId window)
{
    const QStringList fields = property(window, "_MOTIF_WM_HINTS")
                                   .section(QLatin1Char('='), 1)
                                   .split(QLatin1Char(','), Qt::SkipEmptyParts);
    return fields.size() > 1 ? fields[1].trimmed().toUInt(nullptr, 16) : ~0u;
}

// The window a WM_TRANSIENT_FOR property names ("... window id # 0x...").
WId transientFor(WId window)
{
    const QString text = property(window, "WM_TRANSIENT_FOR");
    const qsizetype hash = text.indexOf(QLatin1Char('#'));
    return hash < 0 ? 0 : text.mid(hash + 1).trimmed().toULongLong(nullptr, 16);
}

// What the window manager was told of a message box, and where it stood.
struct SeenBox {
    QString text;
    QString type;
    QString actions;
    unsigned functions = 0;
    WId transientFor = 0;
    QRect frame;
};

// Looks at the next message box once the window manager has taken it, then
// answers it with Escape.
void lookAtNextBox(SeenBox &seen)
{
    QTimer::singleShot(0, [&seen] {
        QWidget *box = nullptr;
        if (!QTest::qWaitFor(
                [&] {
                    box = QApplication::activeModalWidget();
                    return box && box->isVisible();
                },
                10000))
            return;
        const WId id = box->winId();
        // The window manager lists what may be done with a window once it
        // manages it, and frames it.
        // Should it not, the checks that follow say what is missing.
        static_cast<void>(QTest::qWaitFor(
            [&] {
                return property(id, "_NET_WM_ALLOWED_ACTIONS").contains(QLatin1String("_NET_WM_"))
                       && box->frameGeometry() != box->geometry();
            },
            10000));
        QTest::qWait(100); // its last move, should there be one
        if (auto *message = qobject_cast<QMessageBox *>(box))
            seen.text = message->text();
        seen.type = property(id, "_NET_WM_WINDOW_TYPE");
        seen.actions = property(id, "_NET_WM_ALLOWED_ACTIONS");
        seen.functions = motifFunctions(id);
        seen.transientFor = transientFor(id);
        seen.frame = box->frameGeometry();
        QTest::keyClick(box, Qt::Key_Escape);
    });
}

// The main window's inner size (menu bar and client area) once the window
// manager has framed it.
QSize innerSizeWhenFramed(MainWindow &form)
{
    static_cast<void>(
        QTest::qWaitFor([&] { return form.frameGeometry() != form.geometry(); }, 10000));
    QTest::qWait(100);
    return form.size();
}

} // namespace

class TestWindowManager : public QObject {
    Q_OBJECT

private:
    QTemporaryDir folder_;
    std::unique_ptr<FakePlatform> fake_;
    std::unique_ptr<QtMessageBoxService> boxes_;
    std::unique_ptr<Platform> services_;
    std::unique_ptr<MainWindow> form_;

    // A main window with Qt's message boxes; `asked`: the start-up question
    // was answered on an earlier start.
    MainWindow &window(bool asked)
    {
        fake_ = std::make_unique<FakePlatform>(folder_.filePath(QStringLiteral("program")));
        if (!asked)
            fake_->settings.earlierRuns.clear();
        boxes_ = std::make_unique<QtMessageBoxService>();
        services_ =
            std::make_unique<Platform>(Platform{*boxes_, fake_->fileDialogs, fake_->sound,
                                                fake_->folder, fake_->settings, fake_->media});
        form_ = std::make_unique<MainWindow>(*services_);
        return *form_;
    }

    // A dialog transient for its owner, which offers to be moved and closed
    // only. (openbox keeps "minimise" among the actions of every dialog,
    // whatever its hints say, so that one is read from the hints.)
    static void isADialogOf(const SeenBox &seen, const QWidget &owner)
    {
        QVERIFY2(seen.type.contains(QLatin1String("_NET_WM_WINDOW_TYPE_DIALOG")),
                 qPrintable(seen.type));
        QCOMPARE(seen.transientFor, owner.winId());
        constexpr unsigned Move = 0x04, Minimise = 0x08, Maximise = 0x10, Close = 0x20;
        QCOMPARE(seen.functions & (Move | Close | Minimise | Maximise), Move | Close);
        for (const char *refused : {"_NET_WM_ACTION_MAXIMIZE", "_NET_WM_ACTION_RESIZE"})
            QVERIFY2(!seen.actions.contains(QLatin1String(refused)), qPrintable(seen.actions));
        QVERIFY2(seen.actions.contains(QLatin1String("_NET_WM_ACTION_CLOSE")),
                 qPrintable(seen.actions));
    }

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("runs on X11 under a window manager (with_openbox.sh)");
        QApplication::setQuitOnLastWindowClosed(false);
        QVERIFY(folder_.isValid());
    }

    void cleanup()
    {
        if (form_)
            form_->hide();
        form_.reset();
    }

    void messageBoxIsADialogOfItsWindow()
    {
        MainWindow &form = window(true);
        form.load();
        innerSizeWhenFramed(form);
        SeenBox seen;
        lookAtNextBox(seen);
        // Make on the empty window stops at its first check.
        control<QToolButton>(form, ids::Make)->click();
        QCOMPARE(seen.text, QStringLiteral("Tag Line not entered."));
        isADialogOf(seen, form);
    }

    void startQuestionIsACentredDialog()
    {
        MainWindow &form = window(false);
        SeenBox seen;
        lookAtNextBox(seen);
        form.load();
        QVERIFY2(seen.text.startsWith(QLatin1String("If you would like to have this program open")),
                 qPrintable(seen.text));
        isADialogOf(seen, form);
        const QRect screen = form.screen()->geometry();
        QVERIFY2(qAbs(seen.frame.center().x() - screen.center().x()) <= 1
                     && qAbs(seen.frame.center().y() - screen.center().y()) <= 1,
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(seen.frame.x())
                                .arg(seen.frame.y())
                                .arg(seen.frame.width())
                                .arg(seen.frame.height())));
    }

    void innerSizeIsTheSameOnEveryPath()
    {
        // A later start: the window is 5700 twips high outside, its frame
        // included.
        MainWindow &later = window(true);
        later.load();
        const QSize designed = innerSizeWhenFramed(later);
        QVERIFY2(qAbs(later.windowHeightTwips() - 5700) <= later.twipsPerPixel(),
                 qPrintable(QString::number(later.windowHeightTwips())));
        QCOMPARE(designed.width(), later.toPixels(8412));

        // "Test !" and "Done" grow the window and bring it back.
        QTemporaryDir media;
        const QString strip = media.filePath(QStringLiteral("strip.gif"));
        QVERIFY(testing::writeFile(strip, testing::makeGif(200, 30)));
        control<QLineEdit>(later, ids::FrameWidth)->setText(QStringLiteral("40"));
        fake_->fileDialogs.choose(strip);
        control<QPushButton>(later, ids::AnimationFile)->click();
        QPushButton *test = control<QPushButton>(later, ids::Test);
        test->click();
        QTRY_VERIFY(later.size().height() > designed.height());
        test->click();
        QTRY_COMPARE(later.size(), designed);

        // A first start, where the question was asked before the window
        // showed.
        MainWindow &first = window(false);
        SeenBox seen;
        lookAtNextBox(seen);
        first.load();
        QVERIFY(!seen.text.isEmpty());
        QCOMPARE(innerSizeWhenFramed(first), designed);
        QTRY_COMPARE(first.size(), designed);
    }
};

QTEST_MAIN(TestWindowManager)
#include "tst_window_manager.moc"
