#pragma once

#include <QLatin1String>

// Names used in the program's files: "Zelvo.ini" (working directory) and ".prf" profiles.
namespace Ini {
constexpr char kFileName[] = "Zelvo.ini";
constexpr char kCodec[] = "windows-1251";
constexpr char kComGroup[] = "COM";
constexpr char kPortKey[] = "Port";
constexpr int kNoPort = 15;
// Optional device path per port name on systems without COM ports, e.g. COM1=/dev/ttyUSB0.
constexpr char kDevicesGroup[] = "Devices";
} // namespace Ini

namespace Prf {
constexpr char kHeaderGroup[] = "Header";
constexpr char kNameKey[] = "Name";
constexpr char kCountKey[] = "Count";
constexpr char kCrcKey[] = "CRC";
constexpr char kStepsGroup[] = "Steps";
constexpr char kStepFormat[] = "%i; %i; %i; %i; %i; %i; %i; %i; %i";
constexpr char kStepScan[] = "%s;%s;%s;%s;%s;%s;%s;%s;%s";
} // namespace Prf

namespace Report {
constexpr char kHeaderLine[] = "Time;Тн;Tп;Job_Тн;Job_Tп;Pwr_Bot;Pwr_Top";
constexpr char kRowScan[] = "%s;%s;%s;%s;%s";
} // namespace Report
