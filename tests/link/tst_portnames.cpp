/*
 * Checks how the port names COM1 to COM10 map to device paths: names and their numbers, the
 * "Devices" group of Zelvo.ini that pins a name to a device, and reported system ports that fill
 * the free names, with /dev/ttyS defaults behind them. initTestCase makes a temporary directory
 * current, so every Zelvo.ini written lands there. After each row, cleanup deletes that file and
 * clears the reported ports and the port source, so no row sees another's ports. Small helpers
 * turn one-line texts such as "COM1=/dev/x" and "device|description" into the library's types and
 * back.
 */
#include "link/portnames.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace
{

// "COM1=/dev/x" entries as the "Devices" group.
DevicesGroup devicesOf(const QStringList& keys)
{
    // The name is the text before the first '='; the value is everything after it, so "COM1="
    // gives an empty value and "a=b=c" gives "b=c".
    DevicesGroup group;
    for (const QString& key : keys)
        group.insert(key.section(QLatin1Char('='), 0, 0), key.section(QLatin1Char('='), 1));
    return group;
}

// "/dev/ttyUSB0|FT232R USB UART" entries as reported ports (named after the device's file).
QVector<ReportedPort> reportedOf(const QStringList& ports)
{
    QVector<ReportedPort> reported;
    for (const QString& entry : ports) {
        ReportedPort port;
        // Without a '|' the whole entry is the device and the description is empty.
        port.device = entry.section(QLatin1Char('|'), 0, 0);
        port.name = QFileInfo(port.device).fileName();
        port.description = entry.section(QLatin1Char('|'), 1);
        reported << port;
    }
    return reported;
}

// The ten entries COM1.. as "device|description" ("device" alone without a description).
QStringList describedMap(const QVector<PortDevice>& map)
{
    QStringList out;
    for (const PortDevice& port : map)
        out << (port.description.isEmpty() ? port.device : port.device + '|' + port.description);
    return out;
}

// The given first entries, then /dev/ttyS<n-1> for the names after them.
QStringList thenBuiltIn(QStringList first)
{
    // For two given entries n runs 3 to 10, adding /dev/ttyS2 to /dev/ttyS9, so COMn defaults to
    // /dev/ttyS(n-1).
    for (int n = first.size() + 1; n <= kPortCount; ++n)
        first << QStringLiteral("/dev/ttyS%1").arg(n - 1);
    return first;
}

} // namespace

class PortNamesTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir dir;
    QString previousDir;

    // "%D" in a table text stands for the test's directory.
    QStringList inDir(QStringList texts) const
    {
        texts.replaceInStrings(QStringLiteral("%D"), dir.path());
        return texts;
    }

    void writeIni(const QByteArray& content)
    {
        // A relative name, so the file is written in the temporary directory made current in
        // initTestCase.
        QFile ini(QStringLiteral("Zelvo.ini"));
        // Truncate drops longer content from an earlier row; the file closes when ini goes out of
        // scope, before the code under test reads it.
        QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(content);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        previousDir = QDir::currentPath();
        QVERIFY(QDir::setCurrent(dir.path()));
        // An adapter's node and its by-id link, as udev makes them.
        QFile node(dir.filePath(QStringLiteral("ttyUSB7")));
        QVERIFY(node.open(QIODevice::WriteOnly));
        QVERIFY(QDir(dir.path()).mkpath(QStringLiteral("by-id")));
        QVERIFY(QFile::link(QStringLiteral("../ttyUSB7"),
                            dir.filePath(QStringLiteral("by-id/usb-FTDI_A50285BI-port0"))));
    }

    void cleanup()
    {
        // Reset after every row, or the reported ports and the port source would carry into the
        // next row.
        QFile::remove(QStringLiteral("Zelvo.ini"));
        comSetReportedPorts({});
        comSetPortSource({});
    }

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
        // Only a real name is turned back into its number, which must round-trip.
        if (!name.isEmpty())
            QCOMPARE(comPortNumber(name), n);
    }

    void numbersOfOtherTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString();
        // Names are matched with their case: "com1" has no number, and no device path either.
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
        // Without Zelvo.ini, COMn is /dev/ttyS(n-1): COM1 gives /dev/ttyS0 and COM10 gives
        // /dev/ttyS9.
        QTest::newRow("no file, COM1") << QByteArray() << "COM1"
                                       << "/dev/ttyS0";
        QTest::newRow("no file, COM10") << QByteArray() << "COM10"
                                        << "/dev/ttyS9";
        QTest::newRow("mapped") << QByteArray("[Devices]\nCOM3=/dev/ttyUSB0\n") << "COM3"
                                << "/dev/ttyUSB0";
        QTest::newRow("other port mapped") << QByteArray("[Devices]\nCOM3=/dev/ttyUSB0\n") << "COM2"
                                           << "/dev/ttyS1";
        // A Port setting in another group maps nothing; COM3 keeps its default.
        QTest::newRow("only the port setting") << QByteArray("[COM]\nPort=3\n") << "COM3"
                                               << "/dev/ttyS2";
        // An empty value, and a file that cannot be parsed, both leave the default.
        QTest::newRow("empty value") << QByteArray("[Devices]\nCOM1=\n") << "COM1"
                                     << "/dev/ttyS0";
        QTest::newRow("damaged file") << QByteArray("\x01\xff[[Devices\n=\n==COM1\n") << "COM1"
                                      << "/dev/ttyS0";
        // A value that is not UTF-8 is expected back as the Cyrillic path given.
        QTest::newRow("windows-1251 path") << QByteArray("[Devices]\nCOM1=/tmp/\xcf\xee\xf0\xf2\n")
                                           << "COM1" << QStringLiteral("/tmp/Порт");
    }

    void devicePath()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, name);
        QFETCH(QString, path);
        // No file is written for an empty row, and cleanup removed the previous one, so the
        // defaults apply.
        if (!ini.isEmpty())
            writeIni(ini);
        QCOMPARE(comDevicePath(name), path);
    }

    void portMap_data()
    {
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<QStringList>("reported");
        QTest::addColumn<QStringList>("map");
        QTest::newRow("nothing reported") << QStringList() << QStringList() << thenBuiltIn({});
        // Reported ports are sorted: ttyS1 then ttyS0 come back as COM1 /dev/ttyS0 and COM2
        // /dev/ttyS1.
        QTest::newRow("no adapters, built-in ports")
            << QStringList() << QStringList({"/dev/ttyS1", "/dev/ttyS0"})
            << thenBuiltIn({"/dev/ttyS0", "/dev/ttyS1"});
        // Adapters come before built-in ports; COM3 then falls to its own default /dev/ttyS2,
        // since ttyS0 already took COM2.
        QTest::newRow("one USB adapter")
            << QStringList() << QStringList({"/dev/ttyS0", "/dev/ttyUSB0|FT232R USB UART"})
            << thenBuiltIn({"/dev/ttyUSB0|FT232R USB UART", "/dev/ttyS0", "/dev/ttyS2"});
        QTest::newRow("two adapters and a built-in port")
            << QStringList()
            << QStringList({"/dev/ttyS0", "/dev/ttyUSB1|CP2102", "/dev/ttyACM0|CDC"})
            << thenBuiltIn({"/dev/ttyACM0|CDC", "/dev/ttyUSB1|CP2102", "/dev/ttyS0"});
        // Twelve adapters listed in reverse: sorted by number, USB0 to USB9 take all ten names and
        // USB10 and USB11 get none.
        QStringList twelve;
        QStringList firstTen;
        for (int k = 11; k >= 0; --k)
            twelve << QStringLiteral("/dev/ttyUSB%1").arg(k);
        for (int k = 0; k < 10; ++k)
            firstTen << QStringLiteral("/dev/ttyUSB%1").arg(k);
        QTest::newRow("more than ten") << QStringList() << twelve << firstTen;
        // A pinned name keeps its device; reported adapters fill the free names from COM2 in
        // sorted order.
        QTest::newRow("key for COM1, adapters present")
            << QStringList({"COM1=/dev/pinned"}) << QStringList({"/dev/ttyUSB1", "/dev/ttyUSB0"})
            << thenBuiltIn({"/dev/pinned", "/dev/ttyUSB0", "/dev/ttyUSB1"});
        // The pinned device need not be reported; it keeps COM1 anyway.
        QTest::newRow("key names a missing device")
            << QStringList({"COM1=/dev/serial/by-id/gone"}) << QStringList({"/dev/ttyUSB0"})
            << thenBuiltIn({"/dev/serial/by-id/gone", "/dev/ttyUSB0"});
        // COM3 pins ttyUSB1, which keeps its description B there; ttyUSB0 takes COM1, and COM2 is
        // left to its default /dev/ttyS1.
        QTest::newRow("key names a reported adapter: no second name")
            << QStringList({"COM3=/dev/ttyUSB1"})
            << QStringList({"/dev/ttyUSB0|A", "/dev/ttyUSB1|B"})
            << thenBuiltIn({"/dev/ttyUSB0|A", "/dev/ttyS1", "/dev/ttyUSB1|B"});
        // The pinned by-id link leads to the reported ttyUSB7, so COM2 shows the link with the
        // adapter's description and ttyUSB7 gets no other name.
        QTest::newRow("key is the adapter's by-id link")
            << inDir({"COM2=%D/by-id/usb-FTDI_A50285BI-port0"}) << inDir({"%D/ttyUSB7|FT232R"})
            << thenBuiltIn(inDir({"/dev/ttyS0", "%D/by-id/usb-FTDI_A50285BI-port0|FT232R"}));
        // COM10 pins ttyS2 and the reported ports take COM1 and COM2; COM3's default ttyS2 and
        // COM6's default ttyS5 are already named, so those two entries stay empty.
        QTest::newRow("a built-in port named already has no second name")
            << QStringList({"COM10=/dev/ttyS2"}) << QStringList({"/dev/ttyUSB0", "/dev/ttyS5"})
            << QStringList({"/dev/ttyUSB0", "/dev/ttyS5", "", "/dev/ttyS3", "/dev/ttyS4", "",
                            "/dev/ttyS6", "/dev/ttyS7", "/dev/ttyS8", "/dev/ttyS2"});
        QTest::newRow("device-name order counts")
            << QStringList() << QStringList({"/dev/ttyUSB10", "/dev/ttyUSB2"})
            << thenBuiltIn({"/dev/ttyUSB2", "/dev/ttyUSB10"});
        // With all ten names pinned, the reported adapter gets no name.
        QTest::newRow("every name pinned")
            << QStringList({"COM1=/a", "COM2=/b", "COM3=/c", "COM4=/d", "COM5=/e", "COM6=/f",
                            "COM7=/g", "COM8=/h", "COM9=/i", "COM10=/j"})
            << QStringList({"/dev/ttyUSB0"})
            << QStringList({"/a", "/b", "/c", "/d", "/e", "/f", "/g", "/h", "/i", "/j"});
    }

    void portMap()
    {
        QFETCH(QStringList, devices);
        QFETCH(QStringList, reported);
        QFETCH(QStringList, map);
        QCOMPARE(describedMap(comPortMap(devicesOf(devices), reportedOf(reported))), map);
        // In these rows every key names a different port, so all are pinned exactly when there are
        // ten keys.
        QCOMPARE(comAllNamesPinned(devicesOf(devices)), devices.size() == kPortCount);
    }

    // The program's own path: "Zelvo.ini" as it is now with the ports reported at start.
    void devicePathWithReportedPorts()
    {
        // COM3 is present with an empty value, which leaves it to its default and drops it from
        // the group checked below.
        writeIni("[Devices]\nCOM1=/dev/pinned\nCOM3=\n");
        comSetReportedPorts(reportedOf({"/dev/ttyUSB0|FT232R USB UART"}));
        QCOMPARE(comDevicePath(QStringLiteral("COM1")), QStringLiteral("/dev/pinned"));
        // COM1 is pinned, so the one reported adapter takes the first free name, COM2.
        QCOMPARE(comDevicePath(QStringLiteral("COM2")), QStringLiteral("/dev/ttyUSB0"));
        QCOMPARE(comDevicePath(QStringLiteral("COM3")), QStringLiteral("/dev/ttyS2"));
        // The device text joins path and description with a dash, or is the bare path when there
        // is no description.
        QCOMPARE(comDeviceText(comPortDevice(QStringLiteral("COM2"))),
                 QStringLiteral("/dev/ttyUSB0 — FT232R USB UART"));
        QCOMPARE(comDeviceText(comPortDevice(QStringLiteral("COM3"))),
                 QStringLiteral("/dev/ttyS2"));
        QCOMPARE(comDevicesGroup(), devicesOf({"COM1=/dev/pinned"}));
    }

    // The ports asked for again while the program runs: the names given keep their devices,
    // present or not; a new port takes a name still free (one left to its default /dev/ttyS
    // included), whatever its place in the order of names.
    void rescan_data()
    {
        QTest::addColumn<QStringList>("devices");
        QTest::addColumn<QStringList>("atStart");
        QTest::addColumn<QStringList>("later");
        QTest::addColumn<QStringList>("map");
        // USB1, named at start, keeps COM1, so the newly plugged USB0 takes COM2 although it sorts
        // first.
        QTest::newRow("new adapter sorts first")
            << QStringList() << QStringList({"/dev/ttyUSB1|B"})
            << QStringList({"/dev/ttyUSB0|A", "/dev/ttyUSB1|B"})
            << thenBuiltIn({"/dev/ttyUSB1|B", "/dev/ttyUSB0|A"});
        // The pulled adapter keeps COM1, now without a description, and the new one takes COM2.
        QTest::newRow("adapter pulled, another plugged in")
            << QStringList() << QStringList({"/dev/ttyUSB0|A"}) << QStringList({"/dev/ttyUSB1|B"})
            << thenBuiltIn({"/dev/ttyUSB0", "/dev/ttyUSB1|B"});
        QTest::newRow("nothing at start")
            << QStringList() << QStringList() << QStringList({"/dev/ttyUSB0|A"})
            << thenBuiltIn({"/dev/ttyUSB0|A"});
        QTest::newRow("a key still wins")
            << QStringList({"COM1=/dev/pinned"}) << QStringList({"/dev/ttyUSB0|A"})
            << QStringList({"/dev/ttyUSB5|C", "/dev/ttyUSB0|A"})
            << thenBuiltIn({"/dev/pinned", "/dev/ttyUSB0|A", "/dev/ttyUSB5|C"});
        // A built-in port reported at start keeps COM1 and the new adapter takes COM2.
        QTest::newRow("built-in port reported at start keeps its name")
            << QStringList() << QStringList({"/dev/ttyS0"})
            << QStringList({"/dev/ttyUSB0|A", "/dev/ttyS0"})
            << thenBuiltIn({"/dev/ttyS0", "/dev/ttyUSB0|A"});
    }

    void rescan()
    {
        QFETCH(QStringList, devices);
        QFETCH(QStringList, atStart);
        QFETCH(QStringList, later);
        QFETCH(QStringList, map);
        QByteArray ini("[Devices]\n");
        for (const QString& key : devices)
            ini += key.toUtf8() + '\n';
        writeIni(ini);
        // The start ports are set directly; ports for a rescan come from the source, which builds
        // them from later on each call.
        comSetReportedPorts(reportedOf(atStart));
        comSetPortSource([&later] { return reportedOf(later); });
        comRescanPorts();
        QCOMPARE(describedMap(comPortDevices()), map);
        // Asking once more changes nothing.
        comRescanPorts();
        QCOMPARE(describedMap(comPortDevices()), map);
        // Each name's device path must be the device part of its map entry, the text before any
        // '|'.
        for (int n = 1; n <= kPortCount; ++n)
            QCOMPARE(comDevicePath(comPortName(n)), map.at(n - 1).section(QLatin1Char('|'), 0, 0));
    }

    // With every name in "Devices" the system is not asked: listing opens the built-in ports.
    void rescanAsksNothingWhenAllPinned()
    {
        QByteArray ini("[Devices]\n");
        for (int n = 1; n <= kPortCount; ++n)
            ini += QStringLiteral("COM%1=/p%1\n").arg(n).toUtf8();
        writeIni(ini);
        int asked = 0;
        // The source counts its calls; zero calls shows that the rescan did not ask for the ports.
        comSetPortSource([&asked] {
            ++asked;
            return reportedOf({"/dev/ttyUSB0"});
        });
        comRescanPorts();
        QCOMPARE(asked, 0);
        QCOMPARE(comDevicePath(QStringLiteral("COM1")), QStringLiteral("/p1"));
    }

    void identity_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QStringList>("serials"); // "device|serial number" as the system says
        QTest::addColumn<QString>("identity");
        // A by-id link pointing at the device is its identity, and it wins over a serial number
        // for the same device.
        QTest::newRow("by-id link") << inDir({"%D/ttyUSB7"}).first() << QStringList({})
                                    << inDir({"%D/by-id/usb-FTDI_A50285BI-port0"}).first();
        QTest::newRow("by-id link before the serial number")
            << inDir({"%D/ttyUSB7"}).first() << inDir({"%D/ttyUSB7|A50285BI"})
            << inDir({"%D/by-id/usb-FTDI_A50285BI-port0"}).first();
        // Without a link, a serial number reported for this very device gives "serial:" and the
        // number; one reported for another device is ignored.
        QTest::newRow("serial number")
            << "/dev/ttyACM0" << QStringList({"/dev/ttyACM0|12345"}) << "serial:12345";
        QTest::newRow("another device's serial number")
            << "/dev/ttyACM0" << QStringList({"/dev/ttyACM1|12345"}) << "/dev/ttyACM0";
        // With nothing else the path itself is the identity; an empty device gives an empty
        // identity.
        QTest::newRow("nothing but the path") << "/dev/ttyS0" << QStringList() << "/dev/ttyS0";
        QTest::newRow("no device") << "" << QStringList() << "";
    }

    void identity()
    {
        QFETCH(QString, device);
        QFETCH(QStringList, serials);
        QFETCH(QString, identity);
        // The text after '|' is moved from description to serial number, reusing the reportedOf
        // parsing.
        QVector<ReportedPort> reported = reportedOf(serials);
        for (ReportedPort& port : reported) {
            port.serialNumber = port.description;
            port.description.clear();
        }
        // The by-id directory searched is the test's own, holding the link made in initTestCase.
        QCOMPARE(comDeviceIdentity(device, reported, dir.filePath(QStringLiteral("by-id"))),
                 identity);
    }

    // Which port the start connects to; identities are those of COM1.. now.
    void rememberedPort_data()
    {
        // Each row gives the stored port number, the identity remembered for it, the identities of
        // COM1.. now, and the port expected, 0 for none.
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("identity");
        QTest::addColumn<QStringList>("identities");
        QTest::addColumn<int>("port");
        const QStringList two{"by-id/A", "by-id/B", "/dev/ttyS2"};
        QTest::newRow("same device") << 1 << "by-id/A" << two << 1;
        QTest::newRow("nothing remembered: the name") << 2 << "" << two << 2;
        // The remembered device is now the second name, so the start goes to 2.
        QTest::newRow("name moved: the remembered device") << 1 << "by-id/B" << two << 2;
        QTest::newRow("remembered device gone: none") << 1 << "by-id/C" << two << 0;
        QTest::newRow("remembered device is the only one")
            << 2 << "by-id/A" << QStringList({"by-id/A"}) << 1;
        // A stored number past the list is not rejected when its device is found: B is at COM1.
        QTest::newRow("name past the identities known")
            << 3 << "by-id/B" << QStringList({"by-id/B"}) << 1;
        // A stored number outside 1 to 10 gives 0 even when the device is present.
        QTest::newRow("no port stored") << 15 << "by-id/A" << two << 0;
        QTest::newRow("zero") << 0 << "" << two << 0;
    }

    void rememberedPort()
    {
        QFETCH(int, stored);
        QFETCH(QString, identity);
        QFETCH(QStringList, identities);
        QFETCH(int, port);
        QCOMPARE(comRememberedPort(stored, identity, identities.toVector()), port);
    }
#endif
};

QTEST_GUILESS_MAIN(PortNamesTest)
#include "tst_portnames.moc"
