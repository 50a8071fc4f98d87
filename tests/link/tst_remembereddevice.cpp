// The device of the port chosen in each working folder, kept in the per-user settings.
#include "link/remembereddevice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class RememberedDeviceTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    QString previousDir;
    QByteArray previousConfig;

    void enter(const QString& folder)
    {
        const QString path = dir.filePath(folder);
        QVERIFY(QDir().mkpath(path));
        QVERIFY(QDir::setCurrent(path));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        previousDir = QDir::currentPath();
        previousConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath(QStringLiteral(".config"))));
    }

    void cleanupTestCase()
    {
        QDir::setCurrent(previousDir);
        qputenv("XDG_CONFIG_HOME", previousConfig);
    }

    void cleanup() { QDir(dir.filePath(QStringLiteral(".config"))).removeRecursively(); }

    // Each folder keeps the device of the port chosen last in it, under any spelling of its path;
    // another folder's choice of the same name changes nothing.
    void eachFolderKeepsItsOwn()
    {
        enter(QStringLiteral("a"));
        QVERIFY(comRememberDevice(1, QStringLiteral("/dev/serial/by-id/usb-A")));
        enter(QStringLiteral("b"));
        QVERIFY(comRememberDevice(1, QStringLiteral("/dev/serial/by-id/usb-B")));
        QVERIFY(comRememberDevice(2, QStringLiteral("serial:B2")));

        enter(QStringLiteral("a"));
        QCOMPARE(comRememberedDevice(1), QStringLiteral("/dev/serial/by-id/usb-A"));
        QCOMPARE(comRememberedDevice(2), QString());
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("a")), dir.filePath(QStringLiteral("l"))));
        enter(QStringLiteral("l"));
        QCOMPARE(comRememberedDevice(1), QStringLiteral("/dev/serial/by-id/usb-A"));
        // The port chosen last is the one "Zelvo.ini" holds; the device of one chosen before it
        // is no longer known.
        enter(QStringLiteral("b"));
        QCOMPARE(comRememberedDevice(1), QString());
        QCOMPARE(comRememberedDevice(2), QStringLiteral("serial:B2"));
    }

    // The file does not grow with every folder ever worked in (each demonstration has its own):
    // the twenty folders chosen in last are kept.
    void theLatestFoldersAreKept()
    {
        for (int i = 0; i <= 20; ++i) {
            enter(QStringLiteral("f%1").arg(i));
            QVERIFY(comRememberDevice(1, QStringLiteral("dev-%1").arg(i)));
        }
        enter(QStringLiteral("f0"));
        QCOMPARE(comRememberedDevice(1), QString());
        for (int i : {1, 20}) {
            enter(QStringLiteral("f%1").arg(i));
            QCOMPARE(comRememberedDevice(1), QStringLiteral("dev-%1").arg(i));
        }
    }
};

QTEST_GUILESS_MAIN(RememberedDeviceTest)
#include "tst_remembereddevice.moc"
