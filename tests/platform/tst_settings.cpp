// SPDX-License-Identifier: GPL-3.0-or-later
// The per-user settings: the INI store keeps any text as given, a missing
// value reads as its default, and the fake behaves the same way.
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "platform/qt_platform.h"
#include "tests/support/fake_platform.h"

using namespace mimecraft;

// Tests QtSettingsStore over files in temporary folders, and FakeSettingsStore on its own.
class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void missingValueGivesDefault();
    void storedTextComesBackExactly_data();
    void storedTextComesBackExactly();
    void fileHoldsOneGroupPerSection();
    void secondStoreSeesWriteAtOnce();
    void handEditedListReadsAsWritten();
    void defaultFileIsInUserConfigFolder();
    void fakeKeepsValuesBySectionAndKey();
};

void TestSettings::missingValueGivesDefault()
{
    QTemporaryDir dir;
    // The file doesn't exist yet, and opening the store must not create it.
    QtSettingsStore store(dir.filePath(QStringLiteral("mimecraft.conf")));
    QCOMPARE(store.value(setting::DirsSection, setting::OpenFolderKey, QStringLiteral("/prog")),
             QStringLiteral("/prog"));
    QCOMPARE(store.value(setting::FileSection, setting::AssociationAskedKey, QStringLiteral("0")),
             QStringLiteral("0"));
    // Reading writes nothing.
    QVERIFY(!QFile::exists(store.filePath()));

    // This first write is what creates the file.
    store.setValue(setting::DirsSection, setting::SaveAsFolderKey, QStringLiteral("/home/a"));
    // Another key of the same section is still missing.
    QCOMPARE(store.value(setting::DirsSection, setting::OpenFolderKey, QStringLiteral("/prog")),
             QStringLiteral("/prog"));
    // An empty text stored is a value, not a missing one.
    store.setValue(setting::DirsSection, setting::OpenFolderKey, QString());
    // The stored empty string comes back instead of the default.
    QCOMPARE(store.value(setting::DirsSection, setting::OpenFolderKey, QStringLiteral("/prog")),
             QString());
}

// Each row holds a text that INI syntax could mangle: separators, quotes, backslashes, outer
// blanks, a leading at sign or hash, or a number. Each must read back exactly as stored.
void TestSettings::storedTextComesBackExactly_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain folder") << QStringLiteral("/home/ann/gestures");
    QTest::newRow("root") << QStringLiteral("/");
    QTest::newRow("comma") << QStringLiteral("/home/ann/a,b");
    QTest::newRow("semicolon and equals") << QStringLiteral("/x;y=z");
    QTest::newRow("blanks at both ends") << QStringLiteral("  /odd folder  ");
    QTest::newRow("quotes and backslash") << QStringLiteral("/a\"b\\c'd");
    QTest::newRow("placeholder-like") << QStringLiteral("/tmp/[*]/x");
    QTest::newRow("non-ASCII") << QStringLiteral(u"/home/zoë/Gesten ✓");
    QTest::newRow("looks like a number") << QStringLiteral("1");
    QTest::newRow("at sign start") << QStringLiteral("@Variant(x)");
    QTest::newRow("hash start") << QStringLiteral("#not a comment");
}

void TestSettings::storedTextComesBackExactly()
{
    QFETCH(QString, text);
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("mimecraft.conf"));
    {
        QtSettingsStore store(file);
        store.setValue(setting::DirsSection, setting::OpenFolderKey, text);
    }
    QtSettingsStore again(file);
    QCOMPARE(again.value(setting::DirsSection, setting::OpenFolderKey, QStringLiteral("default")),
             text);
}

void TestSettings::fileHoldsOneGroupPerSection()
{
    QTemporaryDir dir;
    // The sub folder doesn't exist; writing must create it together with the file.
    QtSettingsStore store(dir.filePath(QStringLiteral("sub/mimecraft.conf")));
    store.setValue(setting::FileSection, setting::AssociationAskedKey, QStringLiteral("1"));
    store.setValue(setting::DirsSection, setting::OpenFolderKey, QStringLiteral("/a"));
    store.setValue(setting::DirsSection, setting::SaveAsFolderKey, QStringLiteral("/b"));

    QFile file(store.filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray ini = file.readAll();
    // The exact group and key names checked here are the format on disk: file/setting, dirs/open
    // and dirs/saveas.
    QVERIFY2(ini.contains("[file]\nsetting=1\n"), ini.constData());
    QVERIFY2(ini.contains("[dirs]\n"), ini.constData());
    QVERIFY2(ini.contains("open=/a\n"), ini.constData());
    QVERIFY2(ini.contains("saveas=/b\n"), ini.constData());
}

// Each read must see the other store's latest write, so neither store may answer from a stale
// copy.
void TestSettings::secondStoreSeesWriteAtOnce()
{
    // Two running copies of the program each have a store over the same
    // file: a folder remembered by one is where the other's dialog starts.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("mimecraft.conf"));
    QtSettingsStore first(file);
    QtSettingsStore second(file);
    first.setValue(setting::DirsSection, setting::OpenFolderKey, QStringLiteral("/one"));
    QCOMPARE(second.value(setting::DirsSection, setting::OpenFolderKey, QString()),
             QStringLiteral("/one"));
    second.setValue(setting::DirsSection, setting::OpenFolderKey, QStringLiteral("/two"));
    QCOMPARE(first.value(setting::DirsSection, setting::OpenFolderKey, QString()),
             QStringLiteral("/two"));
}

void TestSettings::handEditedListReadsAsWritten()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("mimecraft.conf"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // A comma in a hand-written value must not split it: the whole text reads back as one string.
    file.write("[dirs]\nopen=/home/a,b\n");
    file.close();
    QtSettingsStore store(path);
    QCOMPARE(store.value(setting::DirsSection, setting::OpenFolderKey, QString()),
             QStringLiteral("/home/a,b"));
}

void TestSettings::defaultFileIsInUserConfigFolder()
{
    QTemporaryDir home;
    // Pointing XDG_CONFIG_HOME at the temporary folder moves the user config folder there; it is
    // unset again at the end.
    qputenv("XDG_CONFIG_HOME", home.path().toUtf8());
    QCOMPARE(QtSettingsStore::defaultFilePath(),
             home.path() + QStringLiteral("/mimecraft/mimecraft.conf"));
    QtSettingsStore store;
    store.setValue(setting::DirsSection, setting::SaveAsFolderKey, QStringLiteral("/s"));
    // A store made without a path writes to the default path.
    QVERIFY(QFile::exists(home.path() + QStringLiteral("/mimecraft/mimecraft.conf")));
    qunsetenv("XDG_CONFIG_HOME");
}

void TestSettings::fakeKeepsValuesBySectionAndKey()
{
    FakeSettingsStore fake;
    QCOMPARE(fake.value(setting::DirsSection, setting::OpenFolderKey, QStringLiteral("d")),
             QStringLiteral("d"));
    fake.setValue(setting::DirsSection, setting::OpenFolderKey, QStringLiteral("/o"));
    QCOMPARE(fake.value(setting::DirsSection, setting::OpenFolderKey, QStringLiteral("d")),
             QStringLiteral("/o"));
    // The same key under another section is a separate, still missing value.
    QCOMPARE(fake.value(setting::FileSection, setting::OpenFolderKey, QStringLiteral("d")),
             QStringLiteral("d"));
    // The fake keeps its values in a public map, keyed as section/key.
    QCOMPARE(fake.values.value(QStringLiteral("dirs/open")), QStringLiteral("/o"));
}

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
