#pragma once

// Keeps the serial ports the system reports (see comSetReportedPorts) as the devices of the
// port names "Zelvo.ini" leaves free, for the rest of the run. Asks the system nothing when
// group "Devices" names all ten ports: listing the ports opens the built-in ones to check them.
// Also makes the system's ports the ones comRescanPorts asks for.
void comTakeSystemPorts();
