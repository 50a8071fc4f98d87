#pragma once

#include <QMap>
#include <QString>
#include <QVector>
#include <functional>

// The program names its ports "COM1".."COM10" everywhere; these map a name to the device.
constexpr int kPortCount = 10;

// A serial port as the system reports it, e.g. "ttyUSB0", "/dev/ttyUSB0", "FT232R USB UART".
struct ReportedPort {
    QString name;
    QString device;
    QString description;
    QString serialNumber; // the adapter's own, empty when it has none
};

// The device behind a port name, and what the system says of it (empty when it reports
// nothing). An empty device: the name stands for no port.
struct PortDevice {
    QString device;
    QString description;
};

// Group "Devices" of "Zelvo.ini": "COMn" -> device path as written.
using DevicesGroup = QMap<QString, QString>;

// "COMn" for n in 1..kPortCount, an empty text otherwise.
QString comPortName(int n);

// 1..kPortCount for a name of the table, 0 for any other text.
int comPortNumber(const QString& name);

// The devices of COM1..COM10 (entry n-1 for "COMn"). On Windows the ports themselves.
// Elsewhere a non-empty "Devices" key wins; the names left free take the reported ports not
// already named by a key, USB and ACM adapters first, each group in device-name order, and
// ports left over get no name; a name still free is /dev/ttyS<n-1> unless that device has a
// name already, in which case it stands for no port. Paths are compared after following
// symbolic links, so a /dev/serial/by-id/ key names the adapter it points to.
QVector<PortDevice> comPortMap(const DevicesGroup& devices, const QVector<ReportedPort>& reported);
// The same, where the names given a device earlier in the run (given, entry n-1 for "COMn"; an
// empty entry: none) keep it, present or not, unless a key names them now; the reported ports
// take the names still free.
QVector<PortDevice> comPortMap(const DevicesGroup& devices, const QVector<ReportedPort>& reported,
                               const QVector<QString>& given);

// Group "Devices" of "Zelvo.ini" in the working directory, keys with an empty value left out.
DevicesGroup comDevicesGroup();

// True when every name has its key in the group: the system's ports would name nothing.
bool comAllNamesPinned(const DevicesGroup& devices);

// The ports the system reported, kept so a name keeps its device for the whole run. Setting
// them starts afresh: no name is given yet.
void comSetReportedPorts(const QVector<ReportedPort>& reported);
QVector<ReportedPort> comReportedPorts();

// Where comRescanPorts asks for the ports (the system's, in the program; none by default).
using PortSource = std::function<QVector<ReportedPort>()>;
void comSetPortSource(PortSource source);
// Asks the source again for an adapter plugged in meanwhile; nothing when there is no source or
// "Devices" names all ten ports. Each name keeps the device it stands for now; a new port takes
// the next name free.
void comRescanPorts();

// The devices of all names now, as comPortDevice gives each.
QVector<PortDevice> comPortDevices();

// The device behind a port name as comPortMap gives it for "Zelvo.ini" as it is now and the
// reported ports kept; an empty device for a name outside the table.
PortDevice comPortDevice(const QString& name);

// comPortDevice(name).device.
QString comDevicePath(const QString& name);

// What the device is, whatever name the system gave it this time: its link in byIdDir (the
// adapter's make and serial number), else "serial:" and the serial number the system reported
// for it, else its path.
QString comDeviceIdentity(const QString& device, const QVector<ReportedPort>& reported,
                          const QString& byIdDir = QStringLiteral("/dev/serial/by-id"));

// The port to connect to at start: stored (1..kPortCount) when its device is the remembered
// one (identity; empty when none was remembered), else the name whose device is (identities:
// entry n-1 for "COMn"), else 0: no other device is polled in its place.
int comRememberedPort(int stored, const QString& identity, const QVector<QString>& identities);

// One line for the operator: "/dev/ttyUSB0 — FT232R USB UART", or the path alone.
QString comDeviceText(const PortDevice& port);
