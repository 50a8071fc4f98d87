#include "systemports.h"

#include "portnames.h"

#include <QSerialPortInfo>

void comTakeSystemPorts()
{
#ifndef Q_OS_WIN
    if (comAllNamesPinned(comDevicesGroup()))
        return;
#endif
    QVector<ReportedPort> reported;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& info : ports) {
        ReportedPort port;
        port.name = info.portName();
        port.device = info.systemLocation();
        port.description = info.description().isEmpty() ? info.manufacturer() : info.description();
        reported << port;
    }
    comSetReportedPorts(reported);
}
