#pragma once

#include "record/recordbuffers.h"
#include "record/reportrow.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVector>

class QIODevice;

// ".csv" reports: windows-1251 text, CR LF line ends, semicolon-separated integers.
//   Step=5;Name=BGA1
//   Time;Тн;Tп;Job_Тн;Job_Tп;Pwr_Bot;Pwr_Top
//   12;150;96;;;6;0          (setpoint columns empty unless the step drew that line)

// The column header in windows-1251, without its line end.
QByteArray reportHeaderBytes();

// Samples 1, 1 + step, 1 + 2 step, ... up to reportRowCount (at most 7599) as the report's
// bytes. A step below 1 counts as 1. Setpoints come from jobBoard/jobBottom of the sample's
// step index; an index outside 0..14 writes no setpoints.
QByteArray reportBytes(const RecordBuffers& record, int step, const QString& profileName);

// Writes reportBytes() to the device; false when the device did not take them all.
bool writeReportTo(QIODevice& out, const RecordBuffers& record, int step,
                   const QString& profileName);

// Why a file is not taken as a report.
enum class ReportProblem {
    None,
    NoHeader, // no line of the file is the column header
};

struct ReportReadResult {
    bool headerFound = false;
    int rowCount = 0;      // data rows stored in rows[1..rowCount]
    bool moreRows = false; // the file held more data rows than fit
    ReportProblem problem = ReportProblem::None;
};

// Reads the device line by line (CR LF or LF), each line up to its first zero byte. Lines are
// skipped until one is exactly the column header, however far into the file; the header becomes
// rows[0] and every later line the next row, its five 16-bit fields read by scanFields (fields
// not reached read 0). At most capacity - 1 data rows are stored, and the file is read no
// further than they need. No line is held whole: the header search keeps at most a header's
// length of a line and a row what the field parser can reach of it, so a file of any size or
// line length costs one pass and a block of memory.
ReportReadResult readReport(QIODevice& in, ReportRow* rows, int capacity);

// A (time, setpoint) pair of an opened report, and a horizontal segment between two of them.
struct SetpointPoint {
    int time = 0;
    int value = 0;
};

struct SetpointSegment {
    int startTime = 0;
    int startValue = 0;
    int endTime = 0;
    int endValue = 0;
};

// The rows 1..rowCount whose board / bottom setpoint is not 0, in file order.
void collectSetpoints(const ReportRow* rows, int rowCount, QVector<SetpointPoint>* board,
                      QVector<SetpointPoint>* bottom);

struct SegmentResult {
    int count = 0;
    bool more = false; // further segments did not fit
};

// Runs of equal consecutive setpoints become one segment from the first to the last time of the
// run; a value found in a single entry is no segment. At most capacity segments are stored.
SegmentResult findSegments(const QVector<SetpointPoint>& list, SetpointSegment* out, int capacity);

// End of the bottom axis for an opened report: (rowCount - 1) times the time of data row 2.
// With fewer than two rows, or when that gives no positive range, the time of the last row,
// or 120 s when that is 0 too.
double reportAxisMax(const ReportRow* rows, int rowCount);

// The file name (no folder) the save dialog starts with: the first six windows-1251 bytes of
// the profile name, blanks trimmed, then the run's start as "_yyyy-MM-dd_HH-mm" (none when
// runStart is invalid) and ".csv", so each run proposes a name of its own. Characters that
// would name a folder or are not allowed in file names become '_'; an empty name is "Отчет".
QString suggestedReportName(const QString& profileName, const QDateTime& runStart);

// Where a run's report is kept without asking: the folder joined with suggestedReportName(), or,
// when a file of that name is there, the same name with "_2", "_3", ... before ".csv", so that
// no file is ever written over. Empty when none up to "_999" is free.
QString freeReportPath(const QString& folder, const QString& profileName,
                       const QDateTime& runStart);
