#include "link/portnames.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class PortNamesTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString previousDir;

    void writeIni(const QByteArray& content)
    {
        QFile ini(QStringLiteral("Zelvo.ini"));
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(content);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        previousDir = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
    }

    void cleanup() { QFile::remove(QStringLiteral("Zelvo.ini")); }

    void cleanupTestCase() { QDir::setCurrent(previousDir); }

    void names_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("name");
        QTest::newRow("first") << 1 << QStringLiteral("COM1");
        QTest::newRow("two digits") << 10 << QStringLiteral("COM10");
        QTest::newRow("zero") << 0 << QString();
        QTest::newRow("past the table") << 11 << QString();
        QTest::newRow("no port stored") << 15 << QString();
        QTest::newRow("negative") << -1 << QString();
    }

    void names()
    {
        QFETCH(int, n);
        QFETCH(QString, name);
        QCOMPARE(comPortName(n), name);
        if (!name.isEmpty())
            QCOMPARE(comPortNumber(name), n);
    }

    void numbersOfOtherTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        QTest::newRow("lower case") << QStringLiteral("com1");
        QTest::newRow("past the table") << QStringLiteral("COM11");
        QTest::newRow("device path") << QStringLiteral("/dev/ttyS0");
    }

    void numbersOfOtherTexts()
    {
        QFETCH(QString, text);
        QCOMPARE(comPortNumber(text), 0);
        QCOMPARE(comDevicePath(text), QString());
    }

#ifndef Q_OS_WIN
    void devicePath_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::newRow("no file, COM1") << QByteArray() << "COM1"
                                       << "/dev/ttyS0";
        QTest::newRow("no file, COM10") << QByteArray() << "COM10"
                                        << "/dev/ttyS9";
        QTest::newRow("mapped") << QByteArray("[Devices]\nCOM3=/dev/ttyUSB0\n") << "COM3"
                                << "/dev/ttyUSB0";
        QTest::newRow("other port mapped") << QByteArray("[Devices]\nCOM3=/dev/ttyUSB0\n") << "COM2"
                                           << "/dev/ttyS1";
        QTest::newRow("only the port setting") << QByteArray("[COM]\nPort=3\n") << "COM3"
                                               << "/dev/ttyS2";
        QTest::newRow("empty value") << QByteArray("[Devices]\nCOM1=\n") << "COM1"
                                     << "/dev/ttyS0";
        QTest::newRow("damaged file") << QByteArray("\x01\xff[[Devices\n=\n==COM1\n") << "COM1"
                                      << "/dev/ttyS0";
        QTest::newRow("windows-1251 path") << QByteArray("[Devices]\nCOM1=/tmp/\xcf\xee\xf0\xf2\n")
                                           << "COM1" << QStringLiteral("/tmp/Порт");
    }

    void devicePath()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, name);
        QFETCH(QString, path);
        if (!ini.isEmpty())
            writeIni(ini);
        QCOMPARE(comDevicePath(name), path);
    }
#endif
};

QTEST_GUILESS_MAIN(PortNamesTest)
#include "tst_portnames.moc"
