#pragma once

#include <QLatin1String>

// Names used in the program's files: "Zelvo.ini" (working directory) and ".prf" profiles.
namespace Ini
{
constexpr char kFileName[] = "Zelvo.ini";
constexpr char kCodec[] = "windows-1251";
constexpr char kComGroup[] = "COM";
constexpr char kPortKey[] = "Port";
constexpr int kNoPort = 15;
// Optional device path per port name on systems without COM ports, e.g. COM1=/dev/ttyUSB0.
constexpr char kDevicesGroup[] = "Devices";
// What the window remembers between runs; a missing or damaged value gives the default.
constexpr char kWindowGroup[] = "Window";
constexpr char kGeometryKey[] = "Geometry"; // "x y width height" of the normal frame
constexpr char kMaximizedKey[] = "Maximized";
constexpr char kReportStepKey[] = "ReportStep"; // 1, 5 or 10
constexpr char kProfilesFolderKey[] = "ProfilesFolder";
constexpr char kReportsFolderKey[] = "ReportsFolder";
constexpr char kDiagnosticsKey[] = "Diagnostics";     // the connection dialog's "отладка"
constexpr char kRecentReportsKey[] = "RecentReports"; // absolute paths, newest first
} // namespace Ini

namespace Prf
{
constexpr char kHeaderGroup[] = "Header";
constexpr char kNameKey[] = "Name";
constexpr char kCountKey[] = "Count";
constexpr char kCrcKey[] = "CRC";
constexpr char kStepsGroup[] = "Steps";
constexpr char kStepFormat[] = "%i; %i; %i; %i; %i; %i; %i; %i; %i";
constexpr char kStepScan[] = "%s;%s;%s;%s;%s;%s;%s;%s;%s";
} // namespace Prf

namespace Report
{
constexpr char kHeaderLine[] = "Time;Тн;Tп;Job_Тн;Job_Tп;Pwr_Bot;Pwr_Top";
constexpr char kRowScan[] = "%s;%s;%s;%s;%s";
} // namespace Report
