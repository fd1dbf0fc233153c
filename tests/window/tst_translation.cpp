// SPDX-License-Identifier: GPL-3.0-or-later
// The German translation: every text a window shows is translated (each
// window built in English and again in German shows no English text left),
// the translation has a finished German text for every text marked in the
// sources, with the same places for values, and the core's composed messages
// come out whole in German and exactly as before in English.
#include <QtTest>

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QTreeWidget>
#include <QXmlStreamReader>

#include "app/about_box.h"
#include "gesture/errors.h"
#include "gesture/save_commands.h"
#include "media-resources/resources.h"
#include "platform/qt_platform.h"
#include "platform/translation.h"
#include "shell/find_window.h"
#include "shell/help_window.h"
#include "tests/window/window_harness.h"

using namespace mimecraft;
using namespace mimecraft::testing;

// Makes a window; what it hands back keeps whatever the window needs alive.
using WindowMaker = std::function<std::shared_ptr<QWidget>()>;
Q_DECLARE_METATYPE(WindowMaker)
Q_DECLARE_METATYPE(mimecraft::Message)

namespace {

const QStringList &translationFolders()
{
    static const QStringList folders{QStringLiteral(MIMECRAFT_TRANSLATIONS_DIR)};
    return folders;
}

void german()
{
    QVERIFY(loadTranslations(QLocale(QLocale::German, QLocale::Germany), translationFolders()));
}

void english()
{
    QVERIFY(
        !loadTranslations(QLocale(QLocale::English, QLocale::UnitedStates), translationFolders()));
}

// Every text a user sees or hears of a window and of each widget in it, in
// the order the widgets were made, each with the widget's name.
QList<QPair<QString, QString>> shownTexts(QWidget *window)
{
    QList<QPair<QString, QString>> texts;
    QList<QWidget *> widgets{window};
    widgets += window->findChildren<QWidget *>();
    for (QWidget *w : std::as_const(widgets)) {
        QStringList t{w->toolTip(), w->accessibleName(), w->accessibleDescription()};
        if (w == window)
            t << w->windowTitle();
        if (auto *label = qobject_cast<QLabel *>(w))
            t << label->text();
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            t << button->text();
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            t << edit->placeholderText();
        if (auto *frame = qobject_cast<QGroupBox *>(w))
            t << frame->title();
        if (auto *menu = qobject_cast<QMenu *>(w)) {
            t << menu->title();
            for (const QAction *action : menu->actions())
                t << action->text() << action->toolTip();
        }
        if (auto *tree = qobject_cast<QTreeWidget *>(w))
            for (int c = 0; c < tree->columnCount(); ++c)
                t << tree->headerItem()->text(c);
        for (const QString &text : std::as_const(t))
            texts.append({w->objectName(), text});
    }
    return texts;
}

// Texts the same in both languages: names, and words German shares.
bool sameInGerman(const QString &text)
{
    static const QStringList same{
        QStringLiteral("Mimecraft"), QStringLiteral("Button"), QStringLiteral("Name"),
        QStringLiteral("Problem"),   QStringLiteral("OK"),     QStringLiteral("Sound"),
        QStringLiteral("Test !"),
    };
    static const QRegularExpression letter(QStringLiteral("\\p{L}"));
    return same.contains(text) || !text.contains(letter);
}

// The texts left in English: shown the same by the window made in English
// and the one made in German.
QStringList untranslated(const WindowMaker &make)
{
    english();
    const std::shared_ptr<QWidget> en = make();
    german();
    const std::shared_ptr<QWidget> de = make();
    const auto enTexts = shownTexts(en.get());
    const auto deTexts = shownTexts(de.get());
    if (enTexts.size() != deTexts.size())
        return {QStringLiteral("the two windows differ in their widgets")};
    QStringList left;
    for (qsizetype i = 0; i < enTexts.size(); ++i)
        if (enTexts[i].second == deTexts[i].second && !sameInGerman(enTexts[i].second))
            left << enTexts[i].first + QStringLiteral(": ") + enTexts[i].second;
    return left;
}

// The places for values in a text (%1 ... %9), in order, without repeats.
QStringList places(const QString &text)
{
    static const QRegularExpression place(QStringLiteral("%[1-9]"));
    QStringList found;
    for (auto it = place.globalMatch(text); it.hasNext();) {
        const QString p = it.next().captured();
        if (!found.contains(p))
            found << p;
    }
    found.sort();
    return found;
}

} // namespace

