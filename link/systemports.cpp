/*
 * Turns the ports QSerialPortInfo lists into ReportedPort records and hands both those records and
 * the function that lists them to the port-name code.
 */
#include "systemports.h"

#include "portnames.h"

#include <QSerialPortInfo>

namespace
{

QVector<ReportedPort> systemPorts()
{
    QVector<ReportedPort> reported;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : ports) {
        ReportedPort port;
        port.name = info.portName();
        port.device = info.systemLocation();
        // A port without a description shows its manufacturer instead, which may also be empty.
        port.description = info.description().isEmpty() ? info.manufacturer() : info.description();
        port.serialNumber = info.serialNumber();
        reported << port;
    }
    return reported;
}

} // namespace

void comTakeSystemPorts()
{
    comSetPortSource(systemPorts);
#ifndef Q_OS_WIN
    if (comAllNamesPinned(comDevicesGroup()))
        return;
#endif
    comSetReportedPorts(systemPorts());
}
