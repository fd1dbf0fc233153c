// SPDX-License-Identifier: GPL-3.0-or-later
// Help: where the help file is looked for, the message when it is missing,
// the help window on the manual's contents page, and every link and picture
// of the manual resolving.
#include <QtTest>

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>

#include "app/main_window.h"
#include "shell/help_window.h"
#include "tests/support/control_ids.h"
#include "tests/support/controls.h"
#include "tests/support/fake_platform.h"
#include "tests/support/fixtures.h"

using namespace mimecraft;
using mimecraft::testing::control;
using mimecraft::testing::writeFile;

namespace {

// The manual as the build places it beside the program, with its pictures.
const QString BuiltProgramFolder = QStringLiteral(MIMECRAFT_BINARY_DIR "/app");

struct Links {
    QStringList anchors; // names that can be linked to
    QStringList hrefs;   // links
    QStringList images;  // pictures
};

Links linksOf(const QTextDocument &document)
{
    Links links;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            links.anchors.append(format.anchorNames());
            if (format.isAnchor() && !format.anchorHref().isEmpty())
                links.hrefs.append(format.anchorHref());
            if (format.isImageFormat())
                links.images.append(format.toImageFormat().name());
        }
    }
    return links;
}

} // namespace

class TestHelp : public QObject {
    Q_OBJECT

private slots:
    void helpFileLookup_data()
    {
        QTest::addColumn<QStringList>("present"); // "program", "data1", "data2"; "dir:" a folder
        QTest::addColumn<QString>("found");       // "" = none

        QTest::newRow("program folder") << QStringList{"program"} << "program";
        QTest::newRow("program folder first") << QStringList{"program", "data1"} << "program";
        QTest::newRow("installed data folder") << QStringList{"data2"} << "data2";
        QTest::newRow("first data folder") << QStringList{"data1", "data2"} << "data1";
        QTest::newRow("nowhere") << QStringList{} << "";
        QTest::newRow("a folder of that name doesn't count")
            << QStringList{"dir:program", "data2"} << "data2";
    }

    void helpFileLookup()
    {
        QFETCH(QStringList, present);
        QFETCH(QString, found);
        QTemporaryDir dir;
        for (const char *name : {"program", "data1", "data2"})
            QVERIFY(QDir().mkpath(dir.filePath(QLatin1String(name))));
        for (const QString &where : present) {
            const QString file = dir.filePath(QString(where).remove(QStringLiteral("dir:"))
                                              + QStringLiteral("/Mimecraft.hlp"));
            QVERIFY(where.startsWith(QStringLiteral("dir:")) ? QDir().mkpath(file)
                                                             : writeFile(file, "<html></html>"));
        }
        const std::optional<QString> help = findHelpFile(
            dir.filePath(QStringLiteral("program")),
            {dir.filePath(QStringLiteral("data1")), dir.filePath(QStringLiteral("data2"))});
        if (found.isEmpty())
            QVERIFY(!help);
        else
            QCOMPARE(help, std::optional<QString>(
                               dir.filePath(found + QStringLiteral("/Mimecraft.hlp"))));
    }

    // No help file: the message and nothing else; F1 runs the same command.
    void missingFileMessage()
    {
        QTemporaryDir dir;
        FakePlatform fake(dir.filePath(QStringLiteral("program")));
        MainWindow form(fake.platform());
        QAction *help = form.findChild<QAction *>(QString::fromLatin1(ids::HelpItem));
        QVERIFY(help);
        help->trigger();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::keyClick(&form, Qt::Key_F1);

        QCOMPARE(fake.log.messageTexts(),
                 QStringList(2, QStringLiteral("Sorry the help file was not found.")));
        const Message m = fake.log.messages().front();
        QCOMPARE(m.buttons, MsgButtons::Ok);
        QCOMPARE(m.icon, MsgIcon::None);
        QCOMPARE(QString::fromStdString(m.title), QStringLiteral("Mimecraft"));
        QVERIFY(!form.findChild<HelpWindow *>());
        form.hide();
    }

    // The manual opens on its contents page, in one help window however
    // often it is asked for.
    void contentsPageShows()
    {
        QWidget owner;
        FakePlatform fake(BuiltProgramFolder);
        showHelp(&owner, fake.messages, BuiltProgramFolder, {});
        QVERIFY(fake.log.messageTexts().isEmpty());
        auto *window = owner.findChild<HelpWindow *>();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QTextBrowser *text = window->browser();
        QCOMPARE(text->source(), QUrl::fromLocalFile(BuiltProgramFolder + "/Mimecraft.hlp"));
        QCOMPARE(text->documentTitle(), QStringLiteral("Mimecraft Help"));
        QVERIFY(text->toPlainText().contains(QStringLiteral("What a gesture is")));

        // A link, back and forward, and Contents back to the start.
        text->setSource(QUrl(QStringLiteral("#find")));
        QToolButton *back = control<QToolButton>(*window, "helpBack");
        QToolButton *forward = control<QToolButton>(*window, "helpForward");
        QVERIFY(back->isEnabled());
        back->click();
        QVERIFY(forward->isEnabled());
        QCOMPARE(text->source().fragment(), QString());
        forward->click();
        QCOMPARE(text->source().fragment(), QStringLiteral("find"));

        showHelp(&owner, fake.messages, BuiltProgramFolder, {});
        QCOMPARE(owner.findChildren<HelpWindow *>().size(), 1);
        QCOMPARE(text->source().fragment(), QString());
    }