class TestTranslation : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { english(); }

    // The translation brought up to date with the sources (as
    // tools/update-translations.sh does) has no text left unfinished, and
    // each German text keeps its source's places for values and its
    // keyboard mnemonic.
    void translationIsComplete()
    {
        QTemporaryDir dir;
        const QString ts = dir.filePath(QStringLiteral("mimecraft_de.ts"));
        QVERIFY(
            QFile::copy(QStringLiteral(MIMECRAFT_SOURCE_DIR "/translations/mimecraft_de.ts"), ts));
        QFile::setPermissions(ts, QFile::ReadOwner | QFile::WriteOwner);
        QProcess update;
        update.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        update.start(QStringLiteral("bash"),
                     {QStringLiteral(MIMECRAFT_SOURCE_DIR "/tools/update-translations.sh"), ts});
        QVERIFY(update.waitForFinished(120000));
        QCOMPARE(update.exitCode(), 0);

        QFile file(ts);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QString context, source, translation, type;
        QStringList faults;
        int messages = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == QLatin1String("name"))
                context = xml.readElementText();
            else if (xml.isStartElement() && xml.name() == QLatin1String("source"))
                source = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            else if (xml.isStartElement() && xml.name() == QLatin1String("translation")) {
                type = xml.attributes().value(QLatin1String("type")).toString();
                translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (xml.isEndElement() && xml.name() == QLatin1String("message")) {
                ++messages;
                const QString where = context + QStringLiteral(" \"") + source + QLatin1Char('"');
                if (type == QLatin1String("unfinished") || translation.isEmpty())
                    faults << where + QStringLiteral(" is not translated");
                else if (!type.isEmpty())
                    faults << where + QStringLiteral(" is ") + type;
                if (places(source) != places(translation))
                    faults << where + QStringLiteral(" has other places for values");
                static const QRegularExpression mnemonic(QStringLiteral("&\\w"));
                if (source.contains(mnemonic) != translation.contains(mnemonic))
                    faults << where + QStringLiteral(" gains or loses its mnemonic");
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        QVERIFY(messages > 100);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void windowsShowNoEnglish_data()
    {
        QTest::addColumn<WindowMaker>("make");
        static QTemporaryDir folder;
        static FakePlatform fake(folder.path());
        static const Platform platform = fake.platform();
        QTest::newRow("Find") << WindowMaker(
            [] { return std::make_shared<FindWindow>(fake.messages); });
        QTest::newRow("Help") << WindowMaker([] { return std::make_shared<HelpWindow>(); });
        QTest::newRow("About") << WindowMaker([] {
            auto about = std::make_shared<AboutBox>(platform);
            about->setAttribute(Qt::WA_DeleteOnClose, false);
            return about;
        });
        QTest::newRow("main window") << WindowMaker([] {
            auto harness = std::make_shared<WindowHarness>(false);
            harness->form.load();
            return std::shared_ptr<QWidget>(harness, &harness->form);
        });
    }

    void windowsShowNoEnglish()
    {
        QFETCH(WindowMaker, make);
        const QStringList left = untranslated(make);
        QVERIFY2(left.isEmpty(), qPrintable(left.join(QLatin1Char('\n'))));
    }

    // The About box draws its words as a picture: in German it draws others.
    void aboutBoxDrawsGerman()
    {
        QTemporaryDir folder;
        FakePlatform fake(folder.path());
        const Platform platform = fake.platform();
        auto draw = [&platform] {
            AboutBox about(platform);
            about.setAttribute(Qt::WA_DeleteOnClose, false);
            about.load();
            return about.grab().toImage();
        };
        const QImage en = draw();
        german();
        QVERIFY(draw() != en);
    }

    // The core's messages in German: composed from translated pieces, with
    // their values (a path, a number, a text of their own) in place; and in
    // English exactly the core's own text.
    void messagesInGerman_data()
    {
        QTest::addColumn<Message>("message");
        QTest::addColumn<QString>("inGerman");
        QTest::newRow("fixed text")
            << *saveCheck(GestureDraft{}) << QStringLiteral("Kein Dateiname gewählt.");
        QTest::newRow("error report")
            << errorReportMessage(ErrFileNotFound, errorDescription(ErrFileNotFound))
            << QStringLiteral("Fehlernummer: 53\r\nFehlerbeschreibung: Datei nicht gefunden");
        QTest::newRow("the system's own description")
            << errorReportMessage(ErrPathFileAccess, "Is a directory")
            << QStringLiteral("Fehlernummer: 75\r\nFehlerbeschreibung: Is a directory");
        GestureDraft noWidth;
        noWidth.tagLine = "hi";
        QTest::newRow("numbers of the limits")
            << saveAsCheck(noWidth)->message
            << QStringLiteral(
                   "die Bildbreite der Animation muss zwischen 1 und 255 Pixeln liegen.");
        QTest::newRow("a path with places of its own")
            << *pieceExportCheck("/gone/%1 100%2.gif")
            << QStringLiteral("/gone/%1 100%2.gif ist keine gültige Datei.");
    }

    void messagesInGerman()
    {
        QFETCH(Message, message);
        QFETCH(QString, inGerman);
        QCOMPARE(messageText(message), QString::fromStdString(message.text));
        german();
        QCOMPARE(messageText(message), inGerman);
    }

    // A message box in German: its text, its title and its buttons.
    void messageBoxInGerman()
    {
        german();
        Message question;
        question.append("%1 Already exists, Overwrite ?", {"/tmp/a.vpa"});
        question.title = "Confirm Overwrite";
        question.buttons = MsgButtons::YesNo;
        QStringList shown;
        QTimer::singleShot(0, [&shown] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            shown << box->windowTitle() << box->text();
            for (QAbstractButton *b : box->buttons())
                shown << b->text();
            box->reject();
        });
        QtMessageBoxService service;
        service.show(question, nullptr);
        QCOMPARE(shown,
                 (QStringList{"Überschreiben bestätigen",
                              "/tmp/a.vpa existiert bereits, überschreiben ?", "&Ja", "&Nein"}));
    }

    // The menu pictures carry German words for a German user.
    void menuPicturesInGerman()
    {
        const QImage en = menuPicture(QStringLiteral("Open")).toImage();
        QVERIFY(!en.isNull());
        german();
        const QImage de = menuPicture(QStringLiteral("Open")).toImage();
        QVERIFY(!de.isNull());
        QVERIFY(de != en);
        english();
        QCOMPARE(menuPicture(QStringLiteral("Open")).toImage(), en);
    }

    // The user's locale from the environment (LANGUAGE, LC_ALL,
    // LC_MESSAGES, LANG) picks the translation; no system locale needs to
    // be generated for it. ctest runs this under LANG=C, en_US.UTF-8 and
    // de_DE.UTF-8.
    void environmentPicksTheLanguage()
    {
        const QByteArray lang = qgetenv("LANG");
        QCOMPARE(loadTranslations(QLocale(), translationFolders()), lang.startsWith("de"));
        QCOMPARE(translationLanguage(), lang.startsWith("de") ? QStringLiteral("de") : QString());
    }
};

QTEST_MAIN(TestTranslation)
#include "tst_translation.moc"
