#include "link/frame.h"
#include "link/portnames.h"
#include "link/serialline.h"
#include "link/systemports.h"
#include "ptydevice.h"
#include "testbytes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSerialPort>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <limits>
#include <memory>

namespace
{

QByteArray statusRequest()
{
    return bytes({0x00, 0x00, 0x81});
}

// A valid 15-byte status reply.
QByteArray statusReply()
{
    quint8 f[kFrameBufSize] = {0x00, 12, 25, 0, 30, 0, 0, 0, 8, 4, 0, 0x43, 240, 0};
    frameBuild(f, 0x00, 12);
    return QByteArray(reinterpret_cast<const char*>(f), 15);
}

QByteArray toBytes(const quint8* buf, int count)
{
    return QByteArray(reinterpret_cast<const char*>(buf), count);
}

} // namespace

class SerialPortTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString previousDir;
    std::unique_ptr<PtyDevice> device;
    std::unique_ptr<SerialLine> line; // a new one for each test
    quint8 buf[kFrameBufSize] = {};

    // Opens the line on the device behind a "COMn" name.
    bool open(const QString& name) { return line->open(comDevicePath(name)); }

    // Puts the request into buf and runs one transaction.
    int transact(const QByteArray& request)
    {
        std::fill(std::begin(buf), std::end(buf), quint8(0));
        std::copy(request.begin(), request.end(), buf);
        return line->transact(buf, request.size());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        previousDir = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        QFile regular(dir.filePath(QStringLiteral("plainfile")));
        QVERIFY(regular.open(QIODevice::WriteOnly));
        regular.write("not a port");
    }

    void init()
    {
        device.reset(new PtyDevice);
        QVERIFY(device->isOpen());
        line = std::make_unique<SerialLine>();
        QSettings ini(QStringLiteral("Zelvo.ini"), QSettings::IniFormat);
        ini.setIniCodec("windows-1251");
        ini.beginGroup(QStringLiteral("Devices"));
        ini.setValue(QStringLiteral("COM1"), device->path());
        ini.setValue(QStringLiteral("COM2"), dir.filePath(QStringLiteral("missing")));
        ini.setValue(QStringLiteral("COM3"), dir.filePath(QStringLiteral("plainfile")));
        ini.setValue(QStringLiteral("COM4"), QStringLiteral("/dev/null"));
        ini.setValue(QStringLiteral("COM5"), dir.path());
        ini.endGroup();
    }

    void cleanup()
    {
        line.reset();
        device.reset();
    }

    void cleanupTestCase() { QDir::setCurrent(previousDir); }

    // With every name pinned the system is not asked (listing its ports opens the built-in
    // ones), and the ports kept stay as they were.
    void systemNotAskedWhenAllNamesPinned()
    {
        {
            QSettings ini(QStringLiteral("Zelvo.ini"), QSettings::IniFormat);
            for (int n = 6; n <= kPortCount; ++n)
                ini.setValue(QStringLiteral("Devices/COM%1").arg(n),
                             dir.filePath(QStringLiteral("missing%1").arg(n)));
        }
        ReportedPort kept;
        kept.name = QStringLiteral("ttyUSB9");
        kept.device = QStringLiteral("/dev/ttyUSB9");
        comSetReportedPorts({kept});
        comTakeSystemPorts();
        const QVector<ReportedPort> after = comReportedPorts();
        comSetReportedPorts({});
        QCOMPARE(after.size(), 1);
        QCOMPARE(after.first().device, kept.device);
    }

    void openFails_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing device") << QStringLiteral("COM2");
        QTest::newRow("regular file") << QStringLiteral("COM3");
        QTest::newRow("not a serial device") << QStringLiteral("COM4");
        QTest::newRow("directory") << QStringLiteral("COM5");
        QTest::newRow("name outside the table") << QStringLiteral("COM11");
        QTest::newRow("empty name") << QString();
    }

    // A port that cannot be opened leaves no port open, also when one was open before.
    void openFails()
    {
        QFETCH(QString, name);
        QVERIFY(!open(name));
        QCOMPARE(transact(statusRequest()), -1);

        QVERIFY(open(QStringLiteral("COM1")));
        QVERIFY(!open(name));
        QCOMPARE(transact(statusRequest()), -1);
        QVERIFY(open(QStringLiteral("COM1")));
    }

    void openTwice()
    {
        QVERIFY(open(QStringLiteral("COM1")));
        QCOMPARE(line->device(), device->path());
        QVERIFY(!open(QStringLiteral("COM1")));
        QVERIFY(!line->isOpen());
        QCOMPARE(line->device(), QString());
        // The earlier handle was released, not left holding the port.
        QCOMPARE(transact(statusRequest()), -1);
        QVERIFY(open(QStringLiteral("COM1")));
    }

    void openHeldByAnother()
    {
        QSerialPort other(device->path());
        QVERIFY(other.open(QIODevice::ReadWrite));
        QVERIFY(!open(QStringLiteral("COM1")));
        other.close();
        QVERIFY(open(QStringLiteral("COM1")));
    }

    void closedPortSendsNothing()
    {
        QVERIFY(open(QStringLiteral("COM1")));
        line->close();
        line->close();
        QCOMPARE(transact(statusRequest()), -1);
        QTest::qWait(50);
        QCOMPARE(device->received(), QByteArray());
    }

    void frameExchange()
    {
        device->queueReply({{0, statusReply()}});
        QVERIFY(open(QStringLiteral("COM1")));
        QCOMPARE(transact(statusRequest()), 15);
        QCOMPARE(toBytes(buf, 15), statusReply());
        QCOMPARE(device->received(), statusRequest());
    }

    // A silent station ends the read after 70 ms + 32 x 1 ms. The quickest of a few reads is
    // judged, so a loaded machine cannot stretch it, while a limit of 300 ms or more cannot
    // pass; none may end before the limit.
    void silentDevice()
    {
        QVERIFY(open(QStringLiteral("COM1")));
        const QByteArray request = bytes({0x10, 0x02, 0x0D, 0x00, 0x23});
        qint64 quickest = std::numeric_limits<qint64>::max();
        for (int i = 0; i < 3; ++i) {
            QElapsedTimer clock;
            clock.start();
            QCOMPARE(transact(request), 0);
            const qint64 elapsed = clock.elapsed();
            QVERIFY2(elapsed >= 100, qPrintable(QString::number(elapsed)));
            quickest = qMin(quickest, elapsed);
            QCOMPARE(toBytes(buf, request.size()), QByteArray(request.size(), '\0'));
        }
        QVERIFY2(quickest < 250, qPrintable(QString::number(quickest)));
        QTRY_COMPARE(device->received(), request + request + request);
    }

    // A short reply is returned as it came once the line falls silent.
    void shortReply()
    {
        device->queueReply({{0, bytes({0x00, 12, 0x19})}});
        QVERIFY(open(QStringLiteral("COM1")));
        QCOMPARE(transact(statusRequest()), 3);
        QCOMPARE(toBytes(buf, 3), bytes({0x00, 12, 0x19}));
    }

    // Bytes sent slowly, one by one, are all collected into the one reply.
    void pacedReply()
    {
        PtyDevice::Reply paced;
        for (char c : statusReply())
            paced.append({1, QByteArray(1, c)});
        device->queueReply(paced);
        QVERIFY(open(QStringLiteral("COM1")));
        QCOMPARE(transact(statusRequest()), 15);
        QCOMPARE(toBytes(buf, 15), statusReply());
    }

    // The read stops at 32 bytes; the rest is purged before the next request goes out.
    void overlongReplyCut()
    {
        QByteArray overlong = bytes({0x00, 200});
        for (int i = 2; i < 40; ++i)
            overlong.append(char(0xE0 + (i % 16)));
        device->queueReply({{0, overlong}});
        device->queueReply({{0, bytes({0x2A, 0x00, 0xB3})}});
        QVERIFY(open(QStringLiteral("COM1")));

        QCOMPARE(transact(statusRequest()), kFrameBufSize);
        QCOMPARE(toBytes(buf, kFrameBufSize), overlong.left(kFrameBufSize));

        QCOMPARE(transact(statusRequest()), 3);
        QCOMPARE(toBytes(buf, 3), bytes({0x2A, 0x00, 0xB3}));
        QCOMPARE(device->received(), statusRequest() + statusRequest());
    }

    // A reply that comes after the read has given up is not taken for the next one.
    void lateBytesPurged()
    {
        device->queueReply({{600, statusReply()}});
        QVERIFY(open(QStringLiteral("COM1")));
        QCOMPARE(transact(statusRequest()), 0);
        QVERIFY(device->waitRepliesSent(10000));
        device->queueReply({{0, bytes({0x2A, 0x00, 0xB3})}});
        QCOMPARE(transact(statusRequest()), 3);
        QCOMPARE(toBytes(buf, 3), bytes({0x2A, 0x00, 0xB3}));
    }

    // Garbage following a complete frame after a pause is not part of the reply.
    void completeFrameEndsRead()
    {
        device->queueReply({{0, statusReply()}, {40, QByteArray(5, char(0xEE))}});
        QVERIFY(open(QStringLiteral("COM1")));
        QCOMPARE(transact(statusRequest()), 15);
        QCOMPARE(toBytes(buf, 15), statusReply());
    }

    // Without the early end, the read waits out the gap and keeps bytes that arrive in the
    // same burst as the frame.
    void completeFrameRuleOff()
    {
        line->setEndOnCompleteFrame(false);
        device->queueReply({{0, statusReply() + QByteArray(5, char(0xEE))}});
        QVERIFY(open(QStringLiteral("COM1")));
        QCOMPARE(transact(statusRequest()), 20);
        QCOMPARE(toBytes(buf, 20), statusReply() + QByteArray(5, char(0xEE)));
    }

    // A len byte above 12 never makes a complete frame: the read goes on until the line
    // falls silent.
    void garbledLenReadToSilence()
    {
        QByteArray garbled = bytes({0x00, 13});
        garbled.append(QByteArray(14, char(0x11)));
        device->queueReply({{0, garbled}, {5, bytes({1, 2, 3, 4})}});
        QVERIFY(open(QStringLiteral("COM1")));
        QCOMPARE(transact(statusRequest()), 20);
        QCOMPARE(toBytes(buf, 20), garbled + bytes({1, 2, 3, 4}));
    }

    // Bytes already waiting when a request goes out are taken out and reported, never read as
    // its reply; stray bytes ahead of the reply are passed over, and the reply is moved to the
    // start of the buffer.
    void noiseAroundTheReplyPassedOver()
    {
        device->queueReply({{0, statusReply()}, {5, bytes({0x55, 0xAA})}});
        QVERIFY(open(QStringLiteral("COM1")));
        LineNoise noise;
        QCOMPARE(transact(statusRequest()), 15);
        QVERIFY(device->waitRepliesSent(10000));
        QTest::qWait(50); // the stray bytes have come in meanwhile
        device->queueReply({{0, bytes({0x00, 0x00, 0x11}) + statusReply()}});

        const QByteArray request = statusRequest();
        std::copy(request.cbegin(), request.cend(), buf);
        QCOMPARE(line->transact(buf, request.size(), &noise), 15);
        QCOMPARE(toBytes(buf, 15), statusReply());
        QCOMPARE(noise.beforeRequest, bytes({0x55, 0xAA}));
        // Two bytes of the request's own code, and a frame-like 00 00 11, are no reply either.
        QCOMPARE(noise.beforeReply, bytes({0x00, 0x00, 0x11}));
        QCOMPARE(noise.afterReply, QByteArray());
        QCOMPARE(device->received(), statusRequest() + statusRequest());
    }

    // A quit while a transfer waits does not cut it short: the event loop that quits is left
    // only after the transfer has returned with the whole reply.
    void quitDoesNotCutTheTransfer()
    {
        PtyDevice::Reply paced;
        for (char c : statusReply())
            paced.append({2, QByteArray(1, c)});
        device->queueReply(paced);
        QVERIFY(open(QStringLiteral("COM1")));
        int received = -2;
        QTimer::singleShot(0, [&] {
            QTimer::singleShot(3, [] { QCoreApplication::quit(); });
            received = transact(statusRequest());
        });
        QCoreApplication::exec();
        QCOMPARE(received, 15);
        QCOMPARE(toBytes(buf, 15), statusReply());
    }

    // The far end going away must not hang the caller or make it spin.
    void deadLine()
    {
        QVERIFY(open(QStringLiteral("COM1")));
        device->hangUp();
        QElapsedTimer clock;
        clock.start();
        for (int i = 0; i < 10; ++i)
            QVERIFY(transact(statusRequest()) < 3);
        QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
        // The device went: the port was closed at once and says which device went.
        QVERIFY(!line->isOpen());
        QCOMPARE(line->takeVanished(), device->path());
        QCOMPARE(line->takeVanished(), QString());
        line->close();
    }
};

QTEST_GUILESS_MAIN(SerialPortTest)
#include "tst_serialport.moc"
