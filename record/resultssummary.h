#pragma once

#include "record/alarms.h"
#include "record/processwindow.h"
#include "record/runresults.h"

#include <QByteArray>
#include <QString>

class QIODevice;

// "<report base>.results.txt" beside a report: "BGA1_2026-12-13_10-00.csv" gives
// "BGA1_2026-12-13_10-00.results.txt". The report itself keeps its format.
QString resultsSummaryPath(const QString& reportPath);

// Whether the device starts with a summary's first line: a results summary, whatever its name.
bool isResultsSummary(QIODevice& in);

// The report a summary was written beside: "<base>.results.txt", or "<base>.results.csv" as an
// earlier version named it, gives "<base>.csv"; any other name gives an empty string.
QString reportOfResultsSummary(const QString& summaryPath);

// The judged results as ASCII lines (CR LF, numbers in the C locale), for a spreadsheet:
//   Result;Value;Low;High;Inside
//   Window;SAC305;;;            the preset's name (Custom: the operator's own; empty: none)
//   Liquidus;217;;;
//   RateWindow;5;;;             seconds the rates were taken over
//   Peak;243;235;250;1          each judged result with its window, 1 inside, 0 outside
//   ...                         then the results that are not judged, and PWI
//   Alarm;BoardLimit;26.0;41.0; each alarm of the run: its rule, the run time it rose and
//                               cleared at (empty while it stood to the end), in the order
//                               they rose
QByteArray resultsSummaryBytes(const RunResults& results, const ProcessWindow& window,
                               ProcessPreset preset, double rateWindow,
                               const QVector<AlarmEvent>& alarms = {});
bool writeResultsSummary(QIODevice& out, const RunResults& results, const ProcessWindow& window,
                         ProcessPreset preset, double rateWindow,
                         const QVector<AlarmEvent>& alarms = {});
