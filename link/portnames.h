#pragma once

#include <QString>

// The program names its ports "COM1".."COM10" everywhere; these map a name to the device.
constexpr int kPortCount = 10;

// "COMn" for n in 1..kPortCount, an empty text otherwise.
QString comPortName(int n);

// 1..kPortCount for a name of the table, 0 for any other text.
int comPortNumber(const QString& name);

// The device behind a port name, or an empty path for a name outside the table. On Windows
// the port itself; elsewhere the path in group "Devices", key "COMn" of "Zelvo.ini" in the
// working directory when present, otherwise /dev/ttyS<n-1>.
QString comDevicePath(const QString& name);
