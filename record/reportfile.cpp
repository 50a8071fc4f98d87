#include "reportfile.h"

#include "common/scanfields.h"
#include "common/settingskeys.h"
#include "station/profileblock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QTextCodec>
#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>

namespace
{

QTextCodec* codec1251()
{
    return QTextCodec::codecForName(Ini::kCodec);
}

// Truncation toward zero, kept inside int so that no value can overflow the conversion.
QByteArray truncated(double value)
{
    const double limit = std::numeric_limits<int>::max();
    return QByteArray::number(int(std::clamp(value, -limit, limit)));
}

} // namespace

QByteArray reportHeaderBytes()
{
    return codec1251()->fromUnicode(QString::fromUtf8(Report::kHeaderLine));
}

QByteArray reportBytes(const RecordBuffers& record, int step, const QString& profileName)
{
    const QByteArray crlf("\r\n");
    QByteArray out;
    out += "Step=" + QByteArray::number(step) + ";Name=" + codec1251()->fromUnicode(profileName) +
           crlf;
    out += reportHeaderBytes() + crlf;

    const int a = std::max(step, 1);
    const int last = std::min(record.reportRowCount, kMaxSample);
    for (int i = 1; i <= last; i += a) {
        const int s = record.stepIndex[i];
        const bool known = s >= 0 && s < kOverlaySteps;
        const double board = known ? record.jobBoard[s] : 0.0;
        const double bottom = known ? record.jobBottom[s] : 0.0;
        const bool running = record.runFlag[i] != 0;

        out += truncated(record.timeSec[i]) + ';';
        out += truncated(record.bottomTemp[i]) + ';';
        out += truncated(record.boardTemp[i]) + ';';
        if (running && bottom > 0)
            out += truncated(bottom);
        out += ';';
        if (running && board > 0)
            out += truncated(board);
        out += ';';
        out += QByteArray::number(record.bottomPower[i]) + ';';
        out += QByteArray::number(record.topPower[i]) + crlf;
    }
    return out;
}

bool writeReportTo(QIODevice& out, const RecordBuffers& record, int step,
                   const QString& profileName)
{
    const QByteArray bytes = reportBytes(record, step, profileName);
    return out.write(bytes) == bytes.size();
}

ReportReadResult readReport(QIODevice& in, ReportRow* rows, int capacity)
{
    ReportReadResult result;
    auto refuse = [&result](ReportProblem problem, int line) {
        result = ReportReadResult();
        result.problem = problem;
        result.problemLine = line;
        return result;
    };
    const QByteArray header = reportHeaderBytes();
    int stored = 0; // rows[0] is the header once found
    int lineNumber = 0;
    while (!in.atEnd()) {
        // Room for the longest line and its CR LF, and one byte more to tell a longer one.
        QByteArray line = in.readLine(kReportMaxLineBytes + 3);
        ++lineNumber;
        const int lineEnd = line.endsWith("\r\n") ? 2 : line.endsWith('\n') ? 1 : 0;
        if (line.size() - lineEnd > kReportMaxLineBytes)
            return refuse(ReportProblem::LongLine, lineNumber);
        const int zero = line.indexOf('\0');
        if (zero >= 0)
            line.truncate(zero);
        if (!result.headerFound) {
            // The header must match byte for byte, line end included (LF or CR LF).
            if (line != header + '\n' && line != header + "\r\n") {
                if (lineNumber >= kReportHeaderSearchLines)
                    return refuse(ReportProblem::NoHeader, lineNumber);
                continue;
            }
            result.headerFound = true;
        } else {
            // What the writer puts in a row, and a row cut short by the end of a file.
            for (const char c : qAsConst(line)) {
                if (!std::isdigit(static_cast<unsigned char>(c)) && !strchr("+-; \r\n", c))
                    return refuse(ReportProblem::NotNumbers, lineNumber);
            }
        }
        if (stored == capacity) {
            result.moreRows = true;
            break;
        }
        ScanOut fields;
        scanFields(line, Report::kRowScan, &fields);
        ReportRow& row = rows[stored++];
        row.time = quint16(fields.fields[0].s);
        row.bottomTemp = quint16(fields.fields[1].s);
        row.boardTemp = quint16(fields.fields[2].s);
        row.bottomJob = quint16(fields.fields[3].s);
        row.boardJob = quint16(fields.fields[4].s);
    }
    if (!result.headerFound)
        return refuse(ReportProblem::NoHeader, lineNumber);
    result.rowCount = std::max(stored - 1, 0);
    return result;
}

void collectSetpoints(const ReportRow* rows, int rowCount, QVector<SetpointPoint>* board,
                      QVector<SetpointPoint>* bottom)
{
    board->clear();
    bottom->clear();
    for (int j = 1; j <= rowCount; ++j) {
        if (rows[j].boardJob != 0)
            board->append({rows[j].time, rows[j].boardJob});
        if (rows[j].bottomJob != 0)
            bottom->append({rows[j].time, rows[j].bottomJob});
    }
}

SegmentResult findSegments(const QVector<SetpointPoint>& list, SetpointSegment* out, int capacity)
{
    SegmentResult result;
    bool inRun = false;
    SetpointSegment current;
    const int m = list.size();
    for (int k = 0; k < m; ++k) {
        const bool sameNext = k + 1 < m && list[k + 1].value == list[k].value;
        if (sameNext && !inRun) {
            current.startTime = list[k].time;
            current.startValue = list[k].value;
            inRun = true;
        }
        // Only an open run can end: a single leading value must not pair with a later start.
        if (!sameNext && inRun) {
            current.endTime = list[k].time;
            current.endValue = list[k].value;
            inRun = false;
            if (result.count == capacity) {
                result.more = true;
                break;
            }
            out[result.count++] = current;
        }
    }
    return result;
}

double reportAxisMax(const ReportRow* rows, int rowCount)
{
    if (rowCount >= 2) {
        const double end = double(rowCount - 1) * rows[2].time;
        if (end > 0)
            return end;
    }
    if (rowCount >= 1 && rows[rowCount].time > 0)
        return rows[rowCount].time;
    return 120.0;
}

QString suggestedReportName(const QString& profileName, const QDateTime& runStart)
{
    const QByteArray six = nameBytes6(profileName);
    QString name =
        codec1251()->toUnicode(six.left(int(qstrnlen(six.constData(), uint(six.size())))));
    for (QChar& c : name) {
        if (c < QChar(0x20) || QStringLiteral("/\\:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    }
    name = name.trimmed();
    if (name.isEmpty())
        name = QStringLiteral("Отчет");
    if (runStart.isValid())
        name += runStart.toString(QStringLiteral("_yyyy-MM-dd_HH-mm"));
    return name + QStringLiteral(".csv");
}

QString freeReportPath(const QString& folder, const QString& profileName, const QDateTime& runStart)
{
    const QDir dir(folder);
    const QString name = suggestedReportName(profileName, runStart);
    const QString base = name.left(name.size() - int(qstrlen(".csv")));
    for (int n = 1; n < 1000; ++n) {
        const QString path = dir.filePath(n == 1 ? name : base + QStringLiteral("_%1.csv").arg(n));
        const QFileInfo taken(path);
        if (!taken.exists() && !taken.isSymLink()) // a dangling link names a file too
            return path;
    }
    return QString();
}
