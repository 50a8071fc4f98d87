#pragma once

#include <QMap>
#include <QString>
#include <QVector>

// The program names its ports "COM1".."COM10" everywhere; these map a name to the device.
constexpr int kPortCount = 10;

// A serial port as the system reports it, e.g. "ttyUSB0", "/dev/ttyUSB0", "FT232R USB UART".
struct ReportedPort {
    QString name;
    QString device;
    QString description;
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

// Group "Devices" of "Zelvo.ini" in the working directory, keys with an empty value left out.
DevicesGroup comDevicesGroup();

// True when every name has its key in the group: the system's ports would name nothing.
bool comAllNamesPinned(const DevicesGroup& devices);

// The ports the system reported, kept for the whole run so a name keeps its device.
void comSetReportedPorts(const QVector<ReportedPort>& reported);
QVector<ReportedPort> comReportedPorts();

// The device behind a port name as comPortMap gives it for "Zelvo.ini" as it is now and the
// reported ports kept; an empty device for a name outside the table.
PortDevice comPortDevice(const QString& name);

// comPortDevice(name).device.
QString comDevicePath(const QString& name);

// One line for the operator: "/dev/ttyUSB0 — FT232R USB UART", or the path alone.
QString comDeviceText(const PortDevice& port);
