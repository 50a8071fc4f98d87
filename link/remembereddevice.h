#pragma once

#include "common/filesave.h"

#include <QString>

// The device of the port chosen last, kept in the per-user settings for each working folder:
// "Zelvo.ini" holds the port alone, and two working folders may give COM1 different devices.

// The identity (comDeviceIdentity) remembered for port n (1..kPortCount) in the working folder
// of the moment; when none was remembered there for n, what an older version wrote beside "Port"
// in "Zelvo.ini" ("PortDevice"); else empty.
QString comRememberedDevice(int n);

// Remembers identity as the device of port n, chosen in the working folder of the moment. False,
// with the reason, when the per-user file was not written.
bool comRememberDevice(int n, const QString& identity, FileSave::Error* error = nullptr);