    // The manual's widest picture (the Find window) shows whole in the help
    // window as it opens, on a screen wide enough for it (the test runs on a
    // 1280 x 1024 screen).
    void picturesFitTheWindow()
    {
        QWidget owner;
        FakePlatform fake(BuiltProgramFolder);
        showHelp(&owner, fake.messages, BuiltProgramFolder, {});
        auto *window = owner.findChild<HelpWindow *>();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QVERIFY(window->width() <= window->screen()->availableGeometry().width());
        if (window->screen()->availableGeometry().width() < 1024)
            QSKIP("the screen is too narrow for the manual's pictures");
        QTextBrowser *text = window->browser();
        text->document()->size(); // lays the page out
        QCoreApplication::processEvents();
        QCOMPARE(text->horizontalScrollBar()->maximum(), 0);
    }

    // The window opens centred in the screen's free area, whole, and Escape
    // closes it (from the page or from the search field).
    void placedOnScreenAndClosedByEscape()
    {
        QWidget owner;
        FakePlatform fake(BuiltProgramFolder);
        for (const char *from : {"helpText", "helpSearch"}) {
            showHelp(&owner, fake.messages, BuiltProgramFolder, {});
            auto *window = owner.findChild<HelpWindow *>();
            QVERIFY(window);
            window->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(window));
            const QRect area = window->screen()->availableGeometry();
            const QRect frame = window->frameGeometry();
            QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                          .arg(frame.x())
                                                          .arg(frame.y())
                                                          .arg(frame.width())
                                                          .arg(frame.height())));
            QVERIFY(qAbs(frame.center().x() - area.center().x()) <= 1);
            QVERIFY(qAbs(frame.center().y() - area.center().y()) <= 1);
            QWidget *focus = control<QWidget>(*window, from);
            focus->setFocus();
            QTest::keyClick(focus, Qt::Key_Escape);
            QVERIFY2(!window->isVisible(), from);
        }
    }

    // The search field finds a word on the page, round again past the last.
    void searchField()
    {
        QWidget owner;
        FakePlatform fake(BuiltProgramFolder);
        showHelp(&owner, fake.messages, BuiltProgramFolder, {});
        auto *window = owner.findChild<HelpWindow *>();
        QVERIFY(window);
        QLineEdit *search = control<QLineEdit>(*window, "helpSearch");
        QTest::keyClicks(search, QStringLiteral("mimecraft-cli"));
        QCOMPARE(window->browser()->textCursor().selectedText(), QStringLiteral("mimecraft-cli"));
        const int first = window->browser()->textCursor().position();
        QTest::keyClick(search, Qt::Key_Return);
        QVERIFY(window->browser()->textCursor().position() > first);
        QVERIFY(control<QLabel>(*window, "helpSearchNote")->text().isEmpty());
        search->clear();
        QTest::keyClicks(search, QStringLiteral("zqxjv"));
        QCOMPARE(control<QLabel>(*window, "helpSearchNote")->text(), QStringLiteral("Not found"));
    }

    // Every link of the manual leads to an anchor in it, and every picture
    // loads.
    void everyLinkResolves()
    {
        QWidget owner;
        FakePlatform fake(BuiltProgramFolder);
        showHelp(&owner, fake.messages, BuiltProgramFolder, {});
        auto *window = owner.findChild<HelpWindow *>();
        QVERIFY(window);
        QTextDocument *document = window->browser()->document();
        const Links links = linksOf(*document);
        QVERIFY(links.hrefs.size() >= 15);
        QVERIFY(links.images.size() >= 5);
        for (const QString &href : links.hrefs) {
            QVERIFY2(href.startsWith(QLatin1Char('#')), qPrintable(href));
            QVERIFY2(links.anchors.contains(href.mid(1)), qPrintable(href));
        }
        for (const QString &image : links.images) {
            const QUrl url = window->browser()->source().resolved(QUrl(image));
            QVERIFY2(QFileInfo(url.toLocalFile()).isFile(), qPrintable(image));
            const QVariant loaded = document->resource(QTextDocument::ImageResource, QUrl(image));
            QVERIFY2(loaded.isValid(), qPrintable(image));
        }
    }
};

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
