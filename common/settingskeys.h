#pragma once

#include <QLatin1String>

// Names used in the program's files: "Zelvo.ini" (working directory), the per-user settings
// (which group lives where: settingsstore.h) and ".prf" profiles.
namespace Ini
{
constexpr char kFileName[] = "Zelvo.ini";
constexpr char kCodec[] = "windows-1251";
constexpr char kComGroup[] = "COM";
constexpr char kPortKey[] = "Port";
constexpr int kNoPort = 15;
// Written beside "Port" by an older version: the device of that port (see comDeviceIdentity).
// Read while the per-user settings remember none; never written.
constexpr char kOldPortDeviceKey[] = "PortDevice";
// Optional device path per port name on systems without COM ports, e.g. COM1=/dev/ttyUSB0.
constexpr char kDevicesGroup[] = "Devices";
// The per-user settings from here on. What the window remembers between runs; a missing or
// damaged value gives the default.
constexpr char kWindowGroup[] = "Window";
constexpr char kGeometryKey[] = "Geometry"; // "x y width height" of the normal frame
constexpr char kMaximizedKey[] = "Maximized";
constexpr char kReportStepKey[] = "ReportStep"; // 1, 5 or 10
constexpr char kProfilesFolderKey[] = "ProfilesFolder";
constexpr char kReportsFolderKey[] = "ReportsFolder";
constexpr char kDiagnosticsKey[] = "Diagnostics";     // the connection dialog's "отладка"
constexpr char kRecentReportsKey[] = "RecentReports"; // absolute paths, newest first
constexpr char kLanguageKey[] = "Language";           // "ru" (the default) or "en"
// The device of the port chosen last in each working folder: an array of entries "Folder" (its
// canonical path), "Port" (1..10) and "Device" (see comDeviceIdentity), the latest first. A
// name may stand for another adapter at the next start.
constexpr char kRememberedPortsGroup[] = "RememberedPorts";
constexpr char kFolderKey[] = "Folder";
constexpr char kDeviceKey[] = "Device";
// The operator's own process window; each range is "low high" in degrees, seconds or °C/s.
constexpr char kProcessWindowGroup[] = "ProcessWindow";
constexpr char kLiquidusKey[] = "Liquidus";
constexpr char kSoakBandKey[] = "SoakBand";
constexpr char kPeakKey[] = "Peak";
constexpr char kAboveLiquidusKey[] = "AboveLiquidus";
constexpr char kRiseKey[] = "Rise";
constexpr char kFallKey[] = "Fall";
constexpr char kSoakKey[] = "Soak";
constexpr char kResultsGroup[] = "Results";
constexpr char kRateWindowKey[] = "RateWindow"; // seconds
constexpr char kChosenWindowKey[] = "Window";   // "SAC305", "Sn63Pb37" or "Custom"
// Alarm rules: "<rule>On" (true/false) and "<rule>" (its limit); "StopRun" stops the run.
constexpr char kAlarmsGroup[] = "Alarms";
constexpr char kBoardLimitKey[] = "BoardLimit";
constexpr char kOverSetpointKey[] = "OverSetpoint";
constexpr char kStepOverTimeKey[] = "StepOverTime";
constexpr char kNoRiseKey[] = "NoRise";
constexpr char kSensorRangeKey[] = "SensorRange";
constexpr char kOnSuffix[] = "On";
constexpr char kStopRunKey[] = "StopRun";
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
constexpr char kPresetSuffix[] = ".paste"; // "BGA1.prf.paste": the preset the profile names
} // namespace Prf

namespace Report
{
// "<report base>.results.txt": the judged results beside a report. Not ".csv": the report
// dialogs list "*.csv", and a summary there would be offered as a report.
constexpr char kResultsSuffix[] = ".results.txt";
// The name an earlier version gave the summary, which the report dialogs still list.
constexpr char kOldResultsSuffix[] = ".results.csv";
constexpr char kResultsHeader[] = "Result;Value;Low;High;Inside";
constexpr char kHeaderLine[] = "Time;Тн;Tп;Job_Тн;Job_Tп;Pwr_Bot;Pwr_Top";
constexpr char kRowScan[] = "%s;%s;%s;%s;%s";
} // namespace Report
